#pragma once
// One launch's worth of background work: measure what is due (several runs on one day when the next
// samples are close), deliver the urgent alerts after every run, then once keep the data (backup,
// raw archive), send the daily summary and run the daily chores. Alert e-mails go in passes queued on
// the mailer: the urgent pass after every run, the daily pass after the summary notice, the weekly
// pass after the chores; the job waits for them before it ends, up to its deadline.
//
// quorvel-agent runs one job per launch; quorvel-server runs one in its own process when it measures
// by itself. A job holds no state between calls: build it, set its optional fields, call run once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Alerts/AlertMailer.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"

namespace quorvel {

class NotificationSink;
class QuorvelDatabase;
class RawArchive;
class Sleeper;

// What one agent job did.
struct AgentOutcome {
    int64_t runs = 0;             // runs that produced a report
    bool stoppedOffline = false;  // the last run stopped because the computer was offline
    bool lockHeld = false;        // the very first run found the run lock held: nothing was done

    bool operator==(const AgentOutcome&) const = default;
};

struct AgentJob {
    // The daily chores, given the job's day; each catches and logs its own failures.
    using Chores = std::function<void(const Day& day)>;
    // The alert choices to apply, asked for anew each time they are needed.
    using Choices = std::function<AlertChoices()>;

    // The backups kept and the days of raw answers kept (their size is RawArchive::maxBytes at most).
    static constexpr int64_t keptBackups = 30;
    static constexpr int64_t rawKeepDays = 90;
    // Seconds added to the wait for the next due sample, so it is surely due when the run starts.
    static constexpr double dueMargin = 5;
    // Runs made again because another file was renamed over the database during one; past these the
    // run's error ends the job.
    static constexpr int64_t maxFollowed = 3;

    AgentJob(std::shared_ptr<QuorvelDatabase> db, MeasurementRunner runner, DataPaths paths,
             std::shared_ptr<RawArchive> archive, std::shared_ptr<NotificationSink> sink,
             std::shared_ptr<Sleeper> sleeper, Calendar calendar, double maxWait);

    std::shared_ptr<QuorvelDatabase> db;
    MeasurementRunner runner;
    DataPaths paths;
    std::shared_ptr<RawArchive> archive;
    std::shared_ptr<NotificationSink> sink;
    std::shared_ptr<Sleeper> sleeper;  // the job's clock and waits
    Calendar calendar;
    double maxWait = 0;                 // seconds: the longest wait for a further run on the same day
    Chores chores;                      // none by default
    Choices choices;                    // notices on, no topic off by default
    std::optional<AlertMailer> mailer;  // no e-mails without one
    bool waitsForMail = true;           // wait for the queued passes before run returns
    // The latest the job waits for its e-mail passes, on the monotonic clock; none: no limit.
    std::optional<std::chrono::steady_clock::time_point> mailDeadline;

    // The whole job: the day's check of the database (DatabaseCheck::beforeFirstWrite), then runs
    // (the first with `trigger`, later ones with `interval`) while the next sample is due on the
    // first report's day within maxWait; then, unless the very first run found the lock held, the
    // daily steps with the first report's day. A run during which another file was renamed over
    // the database (its error, see MeasurementRunner::run) is made again in that file, up to
    // maxFollowed times. Throws DamagedDatabaseError before anything is written, and what the
    // runner, the due-time query, the sleeper or the chores throw; no daily step runs after such an
    // error.
    AgentOutcome run(RunTrigger trigger) const;

  private:
    // Whether to run again, after sleeping until the next due sample (plus the margin) when it lies
    // ahead.
    bool waitForNext(const Day& day) const;
    using Handles = std::vector<AlertMailer::Handle>;
    void urgent(const RunReport& report, Handles& mails) const;
    void daily(const Day& day, Handles& mails) const;
    // Waits for the queued e-mail passes, at most until mailDeadline.
    void waitForMail(const Handles& mails) const;
    // Runs a delivery; its failure is logged, never thrown.
    void notify(std::string_view label, const std::function<void()>& action) const;
    // The backup and the raw archive's upkeep; each failure becomes a log line and an alert.
    void keep(const Day& day) const;
    // Logs the line (with the error's detail for the log) and raises the day's dataNotKept alert for
    // the subject; never throws.
    void say(const std::string& message, std::string_view subject, const Day& day,
             const std::string& detail = {}) const;
};

}  // namespace quorvel
