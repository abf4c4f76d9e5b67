// One measuring run: the run lock, the run row, the day's phases in their order, the recording of a
// failed phase, the missed days, the side sources' follow-up and the day's counters.
#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SQLitePool.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Listings/SnapshotCollector.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Measurement/HealthError.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/SideSources.h"

namespace quorvel {

namespace {

// A run that found too little free disk space. Its description is the user's text, so plain() shows it
// as it is.

void addCollect(const CollectReport& collected, RunReport& report, MeasurementRunner::SideOutcomes& side) {
    // The flag is set here and not cleared, because one report gathers both collects of a run: a
    // later collect that gets through must not hide an earlier offline stop.
    if (collected.stoppedOffline)
        report.stoppedOffline = true;
    report.listingsFailed += collected.failed;
    side.listings.add(collected);
}

// A store without an entry counts as 0; the lookup adds nothing to the map.
int64_t countOf(const std::map<Store, int64_t>& counts, Store store) {
    const auto found = counts.find(store);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

// Gives nothing when another holder has the lock and throws when the lock can't be taken for
// another reason. A run whose work fails throws too, after its error was written to the run row,
// so a returned report means the work came to its end.
std::optional<RunReport> MeasurementRunner::run(RunTrigger trigger) const {
    const RunLock::Acquisition acquisition = lock->acquire();
    if (acquisition.kind == RunLock::Acquisition::Kind::busy)
        return std::nullopt;
    if (acquisition.kind == RunLock::Acquisition::Kind::failed)
        throw RunLockError(acquisition.code);

    // Released on every way out from here on.
    struct Release {
        RunLock& lock;
        ~Release() { lock.release(); }
    } release{*lock};

    // The clock is read once for the day, the run row and the samples' due times. A run begun at
    // 23:59 on the 3rd stays a run of the 3rd after midnight.
    const Instant started = now();
    const Day day = Day::of(started, calendar);
    // The row is begun before any work, so a run that fails early still has a row to take its
    // error.
    const int64_t runID = RunStore::beginRun(*db, day, storedValue(trigger), started);
    // Another file renamed over the database during the run holds neither its row nor what it
    // measured before: the run is not finished there, and what that file lacks is due again.
    const uint64_t opening = db->writer().opening();
    const auto replaced = [&] { return db->writer().opening() != opening; };
    RunReport report{day};

    try {
        work(day, runID, started, report);
        // Work can end without an error although the file was replaced underneath it. Throwing
        // here turns that into a failed run, which the handler below passes on without touching
        // the new file.
        if (replaced())
            throw SQLitePool::replacedDuringWork("the run");
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (replaced())
            std::rethrow_exception(error);
        // The error must be in the report before finishRun writes it. A failure of that write is
        // logged, and the caller still gets the error that ended the work.
        report.error = Strings::Errors::plain(error);
        orElse(
            "writing a failed run", [&] { RunStore::finishRun(*db, runID, now(), report); },
            [&](std::exception_ptr failure) {
                Log::line("Run " + std::to_string(runID) + ": its failure couldn\u2019t be written: " +
                          Strings::Errors::plain(failure) + Strings::Errors::detail(failure));
            });
        std::rethrow_exception(error);
    }
    // The measurements are already stored at this point, so a report that can't be written is
    // logged and still returned.
    orElse(
        "writing a run's report", [&] { RunStore::finishRun(*db, runID, now(), report); },
        [&](std::exception_ptr error) {
            Log::line("Run " + std::to_string(runID) + ": its report couldn\u2019t be written: " +
                      Strings::Errors::plain(error) + Strings::Errors::detail(error));
        });
    return report;
}

// Errors inside guarded become problems of the report and the next phase goes on. The disk check,
// reading the trackings, takeSamples, the day's finals and the closing count are not guarded: an
// error there ends the run.
void MeasurementRunner::work(Day day, int64_t runID, Instant started, RunReport& report) const {
    if (freeSpace) {
        // An unknown amount of free space doesn't stop the run, nor does exactly minimumFreeSpace.
        if (const std::optional<int64_t> free = freeSpace(); free && *free < minimumFreeSpace)
            throw HealthError::diskAlmostFull(*free);
    }

    // Read once, so every phase works on the same rows even if the trackings change during the
    // run.
    const std::vector<TrackingRow> rows = db->trackings();

    if (takeMissedDays) {
        // Stays unset when missedDays throws, since guarded takes the error. The hook is then left
        // out, and closePastDays still gets its turn.
        std::optional<std::vector<Day>> missed;
        guarded(RunPhase::closing, day, report, [&] { missed = missedDays(day, rows); });
        if (missed && !missed->empty()) {
            // The hook only fills in what it can; whatever it does, the run goes on.
            orElse(
                "filling in missed days", [&] { takeMissedDays(*missed, rows); },
                [&](std::exception_ptr error) {
                    Log::line(day.string() + " missed days: " + Strings::Errors::plain(error));
                });
        }
    }

    // This must follow the hook: closing moves the mark past these days, and missedDays would then
    // no longer offer them.
    guarded(RunPhase::closing, day, report, [&] { closePastDays(day, rows, runID); });

    SideOutcomes side;
    if (collector) {
        guarded(RunPhase::listings, day, report, [&] {
            addCollect(collector->collect(day, SnapshotCollector::Listings::yours,
                                          now() + std::chrono::seconds(300)),
                       report, side);
        });
    }

    if (!report.stoppedOffline) {
        guarded(RunPhase::checks, day, report, [&] { runCanaries(day, rows, report, side); });
    }

    // Asked again because the checks get the report too and may have found the run offline.
    if (!report.stoppedOffline) {
        Unnamed unnamed;
        try {
            // The storefronts go in with what the checks learned and come back with what the
            // samples added. They are written back at the very end, so after an error side still
            // holds the state from before the samples.
            unnamed = takeSamples(day, rows, runID, started, report, &side.storefronts);
        } catch (...) {
            // The error ends the run; the held checks are told on this way out too, with what the
            // samples recorded before it.
            const std::exception_ptr error = std::current_exception();
            // Has its own handler so that a failure to settle the checks can't take the place of
            // the error that ended the samples.
            try {
                settleChecks(side, day);
            } catch (...) {
                Log::line(day.string() + " checks: the held checks couldn\u2019t be told: " +
                          Strings::Errors::plain(std::current_exception()));
            }
            std::rethrow_exception(error);
        }
        guarded(RunPhase::checks, day, report, [&] { settleChecks(side, day); });
        // A line of samples may have gone offline meanwhile; naming apps and collecting the other
        // listings would then be searches without a connection.
        if (!report.stoppedOffline) {
            guarded(RunPhase::names, day, report, [&] { name(unnamed, day); });
            if (collector) {
                guarded(RunPhase::listings, day, report, [&] {
                    addCollect(collector->collect(day, SnapshotCollector::Listings::others, std::nullopt),
                               report, side);
                });
            }
        }
    } else {
        // Without the samples the held checks' empty answers stay what they are: answers that listed
        // nothing.
        guarded(RunPhase::checks, day, report, [&] { settleChecks(side, day); });
    }

    // Comes after both collects and the checks, because it judges each source by the counts of the
    // whole run.
    follow(side, day, report);

    // Read back from the database, so the samples of the day's earlier runs count too. The flag is
    // false where closePastDays passes true, because this day is still running.
    const DayResults::Results results =
        DayResults::results(day, rows, false, ObservationStore::observations(*db, day), *db, now());
    ObservationStore::record(*db, results.finals);

    // Comes after the finals are recorded, because count reads them back from the database.
    count(day, rows, report);
}

// Whatever the work changed before it threw stays: a stoppedOffline already set in the report
// still holds back the later phases.
void MeasurementRunner::guarded(RunPhase phase, Day day, RunReport& report,
                                const std::function<void()>& work) const {
    // A cancelled run is not a failed phase: orElse passes the cancellation on.
    orElse(day.string() + " " + std::string(storedValue(phase)), work,
           [&](const std::exception_ptr& error) { problem(phase, error, day, report); });
}

void MeasurementRunner::problem(RunPhase phase, const std::exception_ptr& error, Day day,
                                RunReport& report) const {
    const std::string message = Strings::Health::phaseFailed(phase, Strings::Errors::plain(error));
    // The report and the log come before the alert, so the failure is told even when the database
    // is what failed.
    report.problems.push_back(message);
    const std::string prefix = day.string() + " " + std::string(storedValue(phase));
    Log::line(prefix + ": " + message + Strings::Errors::detail(error));

    Alert alert;
    alert.day = day;
    alert.kind = AlertKind::measuringFailed;
    alert.subject = std::string(storedValue(phase));
    alert.message = message;
    alert.createdAt = now();
    // Without this guard a failed write would leave guarded as an error and end the run over a
    // phase that was meant to be passed over.
    orElse(
        "writing an alert", [&] { AlertStore::raise(*db, alert); },
        [&](std::exception_ptr error) {
            Log::line(prefix + ": the alert couldn\u2019t be written: " + Strings::Errors::plain(error));
        });
}

// Finds the open days without a run, over the same bounds as closePastDays, but writes nothing and
// leaves the mark alone. With the mark on the 10th, before on the 14th and a run on the 12th, it
// gives the 11th and the 13th.
std::vector<Day> MeasurementRunner::missedDays(Day before, const std::vector<TrackingRow>& rows) const {
    if (rows.empty())
        return {};
    Day first = rows.front().since;
    for (const TrackingRow& row : rows)
        first = std::min(first, row.since);

    std::optional<Day> closed;
    if (const std::optional<std::string> stored = SettingStore::setting(*db, "closedThrough"))
        closed = Day::parse(*stored);

    // Without a mark the search starts on the first tracked day, though no further back than
    // maxBackfillDays.
    Day start = closed ? closed->adding(1) : first;
    start = std::max({start, first, before.adding(-maxBackfillDays)});
    if (!(start < before))
        return {};

    const Day last = before.adding(-1);
    const std::set<Day> ran = RunStore::daysWithRun(*db, start, last);
    std::vector<Day> missed;
    for (Day d = start; d <= last; d = d.adding(1)) {
        if (ran.count(d) != 0)
            continue;
        const bool tracked =
            std::any_of(rows.begin(), rows.end(), [&](const TrackingRow& row) { return row.since <= d; });
        if (tracked)
            missed.push_back(d);
    }
    return missed;
}

// Turns the run's counts into one worked or failed outcome per source asked, and raises an alert
// for a source that keeps failing.
void MeasurementRunner::follow(const SideOutcomes& side, Day day, RunReport& report) const {
    std::vector<std::pair<SideSource, bool>> outcomes;
    for (const Store store : {Store::appStore, Store::iPad, Store::mac, Store::googlePlay}) {
        // One answer is enough for a store to count as worked: 4 answered and 1 failed gives true,
        // 0 answered and 1 failed gives false. A store with neither wasn't asked and leaves no
        // outcome.
        const bool answered = countOf(side.listings.answeredBy, store) > 0;
        const bool failed = countOf(side.listings.failedBy, store) > 0;
        if (!answered && !failed)
            continue;
        outcomes.emplace_back(
            store == Store::googlePlay ? SideSource::listingsGooglePlay : SideSource::listingsAppStore,
            answered);
    }
    // The same rule holds for the cross-check: unanswered requests alone make it failed, and no
    // requests at all leave it out.
    if (side.webAnswered > 0 || side.webUnanswered > 0)
        outcomes.emplace_back(SideSource::crossCheck, side.webAnswered > 0);

    orElse(
        "following the side sources",
        [&] {
            for (const auto& [source, worked] : outcomes) {
                const std::optional<int64_t> days = SideSources::record(source, worked, day, *db);
                // Alerts begin at a count of 3 days; no count, 1 or 2 stay quiet.
                if (!days || *days < 3)
                    continue;
                Alert alert;
                alert.day = day;
                alert.kind = AlertKind::sourceFailing;
                alert.subject = std::string(rawValue(source));
                alert.message = Strings::Health::sourceFailing(source, *days);
                alert.createdAt = now();
                AlertStore::raise(*db, alert);
            }
            // Read this late so that hosts stopped by this run's samples are listed. An error in
            // the loop above skips it, and hostsStopped stays as it was.
            report.hostsStopped = DatabaseCircuitStore(db).stopped(day);
        },
        [&](std::exception_ptr error) {
            Log::line(day.string() +
                      " side sources: couldn\u2019t be followed: " + Strings::Errors::plain(error));
        });
}

// Adds to the counters without resetting them, so it needs a fresh report and one call per run.
void MeasurementRunner::count(Day day, const std::vector<TrackingRow>& rows, RunReport& into) const {
    std::map<PairKey, ObservationStatus> finals;
    for (const RankObservation& observation : ObservationStore::observations(*db, day)) {
        if (observation.sample == RankObservation::final)
            finals.insert_or_assign(PairKey{observation.appID, observation.phraseID}, observation.status);
    }

    for (const TrackingRow& row : rows) {
        // Rows without stored ids can't have a final, and a row tracked from a later day owes none
        // today.
        if (!row.app.id || !row.phrase.id || day < row.since)
            continue;
        const auto found = finals.find(PairKey{*row.app.id, *row.phrase.id});
        // Without a final the row is still open, which is no failure: a later run of the day, or
        // the closing, can still settle it.
        if (found == finals.end()) {
            ++into.open;
            continue;
        }
        // The last branch takes every status not named above it, so a new kind of status would be
        // counted as skipped without a warning.
        std::visit(
            [&into](const auto& value) {
                using Case = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Case, ObservationStatus::Measured>)
                    ++into.measured;
                else if constexpr (std::is_same_v<Case, ObservationStatus::NotRanked>)
                    ++into.notRanked;
                else if constexpr (std::is_same_v<Case, ObservationStatus::Corrected>)
                    ++into.corrected;
                else if constexpr (std::is_same_v<Case, ObservationStatus::Suspect>)
                    ++into.suspect;
                else if constexpr (std::is_same_v<Case, ObservationStatus::Failed>)
                    ++into.failed;
                else
                    ++into.skipped;
            },
            found->second.value());
    }

    // Counts the day's stored checks, those of earlier runs included. A record whose passed isn't
    // true is in the total alone: 3 records with 2 passed give 3 and 2.
    const std::vector<CanaryRecord> canaries = CanaryStore::canaries(*db, day);
    into.canariesTotal = static_cast<int64_t>(canaries.size());
    into.canariesPassed = std::count_if(canaries.begin(), canaries.end(),
                                        [](const CanaryRecord& record) { return record.passed == true; });
}

}  // namespace quorvel
