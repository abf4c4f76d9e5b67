/*
 * Words how hard a search is to enter, from one-word levels to a full explanation of the score.
 * The score itself is computed by quorvel::Competition; the level words are separate, and choosing
 * one is left to the caller.
 */
#include "QuorvelCore/Strings/Competition.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Competition {

std::string low() {
    return pick("low", "faible");
}

std::string medium() {
    return pick("medium", "moyenne");
}

std::string high() {
    return pick("high", "forte");
}

std::string veryHigh() {
    return pick("very high", "très forte");
}

// Takes the count as text, so the caller chooses its format.
std::string median(std::string_view reviews) {
    return pick(fmt::format("top 10 median: {} reviews", reviews),
                fmt::format("médiane du top 10 : {} avis", reviews));
}

std::string difficultyShort(int64_t difficulty) {
    return pick(fmt::format("difficulty {}/100", difficulty), fmt::format("difficulté {}/100", difficulty));
}

// The score is computed from the same median that is shown, so the two can't disagree. The type is
// written with quorvel:: because plain Competition names this namespace here. The scale quoted in
// both texts gains 20 points for each tenfold rise in reviews and must be kept in step with
// difficulty().
std::string difficultyHelp(const quorvel::Competition& competition) {
    const int64_t d = quorvel::Competition::difficulty(competition.medianReviews);
    const std::string median = compactCount(competition.medianReviews);
    // Written for each row of the keyword table: only the language shown is formatted.
    if (french())
        return fmt::format(
            "{}/100 : la médiane des avis du top 10 est de {} ({} apps sur 10 connues). Sur "
            "cette échelle, 100 avis font 40, 1 000 font 60, 10 000 font 80 et 100 000 font "
            "100.",
            d, median, competition.known);
    return fmt::format(
        "{}/100: the top 10’s median review count is {} ({} of 10 apps known). On this "
        "scale, 100 reviews make 40, 1,000 make 60, 10,000 make 80 and 100,000 make 100.",
        d, median, competition.known);
}

}  // namespace quorvel::Strings::Competition
