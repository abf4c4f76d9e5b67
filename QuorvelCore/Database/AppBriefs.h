#pragma once
// Saving an app's brief (table app_brief): trimmed, cut to AppBrief::limit characters, removed when
// nothing is left. The database's errors are thrown unchanged; a failed save leaves the brief before.
#include <cstdint>
#include <string_view>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {
class QuorvelDatabase;
class SQLiteConnection;
}

namespace quorvel::AppBriefs {

// In one write of its own.
void saveBrief(const QuorvelDatabase& db, int64_t appID, std::string_view text, Instant at);
// Inside the caller's write.
void saveBrief(SQLiteConnection& connection, int64_t appID, std::string_view text, Instant at);

}  // namespace quorvel::AppBriefs
