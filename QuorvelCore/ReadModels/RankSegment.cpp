#include "QuorvelCore/ReadModels/RankSegment.h"

#include <array>

namespace quorvel {

namespace {
constexpr std::array<RankSegment, 5> segments = {RankSegment::topThree, RankSegment::fourToTen,
                                                 RankSegment::toFifty, RankSegment::beyond,
                                                 RankSegment::notRanked};
}

std::string_view storedValue(RankSegment segment) {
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
            return "notRanked";
    }
    return "notRanked";
}

std::optional<RankSegment> parseRankSegment(std::string_view text) {
    for (RankSegment segment : segments)
        if (storedValue(segment) == text)
            return segment;
    return std::nullopt;
}

bool holds(RankSegment segment, std::optional<int64_t> rank) {
    if (segment == RankSegment::notRanked)
        return !rank;
    if (!rank)
        return false;
    switch (segment) {
        case RankSegment::topThree:
            return *rank < 4;
        case RankSegment::fourToTen:
            return *rank >= 4 && *rank <= 10;
        case RankSegment::toFifty:
            return *rank >= 11 && *rank <= 50;
        case RankSegment::beyond:
            return *rank > 50;
        case RankSegment::notRanked:
            break;
    }
    return false;
}

}  // namespace quorvel
