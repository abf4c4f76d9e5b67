#include "QuorvelCore/Competitors/Rivals.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ResultLists.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::Rivals {

namespace {

// Working record of one competitor while the result lists are walked; countries by their index in
// the walk's own list of them.
struct Tally {
    std::string storeID;
    // Per country, the first non-empty name met there, with where it was met: the phrase's place
    // among the app's trackings, then the entry's place in the list.
    std::vector<std::optional<std::pair<std::pair<size_t, int64_t>, std::string>>> names;
    int64_t ahead = 0;
    int64_t best = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> countries;
};

struct Ranked {
    Rival rival;
    std::string nameKey;
    std::string idKey;
};

struct Walked {
    size_t order;         // the phrase's place among the app's trackings
    size_t country;       // the index of its country
    int64_t place = 0;    // entries of the phrase's list met so far
    bool passed = false;  // the app's own entry was met: the rest of the list is below it
};

// Store ids looked up by their text as the rows give it, without making a string per row.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

std::vector<Rival> ahead(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t limit) {
    if (!app.id)
        return {};
    return ahead(db, db.trackings(*app.id), app, today, limit);
}

namespace {

// The app's phrases tracked on `today` in its store, each with the place of its first row, and
// their countries by index.
struct Walk {
    std::unordered_map<int64_t, Walked> phrases;
    std::vector<const std::string*> countryNames;
    std::unordered_map<std::string_view, size_t> countryIndex;
};

Walk walkOf(const std::vector<TrackingRow>& rows, const TrackedApp& app, Day today) {
    Walk walk;
    std::unordered_map<int64_t, Walked>& phrases = walk.phrases;
    std::vector<const std::string*>& countryNames = walk.countryNames;
    std::unordered_map<std::string_view, size_t>& countryIndex = walk.countryIndex;
    for (size_t order = 0; order < rows.size(); ++order) {
        const TrackingRow& row = rows[order];
        if (row.app.id != app.id || row.since > today || row.phrase.market.store != app.store ||
            !row.phrase.id)
            continue;
        if (phrases.contains(*row.phrase.id))
            continue;
        const std::string& country = row.phrase.market.country;
        auto index = countryIndex.try_emplace(country, countryNames.size()).first;
        if (index->second == countryNames.size())
            countryNames.push_back(&country);
        phrases.try_emplace(*row.phrase.id, Walked{order, index->second});
    }
    return walk;
}

// The rivals ahead of the app in the walked phrases' lists, the first `limit` of them.
std::vector<Rival> rivalsOver(const QuorvelDatabase& db, const TrackedApp& app, int64_t limit,
                              const ResultLists& lists, Walk& walk) {
    std::set<std::string, std::less<>> own;
    for (const TrackedApp& other : db.apps()) {
        if (other.isMine && other.store == app.store)
            own.insert(other.storeID);
    }
    std::unordered_map<int64_t, Walked>& phrases = walk.phrases;
    const std::vector<const std::string*>& countryNames = walk.countryNames;
    const std::unordered_map<std::string_view, size_t>& countryIndex = walk.countryIndex;

    // Each phrase's list of the day (else of the day before) walked once, down to the app's own entry;
    // an app absent from a list stands below every entry of it.
    std::vector<Tally> tallies;
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> tallied;
    auto visit = [&](Walked& walked, std::string_view storeID, std::string_view name) {
        const int64_t place = ++walked.place;
        if (walked.passed)
            return;
        if (storeID == app.storeID) {
            walked.passed = true;
            return;
        }
        if (own.contains(storeID))
            return;  // the user's own app keeps its place but is no rival
        auto found = tallied.find(storeID);
        if (found == tallied.end()) {
            found = tallied.try_emplace(std::string(storeID), tallies.size()).first;
            Tally fresh;
            fresh.storeID = storeID;
            fresh.names.resize(countryNames.size());
            fresh.countries.resize(countryNames.size());
            tallies.push_back(std::move(fresh));
        }
        Tally& tally = tallies[found->second];
        if (!name.empty()) {
            const std::pair<size_t, int64_t> met{walked.order, place};
            auto& held = tally.names[walked.country];
            if (!held)
                held.emplace(met, std::string(name));
            else if (met < held->first)
                *held = {met, std::string(name)};
        }
        tally.ahead += 1;
        tally.best = std::min(tally.best, place);
        tally.countries[walked.country] += 1;
    };
    for (auto& phrase : phrases) {
        Walked& walked = phrase.second;
        lists.forEach(phrase.first,
                      [&](std::string_view storeID, std::string_view name) { visit(walked, storeID, name); });
    }

    std::vector<Ranked> ranked;
    ranked.reserve(tallies.size());
    for (Tally& tally : tallies) {
        Rival rival;
        rival.storeID = std::move(tally.storeID);
        std::map<std::string, int64_t> counts;
        for (size_t country = 0; country < countryNames.size(); ++country)
            if (tally.countries[country] > 0)
                counts.emplace(*countryNames[country], tally.countries[country]);
        rival.countries = byCount(counts);
        for (const std::string& country : rival.countries)
            if (const auto& name = tally.names[countryIndex.at(country)]) {
                rival.name = name->second;
                break;
            }
        rival.ahead = tally.ahead;
        rival.best = tally.best;
        std::string nameKey = composed(rival.name);
        std::string idKey = composed(rival.storeID);
        ranked.push_back({std::move(rival), std::move(nameKey), std::move(idKey)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rival.ahead != b.rival.ahead)
            return a.rival.ahead > b.rival.ahead;
        if (a.rival.best != b.rival.best)
            return a.rival.best < b.rival.best;
        if (a.nameKey != b.nameKey)
            return a.nameKey < b.nameKey;
        if (a.idKey != b.idKey)
            return a.idKey < b.idKey;
        return a.rival.storeID < b.rival.storeID;  // store ids that compose alike, by their bytes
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

}  // namespace

std::vector<Rival> ahead(const QuorvelDatabase& db, const std::vector<TrackingRow>& rows,
                         const TrackedApp& app, Day today, int64_t limit) {
    if (!app.id)
        return {};
    Walk walk = walkOf(rows, app, today);
    if (walk.phrases.empty())
        return {};
    std::vector<int64_t> phraseIDs;
    phraseIDs.reserve(walk.phrases.size());
    for (const auto& [phraseID, walked] : walk.phrases)
        phraseIDs.push_back(phraseID);
    return rivalsOver(db, app, limit, ResultLists::read(db, today, phraseIDs), walk);
}

std::vector<Rival> ahead(const QuorvelDatabase& db, const std::vector<TrackingRow>& rows,
                         const TrackedApp& app, Day today, int64_t limit, const ResultLists& lists) {
    if (!app.id)
        return {};
    Walk walk = walkOf(rows, app, today);
    if (walk.phrases.empty())
        return {};
    return rivalsOver(db, app, limit, lists, walk);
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
