#pragma once
// The searches one day owes: every tracked phrase searched samplesPerDay times, each search serving
// every app that tracks the phrase. A pure function of the day and the tracking rows; when the
// samples are taken is the measurement run's business.
#include <cstdint>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/Slot.h"

namespace quorvel::DailyPlan {

inline constexpr int64_t samplesPerDay = 3;

// For every phrase with an id tracked by a row whose `since` is on or before `day`: samplesPerDay
// slots (samples 0, 1, 2), each with the apps of those rows in ascending id order (an app without id
// as 0, duplicates kept). Phrases in ascending id order, a phrase's slots together. `rows` as
// QuorvelDatabase::trackings() answers them: disabled markets are already left out.
std::vector<Slot> slots(const Day& day, const std::vector<TrackingRow>& rows);

}  // namespace quorvel::DailyPlan
