/*
 * Keeps the backup service and the local database in step, with the database settings as the
 * memory of what has already been done. keep fills the shared queue while pages come in, and
 * afterRuns later sends the plan, empties the queue through share and marks the day, in that
 * order. takeMissed and importHistory bring results the other way and hand them to BackupImport.
 * Each setting is written only after the call it records has returned, so a failure leaves that
 * step to be repeated. share and sendPlanIfChanged throw, while the operations that call them
 * catch and log.
 */
#include "QuorvelCore/Backups/BackupSync.h"

#include <algorithm>
#include <exception>
#include <set>
#include <unordered_set>

#include <fmt/format.h>

#include "QuorvelCore/Backups/BackupImport.h"
#include "QuorvelCore/Backups/BackupPlan.h"
#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Strings/Backup.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

namespace {

// The alert is one a day (the database keeps the first of a day, kind and subject).
void tellUnreadableToken(Day day, const QuorvelDatabase& db) {
    // Runs inside a catch handler of afterRuns, which must not throw, so a failing database ends
    // in the log here.
    try {
        AlertStore::raise(db, Alert{std::nullopt, day, AlertKind::dataNotKept, BackupSync::tokenSubject,
                                    Strings::Backup::tokenNotice(), now(), false});
    } catch (...) {
        Log::line("Backup: the alert couldn't be written: " +
                  Strings::Errors::plain(std::current_exception()));
        logUnexpected("Backup: the alert");
    }
}

// One line of historyKey: app 7 with phrase 12 gives "7|12", and a missing id counts as -1.
// Changing the form would make the stored keys match no row, and the whole history would be
// imported again.
std::string rowKey(const TrackingRow& row) {
    return fmt::format("{}|{}", row.app.id.value_or(-1), row.phrase.id.value_or(-1));
}

// Reads back what joined wrote. Empty lines are skipped and repeated ones merge; a setting never
// written gives an empty set.
std::set<std::string> lines(const std::optional<std::string>& text) {
    std::set<std::string> found;
    if (!text)
        return found;
    size_t start = 0;
    while (start <= text->size()) {
        // Without a further newline find answers npos, which min brings down to the text's end, so
        // the last line needs no terminator. For "a\nb" the starts are 0, 2 and 4, and 4 lies
        // beyond the size of 3 and ends the loop.
        const size_t end = std::min(text->find('\n', start), text->size());
        if (end > start)
            found.insert(text->substr(start, end - start));
        start = end + 1;
    }
    return found;
}

// The set's order makes the text the same for the same keys, whatever order they were finished in.
std::string joined(const std::set<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty())
            text += '\n';
        text += key;
    }
    return text;
}

}  // namespace

// A build or computer without a token simply has no backup: that is no failure worth a line.
void BackupSync::logFailure(std::string_view prefix, const std::exception_ptr& error) const {
    try {
        // Thrown again only to sort the failure by its type.
        std::rethrow_exception(error);
    } catch (const BackupClient::Failure& failure) {
        if (failure.kind() == BackupClient::Failure::Kind::noToken)
            return;
        // exchange answers the earlier value, so just the first caller among all copies gets past
        // this line. The kind is tested first, so other failures don't use up the flag.
        if (failure.kind() == BackupClient::Failure::Kind::unreadableToken && tokenLogged->exchange(true))
            return;
        Log::line(std::string(prefix) + Strings::Errors::plain(error));
    } catch (...) {
        Log::line(std::string(prefix) + Strings::Errors::plain(error));
        logUnexpected(prefix);
    }
}

BackupSync::BackupSync(BackupClient client, std::string timezone,
                       std::function<std::optional<bool>()> enabled,
                       std::shared_ptr<Contributions> contributions)
    : client(std::move(client)),
      timezone(std::move(timezone)),
      enabled(enabled ? std::move(enabled) : std::function<std::optional<bool>()>(&BackupSetting::read)),
      contributions(contributions ? std::move(contributions) : std::make_shared<Contributions>()) {}

void BackupSync::keep(const Market& market, const std::string& term, int64_t sample, const SearchPage& page,
                      Instant at) const {
    // Both a switch that is off and one that is not known differ from true.
    if (enabled() != true)
        return;
    contributions->add(market, term, sample, page, at);
}

void BackupSync::share() const {
    // The queue is emptied first, so pages added during the sending wait for the next call. 1200
    // results go out as 500, 500 and 200.
    const std::vector<BackupResult> drained = contributions->drain();
    for (size_t start = 0; start < drained.size(); start += shareBatch) {
        const size_t end = std::min(start + shareBatch, drained.size());
        const auto first = drained.begin() + static_cast<std::ptrdiff_t>(start);
        try {
            client.contribute(
                std::vector<BackupResult>(first, drained.begin() + static_cast<std::ptrdiff_t>(end)));
        } catch (...) {
            // Reaches to the end of drained, not of the batch: if the second of three batches
            // fails, it and the third go back.
            contributions->putBack(std::vector<BackupResult>(first, drained.end()));
            throw;
        }
    }
}

int64_t BackupSync::takeMissed(const std::vector<Day>& days, const std::vector<TrackingRow>& rows,
                               const QuorvelDatabase& db, const Calendar& calendar) const {
    if (enabled() != true || days.empty())
        return 0;
    try {
        if (BackupPlan::searches(rows).empty())
            return 0;
        // The days may come in any order. The request spans the earliest to the latest, which can
        // include days that were not missed, so the list itself goes along to the import.
        const auto [first, last] = std::minmax_element(days.begin(), days.end());
        // No search named: the service answers every search of the stored plan.
        const BackupClient::Read read = client.read(*first, *last, {});
        const int64_t written = BackupImport::write(read.results, days, rows, db, calendar);
        if (written >= 1)
            Log::line(fmt::format("Backup: {} results of {} missed days taken back", written, days.size()));
        return written;
    } catch (...) {
        logFailure("Backup: the missed days couldn't be read: ", std::current_exception());
        return 0;
    }
}

int64_t BackupSync::importHistory(const QuorvelDatabase& db, const Calendar& calendar, Day today) const {
    if (enabled() != true)
        return 0;
    try {
        const std::vector<TrackingRow> rows = db.trackings();
        std::set<std::string> finished = lines(SettingStore::setting(db, historyKey));
        std::vector<TrackingRow> pending;
        for (const TrackingRow& row : rows) {
            if (!finished.contains(rowKey(row)))
                pending.push_back(row);
        }
        if (pending.empty())
            return 0;
        // Gets all rows, not just the pending ones: afterRuns compares the fingerprint of all
        // trackings, and a partial plan would differ from it.
        sendPlanIfChanged(rows, db, today);

        // Every search of a pending row is asked for, shareable or not: the service may hold it.
        std::vector<BackupSearch> searches;
        // Several rows can share one search, which is then asked for once.
        std::unordered_set<BackupSearch> seen;
        for (const TrackingRow& row : pending) {
            std::optional<BackupSearch> search = BackupPlan::search(row);
            if (search && seen.insert(*search).second)
                searches.push_back(std::move(*search));
        }
        std::stable_sort(searches.begin(), searches.end());
        // Rows without a search are not marked as finished, so they are looked at again on the
        // next call.
        if (searches.empty())
            return 0;

        // Both ends count: 365 days, from a year back up to yesterday.
        const Day from = today.adding(-historyDays);
        const Day to = today.adding(-1);
        int64_t total = 0;
        for (size_t start = 0; start < searches.size(); start += historyBatch) {
            const auto first = searches.begin() + static_cast<std::ptrdiff_t>(start);
            // 45 searches make batches of 20, 20 and 5.
            const std::vector<BackupSearch> batch(
                first, first + static_cast<std::ptrdiff_t>(std::min(historyBatch, searches.size() - start)));
            const std::unordered_set<BackupSearch> inBatch(batch.begin(), batch.end());
            std::vector<TrackingRow> batchRows;
            // Leads from the searches back to their rows. As no search is in two batches, all rows
            // that share one are handled together.
            for (const TrackingRow& row : pending) {
                const std::optional<BackupSearch> search = BackupPlan::search(row);
                if (search && inBatch.contains(*search))
                    batchRows.push_back(row);
            }
            const BackupClient::Read read = client.read(from, to, batch);
            total += BackupImport::writeHistory(read.results, batchRows, db, calendar);
            // An incomplete answer is still written, but its rows stay pending and are read again
            // next time. Saving after each batch keeps the finished ones when a later batch fails.
            if (read.complete) {
                for (const TrackingRow& row : batchRows)
                    finished.insert(rowKey(row));
                SettingStore::setSetting(db, historyKey, joined(finished));
            }
        }
        if (total >= 1)
            Log::line(fmt::format("Network: {} past days of {} keywords taken back", total, pending.size()));
        return total;
    } catch (...) {
        logFailure("Network: the past days couldn't be read: ", std::current_exception());
        return 0;
    }
}

void BackupSync::sendPlanIfChanged(const std::vector<TrackingRow>& rows, const QuorvelDatabase& db,
                                   Day day) const {
    const std::vector<BackupSearch> searches = BackupPlan::searches(rows);
    const std::string fingerprint = BackupPlan::fingerprint(searches);
    // The day is part of the test, so an unchanged plan still goes out again on another day. A
    // setting never written equals neither value.
    if (SettingStore::setting(db, planKey) == fingerprint &&
        SettingStore::setting(db, planDayKey) == day.string())
        return;
    // Must come before the settings: if it throws, they keep their old values and the next call
    // sends again.
    client.sendPlan(searches, timezone);
    SettingStore::setSetting(db, planKey, fingerprint);
    SettingStore::setSetting(db, planDayKey, day.string());
}

void BackupSync::afterRuns(Day day, const QuorvelDatabase& db) const {
    try {
        const std::optional<std::string> plan = SettingStore::setting(db, planKey);
        const std::optional<bool> on = enabled();
        if (on == true) {
            sendPlanIfChanged(db.trackings(), db, day);
            share();
            const std::vector<RankObservation> observations = ObservationStore::observations(db, day);
            // Results taken back from the service don't count as measured by this computer.
            const bool measuredHere = std::any_of(
                observations.begin(), observations.end(),
                [](const RankObservation& o) { return o.sample >= 0 && !BackupImport::isBackup(o.source); });
            if (measuredHere && SettingStore::setting(db, measuredKey) != day.string()) {
                client.markMeasured(day);
                SettingStore::setSetting(db, measuredKey, day.string());
            }
        } else if (on == false && plan && *plan != planOff) {
            // Withdrawn once: the stored "off" then differs from every fingerprint, so turning the
            // switch on again sends the full plan. A switch not known to be off keeps what was sent:
            // the service would drop the user's searches.
            client.sendPlan({}, timezone);
            SettingStore::setSetting(db, planKey, planOff);
        }
    } catch (const BackupClient::Failure& failure) {
        logFailure("Backup: ", std::current_exception());
        if (failure.kind() == BackupClient::Failure::Kind::unreadableToken)
            tellUnreadableToken(day, db);
    } catch (...) {
        logFailure("Backup: ", std::current_exception());
    }
}

}  // namespace quorvel
