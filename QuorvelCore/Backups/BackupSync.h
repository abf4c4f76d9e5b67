#pragma once
// The client side of the maker's measurement backup service inside a back-end process: it announces
// the followed searches (the plan), marks the days this computer measured, takes back results for
// missed days, imports a year of history for newly tracked keywords, and contributes this computer's
// own result pages to the shared network.
//
// Everything is governed by one switch (BackupSetting); while it is not on nothing is announced,
// marked, taken back, imported or collected. Once the user has turned it off, the next afterRuns
// withdraws the plan once; a switch that cannot be read, or that was written off for the user, is
// not known to be off, and withdraws nothing. The state lives in the database settings
// "backup.plan", "backup.planDay", "backup.measured" and "backup.history". Failures are logged (one
// line, never the token) and never reach the user; the client's noToken is not logged at all, since
// a build without a token simply has no backup. A stored token that cannot be read is the exception:
// it is logged once per process, and afterRuns raises a dataNotKept alert (subject tokenSubject) for
// the user.
//
// A plain value: copies share one Contributions queue. All operations block on the caller's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Backups/Contributions.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;
struct SearchPage;

struct BackupSync {
    // Settings of table `setting`.
    static constexpr const char* planKey = "backup.plan";
    static constexpr const char* planDayKey = "backup.planDay";
    static constexpr const char* measuredKey = "backup.measured";
    static constexpr const char* historyKey = "backup.history";
    // The value of planKey after the plan was withdrawn.
    static constexpr const char* planOff = "off";
    // Contributions go out in requests of at most this many results.
    static constexpr size_t shareBatch = 500;
    // History reads name at most this many searches each, over this many days before today.
    static constexpr size_t historyBatch = 20;
    static constexpr int64_t historyDays = 365;
    // The subject of the alert about a stored token that cannot be read.
    static constexpr const char* tokenSubject = "backupService";

    // An empty `enabled` reads BackupSetting::read; a null `contributions` starts a new queue.
    BackupSync(BackupClient client, std::string timezone, std::function<std::optional<bool>()> enabled = {},
               std::shared_ptr<Contributions> contributions = nullptr);

    BackupClient client;
    std::string timezone;  // sent with the plan: "Europe/Paris"
    // The switch as the user left it, nothing when that is not known; asked at the start of every
    // operation that checks it.
    std::function<std::optional<bool>()> enabled;
    std::shared_ptr<Contributions> contributions;
    // Set once the unreadable token was logged; copies share it.
    std::shared_ptr<std::atomic<bool>> tokenLogged = std::make_shared<std::atomic<bool>>(false);

    // Offers one result page of the measurement run for contribution; nothing while the switch is off.
    void keep(const Market& market, const std::string& term, int64_t sample, const SearchPage& page,
              Instant at) const;
    // Sends every waiting contribution in batches of shareBatch. A failed batch and everything after
    // it go back to the queue and the failure is thrown; earlier batches stay sent. Does not look at
    // the switch.
    void share() const;
    // Takes back the service's results for the run's missed days and writes them as samples
    // (BackupImport::write); answers how many were written, 0 on any failure (logged).
    int64_t takeMissed(const std::vector<Day>& days, const std::vector<TrackingRow>& rows,
                       const QuorvelDatabase& db, const Calendar& calendar) const;
    // Imports up to historyDays of past results for the tracking rows not yet imported
    // (BackupImport::writeHistory); answers the number of day results written, 0 on any failure
    // (logged). Rows stay pending until one complete answer covered their search.
    int64_t importHistory(const QuorvelDatabase& db, const Calendar& calendar, Day today) const;
    // Sends the plan of the rows unless the same plan was already sent on `day`; records what was
    // sent and when. Throws every failure.
    void sendPlanIfChanged(const std::vector<TrackingRow>& rows, const QuorvelDatabase& db, Day day) const;
    // The backup work of one agent job after its runs: the plan, the contributions and the day's
    // measured mark while the switch is on, the plan's withdrawal once after the user turned it off,
    // nothing while it is not known. The first failure ends the rest and is logged; never throws.
    void afterRuns(Day day, const QuorvelDatabase& db) const;

  private:
    // One log line for the failure, except for noToken, and for unreadableToken after the first.
    void logFailure(std::string_view prefix, const std::exception_ptr& error) const;
};

}  // namespace quorvel
