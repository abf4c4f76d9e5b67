#pragma once
// The view methods the page asks for on every refresh. Each answers null until its screen's group
// adds its own row, so that the page draws what exists and nothing fails for a screen still to come.
#include <array>
#include <string_view>

namespace quorvel {
struct ServerTables;
}

namespace quorvel::ViewRequests {

inline constexpr std::array<std::string_view, 18> viewMethods = {
    "root",     "onboarding", "notices",      "niche",    "launchPlan", "planSheet",     "sidebar",
    "toolbar",  "competitors", "settings",    "nextSteps", "storeHistory", "ideas",        "reviews",
    "proposer", "theirKeywords", "apps",      "localWords"};

// Registers a null answer for every view method no group has added; call after the groups.
void addUnbuilt(ServerTables& tables);

}  // namespace quorvel::ViewRequests
