/*
 * Maps each history source to its stored text through a table indexed by enum value, and back by
 * comparing against those same texts.
 */
#include "QuorvelCore/Records/Listings/HistorySource.h"

#include <cstddef>

namespace quorvel {

namespace {

// One per case, in declaration order.
constexpr std::string_view storedTexts[] = {"apple-search", "play-listing", "archive"};
// Checks the count only; the order must be kept by hand.
static_assert(std::size(storedTexts) == allHistorySources.size());

}  // namespace

std::string_view storedValue(HistorySource source) {
    return storedTexts[static_cast<size_t>(source)];
}

std::optional<HistorySource> parseHistorySource(std::string_view text) {
    for (HistorySource source : allHistorySources) {
        if (storedValue(source) == text)
            return source;
    }
    return std::nullopt;
}

}  // namespace quorvel
