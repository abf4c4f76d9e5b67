#pragma once
// The set-up checklist of an app whose measurements are getting started: enough keywords, a
// competitor, a store connection for its figures, Apple Ads popularity where the store has it, and a
// first full week of measurements. A pure function of what the overview already holds.
#include <cstdint>
#include <optional>
#include <vector>

#include "QuorvelCore/DeveloperAccounts/StoreFigures.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::SetupChecklist {

enum class Kind { keywords, competitors, storeConnection, appleAds, firstWeek };

struct Step {
    Kind kind = Kind::keywords;
    bool done = false;
    std::optional<Day> from{};              // firstWeek only: the day the step completes
    std::optional<StoreFigures> figures{};  // storeConnection only: the state of the store figures

    bool operator==(const Step&) const = default;
};

// Followed keywords that count as enough.
inline constexpr int64_t enoughKeywords = 5;

// The steps in the order keywords, competitors, storeConnection, appleAds (only for the stores with
// Apple Ads popularity), firstWeek. The first week ends 7 calendar days after firstDay; without a
// first day it is never done.
std::vector<Step> steps(Store store, int64_t keywords, int64_t competitors, StoreFigures figures,
                        bool popularityKnown, const std::optional<Day>& firstDay, const Day& today);

// Every step done; an empty list counts as complete.
bool isComplete(const std::vector<Step>& steps);

}  // namespace quorvel::SetupChecklist
