#pragma once
// Following competitors: which apps of a store the user already follows, and the searches a newly
// followed one is measured on.
#include <cstdint>
#include <set>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace CompetitorFollow {

// The store ids of the tracked apps of the store that are not the user's and are measured on a search,
// read in one access. While the user's apps of the store track nothing there is nothing to share, and
// every such app counts. Throws the database's error.
std::set<std::string> followed(Store store, const QuorvelDatabase& db);

// Makes the app track, from today, the phrases the user's own apps of its store track and it does
// not yet, in one write; answers how many trackings it added (0 for an app without an id). Throws the
// database's error, with nothing written.
int64_t share(const TrackedApp& app, Day today, const QuorvelDatabase& db);
// The same inside the caller's write.
int64_t share(const TrackedApp& app, Day today, SQLiteConnection& connection);

}  // namespace CompetitorFollow

}  // namespace quorvel
