#pragma once
// The work the daily measurement does beside its rank searches. Declaration order is allSideSources.
#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

enum class SideSource {
    listingsAppStore,    // "listings:ios": App Store listing reads
    listingsGooglePlay,  // "listings:android": Google Play listing reads
    crossCheck,          // "crosscheck": App Store ranks checked against Apple's web search
};

inline constexpr std::array<SideSource, 3> allSideSources = {
    SideSource::listingsAppStore, SideSource::listingsGooglePlay, SideSource::crossCheck};

std::string_view rawValue(SideSource source);
// The case whose raw value is exactly the text.
std::optional<SideSource> parseSideSource(std::string_view text);

}  // namespace quorvel
