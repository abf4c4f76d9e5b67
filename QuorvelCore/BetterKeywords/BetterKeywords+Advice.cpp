// Judging what the weekly scan found against the app's own keywords.
#include <algorithm>

#include "QuorvelCore/BetterKeywords/BetterKeywords.h"

namespace quorvel {

namespace BetterKeywords {

// Gives nothing for a find that is unanswered, corrected or without a popularity, and nothing when
// neither reason to show it holds.
std::optional<BetterKeywordReading::Market> judge(const Found& found, const std::string& country,
                                                  const Baseline& baseline) {
    if (!found.answered || found.corrected || !found.popularity)
        return std::nullopt;
    BetterKeywordReading::Market market;
    market.country = country;
    market.popularity = found.popularity;
    market.estimated = found.estimated;
    // Estimates are compared with estimates and Apple figures with Apple figures. median() gives
    // nothing for too few values, and popularAndEasier then stays false.
    market.yourPopularity = median(found.estimated ? baseline.estimated : baseline.apple);
    market.yourDifficulty = median(baseline.difficulty);
    market.difficulty = found.difficulty;
    // Against medians of 35 and 50, a popularity of 40 with a difficulty of 50 passes; a
    // popularity of 35 does not, since it must be strictly higher.
    market.popularAndEasier = market.yourPopularity && market.yourDifficulty && found.difficulty &&
                              static_cast<double>(*found.popularity) > *market.yourPopularity &&
                              static_cast<double>(*found.difficulty) <= *market.yourDifficulty;
    market.alreadyRanks = *found.popularity >= 6 && found.rank && *found.rank <= rankedWithin;
    if (!market.popularAndEasier && !market.alreadyRanks)
        return std::nullopt;
    market.rank = found.rank;
    market.depth = found.depth;
    market.searchedOn = found.day;
    return market;
}

// Smaller sorts first: both reasons, rank 12 and popularity 40 give {-2, 12, -40}, ahead of {-1,
// 3, -60}. A missing rank counts as 1000.
std::vector<double> order(const BetterKeywordReading::Market& market) {
    const double flags = (market.popularAndEasier ? 1.0 : 0.0) + (market.alreadyRanks ? 1.0 : 0.0);
    return {-flags, market.rank ? static_cast<double>(*market.rank) : 1000.0,
            market.popularity ? -static_cast<double>(*market.popularity) : -0.0};
}

}  // namespace BetterKeywords

std::optional<BetterKeywordReading::Market> BetterKeywordReading::lead() const {
    std::optional<Market> lead;
    std::vector<double> best;
    for (const Market& market : markets) {
        std::vector<double> order = BetterKeywords::order(market);
        if (!lead || std::lexicographical_compare(order.begin(), order.end(), best.begin(), best.end())) {
            lead = market;
            best = std::move(order);
        }
    }
    return lead;
}

}  // namespace quorvel
