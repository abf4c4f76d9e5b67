/*
 * Turns a name search page into rows, compares one day's rows with the days before it, and raises
 * an alert for each newcomer. The comparison in intruders works on rows alone; raise feeds it from
 * the database, one app at a time, and fills in absent names through seenName. Positions are
 * compared only within the same market and term, since ranks of different searches say nothing
 * about each other. The alert subject built here is also the key that newcomer splits again, so
 * both must keep the same format.
 */
#include "QuorvelCore/Measurement/NameWatch.h"

#include <algorithm>
#include <map>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Strings/NameWatch.h"

namespace quorvel::NameWatch {

// A row's rank is its index in the page's id list plus one, so skipped rows leave gaps: with the
// own app at position 12, the result is ranks 1 to 8 and then 12.
std::vector<NameResult> results(const NamePage& named, const TrackedApp& app, int64_t appID, Day day,
                                const std::string& market) {
    const SearchPage& list = named.page;
    std::map<std::string, std::optional<std::string>> names;
    for (const SearchEntry& entry : list.top) {
        std::optional<std::string> name;
        // An empty name is kept as no name, so that later steps can look for one elsewhere.
        if (!entry.name.empty())
            name = entry.name;
        names.emplace(entry.id, std::move(name));  // the first name of an id stays
    }
    std::vector<NameResult> rows;
    for (size_t index = 0; index < list.ids.size(); ++index) {
        const std::string& storeID = list.ids[index];
        const bool isSelf = storeID == app.storeID;
        // The own app counts towards the limit when it stands within it. The loop goes on after
        // the limit because the own app may still follow further down.
        if (static_cast<int64_t>(rows.size()) >= kept && !isSelf)
            continue;
        const auto found = names.find(storeID);
        rows.push_back(NameResult{day, market, appID, named.term, named.attempt,
                                  static_cast<int64_t>(index) + 1, storeID,
                                  found == names.end() ? std::nullopt : found->second, isSelf});
    }
    return rows;
}

// For "a:us" this gives "us", and so it does for "a:us:", because the empty piece after the last
// colon does not replace the piece before it.
std::string country(std::string_view market) {
    std::string_view last;
    size_t start = 0;
    while (start <= market.size()) {
        // Without a further colon the end of the text closes the piece; start then lies past the
        // end and the loop stops.
        const size_t colon = std::min(market.find(':', start), market.size());
        if (colon > start)
            last = market.substr(start, colon - start);
        start = colon + 1;
    }
    return std::string(last);
}

namespace {

// The rows point into the vector given to intruders, so a group must not outlive it.
struct Group {
    std::string term;
    int64_t attempt = 0;  // the smallest attempt among the group's rows
    std::vector<const NameResult*> rows;
};

// Today's rows of one market grouped by term, in the order the searches were made.
std::vector<Group> groups(const std::vector<const NameResult*>& rows) {
    std::map<std::string, Group> byTerm;
    for (const NameResult* row : rows) {
        auto [it, inserted] = byTerm.try_emplace(row->term, Group{row->term, row->attempt, {}});
        it->second.attempt = std::min(it->second.attempt, row->attempt);
        it->second.rows.push_back(row);
    }
    std::vector<Group> ordered;
    for (auto& [term, group] : byTerm)
        ordered.push_back(std::move(group));
    // The order matters to intruders, which keeps only the first place of an app in a market: the
    // term searched earlier wins, and equal attempts go by the term's text.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Group& a, const Group& b) {
        return a.attempt != b.attempt ? a.attempt < b.attempt : a.term < b.term;
    });
    return ordered;
}

}  // namespace

std::vector<Intruder> intruders(const std::vector<NameResult>& rows, Day today,
                                const std::set<std::string>& yours) {
    // With today on the 20th the window starts on the 13th and covers the 13th to the 19th. Rows
    // before it or after today are ignored.
    const Day windowStart = today.adding(-window);
    std::map<std::string, std::vector<const NameResult*>> todayByMarket;  // markets ascending
    std::vector<const NameResult*> earlier;
    for (const NameResult& row : rows) {
        if (row.day == today)
            todayByMarket[row.market].push_back(&row);
        else if (windowStart <= row.day && row.day < today)
            earlier.push_back(&row);
    }

    std::vector<Intruder> found;
    for (const auto& [market, marketRows] : todayByMarket) {
        // Store ids that already have a place in this market, across all its terms.
        std::set<std::string> placed;
        for (Group& group : groups(marketRows)) {
            std::vector<const NameResult*> before;
            std::set<Day> days;
            std::map<Day, int64_t> yourRankOn;
            for (const NameResult* row : earlier) {
                if (row->market != market || row->term != group.term)
                    continue;
                before.push_back(row);
                days.insert(row->day);
                if (row->isSelf)
                    yourRankOn[row->day] = row->rank;
            }
            // The days are counted for this term in this market only. Without this minimum, a term
            // searched for the first time would report its whole top as new.
            if (static_cast<int64_t>(days.size()) < baseline)
                continue;

            std::optional<int64_t> yourRank;
            for (const NameResult* row : group.rows)
                if (row->isSelf) {
                    yourRank = row->rank;
                    break;
                }

            std::stable_sort(group.rows.begin(), group.rows.end(),
                             [](const NameResult* a, const NameResult* b) { return a->rank < b->rank; });
            for (const NameResult* row : group.rows) {
                if (row->isSelf || yours.contains(row->storeID))
                    continue;
                // Ranks 1 to 3 qualify in any case. Below them an app must stand ahead of the
                // user's: with the own app at 7, rank 5 qualifies and rank 8 does not; with no own
                // row, neither does.
                if (!(row->rank <= top || (yourRank && row->rank < *yourRank)))
                    continue;
                // The earlier limit is wider than today's, so an app moving from 5 to 3 is not
                // new. Below it, the old rank is compared with the own rank of that same day: 6
                // counts as seen when the own app was at 9, not when it was at 4 or had no row.
                const bool seenBefore = std::any_of(before.begin(), before.end(), [&](const NameResult* old) {
                    if (old->storeID != row->storeID)
                        return false;
                    if (old->rank <= earlierTop)
                        return true;
                    const auto yours = yourRankOn.find(old->day);
                    return yours != yourRankOn.end() && old->rank < yours->second;
                });
                // The order of the two tests matters: an app seen before under this term is not
                // entered in placed, so it can still be new under another term of the market.
                if (seenBefore || !placed.insert(row->storeID).second)
                    continue;

                Place place{market, country(market), group.term, row->rank, yourRank};
                const auto known = std::find_if(found.begin(), found.end(), [&](const Intruder& other) {
                    return other.storeID == row->storeID;
                });
                if (known == found.end()) {
                    found.push_back(Intruder{row->storeID, row->name, {std::move(place)}});
                } else {
                    // The same app in a further market adds a place to its one entry, and a name
                    // found there fills a gap but replaces nothing.
                    known->places.push_back(std::move(place));
                    if (!known->name)
                        known->name = row->name;
                }
            }
        }
    }
    return found;
}

std::optional<std::string> seenName(const Intruder& intruder, Store store, const QuorvelDatabase& db) {
    if (intruder.places.empty())
        return std::nullopt;
    const auto apps =
        StoreAppStore::storeApps(db, store, {intruder.storeID}, intruder.places.front().country);
    const auto found = apps.find(intruder.storeID);
    if (found == apps.end() || found->second.name.empty())
        return std::nullopt;
    return found->second.name;
}

void raise(const std::vector<TrackedApp>& apps, Day day, const QuorvelDatabase& db, Instant now) {
    // Taken from all apps in the database, not just those passed in, so that the user's apps are
    // not reported against each other.
    std::set<std::string> mine;
    for (const TrackedApp& app : db.apps())
        if (app.isMine)
            mine.insert(app.storeID);

    for (const TrackedApp& app : apps) {
        if (!app.id)
            continue;
        const std::vector<NameResult> rows =
            NameWatchStore::nameResults(db, *app.id, day.adding(-window), day);
        std::set<std::string> yours = mine;
        // The searched app is added even when it is not marked as the user's own.
        yours.insert(app.storeID);
        for (const Intruder& intruder : intruders(rows, day, yours)) {
            // An empty stored name would quote nothing in the message: the cache's name serves instead.
            std::optional<std::string> name = intruder.name;
            if (!name || name->empty())
                name = seenName(intruder, app.store, db);
            // With neither a stored nor a cached name, no alert is raised for this app.
            if (!name)
                continue;
            AlertStore::raiseOrUpdate(
                db, Alert{std::nullopt, day, AlertKind::anotherAppOnName, subject(app, intruder.storeID),
                          Strings::NameWatch::alert(*name, app.store, intruder.places), now, false});
        }
    }
}

std::string subjectPrefix(const TrackedApp& app) {
    return std::string(storedValue(app.store)) + ":" + app.storeID + "|";
}

std::string subject(const TrackedApp& app, std::string_view otherStoreID) {
    return subjectPrefix(app) + std::string(otherStoreID);
}

std::optional<std::string> newcomer(std::string_view subject, const TrackedApp& app) {
    const std::string prefix = subjectPrefix(app);
    // A subject that ends at the bar names no other app. The bar also keeps ids apart: the prefix
    // ending in "12|" does not match a subject with "123|".
    if (subject.size() <= prefix.size() || !subject.starts_with(prefix))
        return std::nullopt;
    return std::string(subject.substr(prefix.size()));
}

}  // namespace quorvel::NameWatch
