#pragma once
// The alerts the Today view shows for an app, one per kind and subject, the measurement-source
// health alerts, and an app's competitors as alert subjects and store ids.
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {

// The last 7 days' alerts that concern the app, without dismissed ones, latest of each. The
// competitors are read only when an alert needs them. Throws the database's error.
std::vector<Alert> alerts(const QuorvelDatabase& db, const TrackedApp& app, Day day);
// The same with the app's competitor set given (AppCompetitors::of), for readers that share it.
std::vector<Alert> alerts(const QuorvelDatabase& db, const TrackedApp& app, Day day,
                          const std::set<int64_t>& competitors);

// The latest alert of each kind and subject, by day then id; an alert of a day before `today` has
// its message prefixed with "Yesterday" or its day and " · ".
std::vector<Alert> latestOfEach(const std::vector<Alert>& alerts, Day today);

// The last 7 days' source health alerts (dismissals not applied), latest of each.
std::vector<Alert> healthAlerts(const QuorvelDatabase& db, Day today);

// "<store>:<store id>" of each competitor of the app.
std::set<std::string> competitorSubjects(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The store ids of the app's competitors.
std::set<std::string> competitorStoreIDs(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The store ids of the tracked apps of that competitor set.
std::set<std::string> competitorStoreIDs(const QuorvelDatabase& db, const std::set<int64_t>& competitors);

}  // namespace ReadModels

}  // namespace quorvel
