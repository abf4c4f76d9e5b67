#pragma once
// Building the launch plan of an app not out yet from the database, its steps and its export table.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "QuorvelCore/ReadModels/LaunchPlanModel.h"
#include "QuorvelCore/Records/Common/DataTable.h"

namespace quorvel {

class QuorvelDatabase;

namespace LaunchPlan {

// An app with fewer ratings than this counts as small.
inline constexpr int64_t smallRatings = 100;

// The plan of the app for `today`: its brief, its tracked keywords with the top ten of each (today's
// stored results, else yesterday's), its listing languages. Reads only; throws
// StorageError::corrupt("app without id") for an unsaved app and every database error, never a
// partial plan. Meant for a thread other than the main one.
LaunchPlanModel model(const QuorvelDatabase& db, const TrackedApp& app, Day today);

// The four steps in kind order.
std::vector<LaunchStep> steps(const std::optional<std::string_view>& brief, int64_t keywords,
                              const std::vector<LaunchListing>& listings, bool linked);
// How many of the steps are done.
int64_t done(const std::vector<LaunchStep>& steps);

}  // namespace LaunchPlan

namespace DataTables {

// The plan as a table to copy or export: one row per keyword, in plan order.
DataTable launchPlan(const LaunchPlanModel& plan);

}  // namespace DataTables

}  // namespace quorvel
