/*
 * Collects the followed competitors of a store and merges their per-country listing events into
 * sorted changes. The read for one app only works out a set of competitor ids and hands it to the
 * read for the store, which picks the apps, filters the events down to them and passes both to
 * group. The views recent, timeline and recentCount then filter the stored list in memory, so they
 * keep its order and depend on the day given to read.
 */
#include "QuorvelCore/Competitors/RivalChanges.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>
#include <unordered_map>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RivalStore.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

namespace {

// The position in allListingFields serves as the sort rank; a field absent from that list gets the
// list's size and sorts last.
size_t fieldRank(ListingField field) {
    return static_cast<size_t>(std::find(allListingFields.begin(), allListingFields.end(), field) -
                               allListingFields.begin());
}

// The sort key of a change, worked out once per change rather than in every comparison. Changes of
// one app id always carry the same app, so "other app: by name, then id; same app: by field, then
// countries" is this one lexicographic key.
struct ChangeKey {
    Day day;
    std::string name;  // lower-cased display name
    int64_t appID;
    size_t field;
    size_t countries;

    // Day and country count compare in reverse, so that newer days and more widely seen changes
    // come first; the other parts ascend. The app id stands before the field so that two apps with
    // the same display name don't have their changes interleaved.
    bool operator<(const ChangeKey& other) const {
        if (day != other.day)
            return day > other.day;
        if (name != other.name)
            return name < other.name;
        if (appID != other.appID)
            return appID < other.appID;
        if (field != other.field)
            return field < other.field;
        return countries > other.countries;
    }
};

bool sameApp(const TrackedApp& a, const TrackedApp& b) {
    return a.id == b.id;
}

}  // namespace

std::vector<RivalChange> RivalChanges::group(const std::vector<ChangeEvent>& events,
                                             const std::map<int64_t, TrackedApp>& apps) {
    std::vector<RivalChange> changes;
    // Holds positions in changes rather than pointers, because the vector may reallocate as it
    // grows.
    std::unordered_map<std::string, size_t> byID;
    for (const ChangeEvent& event : events) {
        auto app = apps.find(event.appID);
        if (app == apps.end())
            continue;
        // Starts with the event's own country; later events with the same change id only add
        // theirs.
        RivalChange change{app->second, event.field, event.before, event.after, event.day, {event.country}};
        std::string id = change.id();
        // The size taken here is the index the new change will get, so the push_back must follow
        // directly whenever the insert succeeded.
        auto [found, inserted] = byID.try_emplace(std::move(id), changes.size());
        if (inserted) {
            changes.push_back(std::move(change));
            continue;
        }
        std::vector<std::string>& countries = changes[found->second].countries;
        // A change can reach the same country twice, for example when it was recorded again on
        // that day; the country is listed once, which also keeps the count in the sort key right.
        if (std::find(countries.begin(), countries.end(), event.country) == countries.end())
            countries.push_back(event.country);
    }

    std::vector<std::pair<ChangeKey, RivalChange>> keyed;
    keyed.reserve(changes.size());
    for (RivalChange& change : changes) {
        change.countries = ReadModels::sortedCountries(change.countries);
        // The key must be complete before the change is moved into the pair below, since it reads
        // the app, field and countries from it.
        ChangeKey key{change.day, lowercased(change.app.displayName()), change.app.id.value_or(0),
                      fieldRank(change.field), change.countries.size()};
        keyed.emplace_back(std::move(key), std::move(change));
    }
    // Only the keys are compared, and stability leaves changes with equal keys in the order their
    // first events arrived.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<RivalChange> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, change] : keyed)
        sorted.push_back(std::move(change));
    return sorted;
}

RivalChanges RivalChanges::read(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    // An own app's competitors need only whether each candidate is linked or shares a top-ten place,
    // not how many; another app's come from every own app it competes with.
    return read(db, app.store, today, AppCompetitors::of(app, db, today));
}

RivalChanges RivalChanges::read(const QuorvelDatabase& db, Store store, Day today,
                                const std::optional<std::set<int64_t>>& only) {
    // A competitor stored without its searches (a follow cut between its two writes) is not followed.
    const std::set<std::string> following = CompetitorFollow::followed(store, db);
    std::vector<std::pair<std::string, TrackedApp>> named;
    for (TrackedApp& app : db.apps()) {
        if (app.isMine || app.store != store || !following.contains(app.storeID))
            continue;
        // With a filter given, an app without id can't match and is left out; without one it stays
        // in the followed list but gets no changes or readings.
        if (only && (!app.id || !only->contains(*app.id)))
            continue;
        // The name has to be taken before the app is moved away on the next line.
        std::string name = lowercased(app.displayName());
        named.emplace_back(std::move(name), std::move(app));
    }
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.storeID) < std::tie(b.first, b.second.storeID);
    });

    RivalChanges result;
    result.store = store;
    result.today = today;
    std::set<int64_t> ids;
    std::vector<int64_t> idList;
    for (auto& [name, app] : named) {
        // The set answers the event filter below, while the list keeps each id once, in display
        // order, for the readings query.
        if (app.id && ids.insert(*app.id).second)
            idList.push_back(*app.id);
        result.followed.push_back(std::move(app));
    }
    if (result.followed.empty())
        return result;

    std::vector<ChangeEvent> events;
    std::map<int64_t, TrackedApp> apps;
    for (RivalStore::RivalEvent& pair : RivalStore::rivalChangeEvents(db, store)) {
        // The query covers the whole store, so events of apps that didn't pass the filters above
        // are dropped here.
        if (!ids.contains(pair.change.appID))
            continue;
        apps.insert_or_assign(pair.change.appID, std::move(pair.app));
        events.push_back(std::move(pair.change));
    }
    result.all = group(events, apps);

    // Six days back plus today makes the 7 days of readings.
    if (!idList.empty())
        result.reading = RivalStore::listingReadings(db, idList, today.adding(-6));
    return result;
}

std::vector<RivalChange> RivalChanges::recent() const {
    // Today counts as one of the 30 days, so the window starts 29 days back: for 30 June the first
    // day is 1 June.
    const Day first = today.adding(-(recentDays - 1));
    std::vector<RivalChange> changes;
    for (const RivalChange& change : all) {
        if (change.day >= first)
            changes.push_back(change);
    }
    return changes;
}

std::vector<RivalChange> RivalChanges::timeline(const TrackedApp& app) const {
    std::vector<RivalChange> changes;
    for (const RivalChange& change : all) {
        if (sameApp(change.app, app))
            changes.push_back(change);
    }
    return changes;
}

// Counts within recent(), so the number always agrees with the entries of this app in that list.
int64_t RivalChanges::recentCount(const TrackedApp& app) const {
    const std::vector<RivalChange> changes = recent();
    return std::count_if(changes.begin(), changes.end(),
                         [&](const RivalChange& change) { return sameApp(change.app, app); });
}

}  // namespace quorvel
