#pragma once
// Where competitors' listings are read each day: every competitor in every country where one of the
// user's own apps of the same store is measured, in that own app's market (language, storefront).
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel::RivalReach {

struct Pair {
    TrackedApp app{};
    Market market{};

    bool operator==(const Pair&) const = default;
};

// From the rows that count on `day` (since on or before it, phrase market in the app's store): per
// store, the first own-app market met for each country; every competitor with an id, the last row's
// value winning. Answers, by competitor id ascending, one pair per country of its store's markets in
// ascending country order; a competitor of a store without own markets gives none. Pure.
std::vector<Pair> pairs(const std::vector<TrackingRow>& rows, Day day);

}  // namespace quorvel::RivalReach
