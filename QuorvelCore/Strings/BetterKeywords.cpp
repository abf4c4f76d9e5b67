#include "QuorvelCore/Strings/BetterKeywords.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::BetterKeywords {

std::string popularity(int64_t value, bool estimated, const std::optional<std::string>& yours) {
    const std::string n = std::to_string(value);
    std::string text = estimated ? pick("estimated popularity " + n, "popularité estimée " + n)
                                 : pick("popularity " + n, "popularité " + n);
    if (yours)
        text += pick(", yours: ", ", les tiens : ") + *yours;
    return text;
}

std::string alreadyAt(std::string_view place) {
    return pick(std::string("your app is already ") + std::string(place),
                std::string("ton app y est déjà ") + std::string(place));
}

std::string at(std::string_view place) {
    return pick(std::string("your app is ") + std::string(place),
                std::string("ton app y est ") + std::string(place));
}

std::string notYet(int64_t depth) {
    return pick(
        std::string("your app is not in its first ") + std::to_string(depth) + " results yet",
        std::string("ton app n'est pas encore dans ses ") + std::to_string(depth) + " premiers résultats");
}

std::string better(std::string_view demand, std::string_view ease, std::string_view place) {
    return pick(std::string("Searched more than most of your keywords (") + std::string(demand) +
                    "), its top 10 is easier (" + std::string(ease) + ") and " + std::string(place) + ".",
                std::string("Plus cherché que la plupart de tes mots-clés (") + std::string(demand) +
                    "), son top 10 est plus facile (" + std::string(ease) + ") et " + std::string(place) +
                    ".");
}

std::string figures(std::string_view first, std::string_view second) {
    return pick(std::string(first) + "; " + std::string(second),
                std::string(first) + " ; " + std::string(second));
}

std::string alreadyThere(std::string_view place, std::string_view figures) {
    return pick(std::string("Your app is already ") + std::string(place) + " on it and you don’t track it (" +
                    std::string(figures) + ").",
                std::string("Ton app y est déjà ") + std::string(place) + " et tu ne le suis pas (" +
                    std::string(figures) + ").");
}

std::string searchedOn(std::string_view day) {
    return pick(std::string("Searched by Keldra on ") + std::string(day) + ".",
                std::string("Cherché par Keldra le ") + std::string(day) + ".");
}

std::string edit() {
    return pick("Track it if it describes your app: Keldra will then measure your rank on it every day.",
                "Suis-le s'il décrit ton app : Keldra mesurera alors ta place dessus chaque jour.");
}

std::string legend() {
    return pick("Better Keyword", "Meilleur mot-clé");
}

std::string title(std::string_view keyword) {
    return pick(std::string("Track “") + std::string(keyword) + "”",
                std::string("Suis « ") + std::string(keyword) + " »");
}

std::string difficulty(int64_t value, const std::optional<std::string>& yours) {
    std::string text = pick("difficulty ", "difficulté ") + std::to_string(value);
    if (yours)
        text += pick(", yours: ", ", les tiens : ") + *yours;
    return text;
}

}  // namespace quorvel::Strings::BetterKeywords
