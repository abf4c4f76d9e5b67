/*
 * Turns counts, ranks and names into the English or French sentences of two groups, Health and
 * Summary. In Health a count chooses between a singular and a plural sentence. In Summary the
 * numeric move turns its figures into text and hands them to the textual move, and appLine does
 * likewise for app with the store's display name, so each wording stands in one place. Nothing
 * here keeps state.
 */
#include "QuorvelCore/Strings/Notices.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string moreLikeIt(int64_t more) {
    // Singular and plural are whole sentences, since the pronoun changes with the number. Anything
    // but 1, 0 included, takes the plural.
    if (more == 1)
        return pick("And 1 more like it: open Keldra to see it.",
                    "Et 1 autre du même genre : ouvre Keldra pour la voir.");
    return pick(fmt::format("And {} more like it: open Keldra to see them.", more),
                fmt::format("Et {} autres du même genre : ouvre Keldra pour les voir.", more));
}

std::string notMeasuredYet(int64_t count) {
    if (count == 1)
        return pick("1 keyword couldn’t be measured yet today: Keldra tries it again at its next launch.",
                    "1 mot n'a pas encore pu être mesuré aujourd'hui : Keldra le réessaie à son prochain "
                    "lancement.");
    return pick(
        fmt::format("{} keywords couldn’t be measured yet today: Keldra tries them again at its next launch.",
                    count),
        fmt::format("{} mots n'ont pas encore pu être mesurés aujourd'hui : Keldra les réessaie à son "
                    "prochain lancement.",
                    count));
}

}  // namespace quorvel::Strings::Health

namespace quorvel::Strings::Summary {

std::string overtook(std::string_view competitor, std::string_view phrase, std::string_view country) {
    return pick(fmt::format("{} overtook you on “{}” ({}).", competitor, phrase, country),
                fmt::format("{} t'a dépassé sur « {} » ({}).", competitor, phrase, country));
}

std::string move(std::string_view phrase, std::string_view country, int64_t to, int64_t change) {
    // No change reads as "−0": only a climb gets the plus sign.
    const std::string sign = change > 0 ? "+" : "\u2212";
    // The sign is added by hand, so the figure must lose its own: a change of -4 gives “−4” and
    // not “−-4”.
    const int64_t places = change < 0 ? -change : change;
    return move(phrase, country, fmt::format("{}{}", to, ordinalSuffix(to)),
                fmt::format("{}{}", sign, places));
}

std::string move(std::string_view keyword, std::string_view country, std::string_view rank,
                 std::string_view change) {
    return pick(fmt::format("{} ({}): {}, {} in 7 days.", keyword, country, rank, change),
                fmt::format("{} ({}) : {}, {} en 7 jours.", keyword, country, rank, change));
}

std::string appLine(std::string_view app, Store store, std::string_view line) {
    // The parameter app hides the function of the same name here, so the call has to go through
    // Summary::.
    return Summary::app(app, displayName(store), line);
}

std::string app(std::string_view app, std::string_view store, std::string_view summary) {
    return pick(fmt::format("{} ({}): {}", app, store, summary),
                fmt::format("{} ({}) : {}", app, store, summary));
}

}  // namespace quorvel::Strings::Summary
