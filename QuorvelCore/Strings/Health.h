#pragma once
// The health texts: a measuring run that could not start, did not finish or lost a phase; the alerts
// raised when an outside source stops answering; the daily keeping of the data (backups, raw archive);
// and the notices that measuring failed. The store-search sentences (formatChanged, hostBlocked,
// listingUnreadable) live with the other measuring failures in Strings/Failures.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/RunPhase.h"

namespace quorvel {
struct Alert;
enum class SideSource;
enum class Store;
}  // namespace quorvel

namespace quorvel::Strings::Health {

// --- The run (Health.cpp)

// Why the run lock failed, by its errno: no permission (1, 13), data folder missing (2), disk full
// (28), disk read-only (30), otherwise "Keldra couldn’t lock its data folder (error <code>)".
std::string lockFailed(int32_t code);
// "the last run stopped before it finished".
std::string stoppedBeforeTheEnd();
// The problem line of a failed phase, with the error's text inside its sentence.
std::string phaseFailed(RunPhase phase, std::string_view why);

// The advice when the daily measurement's notifications are off, or were never allowed.
std::string notificationsOff();
std::string notificationsNotAsked();
// The second line of an alert in the day's watch list, by its kind (and, for the store's format and
// blocking alerts, its subject); nothing for no alert and for the kinds that need no second line.
std::optional<std::string> alertDetail(const std::optional<Alert>& alert);

// "only 199 MB left on the disk".
std::string diskAlmostFull(int64_t megabytes);
// The alert that a side source has failed for `days` days ("days" whatever the number).
std::string sourceFailing(SideSource source, int64_t days);

// A closed day's failed-measurements alert when measuring itself failed that day: every failed
// measurement of the day failed because measuring failed on this PC (the count, the day and the reason)...
std::string measuresFailedRun(int64_t count, const Day& day, std::string_view why);
// ... or only `ofThem` of the `count` failed measurements failed for that reason.
std::string measuresFailedPartlyRun(int64_t count, int64_t ofThem, const Day& day, std::string_view why);

// The seal of a day whose run failed: "Measuring failed · " + why + " · tried again at the next run".
std::string sealRunFailed(std::string_view why);

// Why the watchdog ended a background launch of quorvel-agent.
std::string tookTooLong();

// --- The keeping of the data (Health+Keeping.cpp)

// The day's backup of the database could not be made, with the error's text.
std::string backupFailed(std::string_view why);
// Old raw answers could not be removed, with the error's text.
std::string archiveNotPruned(std::string_view why);
// `count` raw answers were not kept today, and the last reason.
std::string archiveFailed(int64_t count, std::string_view why);
// The body of the failed-measurement notice: "Measuring failed: <why>. Keldra tries again within 2 hours."
std::string failureNote(std::string_view why);

// "not enough room on the disk for a copy of the database (<needed> MB needed, <available> MB left)".
std::string noRoomForBackup(int64_t neededMB, int64_t availableMB);
// "the copy didn’t pass SQLite’s check".
std::string backupUnsound();
// Whole megabytes (the remainder dropped), grouped, with " MB" / " Mo".
std::string megabytes(int64_t bytes);
// The data-keeping line of the settings page: the backups (the day of the newest copy, their number
// and bytes) and the raw answers (days and bytes) the data folder holds, joined by " · ".
std::string keeping(const std::optional<Day>& lastBackup, int64_t backups, int64_t backupBytes,
                    int64_t archiveDays, int64_t archiveBytes);

// --- Outside sources and notices (Health+Alerts.cpp)

// "<source> is refusing listing reads: listings are not read again today; measuring goes on."
std::string listingRefused(std::string_view source);
// Apple's website search refuses this client (refused) or can no longer be read: no cross-check today.
std::string crossCheckStopped(bool refused);
// The iTunes lookup stopped answering: the top 10's names and icons wait until tomorrow.
std::string lookupsStopped();
// The store's autocomplete stopped answering; every Apple store is "the App Store".
std::string suggestionsStopped(Store store);
// The store's icons can't be downloaded today; every Apple store is "the App Store".
std::string iconsStopped(Store store);
// Apple Ads stopped answering: popularity waits until tomorrow.
std::string appleAdsStopped();
// Any other store server stopped answering.
std::string serverStopped();

// The tail of a notice that stands for `more` further alerts of its kind (at least 1).
std::string moreLikeIt(int64_t more);
// The daily summary's line for `count` searches of the day still open (at least 1).
std::string notMeasuredYet(int64_t count);

}  // namespace quorvel::Strings::Health
