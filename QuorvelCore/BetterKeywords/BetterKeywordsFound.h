#pragma once
// One searched candidate term in one market, as the weekly opportunity scan stores it, and where the
// candidate came from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel::BetterKeywords {

enum class Source { competitor, suggested, topTen };

// The case name.
std::string_view storedValue(Source source);
// Any text that names no case reads as suggested.
Source parseSource(std::string_view text);

struct Found {
    std::string term{};  // as it was searched
    Source source = Source::suggested;
    bool answered = true;  // false when the term proved to be the name of a top-ten app
    std::optional<int64_t> rank{};
    int64_t depth = 0;  // how far the store's results are read
    std::optional<std::string> corrected{};
    std::optional<int64_t> difficulty{};
    std::optional<int64_t> popularity{};
    bool estimated = false;  // the popularity is our own estimate
    Day day{};

    bool operator==(const Found&) const = default;
};

}  // namespace quorvel::BetterKeywords
