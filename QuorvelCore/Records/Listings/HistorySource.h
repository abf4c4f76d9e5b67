#pragma once
// The three sources of past store data that the history import reads and whose state it records per
// app: App Store search traffic, Google Play listing traffic and the web archive's old listings.
#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

enum class HistorySource {
    appStoreSearch,  // App Store Connect analytics reports, the user's own Apple-store apps
    playListing,     // the Google Play reports bucket, the user's own Google Play apps
    archive,         // the web archive's captures of the store page, every tracked app
};

inline constexpr std::array<HistorySource, 3> allHistorySources = {
    HistorySource::appStoreSearch, HistorySource::playListing, HistorySource::archive};

// The text of history_status.source: "apple-search", "play-listing", "archive".
std::string_view storedValue(HistorySource source);
// Exactly one of the three stored texts (case-sensitive); nothing for any other text.
std::optional<HistorySource> parseHistorySource(std::string_view text);

}  // namespace quorvel
