#pragma once
// Weekly search popularity figures of a term in a country (table popularity): where a figure comes
// from, the latest figure as read back, and the two kinds of rows written: Apple Ads figures and
// figures taken from another tool's keyword export.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

enum class PopularitySource {
    appleAds,  // the Apple Ads search-term popularity
    astro,     // another ASO tool's keyword export
};

// "appleads" and "astro": what popularity.source holds.
std::string_view storedValue(PopularitySource source);
// "astro" reads as astro, every other text as appleAds (the column's default), so a row never fails
// to read over its source.
PopularitySource parsePopularitySource(std::string_view text);

// The latest figure of a term in a country.
struct PopularityReading {
    int64_t value = 0;
    std::string week{};  // as its writer gave it
    PopularitySource source = PopularitySource::appleAds;
    Instant readAt{};  // when the figure was read

    bool operator==(const PopularityReading&) const = default;
};

// One figure taken from an import.
struct ImportedPopularity {
    std::string term{};
    std::string country{};
    std::string week{};
    int64_t popularity = 0;
    Instant readAt{};

    bool operator==(const ImportedPopularity&) const = default;
};

// One Apple Ads popularity figure; the tier is not stored.
struct PopularityRow {
    std::string term{};
    std::string country{};
    std::string week{};
    int64_t popularity = 0;
    std::optional<int64_t> inGenre{};
    std::optional<int64_t> rankInGenre{};
    std::optional<int64_t> tier{};

    bool operator==(const PopularityRow&) const = default;
};

}  // namespace quorvel
