#pragma once
// The plan told to the backup service: the distinct shareable searches of the user's trackings, and
// a fingerprint text that tells whether the plan changed since it was last sent. Pure.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupWire.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel::BackupPlan {

// The search of an App Store or Google Play row (store, phrase text, market country and language),
// shareable or not; nothing for the iPad and Mac stores.
std::optional<BackupSearch> search(const TrackingRow& row);
// The distinct shareable searches of the rows, ascending (BackupSearch's order). The app, concept and
// start day of a row play no part.
std::vector<BackupSearch> searches(const std::vector<TrackingRow>& rows);
// One BackupSearch::line per search, sorted whatever the input order (repeats kept), joined by line
// feeds with none at the end; the empty text for no searches. No digest is taken.
std::string fingerprint(std::vector<BackupSearch> searches);

}  // namespace quorvel::BackupPlan
