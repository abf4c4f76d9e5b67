#pragma once
// The not-yet-released mark of tracked apps (setting "apps.unreleased") inside an access the caller
// already holds, for writes that must share one transaction with others.
#include <cstdint>

namespace quorvel {
class SQLiteConnection;
}

namespace quorvel::UnreleasedApps {

// Marks (true) or unmarks the app, read and rewritten on the connection.
void set(SQLiteConnection& connection, int64_t appID, bool unreleased);

}  // namespace quorvel::UnreleasedApps
