// Judging what the weekly scan found against the app's own keywords, and the explanation of a better
// keyword.
#include <algorithm>
#include <cmath>

#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/Strings/BetterKeywords.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace BetterKeywords {

std::optional<BetterKeywordReading::Market> judge(const Found& found, const std::string& country,
                                                  const Baseline& baseline) {
    if (!found.answered || found.corrected || !found.popularity)
        return std::nullopt;
    BetterKeywordReading::Market market;
    market.country = country;
    market.popularity = found.popularity;
    market.estimated = found.estimated;
    market.yourPopularity = median(found.estimated ? baseline.estimated : baseline.apple);
    market.yourDifficulty = median(baseline.difficulty);
    market.difficulty = found.difficulty;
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

std::vector<double> order(const BetterKeywordReading::Market& market) {
    const double flags = (market.popularAndEasier ? 1.0 : 0.0) + (market.alreadyRanks ? 1.0 : 0.0);
    return {-flags, market.rank ? static_cast<double>(*market.rank) : 1000.0,
            market.popularity ? -static_cast<double>(*market.popularity) : -0.0};
}

std::string whole(double value) {
    return std::to_string(static_cast<int64_t>(std::round(value)));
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

std::string BetterKeywordReading::Market::why() const {
    namespace Texts = Strings::BetterKeywords;
    using BetterKeywords::whole;
    const Market& market = *this;
    std::optional<std::string> demand;
    if (market.popularity)
        demand = Texts::popularity(
            *market.popularity, market.estimated,
            market.yourPopularity ? std::optional<std::string>(whole(*market.yourPopularity)) : std::nullopt);
    std::optional<std::string> ease;
    if (market.difficulty)
        ease = Texts::difficulty(
            *market.difficulty,
            market.yourDifficulty ? std::optional<std::string>(whole(*market.yourDifficulty)) : std::nullopt);
    if (market.popularAndEasier && demand && ease) {
        std::string place;
        if (!market.rank)
            place = Texts::notYet(market.depth);
        else if (*market.rank <= BetterKeywords::rankedWithin)
            place = Texts::alreadyAt(std::to_string(*market.rank) + Strings::ordinalSuffix(*market.rank));
        else
            place = Texts::at(std::to_string(*market.rank) + Strings::ordinalSuffix(*market.rank));
        return Texts::better(*demand, *ease, place);
    }
    std::string figures;
    if (demand && ease)
        figures = Texts::figures(*demand, *ease);
    else if (demand)
        figures = *demand;
    else if (ease)
        figures = *ease;
    const int64_t rank = market.rank.value_or(0);
    return Texts::alreadyThere(std::to_string(rank) + Strings::ordinalSuffix(rank), figures);
}

}  // namespace quorvel
