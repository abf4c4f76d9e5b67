#pragma once
// The store history of an app: the import state per source, the report files already read (table
// history_file) and the listings read from web-archive captures (table archived_listing). Every
// operation throws the database's errors unchanged.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ArchivedChange.h"
#include "QuorvelCore/Records/Listings/HistorySource.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"

namespace quorvel {

class QuorvelDatabase;
struct ListingSnapshot;

namespace HistoryStore {

// The recorded import state of the app per source; rows whose source or state does not read are
// left out.
std::map<HistorySource, HistoryStatus> historyStatuses(const QuorvelDatabase& db, int64_t appID);
// The app's web-archive import: the captures marked read (history_file, source "wayback") and the
// total kept in setting "history.archive.total.<app id>", absent when missing or not a whole number.
ArchiveProgress archiveProgress(const QuorvelDatabase& db, int64_t appID);
// The changes of name, subtitle and short description between the app's successive stored captures,
// oldest first. A capture whose fields do not read is passed over; the first capture only sets
// the starting values.
std::vector<ArchivedChange> listingTimeline(const QuorvelDatabase& db, int64_t appID);
// How many captures of the app are stored, and the days of the earliest and latest one (absent
// when none is stored or its time stamp gives no day).
struct ArchivedCaptures {
    int64_t count = 0;
    std::optional<Day> first{};
    std::optional<Day> last{};
    bool operator==(const ArchivedCaptures&) const = default;
};
ArchivedCaptures archivedCaptures(const QuorvelDatabase& db, int64_t appID);
// Web-archive listings and import states (HistoryStore+Archive.cpp).
// Stores the listing read from one capture; the same app and time stamp again replaces the row.
void saveArchivedListing(const QuorvelDatabase& db, int64_t appID, std::string_view capturedAt,
                         std::string_view address, const ListingSnapshot& snapshot);
// The day of the app's newest stored capture; nothing without one or when its stamp gives no day.
std::optional<Day> latestArchivedDay(const QuorvelDatabase& db, int64_t appID);
// Records the app's import state for the source at that instant, replacing the one before.
void setHistoryStatus(const QuorvelDatabase& db, int64_t appID, HistorySource source,
                      const HistoryStatus& status, Instant at);
// The ledger of report files already read (table history_file), one row per source and file key.
bool wasRead(const QuorvelDatabase& db, std::string_view source, std::string_view file);
// Records the file as read for the app at that instant, in one write.
void markRead(const QuorvelDatabase& db, std::string_view source, std::string_view file, int64_t appID,
              Instant at);

}  // namespace HistoryStore

}  // namespace quorvel
