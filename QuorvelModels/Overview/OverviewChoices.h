#pragma once
// The overview's window choices: the span of the daily chart and the country shown. Kept by the
// overview's window state, read by its presenter; never sent to the page.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct OverviewChoices {
    // The spans the page offers, in days.
    static constexpr std::array<int64_t, 2> spans = {30, 90};
    static constexpr int64_t defaultSpan = 30;
    // The integer preference that keeps the span.
    static constexpr std::string_view spanKey = "overview.days";

    std::optional<std::string> defaults{};  // the preferences domain the span is kept in, if any
    int64_t span = defaultSpan;             // always one of `spans`
    std::optional<int64_t> appID{};         // the app shown when the country was chosen
    std::optional<std::string> country{};   // absent: all countries

    static bool offers(int64_t span);

    bool operator==(const OverviewChoices&) const = default;
};

}  // namespace quorvel
