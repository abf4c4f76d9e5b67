#pragma once
// The view methods the page asks for on every refresh. Each group answers its own; a page's view is
// null while that page is not shown.
#include <array>
#include <string_view>

namespace quorvel::ViewRequests {

inline constexpr std::array<std::string_view, 18> viewMethods = {
    "root",    "onboarding", "notices",     "niche",         "launchPlan", "planSheet",
    "sidebar", "toolbar",    "competitors", "settings",      "nextSteps",  "storeHistory",
    "ideas",   "reviews",    "proposer",    "theirKeywords", "apps",       "localWords"};

}  // namespace quorvel::ViewRequests
