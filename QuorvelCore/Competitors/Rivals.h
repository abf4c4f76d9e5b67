#pragma once
// The apps that rank ahead of one of the user's apps, read from the stored result lists of the
// phrases it is tracked on, and the order of countries by how often something happened in them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/Rival.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;
class ResultLists;

namespace Rivals {

// Every app above `app` in the result lists of its phrases tracked on `today` in its own store
// (today's list, else yesterday's, per phrase), the user's other own apps of that store left out but
// keeping their places. Most lists ahead first, then best place, then name and store id; at most
// `limit` of them, only those looked up in the stored store apps. An app without id gives none and
// reads nothing. Throws the database's error.
std::vector<Rival> ahead(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t limit);
// The same over the app's trackings already read (db.trackings of the app).
std::vector<Rival> ahead(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                         const TrackedApp& app, Day today, int64_t limit);
// The same over result lists already read for those phrases, or for more (ResultLists::read on
// `today`): the lists of the day else the day before are walked, and only the apps looked up are read.
std::vector<Rival> ahead(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                         const TrackedApp& app, Day today, int64_t limit, const ResultLists& lists);

// The keys by count, largest first; equal counts in the shared country order.
std::vector<std::string> byCount(const std::map<std::string, int64_t>& counts);

}  // namespace Rivals

}  // namespace quorvel
