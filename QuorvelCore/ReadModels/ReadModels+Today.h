#pragma once
// The Today model of an app, for the overview page, the daily summary notice and the MCP tools.
#include <memory>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/TodayModel.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {

struct SharedReads;

// Throws StorageError::corrupt("app without id") before any read for an app without id, else the
// first error of any read; no partial model. `calendar` writes the seal line, `now` decides the seal.
TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const TrackedApp& app, Day today,
                 const Calendar& calendar, Instant now);
// The same over the reads the overview page shares, for its app and day.
TodayModel today(const std::shared_ptr<QuorvelDatabase>& db, const SharedReads& shared, const Calendar& calendar,
                 Instant now);

}  // namespace ReadModels

}  // namespace quorvel
