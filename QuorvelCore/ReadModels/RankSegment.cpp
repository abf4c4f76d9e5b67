/*
 * Sorts ranks into bands and gives each band its title and its raw name. The limits are set where
 * a rank is classified, but the titles and the shortened list for shallow scales repeat the same
 * numbers, so a moved limit has to be changed in all three places.
 */
#include "QuorvelCore/ReadModels/RankSegment.h"

#include <algorithm>

#include "QuorvelCore/Strings/OverviewScale.h"

namespace quorvel::RankSegments {

// Each test relies on the ones before it having failed, so upper limits suffice: 10 is fourToTen,
// 11 is toFifty.
RankSegment of(std::optional<int64_t> rank) {
    if (!rank)
        return RankSegment::notRanked;
    if (*rank < 4)
        return RankSegment::topThree;
    if (*rank < 11)
        return RankSegment::fourToTen;
    if (*rank < 51)
        return RankSegment::toFifty;
    return RankSegment::beyond;
}

bool holds(RankSegment segment, std::optional<int64_t> rank) {
    return of(rank) == segment;
}

std::vector<RankSegment> shown(int64_t cap) {
    std::vector<RankSegment> segments(std::begin(all), std::end(all));
    // At a cap of 50 no rank can reach 51; at 51 the band returns.
    if (cap <= 50)
        std::erase(segments, RankSegment::beyond);
    return segments;
}

std::string title(RankSegment segment, int64_t cap) {
    switch (segment) {
        case RankSegment::topThree:
            return Strings::OverviewScale::topThree();
        case RankSegment::fourToTen:
            return Strings::OverviewScale::range(4, 10);
        case RankSegment::toFifty:
            // On a shallower scale the band stops at the cap: 30 gives 11 to 30.
            return Strings::OverviewScale::range(11, std::min<int64_t>(cap, 50));
        case RankSegment::beyond:
            return Strings::OverviewScale::range(51, cap);
        case RankSegment::notRanked:
            break;
    }
    return Strings::OverviewScale::notRanked();
}

std::string_view rawValue(RankSegment segment) {
    switch (segment) {
        case RankSegment::topThree:
            return "topThree";
        case RankSegment::fourToTen:
            return "fourToTen";
        case RankSegment::toFifty:
            return "toFifty";
        case RankSegment::beyond:
            return "beyond";
        case RankSegment::notRanked:
            break;
    }
    return "notRanked";
}

// Searches through rawValue itself, so both directions share one set of names. Unknown text gives
// nullopt.
std::optional<RankSegment> fromRawValue(std::string_view text) {
    for (RankSegment segment : all)
        if (rawValue(segment) == text)
            return segment;
    return std::nullopt;
}

}  // namespace quorvel::RankSegments
