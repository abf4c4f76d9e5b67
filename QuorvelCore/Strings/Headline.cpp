/*
 * Builds the short sentences that sum up a day's keyword moves, and the sentence on a store's
 * correction. rising() and falling() assemble theirs from number(), noun() and a verb, returning
 * lower-case fragments for the caller to join and punctuate.
 */
#include "QuorvelCore/Strings/Headline.h"

#include <fmt/format.h>
#include <array>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Headline {

std::string noMeasureYet() {
    return pick("No measurement yet today.", "Pas encore de mesure aujourd'hui.");
}

std::string firstDay() {
    return pick("First day of measuring: moves will show from tomorrow.",
                "Premier jour de mesure : les mouvements apparaîtront dès demain.");
}

std::string nothingMoved() {
    return pick("Nothing moved in 7 days.", "Rien n'a bougé en 7 jours.");
}

std::string number(int64_t n) {
    static constexpr std::array<const char*, 10> english = {"one", "two",   "three", "four", "five",
                                                            "six", "seven", "eight", "nine", "ten"};
    static constexpr std::array<const char*, 10> french = {"un",  "deux", "trois", "quatre", "cinq",
                                                           "six", "sept", "huit",  "neuf",   "dix"};
    // The test comes before the subtraction and the cast, so the index stays within 0 to 9. 7
    // gives index 6, “seven” or “sept”; 0, 11 and negative counts come back as digits.
    if (n < 1 || n > 10)
        return fmt::format("{}", n);
    size_t index = static_cast<size_t>(n - 1);
    return pick(english[index], french[index]);
}

std::string noun(int64_t n) {
    return n == 1 ? pick("keyword", "mot") : pick("keywords", "mots");
}

std::string rising(int64_t n) {
    // The verb carries its own leading space, so it can follow the noun here and the bare number
    // in falling().
    std::string verb = n == 1 ? pick(" rises", " monte") : pick(" rise", " montent");
    return number(n) + " " + noun(n) + verb;
}

std::string falling(int64_t n, bool afterRise) {
    std::string verb = n == 1 ? pick(" falls", " recule") : pick(" fall", " reculent");
    if (afterRise)
        return number(n) + verb;
    return number(n) + " " + noun(n) + verb;
}

std::string corrects(const std::string& maker, const std::string& typed, const std::string& to, bool still) {
    // `still` moves with the language: before the verb in English, after it in French.
    if (french())
        return maker + (still ? " corrige toujours « " : " corrige « ") + typed + " » en « " + to + " ».";
    return maker + (still ? " still corrects “" : " corrects “") + typed + "” to “" + to + "”.";
}

}  // namespace quorvel::Strings::Headline
