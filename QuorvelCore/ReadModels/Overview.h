#pragma once
// The overview of one tracked app on one day, and the 30-day download figures behind it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;
class ResultLists;

namespace ReadModels {
struct SharedReads;
}

namespace Overview {

// Throws StorageError::corrupt("app without id") before reading anything for an app without id,
// else the error of any read; no partial model.
OverviewModel model(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The same over the reads the overview page shares, for its app and day.
OverviewModel model(const QuorvelDatabase& db, const ReadModels::SharedReads& shared);

// What the overview reads besides the history, the cells and the moves: needing only the app's
// trackings (QuorvelDatabase::trackings of the app), it can be read beside those.
struct Reads {
    std::optional<Day> firstDay{};
    std::map<int64_t, int64_t> best{};  // trackedBestRanks
    // The competition figure of each phrase whose stored results list an app, from the rating counts
    // of their apps in the phrase's country: the lists and the faces are not kept for it.
    std::unordered_map<int64_t, std::optional<Competition>> competition{};
    std::vector<std::optional<PopularityFigure>> figures{};  // in the cells' order
    std::optional<StoreDownloads> downloads{};
    std::optional<HistoryStatus> trafficStatus{};
};
// Throws StorageError::corrupt("app without id") before any read for an app without id, else the
// database's error.
Reads reads(const QuorvelDatabase& db, const TrackedApp& app, Day today,
            const std::vector<TrackingRow>& trackings);
// The parts of those reads, each of which can be read on its own, in the order `reads` reads them:
// the first day and best ranks, the stored results with their apps' faces, the popularity
// figures, the downloads with their status.
enum class ReadsPart { ranks, results, figures, downloads };
inline constexpr ReadsPart readsParts[] = {ReadsPart::ranks, ReadsPart::results, ReadsPart::figures,
                                           ReadsPart::downloads};
// Only the fields of that part. Throws as reads.
Reads readPart(const QuorvelDatabase& db, const TrackedApp& app, Day today,
               const std::vector<TrackingRow>& trackings, ReadsPart part);
// The phrases whose result lists the results part reads: those of the rows of the day's table.
std::vector<int64_t> rowPhraseIDs(const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                  Day today);
// The results part over lists already read (ResultLists::read of rowPhraseIDs, or of more phrases).
Reads results(const QuorvelDatabase& db, const TrackedApp& app, Day today,
              const std::vector<TrackingRow>& trackings, const ResultLists& lists);
// The fields of that part moved into `reads`.
void join(Reads& reads, Reads&& part, ReadsPart which);
// The model over the shared reads and the overview's own reads of the same app, day and trackings.
OverviewModel model(const ReadModels::SharedReads& shared, const Reads& reads);

// The downloads of the 30 days ending on the newest day with data, and of the 30 before those when
// the data reach back that far; none without entries.
std::optional<StoreDownloads> thirtyDays(const std::vector<std::pair<Day, int64_t>>& entries);

// The mean of the ranks rounded half away from zero; none for no ranks.
std::optional<int64_t> meanRank(const std::vector<int64_t>& ranks);

}  // namespace Overview

}  // namespace quorvel
