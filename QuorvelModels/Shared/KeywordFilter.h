#pragma once
// The filter of the keyword table and the rule by which it lets keyword rows through, judged on the
// row's rank. notRanked and segment(notRanked) let the same rows through but are different filters.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "QuorvelCore/ReadModels/RankSegment.h"

namespace quorvel {

struct KeywordFilter {
    enum class Kind { segment, all, topTen, ranked, notRanked };
    Kind kind = Kind::all;
    RankSegment band = RankSegment::topThree;  // only for Kind::segment

    static KeywordFilter segment(RankSegment band) { return {Kind::segment, band}; }
    static KeywordFilter all() { return {Kind::all}; }
    static KeywordFilter topTen() { return {Kind::topTen}; }
    static KeywordFilter ranked() { return {Kind::ranked}; }
    static KeywordFilter notRanked() { return {Kind::notRanked}; }

    bool passes(std::optional<int64_t> rank) const;

    bool operator==(const KeywordFilter& other) const {
        return kind == other.kind && (kind != Kind::segment || band == other.band);
    }
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::KeywordFilter> {
    size_t operator()(const quorvel::KeywordFilter& filter) const noexcept;
};
