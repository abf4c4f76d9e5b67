#include "QuorvelCore/Competitors/Rivals.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::Rivals {

namespace {

// Working record of one competitor while the result lists are walked.
struct Tally {
    // Per country, the first non-empty name met there, with where it was met: the phrase's place
    // among the app's trackings, then the entry's place in the list.
    std::map<std::string, std::pair<std::pair<size_t, int64_t>, std::string>> names;
    int64_t ahead = 0;
    int64_t best = std::numeric_limits<int64_t>::max();
    std::map<std::string, int64_t> countries;
};

struct Ranked {
    Rival rival;
    std::string nameKey;
    std::string idKey;
};

struct Walked {
    size_t order;  // the phrase's place among the app's trackings
    const std::string* country;
    int64_t place = 0;    // entries of the phrase's list met so far
    bool passed = false;  // the app's own entry was met: the rest of the list is below it
};

}  // namespace

std::vector<Rival> ahead(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t limit) {
    if (!app.id)
        return {};
    return ahead(db, db.trackings(*app.id), app, today, limit);
}

std::vector<Rival> ahead(const QuorvelDatabase& db, const std::vector<TrackingRow>& rows,
                         const TrackedApp& app, Day today, int64_t limit) {
    if (!app.id)
        return {};

    std::set<std::string, std::less<>> own;
    for (const TrackedApp& other : db.apps()) {
        if (other.isMine && other.store == app.store)
            own.insert(other.storeID);
    }

    std::unordered_map<int64_t, Walked> phrases;
    for (size_t order = 0; order < rows.size(); ++order) {
        const TrackingRow& row = rows[order];
        if (row.app.id != app.id || row.since > today || row.phrase.market.store != app.store ||
            !row.phrase.id)
            continue;
        phrases.try_emplace(*row.phrase.id, Walked{order, &row.phrase.market.country});
    }

    // Each phrase's list of the day (else of the day before) walked once, down to the app's own entry;
    // an app absent from a list stands below every entry of it.
    std::map<std::string, Tally, std::less<>> tallies;
    std::set<int64_t> listedToday;
    auto visit = [&](int64_t phraseID, std::string_view storeID, std::string_view name) {
        auto phrase = phrases.find(phraseID);
        if (phrase == phrases.end())
            return;
        Walked& walked = phrase->second;
        const int64_t place = ++walked.place;
        if (walked.passed)
            return;
        if (storeID == app.storeID) {
            walked.passed = true;
            return;
        }
        if (own.contains(storeID))
            return;  // the user's own app keeps its place but is no rival
        auto tally = tallies.find(storeID);
        if (tally == tallies.end())
            tally = tallies.try_emplace(std::string(storeID)).first;
        const std::string& country = *walked.country;
        if (!name.empty()) {
            const std::pair<size_t, int64_t> met{walked.order, place};
            auto held = tally->second.names.find(country);
            if (held == tally->second.names.end())
                tally->second.names.try_emplace(country, met, std::string(name));
            else if (met < held->second.first)
                held->second = {met, std::string(name)};
        }
        tally->second.ahead += 1;
        tally->second.best = std::min(tally->second.best, place);
        tally->second.countries[country] += 1;
    };
    TodayReadStore::forEachSerpEntry(db, today, std::nullopt,
                                     [&](int64_t phraseID, std::string_view storeID, std::string_view name) {
                                         listedToday.insert(phraseID);
                                         visit(phraseID, storeID, name);
                                     });
    std::vector<int64_t> unlisted;
    for (const auto& [phraseID, walked] : phrases)
        if (!listedToday.contains(phraseID))
            unlisted.push_back(phraseID);
    if (!unlisted.empty())
        TodayReadStore::forEachSerpEntry(db, today.adding(-1), unlisted, visit);

    std::vector<Ranked> ranked;
    ranked.reserve(tallies.size());
    for (auto& [storeID, tally] : tallies) {
        Rival rival;
        rival.storeID = storeID;
        rival.countries = byCount(tally.countries);
        for (const std::string& country : rival.countries)
            if (auto name = tally.names.find(country); name != tally.names.end()) {
                rival.name = name->second.second;
                break;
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
            StoreAppStore::storeApps(db, app.store, {rival.storeID}, rival.countries.front());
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
