#include "QuorvelCore/Competitors/Rivals.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "QuorvelCore/ReadModels/ReadModels+CountryOrder.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::Rivals {

namespace {

// Working record of one competitor while the result lists are walked.
struct Tally {
    std::map<std::string, std::string> names;  // per country, the first non-empty name met there
    int64_t ahead = 0;
    int64_t best = std::numeric_limits<int64_t>::max();
    std::map<std::string, int64_t> countries;
};

struct Ranked {
    Rival rival;
    std::string nameKey;
    std::string idKey;
};

using Lists = std::map<int64_t, std::vector<SearchEntry>>;

// The list of the phrase on the day, else on the day before.
const std::vector<SearchEntry>& resultList(const Lists& todays, const Lists& yesterdays, int64_t phraseID) {
    static const std::vector<SearchEntry> none;
    if (auto found = todays.find(phraseID); found != todays.end() && !found->second.empty())
        return found->second;
    if (auto found = yesterdays.find(phraseID); found != yesterdays.end())
        return found->second;
    return none;
}

}  // namespace

std::vector<Rival> ahead(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t limit) {
    if (!app.id)
        return {};

    std::set<std::string> own;
    for (const TrackedApp& other : db.apps()) {
        if (other.isMine && other.store == app.store)
            own.insert(other.storeID);
    }

    // The day's lists of every phrase in two reads rather than two per phrase.
    const Lists todays = db.serps(today);
    const Lists yesterdays = db.serps(today.adding(-1));
    std::map<std::string, Tally> tallies;
    for (const TrackingRow& row : db.trackings(*app.id)) {
        if (row.app.id != app.id || row.since > today || row.phrase.market.store != app.store)
            continue;
        if (!row.phrase.id)
            continue;
        const std::vector<SearchEntry>& entries = resultList(todays, yesterdays, *row.phrase.id);
        // Absent from the list, the app stands below every entry of it.
        auto mine = std::find_if(entries.begin(), entries.end(),
                                 [&](const SearchEntry& entry) { return entry.id == app.storeID; });
        const std::string& country = row.phrase.market.country;
        for (auto entry = entries.begin(); entry != mine; ++entry) {
            if (own.contains(entry->id))
                continue;  // the user's own app keeps its place but is no rival
            const int64_t place = (entry - entries.begin()) + 1;
            Tally& tally = tallies[entry->id];
            auto [name, added] = tally.names.try_emplace(country, entry->name);
            if (!added && name->second.empty())
                name->second = entry->name;
            tally.ahead += 1;
            tally.best = std::min(tally.best, place);
            tally.countries[country] += 1;
        }
    }

    std::vector<Ranked> ranked;
    ranked.reserve(tallies.size());
    for (auto& [storeID, tally] : tallies) {
        Rival rival;
        rival.storeID = storeID;
        rival.countries = byCount(tally.countries);
        for (const std::string& country : rival.countries) {
            const std::string& name = tally.names[country];
            if (!name.empty()) {
                rival.name = name;
                break;
            }
        }
        rival.ahead = tally.ahead;
        rival.best = tally.best;
        std::string nameKey = composed(rival.name);
        std::string idKey = composed(rival.storeID);
        ranked.push_back({std::move(rival), std::move(nameKey), std::move(idKey)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rival.ahead != b.rival.ahead)
            return a.rival.ahead > b.rival.ahead;
        if (a.rival.best != b.rival.best)
            return a.rival.best < b.rival.best;
        if (a.nameKey != b.nameKey)
            return a.nameKey < b.nameKey;
        return a.idKey < b.idKey;
    });

    std::vector<Rival> rivals;
    const size_t kept = limit <= 0 ? 0 : std::min(ranked.size(), static_cast<size_t>(limit));
    rivals.reserve(kept);
    for (size_t i = 0; i < kept; ++i) {
        Rival rival = std::move(ranked[i].rival);
        // Looked up only for the kept few, so a call makes at most `limit` lookups.
        const std::map<std::string, StoreApp> records =
            db.storeApps(app.store, {rival.storeID}, rival.countries.front());
        const auto record = records.find(rival.storeID);
        if (record != records.end())
            rival.face = record->second.face;
        if (rival.name.empty())
            rival.name =
                record != records.end() && !record->second.name.empty() ? record->second.name : rival.storeID;
        rivals.push_back(std::move(rival));
    }
    return rivals;
}

std::vector<std::string> byCount(const std::map<std::string, int64_t>& counts) {
    std::vector<std::string> keys;
    keys.reserve(counts.size());
    for (const auto& [key, count] : counts)
        keys.push_back(key);
    keys = ReadModels::sortedCountries(keys);
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const std::string& a, const std::string& b) { return counts.at(a) > counts.at(b); });
    return keys;
}

}  // namespace quorvel::Rivals
