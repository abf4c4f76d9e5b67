// The closing of past days: every tracking row of each day before the run's day ends with a day
// result, and failed or unmeasured days raise their alerts.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Measurement/FailedDays.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Strings/Health.h"

namespace quorvel {

namespace {

// The setting's key holds the last day already closed, as a day string. closePastDays starts on
// the day after it and moves it on after each closed day; missedDays reads the same key, so both
// must keep the same format.
constexpr const char* closedThroughKey = "closedThrough";

// The alert's day is the day of the run that raises it, while the subject is the day it tells of:
// a run on the 14th that closes the 11th gives day 14 and subject 11.
Alert alertOf(Day day, AlertKind kind, const Day& subject, std::string message, Instant at) {
    Alert alert;
    alert.day = day;
    alert.kind = kind;
    alert.subject = subject.string();
    alert.message = std::move(message);
    alert.createdAt = at;
    alert.notified = false;
    return alert;
}

// The measureFailed message of a closed day, or nothing when no row failed.
std::optional<std::string> failureMessage(const DayResults::Closing& closing, const Day& day) {
    if (closing.failed <= 0)
        return std::nullopt;
    // The run's reason is told only when it exists and accounts for at least one failure. With
    // failed 5 and runFailed 2 the last text below is chosen, with runFailed 5 the one before it,
    // and with runFailed 0 this plain one.
    if (!closing.why || closing.runFailed == 0)
        return Strings::measuresFailed(closing.failed, day);
    if (closing.runFailed == closing.failed)
        return Strings::Health::measuresFailedRun(closing.failed, day, *closing.why);
    return Strings::Health::measuresFailedPartlyRun(closing.failed, closing.runFailed, day, *closing.why);
}

}  // namespace

// Works from the oldest open day to the newest. work calls it after the takeMissedDays hook, so
// runs the hook has stored by then are seen here as runs of their days.
void MeasurementRunner::closePastDays(Day before, const std::vector<TrackingRow>& rows, int64_t runID) const {
    (void)runID;  // the finals of a closed day belong to no run
    // With nothing tracked there is no first day to start from, and the stored mark stays where it
    // was.
    if (rows.empty())
        return;
    Day firstTracked = rows.front().since;
    for (const TrackingRow& row : rows)
        firstTracked = std::min(firstTracked, row.since);

    std::optional<Day> closedThrough;
    if (std::optional<std::string> stored = SettingStore::setting(*db, closedThroughKey))
        closedThrough = Day::parse(*stored);
    const Day lastToClose = before.adding(-1, calendar);
    Day first = closedThrough ? closedThrough->adding(1, calendar) : firstTracked;
    // The latest of three days wins: the day after the mark, the first tracked day and the
    // backfill limit. With the mark on the 10th, before on the 14th and neither other bound later,
    // the days closed are the 11th to the 13th.
    first = std::max({first, firstTracked, before.adding(-maxBackfillDays, calendar)});
    // Nothing is left to close, as on a second run of the same day or when tracking begins today.
    // The mark still goes to the day before the run's, so a later run starts from there.
    if (!(first < before)) {
        SettingStore::setSetting(*db, closedThroughKey, lastToClose.string());
        return;
    }

    const std::set<Day> withRun = RunStore::daysWithRun(*db, first, lastToClose);
    const std::map<std::string, std::string> failedDays =
        marks ? FailedDays::read(*marks) : std::map<std::string, std::string>{};
    std::vector<Day> missing;
    std::vector<Day> filled;
    // The subject is the first missing day, which stays the same through the loop. Each call
    // therefore carries the same day, kind and subject with a longer list of days in its message.
    const auto noteMissing = [&](const Day& day) {
        missing.push_back(day);
        AlertStore::raiseOrUpdate(*db, alertOf(before, AlertKind::daysMissing, missing.front(),
                                               Strings::daysMissing(missing, filled), now()));
    };

    for (const Day& day : first.through(lastToClose)) {
        std::vector<TrackingRow> dayRows;
        // A row belongs to each day from its since day on, that day included.
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(dayRows),
                     [&](const TrackingRow& row) { return !(day < row.since); });

        if (withRun.count(day)) {
            const DayResults::Results closed =
                DayResults::results(day, dayRows, true, ObservationStore::observations(*db, day), *db, now());
            ObservationStore::record(*db, closed.finals);
            const std::vector<RunRecord> runs = RunStore::runs(*db, day);
            // A day whose runs all have the trigger "server" goes into both lists, so the message
            // can tell filled days from the other missing ones. One run with another trigger keeps
            // the day out of both.
            if (std::all_of(runs.begin(), runs.end(),
                            [](const RunRecord& run) { return run.trigger == "server"; })) {
                filled.push_back(day);
                noteMissing(day);
            }
            if (std::optional<std::string> message = failureMessage(closed.closing, day))
                AlertStore::raise(*db, alertOf(before, AlertKind::measureFailed, day, *message, now()));
        } else if (!dayRows.empty()) {
            // No run row exists for this day, but a noted failure tells that one was tried. It
            // decides between failed(runFailed) and skipped(noRunThatDay) for the whole day.
            const auto noted = failedDays.find(day.string());
            const std::optional<std::string> why =
                noted == failedDays.end() ? std::nullopt : std::optional<std::string>(noted->second);
            const ObservationStatus status = why ? ObservationStatus::failed(FailureReason::runFailed)
                                                 : ObservationStatus::skipped(SkipReason::noRunThatDay);
            // Finals already stored count as taken. If an earlier closing broke off before the
            // mark moved on, the day is closed again and its pairs keep the final they have.
            std::set<PairKey> withFinal;
            for (const RankObservation& observation : ObservationStore::observations(*db, day))
                if (observation.sample == RankObservation::final)
                    withFinal.insert({observation.appID, observation.phraseID});
            int64_t written = 0;
            for (const TrackingRow& row : dayRows) {
                if (!row.app.id || !row.phrase.id)
                    continue;
                // A tracking row may repeat a pair: it gets one final.
                if (!withFinal.insert({*row.app.id, *row.phrase.id}).second)
                    continue;
                RankObservation final;
                final.day = day;
                final.appID = *row.app.id;
                final.phraseID = *row.phrase.id;
                final.sample = RankObservation::final;
                final.status = status;
                final.samples = 0;
                final.measuredAt = now();
                final.source = "quorvel";
                ObservationStore::record(*db, final);
                ++written;
            }
            if (why) {
                // The count covers the finals written just now, so a day closed again with nothing
                // left to write raises no further failure alert.
                if (written > 0)
                    AlertStore::raise(*db,
                                      alertOf(before, AlertKind::measureFailed, day,
                                              Strings::Health::measuresFailedRun(written, day, *why), now()));
            } else {
                noteMissing(day);
            }
        }
        // The mark moves day by day, after the day's finals and alerts. An error while closing the
        // 12th leaves it on the 11th, and the next run takes up the 12th again, within the
        // backfill limit.
        SettingStore::setSetting(*db, closedThroughKey, day.string());
    }
}

}  // namespace quorvel
