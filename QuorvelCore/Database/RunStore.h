#pragma once
// The measuring runs (table run): one row per run, opened when it begins and closed with its
// report. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct RunRecord;
struct RunReport;

namespace RunStore {

// A new open run (no end, no report); answers its id. `trigger` is stored as given: a trigger's
// stored value, or "server" for runs restored from the backup service.
int64_t beginRun(const QuorvelDatabase& db, Day day, std::string_view trigger, Instant startedAt);
// Sets the end and the report (compact JSON). An id that names no row changes nothing; finishing
// twice overwrites.
void finishRun(const QuorvelDatabase& db, int64_t id, Instant endedAt, const RunReport& report);
// The runs of the day by id. A report that does not read comes back absent, not as an error.
std::vector<RunRecord> runs(const QuorvelDatabase& db, Day day);
// Days from `from` through `to` with any run, finished or not; stored texts that are no day are
// dropped.
std::set<Day> daysWithRun(const QuorvelDatabase& db, Day from, Day to);
// Whether any run was ever recorded.
bool anyRun(const QuorvelDatabase& db);
// The latest day before `before` with any run.
std::optional<Day> lastRunDay(const QuorvelDatabase& db, Day before);
// The stored report texts of the day's runs in the order the runs began, undecoded; absent for a
// run without one.
std::vector<std::optional<std::string>> runReports(const QuorvelDatabase& db, Day day);

}  // namespace RunStore

}  // namespace quorvel
