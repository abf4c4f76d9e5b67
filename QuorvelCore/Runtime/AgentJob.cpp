/*
 * Drives a launch through a loop of runs, then one pass of daily steps. The first report fixes the
 * day by which the loop decides whether to go on and under which the daily steps are filed. Mail
 * passes are queued along the way and their handles gathered in one list, waited on last. Notices,
 * the backup and pruning hand their failures to handlers that log them, while errors from the
 * runner, the sleeper or the chores leave the job.
 */
#include "QuorvelCore/Runtime/AgentJob.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "QuorvelCore/Alerts/Notifier.h"
#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Backups/DatabaseCheck.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

// `choices` gets a function at once because it is called without a check; `chores` and `mailer`
// may stay empty, as they are tested before use.
AgentJob::AgentJob(std::shared_ptr<QuorvelDatabase> db, MeasurementRunner runner, DataPaths paths,
                   std::shared_ptr<RawArchive> archive, std::shared_ptr<NotificationSink> sink,
                   std::shared_ptr<Sleeper> sleeper, Calendar calendar, double maxWait)
    : db(std::move(db)),
      runner(std::move(runner)),
      paths(std::move(paths)),
      archive(std::move(archive)),
      sink(std::move(sink)),
      sleeper(std::move(sleeper)),
      calendar(std::move(calendar)),
      maxWait(maxWait),
      choices([] { return AlertChoices{}; }) {}

AgentOutcome AgentJob::run(RunTrigger trigger) const {
    // Nothing is measured into a damaged database: it would be written into until the next backup
    // check, and its backups would replace the good ones.
    DatabaseCheck::beforeFirstWrite(*db, paths, Day::of(sleeper->now(), calendar));
    AgentOutcome outcome;
    std::optional<Day> jobDay;
    Handles mails;
    int64_t followed = 0;
    while (true) {
        // Noted before each run, so that the handler below can tell an error that came with a
        // change of file from any other.
        const uint64_t opening = db->writer().opening();
        std::optional<RunReport> report;
        try {
            // A run cut short by a replaced file isn't counted in `outcome.runs`, so when the
            // first run is made again it still carries the caller's trigger.
            report = runner.run(outcome.runs == 0 ? trigger : RunTrigger::interval);
        } catch (const CancellationError&) {
            // Caught ahead of the handler below, so a cancelled run is never made again, even if
            // the file changed meanwhile.
            throw;
        } catch (const DescribedError&) {
            // Another file renamed over the database during the run (the database's errors, which
            // all describe themselves): what it lacks is measured into it by a run of its own.
            if (db->writer().opening() == opening || ++followed > maxFollowed)
                throw;
            // `followed` rises only when the opening changed, and a good run doesn't reset it: the
            // first three replacements in a job get here, the fourth throws.
            Log::line(
                "The database file was replaced during the run: measuring again into the file now "
                "at its path (" +
                Strings::Errors::plain(std::current_exception()) + ")");
            // Goes straight to the next run, without asking for the next due time or sleeping.
            continue;
        }
        if (!report) {
            // Another run holds the lock. On the first run nothing is ours to do; later, the runs
            // already made still get their daily steps.
            if (!jobDay)
                return AgentOutcome{0, false, true};
            break;
        }
        outcome.runs += 1;
        urgent(*report, mails);
        // Every daily step belongs to the day of the first report, even when a later run crossed
        // into another day.
        const Day day = jobDay.value_or(report->day);
        jobDay = day;
        // Being offline ends only the measuring: the run is counted, its urgent alerts have been
        // handed on, and the daily steps still follow.
        if (report->stoppedOffline) {
            outcome.stoppedOffline = true;
            break;
        }
        if (!waitForNext(day))
            break;
    }
    // `jobDay` is set by now: the loop is left only after a report, or on a held lock once an
    // earlier run has given one.
    daily(*jobDay, mails);
    if (waitsForMail)
        waitForMail(mails);
    return outcome;
}

bool AgentJob::waitForNext(const Day& day) const {
    const std::optional<Instant> due = runner.nextDue(false);
    if (!due)
        return false;
    // Any other day ends the loop, an earlier one included, so a sample overdue since yesterday
    // doesn't cause a further run.
    if (Day::of(*due, calendar) != day)
        return false;
    // Zero or less when the sample is already due, and then the next run starts without sleeping.
    // The limit is compared before the margin is added: with a `maxWait` of 600, a wait of 600
    // seconds passes and sleeps 605.
    const double wait = durationToSeconds(*due - sleeper->now());
    if (wait > maxWait)
        return false;
    if (wait > 0)
        sleeper->sleep(wait + dueMargin);
    return true;
}

void AgentJob::urgent(const RunReport& report, Handles& mails) const {
    notify("urgent alerts", [&] { Notifier::deliverUrgent(db, *sink, report.day, choices()); });
    // The pass holds its own copies of the database pointer and the day, since it may run after
    // this call has returned.
    if (mailer)
        mails.push_back(mailer->enqueue(
            [db = db, day = report.day](const AlertMailer& mail) { mail.deliverUrgent(db, day); }));
}

void AgentJob::daily(const Day& day, Handles& mails) const {
    // First, so that any alert about data not kept is raised before the summary and the daily mail
    // pass are made.
    keep(day);
    notify("summary", [&] { Notifier::deliver(db, *sink, day, calendar, sleeper->now(), choices()); });
    // The time is read when the pass is queued, so a delay in the mailer doesn't shift it.
    if (mailer)
        mails.push_back(
            mailer->enqueue([db = db, day, calendar = calendar, at = sleeper->now()](
                                const AlertMailer& mail) { mail.deliverDaily(db, day, calendar, at); }));
    // Not wrapped like the notices: an exception from here skips the weekly pass and the wait for
    // mail.
    if (chores)
        chores(day);
    // After the chores, so that a scan finished today is mailed today.
    if (mailer)
        mails.push_back(
            mailer->enqueue([db = db, day](const AlertMailer& mail) { mail.deliverWeekly(db, day); }));
}

void AgentJob::waitForMail(const Handles& mails) const {
    // The deadline is one moment shared by all the passes, not an allowance for each, so the first
    // pass not ready by then ends the waiting.
    for (const AlertMailer::Handle& mail : mails) {
        if (!mailDeadline) {
            mail.wait();
        } else if (mail.wait_until(*mailDeadline) != std::future_status::ready) {
            Log::line(
                "E-mail alerts: not all sent before the agent's time limit; the rest go at the next launch");
            return;
        }
    }
}

void AgentJob::notify(std::string_view label, const std::function<void()>& action) const {
    orElse("sending " + std::string(label), action, [&](std::exception_ptr error) {
        Log::line(std::string(label) + ": couldn't be sent: " + Strings::Errors::plain(error) +
                  Strings::Errors::detail(error) + "; tried again at the next launch");
    });
}

void AgentJob::keep(const Day& day) const {
    orElse(
        "the backup",
        [&] {
            const std::filesystem::path backups = paths.backups();
            Backup::run(*db, paths, day, keptBackups, [backups] { return Linux::freeBytes(backups); });
        },
        [&](std::exception_ptr error) {
            say(Strings::Health::backupFailed(Strings::Errors::plain(error)), "backup", day,
                Strings::Errors::detail(error));
        });
    // Separate from the backup, so a failed backup doesn't keep the archive from being pruned.
    orElse(
        "pruning the archive", [&] { archive->prune(day, rawKeepDays, RawArchive::maxBytes); },
        [&](std::exception_ptr error) {
            say(Strings::Health::archiveNotPruned(Strings::Errors::plain(error)), "archive", day,
                Strings::Errors::detail(error));
        });
    // Shares the subject "archive" with a failed pruning; only the message tells the two apart.
    if (const std::optional<RawArchive::Failures> failures = archive->takeFailures())
        say(Strings::Health::archiveFailed(failures->count, failures->why), "archive", day);
}

void AgentJob::say(const std::string& message, std::string_view subject, const Day& day,
                   const std::string& detail) const {
    const std::string line = day.string() + " " + std::string(subject);
    // Logged before the alert is written, so the failure leaves a trace even when the database
    // can't take the alert. The detail goes to the log alone.
    Log::line(line + ": " + message + detail);
    orElse(
        "writing an alert",
        [&] {
            AlertStore::raise(*db, Alert{std::nullopt, day, AlertKind::dataNotKept, std::string(subject),
                                         message, sleeper->now(), false});
        },
        [&](std::exception_ptr error) {
            Log::line(line + ": the alert couldn't be written: " + Strings::Errors::plain(error));
        });
}

}  // namespace quorvel
