#pragma once
// Turns results read back from the backup service into the system's own rank observations, and names
// where such an observation came from.
//
// write() fills days the measurement run missed after tracking had begun: samples only, under a run
// row of trigger "server", which the closing of past days then turns into day results. writeHistory()
// fills days before a tracking row began: samples and the day's final values, without a run row.
// Nothing is written twice: a sample already stored is dropped, and in the history a pair that has a
// final value for the day gets nothing more.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Backups/BackupWire.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

class QuorvelDatabase;

namespace BackupImport {

// The trigger of the run rows that write() creates.
inline constexpr std::string_view serverTrigger = "server";

// The store's source name followed by "-network" when the origin is exactly "network", else by
// "-backup" (an absent origin included).
std::string source(Store store, const std::optional<std::string>& origin);
// Whether the part of the source before the first "@" (empty pieces dropped) ends with "-backup" or
// "-network".
bool isBackup(std::string_view source);
// The same, ending with "-network" only.
bool isNetwork(std::string_view source);

// The sample observations of the well-formed results measured on `day` (in the calendar), one per
// matching row with an app id and a phrase id, ranked on the rebuilt page by each row's own store id.
// Order: the results', then the rows' within a result.
std::vector<RankObservation> samples(const std::vector<BackupResult>& results, Day day,
                                     const std::vector<TrackingRow>& rows, const Calendar& calendar,
                                     std::optional<int64_t> runID);
// For each day in order: the day's new samples under a new run row of serverTrigger, started at the
// earliest and ended at the latest result of the day with an all-zero report. Answers the samples
// written. Database errors are thrown; days done before stay written.
int64_t write(const std::vector<BackupResult>& results, const std::vector<Day>& days,
              const std::vector<TrackingRow>& rows, const QuorvelDatabase& db, const Calendar& calendar);
// For each day of the results, ascending, and the rows tracked only after it: the new samples and a
// final value per app and phrase combined from them. Answers the final values written. Database
// errors are thrown; days done before stay written.
int64_t writeHistory(const std::vector<BackupResult>& results, const std::vector<TrackingRow>& rows,
                     const QuorvelDatabase& db, const Calendar& calendar);

}  // namespace BackupImport
}  // namespace quorvel
