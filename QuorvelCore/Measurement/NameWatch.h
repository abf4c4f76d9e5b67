#pragma once
// The name watch: the daily searches of the user's own app names, kept as rows, and the other apps
// that newly show up high on them (intruders), each raised as one anotherAppOnName alert. No state of
// its own: what it knows lives in table name_watch and in the alerts.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"
#include "QuorvelCore/Records/Measurement/NameWatchPlace.h"

namespace quorvel {

class QuorvelDatabase;

namespace NameWatch {

inline constexpr int64_t window = 7;      // earlier days that count, the judged day excluded
inline constexpr int64_t kept = 8;        // positions kept of a page; below, only the app's own
inline constexpr int64_t baseline = 3;    // earlier days a search needs before it is judged
inline constexpr int64_t top = 3;         // today's positions that make a candidate
inline constexpr int64_t earlierTop = 5;  // an earlier position this good means not new
inline constexpr int64_t shownDays = 14;  // days the detail shows
inline constexpr int64_t shownTop = 5;    // positions the detail shows

using Place = NameWatchPlace;

// Another app found on the name searches of one of the user's apps.
struct Intruder {
    std::string storeID{};
    std::optional<std::string> name{};
    std::vector<Place> places{};  // at most one per market, in the order found

    bool operator==(const Intruder&) const = default;
};

// The rows to keep of one name search: the first `kept` positions, and below them only the searched
// app's own position. A featured card is its app's place, as the page shows it.
std::vector<NameResult> results(const NamePage& named, const TrackedApp& app, int64_t appID, Day day,
                                const std::string& market);

// The last non-empty piece between colons of a market key; empty when there is none.
std::string country(std::string_view market);

// The intruders of `today` in the stored rows of one app; `yours` holds the user's own store ids.
std::vector<Intruder> intruders(const std::vector<NameResult>& rows, Day today,
                                const std::set<std::string>& yours);

// Raises or updates one alert per intruder of the day for each app (apps without an id skipped).
// Throws the first database error; alerts written before it stay.
void raise(const std::vector<TrackedApp>& apps, Day day, const QuorvelDatabase& db, Instant now);

// The name the store-app cache knows for the intruder in the country of its first place; nothing
// without places, without an entry or with an empty name. Throws the cache's errors.
std::optional<std::string> seenName(const Intruder& intruder, Store store, const QuorvelDatabase& db);

// "<store>:<storeID>|" of the searched app, and that prefix followed by the other app's store id.
std::string subjectPrefix(const TrackedApp& app);
std::string subject(const TrackedApp& app, std::string_view otherStoreID);

// The other app's store id of an alert subject of this app; nothing when the subject is not this
// app's or names no other app.
std::optional<std::string> newcomer(std::string_view subject, const TrackedApp& app);

}  // namespace NameWatch

}  // namespace quorvel
