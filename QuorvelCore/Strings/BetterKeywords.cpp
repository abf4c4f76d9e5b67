/*
 * Assembles the advice about a keyword worth tracking. Small fragments come first: popularity()
 * and difficulty() give figures, and alreadyAt(), at() and notYet() give clauses about the app's
 * place. better() and alreadyThere() are the full sentences that such pieces are put into.
 */
#include "QuorvelCore/Strings/BetterKeywords.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::BetterKeywords {

// The word "estimated" marks a value that was not measured. With 40 and yours "25" the text is
// "popularity 40, yours: 25".
std::string popularity(int64_t value, bool estimated, const std::optional<std::string>& yours) {
    const std::string n = std::to_string(value);
    std::string text = estimated ? pick("estimated popularity " + n, "popularité estimée " + n)
                                 : pick("popularity " + n, "popularité " + n);
    // The comparison arrives as ready text; without it the fragment ends after the number.
    if (yours)
        text += pick(", yours: ", ", les tiens : ") + *yours;
    return text;
}

std::string alreadyAt(std::string_view place) {
    return pick(fmt::format("your app is already {}", place), fmt::format("ton app y est déjà {}", place));
}

std::string at(std::string_view place) {
    return pick(fmt::format("your app is {}", place), fmt::format("ton app y est {}", place));
}

std::string notYet(int64_t depth) {
    return pick(fmt::format("your app is not in its first {} results yet", depth),
                fmt::format("ton app n'est pas encore dans ses {} premiers résultats", depth));
}

// The place has to be a whole clause, as notYet() gives: "... its top 10 is easier (difficulty 30)
// and your app is not in its first 200 results yet."
std::string better(std::string_view demand, std::string_view ease, std::string_view place) {
    return pick(
        fmt::format("Searched more than most of your keywords ({}), its top 10 is easier ({}) and {}.",
                    demand, ease, place),
        fmt::format(
            "Plus cherché que la plupart de tes mots-clés ({}), son top 10 est plus facile ({}) et {}.",
            demand, ease, place));
}

// Joins two fragments for one pair of brackets; French sets a space before the semicolon.
std::string figures(std::string_view first, std::string_view second) {
    return pick(fmt::format("{}; {}", first, second), fmt::format("{} ; {}", first, second));
}

// Here the place is the bare position, not a clause of alreadyAt(), which would repeat "your app
// is already". The parameter figures hides the function of that name.
std::string alreadyThere(std::string_view place, std::string_view figures) {
    return pick(fmt::format("Your app is already {} on it and you don’t track it ({}).", place, figures),
                fmt::format("Ton app y est déjà {} et tu ne le suis pas ({}).", place, figures));
}

std::string searchedOn(std::string_view day) {
    return pick(fmt::format("Searched by Keldra on {}.", day), fmt::format("Cherché par Keldra le {}.", day));
}

std::string edit() {
    return pick("Track it if it describes your app: Keldra will then measure your rank on it every day.",
                "Suis-le s'il décrit ton app : Keldra mesurera alors ta place dessus chaque jour.");
}

std::string legend() {
    return pick("Better Keyword", "Meilleur mot-clé");
}

std::string title(std::string_view keyword) {
    return pick(fmt::format("Track “{}”", keyword), fmt::format("Suis « {} »", keyword));
}

// Built like popularity(), but without an estimated form.
std::string difficulty(int64_t value, const std::optional<std::string>& yours) {
    std::string text = pick("difficulty ", "difficulté ") + std::to_string(value);
    if (yours)
        text += pick(", yours: ", ", les tiens : ") + *yours;
    return text;
}

}  // namespace quorvel::Strings::BetterKeywords
