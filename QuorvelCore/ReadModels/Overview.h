#pragma once
// The overview of one tracked app on one day, and the 30-day download figures behind it.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "QuorvelCore/ReadModels/OverviewModel.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {
struct SharedReads;
}

namespace Overview {

// Throws StorageError::corrupt("app without id") before reading anything for an app without id,
// else the error of any read; no partial model.
OverviewModel model(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The same over the reads the overview page shares, for its app and day.
OverviewModel model(const QuorvelDatabase& db, const ReadModels::SharedReads& shared);

// The downloads of the 30 days ending on the newest day with data, and of the 30 before those when
// the data reach back that far; none without entries.
std::optional<StoreDownloads> thirtyDays(const std::vector<std::pair<Day, int64_t>>& entries);

// The mean of the ranks rounded half away from zero; none for no ranks.
std::optional<int64_t> meanRank(const std::vector<int64_t>& ranks);

}  // namespace Overview

}  // namespace quorvel
