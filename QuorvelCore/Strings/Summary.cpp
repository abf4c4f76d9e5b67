/*
 * Formats the lines of a daily summary in English and French: the members given a store or numbers
 * write them as text and pass them to the members that take only text, where pick() keeps one of
 * two finished sentences.
 */
#include "QuorvelCore/Strings/Summary.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Summary {

std::string overtook(std::string_view competitor, std::string_view phrase, std::string_view country) {
    return pick(fmt::format("{} overtook you on “{}” ({}).", competitor, phrase, country),
                fmt::format("{} t'a dépassé sur « {} » ({}).", competitor, phrase, country));
}

std::string move(std::string_view phrase, std::string_view country, int64_t to, int64_t change) {
    // No change reads as "−0": only a climb gets the plus sign.
    const std::string sign = change > 0 ? "+" : "\u2212";
    // The sign is held apart, so a change of -2 gives 2 here and reads "−2"; formatting `change`
    // itself would add a second minus.
    const int64_t places = change < 0 ? -change : change;
    return move(phrase, country, fmt::format("{}{}", to, ordinalSuffix(to)),
                fmt::format("{}{}", sign, places));
}

std::string move(std::string_view keyword, std::string_view country, std::string_view rank,
                 std::string_view change) {
    return pick(fmt::format("{} ({}): {}, {} in 7 days.", keyword, country, rank, change),
                fmt::format("{} ({}) : {}, {} en 7 jours.", keyword, country, rank, change));
}

// `Summary::` is needed here because the parameter `app` hides the function of that name.
std::string appLine(std::string_view app, Store store, std::string_view line) {
    return Summary::app(app, displayName(store), line);
}

std::string app(std::string_view app, std::string_view store, std::string_view summary) {
    return pick(fmt::format("{} ({}): {}", app, store, summary),
                fmt::format("{} ({}) : {}", app, store, summary));
}

}  // namespace quorvel::Strings::Summary
