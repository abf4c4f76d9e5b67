/*
 * Maps popularity sources to stored texts and back through the same two constants; the match is
 * exact, so "Astro" reads as appleAds.
 */
#include "QuorvelCore/Records/Search/Popularity.h"

namespace quorvel {

namespace {

constexpr std::string_view appleAdsValue = "appleads";
constexpr std::string_view astroValue = "astro";

}  // namespace

std::string_view storedValue(PopularitySource source) {
    return source == PopularitySource::astro ? astroValue : appleAdsValue;
}

PopularitySource parsePopularitySource(std::string_view text) {
    return text == astroValue ? PopularitySource::astro : PopularitySource::appleAds;
}

}  // namespace quorvel
