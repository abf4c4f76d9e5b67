#pragma once
// The records of one measuring run: why it started (RunTrigger), which phase of it failed without
// ending it (RunPhase), what it did (RunReport, stored as JSON in run.report) and one run row as read
// back (RunRecord).
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/RunPhase.h"

namespace quorvel {

// The stored value of each case is its name; it is what run.trigger holds. That column also holds
// "server" for runs restored from the backup service, which is no trigger: read-back rows keep the
// text as it is.
enum class RunTrigger { schedule, login, interval, manual };

inline constexpr std::array<RunTrigger, 4> allRunTriggers = {RunTrigger::schedule, RunTrigger::login,
                                                             RunTrigger::interval, RunTrigger::manual};

std::string_view storedValue(RunTrigger trigger);
// Exactly the stored values, case-sensitive.
std::optional<RunTrigger> parseRunTrigger(std::string_view text);

// A run starts from RunReport{day}: every counter 0, not offline, no error, no problems.
struct RunReport {
    Day day{};
    int64_t searches = 0;  // store searches made by the run
    // The day's results by status.
    int64_t measured = 0;
    int64_t notRanked = 0;
    int64_t corrected = 0;
    int64_t suspect = 0;
    int64_t failed = 0;
    int64_t skipped = 0;
    int64_t open = 0;  // tracking rows of the day still without a result
    int64_t canariesPassed = 0;
    int64_t canariesTotal = 0;
    bool stoppedOffline = false;          // the run stopped because the computer was offline
    std::optional<std::string> error{};   // the failure of a run that failed
    std::vector<std::string> problems{};  // one line per phase that failed and per other problem
    int64_t listingsFailed = 0;
    std::vector<std::string> hostsStopped{};  // hosts whose circuit was stopped on the day

    bool operator==(const RunReport&) const = default;
};

// JSON: every field under its own name, in declaration order, "day" as its day text; "error" left out
// when absent, empty lists written as []. Reading needs "day" and a readable day; any other member may
// be missing or null and then takes its default. Decoding throws DecodingError.
void to_json(JSON& json, const RunReport& report);
void from_json(const JSON& json, RunReport& report);

struct RunRecord {
    // A run without a report that began longer ago than this stopped before it finished: no run
    // lasts that long, since the agent's watchdog stops one after three hours.
    static constexpr std::chrono::seconds staleAfter{14400};

    int64_t id = 0;
    Day day{};
    Instant startedAt{};
    std::optional<Instant> endedAt{};  // absent while the run goes on or when it never finished
    // Absent until the run finishes, and when the stored text does not read as a report.
    std::optional<RunReport> report{};
    std::optional<std::string> trigger{};  // the stored text: a trigger's value or "server"

    // Why the run failed, as seen at `now`: the report's error once it has a report (absent for a run
    // that ended normally); without one, Strings::Health::stoppedBeforeTheEnd when the run began more
    // than staleAfter before `now`, else absent because it may still be going.
    // Defined in Measurement/RunRecords+Texts.cpp, on the floor above the texts.
    std::optional<std::string> failure(Instant now) const;
    // The first instant at which failure() reads the run as stopped before the end by the clock
    // alone: staleAfter past its start. None once it has a report.
    std::optional<Instant> stoppedFrom() const {
        if (report)
            return std::nullopt;
        return startedAt + staleAfter + Instant::duration(1);
    }

    bool operator==(const RunRecord&) const = default;
};

}  // namespace quorvel
