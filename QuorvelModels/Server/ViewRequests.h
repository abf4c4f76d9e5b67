#pragma once
// Every view method: each answers one view the page keeps a slot for (the window's frame, a page or
// a sheet), and a page's or sheet's view is null while it is not shown. Each group answers its own.
// The page's slots, their empty forms and its refresh are checked against this list, which the list
// of served requests carries (RequestList.h); the page decides in what order and groups it asks.
#include <array>
#include <string_view>

namespace quorvel::ViewRequests {

inline constexpr std::array<std::string_view, 23> views = {
    "root",      "onboarding",   "notices", "sidebar",    "toolbar",     "overview",
    "keywords",  "keyword",      "market",  "nameWatch",  "competitors", "settings",
    "nextSteps", "storeHistory", "ideas",   "reviews",    "proposer",    "theirKeywords",
    "apps",      "localWords",   "niche",   "launchPlan", "planSheet"};

}  // namespace quorvel::ViewRequests
