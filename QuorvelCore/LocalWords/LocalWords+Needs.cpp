/*
 * Reduces tracked phrases to the ones whose keyword does not suit its country. The database entry
 * points only gather rows and pass them to the four-argument function, the single-phrase one with
 * a narrower set. That function builds its lookups first, then puts each phrase through the cheap
 * exclusions before the foreign and copied tests, and sorts what is left. It works with pointers
 * into the vectors it is given, so these must not change while it runs.
 */
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/LocalWordStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/LocalWords/LocalWords+Text.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::LocalWords {

namespace {

// The name before the earliest ":", " - " or " – ", trimmed; the whole name when none occurs.
std::string shortName(const std::string& name) {
    // Only the name is set, so displayName() has no label to go by.
    TrackedApp unlabelled;
    unlabelled.name = name;
    const std::string cut = unlabelled.displayName();
    // An uncut name comes back untouched, so that needs() can tell from `brand != app.name`
    // whether a separator was found.
    return cut == name ? name : trimmingWhitespace(cut);
}

// The phrase of smallest id (absent as 0) among the candidates, the first on a tie.
const Phrase* smallestID(const std::vector<const Phrase*>& candidates) {
    // Stays null for an empty list, which needs() reads as no source or no home.
    const Phrase* best = nullptr;
    for (const Phrase* each : candidates)
        if (!best || each->id.value_or(0) < best->id.value_or(0))
            best = each;
    return best;
}

// One phrase with the apps that track it, gathered from several tracking rows; the phrase and the
// label are those of its first row. Every id in `mine` is in `appIDs` too, and both keep row order
// until needs() sorts them.
struct Tracked {
    Phrase phrase;
    std::string concept_;
    std::vector<int64_t> appIDs;
    std::vector<int64_t> mine;
};

void addOnce(std::vector<int64_t>& ids, int64_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

NeedRows needRows(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) {
        return NeedRows{QuorvelDatabase::phrases(connection), QuorvelDatabase::trackings(connection),
                        QuorvelDatabase::apps(connection), LocalWordStore::localWordRecords(connection)};
    });
}

std::vector<LocalWordNeed> needs(const QuorvelDatabase& db) {
    const NeedRows rows = needRows(db);
    return needs(rows.phrases, rows.trackings, rows.apps, rows.records);
}

std::optional<LocalWordNeed> need(const QuorvelDatabase& db, int64_t phraseID) {
    struct Rows {
        std::vector<Phrase> phrases;
        std::vector<TrackingRow> trackings;
        std::vector<TrackedApp> apps;
        std::map<int64_t, LocalWordRecord> records;
    };
    const std::optional<Rows> rows = db.read([phraseID](SQLiteConnection& connection) -> std::optional<Rows> {
        // Not const, because it is moved into the result. The braces below evaluate from left to
        // right, so front() still gives the concept before the move empties the list.
        std::vector<TrackingRow> trackings = QuorvelDatabase::phraseTrackings(connection, phraseID);
        // Without a tracking there is nothing to judge, and the larger reads are skipped.
        if (trackings.empty())
            return std::nullopt;
        // Its siblings are the phrases of its concept; the rest of the table plays no part in its rule.
        return Rows{QuorvelDatabase::conceptPhrases(connection, trackings.front().phrase.conceptID),
                    std::move(trackings), QuorvelDatabase::apps(connection),
                    LocalWordStore::localWordRecords(connection)};
    });
    if (!rows)
        return std::nullopt;
    // The rule gives at most one need per tracked phrase id, so with the trackings of one phrase
    // the front is the only element there can be.
    std::vector<LocalWordNeed> found = needs(rows->phrases, rows->trackings, rows->apps, rows->records);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<LocalWordNeed> needs(const std::vector<Phrase>& phrases,
                                 const std::vector<TrackingRow>& trackings,
                                 const std::vector<TrackedApp>& apps,
                                 const std::map<int64_t, LocalWordRecord>& records) {
    std::vector<const TrackedApp*> myApps;
    std::set<std::string> brandKeys;
    for (const TrackedApp& app : apps) {
        if (app.isMine)
            myApps.push_back(&app);
        // A brand is a single word before a separator, taken from every followed app and not just
        // the user's. "Counter: Calories" gives the key "counter"; "Photo Editor: Collage" gives
        // none, having two words before the colon, and neither does a plain "Counter".
        const std::string brand = shortName(app.name);
        const std::vector<std::string> words = Fiche::words(brand);
        if (brand != app.name && words.size() == 1)
            brandKeys.insert(key(words.front()));
    }

    // Keys and the foreign test of every phrase are worked out once, not per sibling pair.
    struct Sibling {
        const Phrase* phrase;
        std::string key;
        // Empty until a keyword first needs the answer, then reused by the other phrases with that
        // key.
        std::optional<bool> foreignHere{};
    };
    std::vector<Sibling> all;
    all.reserve(phrases.size());
    for (const Phrase& phrase : phrases)
        all.push_back({&phrase, key(phrase.text)});
    // The pointers are taken once `all` is complete; adding to it later could leave them dangling.
    std::map<int64_t, std::vector<Sibling*>> siblings;
    for (Sibling& sibling : all)
        siblings[sibling.phrase->conceptID].push_back(&sibling);

    std::vector<Tracked> tracked;
    std::map<int64_t, size_t> trackedAt;
    for (const TrackingRow& row : trackings) {
        // Rows without an id cannot be grouped, and `*phrase.id` further down relies on their
        // absence.
        if (!row.app.id || !row.phrase.id)
            continue;
        // tracked.size() is the position the new entry is about to take.
        auto [at, added] = trackedAt.try_emplace(*row.phrase.id, tracked.size());
        if (added)
            tracked.push_back({row.phrase, row.concept_.label, {}, {}});
        Tracked& entry = tracked[at->second];
        addOnce(entry.appIDs, *row.app.id);
        if (row.app.isMine)
            addOnce(entry.mine, *row.app.id);
    }

    // The words of each own app's name, split once rather than once a keyword.
    std::vector<std::vector<std::string>> myNames;
    for (const TrackedApp* app : myApps)
        myNames.push_back(Fiche::words(app->label ? *app->label : shortName(app->name)));

    std::vector<LocalWordNeed> result;
    for (Tracked& entry : tracked) {
        const Phrase& phrase = entry.phrase;
        // This is what keeps `mine` from being empty in a need.
        if (entry.mine.empty())
            continue;
        if (const auto record = records.find(*phrase.id); record != records.end() && record->second.isDone())
            continue;
        const std::string phraseKey = key(phrase.text);
        if (brandKeys.contains(phraseKey))
            continue;
        const std::vector<std::string> words = Fiche::words(phrase.text);
        // All the words must occur in one and the same name, in any order: with an app called
        // "Calorie Counter Pro", "counter calorie" is left out and "calorie tracker" is not.
        // Without the check for empty words, all_of would be true for a keyword that has none and
        // drop it.
        const bool ownName =
            !words.empty() &&
            std::any_of(myNames.begin(), myNames.end(), [&](const std::vector<std::string>& name) {
                return std::all_of(words.begin(), words.end(),
                                   [&](const std::string& word) { return contains(name, word); });
            });
        if (ownName)
            continue;

        // `natives` may hold the phrase itself, `others` never does. Both take only siblings with
        // the same key that are not foreign in their own market.
        std::vector<const Phrase*> natives;
        std::vector<const Phrase*> others;
        for (Sibling* sibling : siblings[phrase.conceptID]) {
            if (sibling->key != phraseKey)
                continue;
            if (!sibling->foreignHere)
                sibling->foreignHere = isForeign(sibling->phrase->text, sibling->phrase->market);
            if (*sibling->foreignHere)
                continue;
            natives.push_back(sibling->phrase);
            if (sibling->phrase->id != phrase.id)
                others.push_back(sibling->phrase);
        }
        // The native sibling of smallest id passes for the original. Take 3 in one country and 8
        // in another, both native: for 8, source and home are both 3, so it may be a copy; for 3,
        // the source is 8 but home is 3 itself, whose country is its own, so it is not.
        const Phrase* source = smallestID(others);
        const Phrase* home = smallestID(natives);

        // The languages of the text cannot be told from its letters alone; the copied test then
        // judges by the first language of the home market, as it does for any unknown writing.
        const std::vector<std::string> written;
        const std::vector<std::string> here = searchLanguages(phrase.market);
        const bool foreign = isForeign(phrase.text, here);
        bool copied = false;
        if (source && home && home->market.country != phrase.market.country) {
            if (!written.empty()) {
                copied = std::none_of(written.begin(), written.end(),
                                      [&](const std::string& language) { return contains(here, language); });
            } else {
                // Just the first home language counts: a keyword whose home starts with "en" is no
                // copy in a market searched in en and fr. An empty list proves nothing, so the
                // phrase is not called copied.
                const std::vector<std::string> homeLanguages = searchLanguages(home->market);
                copied = !homeLanguages.empty() && !contains(here, homeLanguages.front());
            }
        }
        if (!foreign && !copied)
            continue;
        // The ids were collected in row order, while a need promises them ascending.
        std::sort(entry.appIDs.begin(), entry.appIDs.end());
        std::sort(entry.mine.begin(), entry.mine.end());
        result.push_back({phrase, entry.concept_,
                          source ? std::optional<Market>(source->market) : std::nullopt, written, foreign,
                          std::move(entry.appIDs), std::move(entry.mine)});
    }

    // Sorted by position with the lower-cased labels worked out once.
    std::vector<std::pair<std::string, size_t>> order;
    // Positions are sorted instead of the needs, which the comparator goes on reading from
    // `result` and which must therefore stay in place until the sort is over.
    for (size_t i = 0; i < result.size(); ++i)
        order.emplace_back(lowercased(result[i].concept_), i);
    std::stable_sort(order.begin(), order.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first < y.first;
        const LocalWordNeed& a = result[x.second];
        const LocalWordNeed& b = result[y.second];
        if (a.phrase.market.country != b.phrase.market.country)
            return ReadModels::countryPrecedes(a.phrase.market.country, b.phrase.market.country);
        if (a.phrase.market.store != b.phrase.market.store)
            return static_cast<int>(a.phrase.market.store) < static_cast<int>(b.phrase.market.store);
        // The phrase id settles the remaining ties, so the order does not depend on that of the
        // rows.
        return a.id() < b.id();
    });
    std::vector<LocalWordNeed> sorted;
    sorted.reserve(result.size());
    // Each position occurs once, so no need is moved from twice.
    for (const auto& [label, index] : order)
        sorted.push_back(std::move(result[index]));
    return sorted;
}

}  // namespace quorvel::LocalWords
