/*
 * Decides whether a keyword's rank gets through the chosen filter, and hashes filters in step with
 * their equality.
 */
#include "QuorvelModels/Shared/KeywordFilter.h"

#include "QuorvelCore/Base/HashCombine.h"

namespace quorvel {

bool KeywordFilter::passes(std::optional<int64_t> rank) const {
    switch (kind) {
        case Kind::segment:
            return RankSegments::holds(band, rank);
        case Kind::all:
            return true;
        case Kind::topTen:
            // Rank 10 passes, 11 does not, and neither does a missing rank.
            return rank && *rank <= 10;
        case Kind::ranked:
            return rank.has_value();
        case Kind::notRanked:
            return !rank;
    }
    return false;
}

}  // namespace quorvel

size_t std::hash<quorvel::KeywordFilter>::operator()(const quorvel::KeywordFilter& filter) const noexcept {
    // operator== ignores the band outside segment, so hashing it there could give equal filters
    // different hashes.
    if (filter.kind == quorvel::KeywordFilter::Kind::segment)
        return quorvel::hashFields(static_cast<int>(filter.kind), static_cast<int>(filter.band));
    return quorvel::hashFields(static_cast<int>(filter.kind));
}
