/*
 * Works out what an import of an export file would add to the database, and carries that import
 * out. Both entry points go through one survey, plan inside a read and apply inside a write, so
 * the figures shown and the rows written follow the same rules. The survey keeps pointers into the
 * export's rows, so the export must outlive its result. Apply then writes in the order of
 * dependence: apps, concepts, phrases, trackings, popularities and at last the notes, which need
 * the concepts to be there.
 */
#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/TextPile.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::AstroImport {

namespace {

// Has to give the same text as appKey gives for a row of the export, since keys of both kinds are
// looked up in the same maps and sets.
std::string appKeyOf(const TrackedApp& app) {
    return std::string(storedValue(app.store)) + "|" + app.storeID;
}

// The market's language is part of the key, so one word in two languages of a country makes two
// phrases, while spellings that keyText makes equal share one.
std::string phraseKey(const Market& market, std::string_view text) {
    return std::string(storedValue(market.store)) + "|" + market.country + "|" + market.language + "|" +
           keyText(text);
}

// The followed apps without the Google Play ones, by app key; the first app of a key wins.
std::map<std::string, TrackedApp> followedApps(SQLiteConnection& connection) {
    std::map<std::string, TrackedApp> apps;
    for (TrackedApp& app : QuorvelDatabase::apps(connection))
        if (app.store != Store::googlePlay)
            apps.emplace(appKeyOf(app), std::move(app));
    return apps;
}

// Keeps the order of first appearance. The search is linear, so the cost of each call grows with
// the list.
template <typename T>
void addOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The values are compared as given, so the caller passes the week's text and the country and term
// already lower-cased. The source of a stored value plays no part.
bool hasPopularity(SQLiteConnection& connection, const std::string& week, const std::string& country,
                   const std::string& term) {
    bool exists = false;
    connection
        .query("SELECT EXISTS (SELECT 1 FROM popularity WHERE week = ? AND country = ? AND term = ?)", week,
               country, term)
        .forEach([&](const SQLiteRow& row) { exists = RowDecoding::required<int64_t>(row, 0) != 0; });
    return exists;
}

}  // namespace

// Fills the same counts in both modes; forImport only adds the pointers to the rows to write. It
// writes nothing itself, and throws once the new searches exceed the limit.
Survey survey(const Export& file, SQLiteConnection& connection, bool forImport) {
    const std::map<std::string, TrackedApp> followed = followedApps(connection);
    std::set<std::string> tracked;
    for (const TrackingRow& row : QuorvelDatabase::trackings(connection))
        if (row.app.store != Store::googlePlay)
            tracked.insert(searchKey(appKeyOf(row.app), row.phrase.market, row.phrase.text));

    Survey result;
    Plan& plan = result.plan;
    std::vector<std::string> appKeys;
    std::map<std::string, const Row*> firstRow;
    std::map<std::string, std::string> firstName;
    std::map<std::string, int64_t> newSearches;
    // Counted once at the end: a set of a million keywords costs twice their bytes.
    TextPile keywords;
    std::set<std::string> countries;

    const std::vector<const Row*> rows = importable(file.rows);
    for (const Row* kept : rows) {
        const Row& row = *kept;
        // Dereferenced without a check: this relies on importable leaving out rows whose platform
        // is no known store.
        const Store rowStore = *store(row.platform);
        const std::optional<Market> market = OnboardingCountries::market(row.country, rowStore);
        if (!market)
            continue;
        const std::string app = appKey(row);
        // Done before the search is looked up, so an app whose searches are all tracked already is
        // still listed, with 0 new ones.
        if (!firstRow.contains(app)) {
            appKeys.push_back(app);
            firstRow.emplace(app, &row);
        }
        // Taken from the first row that carries a name, which may be a later one than the app's
        // first row.
        if (!firstName.contains(app) && !row.appName.empty())
            firstName.emplace(app, row.appName);
        if (tracked.contains(searchKey(app, *market, row.keyword))) {
            ++plan.alreadyTracked;
        } else {
            // Counted before the test, so exactly maxImportedSearches new searches pass and the
            // next one throws. As apply surveys before it writes, nothing has been stored by then.
            if (++plan.searches > maxImportedSearches)
                throw Failure::tooManySearches();
            if (forImport)
                result.toTrack.push_back(kept);
            ++newSearches[app];
            keywords.add(keyText(row.keyword));
            countries.emplace(row.country);
        }
    }
    plan.keywords = int64_t(keywords.distinct());
    keywords = {};

    // The weekly values of the rows, by week, country and term, with the place of their row: the first
    // row of each counts. Sorted once rather than kept in a set, and gathered once the keywords are
    // counted, as a million of either cost as much as the rows.
    TextPile weekly;
    std::vector<size_t> rowOfWeek;
    for (size_t at = 0; at < rows.size(); ++at)
        if (const Row& row = *rows[at]; row.popularity && row.lastUpdate) {
            // Entry i of weekly belongs to rows[rowOfWeek[i]], so the two must grow together.
            weekly.add(week(*row.lastUpdate) + "|" + lowercased(row.country) + "|" + lowercased(row.keyword));
            rowOfWeek.push_back(at);
        }
    std::vector<size_t> firstOfWeek;
    {
        // Equal texts end up side by side, and the first of each run stands for it; this relies on
        // sorted leaving equal texts in the order they were added. With the texts a, b, a the
        // order is 0, 2, 1, and entries 0 and 1 are kept.
        const std::vector<size_t> order = weekly.sorted();
        for (size_t at = 0; at < order.size(); ++at)
            if (at == 0 || weekly[order[at]] != weekly[order[at - 1]])
                firstOfWeek.push_back(rowOfWeek[order[at]]);
    }
    weekly = {};
    rowOfWeek = {};
    // Back from the order of the texts to that of the rows, so the popularities are handed on in
    // the export's order.
    std::sort(firstOfWeek.begin(), firstOfWeek.end());
    TextPile popularityPairs;
    for (const size_t at : firstOfWeek) {
        const Row& row = *rows[at];
        const std::string weekText = week(*row.lastUpdate);
        const std::string country = lowercased(row.country);
        const std::string term = lowercased(row.keyword);
        // A week that already has a value keeps it: the row is neither counted nor handed on.
        if (hasPopularity(connection, weekText, country, term))
            continue;
        if (forImport)
            result.popularities.push_back(&row);
        // The week is left out of the pair on purpose of the count: three new weeks of one term in
        // one country give three rows to save but add 1 to plan.popularities.
        popularityPairs.add(country + "|" + term);
    }
    firstOfWeek = {};
    plan.popularities = int64_t(popularityPairs.distinct());
    popularityPairs = {};

    for (const std::string& key : appKeys) {
        const Row& first = *firstRow.at(key);
        Plan::App app;
        app.storeID = first.appID;
        app.store = *store(first.platform);
        // A followed app goes by the name it has here; a new one by the first name found in the
        // export, and failing that by its store ID.
        const auto known = followed.find(key);
        app.isNew = known == followed.end();
        if (!app.isNew)
            app.name = known->second.displayName();
        else if (const auto named = firstName.find(key); named != firstName.end())
            app.name = named->second;
        else
            app.name = first.appID;
        const auto counted = newSearches.find(key);
        app.searches = counted == newSearches.end() ? 0 : counted->second;
        plan.apps.push_back(std::move(app));
    }
    plan.countries = ReadModels::sortedCountries(countries);

    std::set<std::string> outside;
    // Goes over the whole export rather than the importable rows, because it gathers what the
    // import leaves aside.
    for (const Row& row : file.rows) {
        if (released(row)) {
            if (!OnboardingCountries::market(row.country, *store(row.platform)))
                outside.emplace(row.country);
            continue;
        }
        const std::string name(row.appName.empty() ? row.appID : row.appName);
        // A row that is not released is listed by app if its store is known, and otherwise
        // together with its platform's name. Repeated rows of an app add one entry.
        if (store(row.platform))
            addOnce(plan.unreleased, name);
        else
            addOnce(plan.otherStores, Plan::OtherStore{name, std::string(row.platform)});
    }
    plan.outside.assign(outside.begin(), outside.end());

    // A keyword that gains both a note and tags counts once in each figure. Keywords without a
    // concept count too, as the import may still create it.
    for (const NoteAddition& addition : notes(file, connection)) {
        if (!addition.notes.empty())
            ++plan.notes;
        if (!addition.tags.empty())
            ++plan.tagged;
    }
    plan.skipped = file.skipped;
    plan.leftOut = file.leftOut;
    return result;
}

// Returns only what the database lacks, one addition a keyword, in the order of each keyword's
// first row. A keyword's concept is that of its phrase in the row's market, or else the one
// labelled with its text; with neither, the addition carries no concept.
std::vector<NoteAddition> notes(const Export& file, SQLiteConnection& connection) {
    std::map<std::string, int64_t> conceptOfPhrase;
    for (const Phrase& phrase : QuorvelDatabase::phrases(connection))
        conceptOfPhrase.emplace(phraseKey(phrase.market, phrase.text), phrase.conceptID);
    std::map<std::string, int64_t> conceptOfLabel;
    for (const Concept& concept_ : QuorvelDatabase::concepts(connection))
        if (concept_.id)
            conceptOfLabel.emplace(keyText(concept_.label), *concept_.id);
    const KeywordNotes existing = NoteStore::keywordNotes(connection);

    // The rows of each keyword side by side, in file order within it: its concept's, or its text's
    // while it has none. Sorted once rather than kept in a map: a million keys cost their bytes once.
    TextPile groups;
    std::vector<size_t> rowOf;
    std::vector<std::optional<int64_t>> conceptOf;
    for (size_t at = 0; at < file.rows.size(); ++at) {
        const Row& row = file.rows[at];
        if (!released(row) || (row.note.empty() && row.tags.empty()))
            continue;
        const std::optional<Market> market = OnboardingCountries::market(row.country, Store::appStore);
        if (!market)
            continue;
        std::optional<int64_t> conceptID;
        if (const auto phrase = conceptOfPhrase.find(phraseKey(*market, row.keyword));
            phrase != conceptOfPhrase.end())
            conceptID = phrase->second;
        else if (const auto label = conceptOfLabel.find(keyText(row.keyword)); label != conceptOfLabel.end())
            conceptID = label->second;
        // Rows resolved to one concept group together even if their texts or countries differ: two
        // rows of concept 12 both go under "#12". The three lists grow in step, so one index
        // serves them all.
        groups.add(conceptID ? "#" + std::to_string(*conceptID) : keyText(row.keyword));
        rowOf.push_back(at);
        conceptOf.push_back(conceptID);
    }
    conceptOfPhrase = {};
    conceptOfLabel = {};
    const std::vector<size_t> order = groups.sorted();

    // Each addition with the place of its group's first row, which orders the list.
    std::vector<std::pair<size_t, NoteAddition>> found;
    // Each pass takes one run of equal group texts, order[start] up to but not including
    // order[end]. For "#12", "cat", "#12" the order is 0, 2, 1, and the runs are [0, 2) and [2,
    // 3).
    for (size_t start = 0; start < order.size();) {
        size_t end = start + 1;
        while (end < order.size() && groups[order[end]] == groups[order[start]])
            ++end;
        const std::optional<int64_t> conceptID = conceptOf[order[start]];
        NoteAddition addition{conceptID, keyText(file.rows[rowOf[order[start]]].keyword), {}, {}};
        // Without a concept there is nothing stored to compare with, so every note and tag of the
        // group counts as new.
        const KeywordNote current = conceptID ? existing.note(*conceptID) : KeywordNote{};
        // The tags it has or gains, lower-cased once each, as tags compare.
        std::unordered_set<std::string> seen;
        for (const std::string& tag : current.tags)
            seen.insert(lowercased(tag));
        for (size_t at = start; at < end; ++at) {
            const Row& row = file.rows[rowOf[order[at]]];
            if (!row.note.empty()) {
                // The line breaks around both texts make only whole lines match: a stored note of
                // "buy milk" and "later" on two lines contains "later" but not "milk".
                const bool contained =
                    ("\n" + current.note + "\n").find("\n" + std::string(row.note) + "\n") !=
                    std::string::npos;
                if (!contained)
                    addOnce(addition.notes, std::string(row.note));
            }
            // The insert succeeds only for a tag not seen before: with "Work" stored, "work" is
            // dropped, and of "Home" and "home" in the export the first spelling stays.
            for (const std::string_view tag : row.tags)
                if (seen.insert(lowercased(tag)).second)
                    addition.tags.emplace_back(tag);
        }
        if (!addition.notes.empty() || !addition.tags.empty())
            found.emplace_back(rowOf[order[start]], std::move(addition));
        start = end;
    }
    // The groups came out in the order of their texts. A row belongs to one group, so the first
    // rows differ and the sort has no ties.
    std::sort(found.begin(), found.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<NoteAddition> additions;
    additions.reserve(found.size());
    for (auto& [first, addition] : found)
        additions.push_back(std::move(addition));
    return additions;
}

// Compares with the database as it is at the call, so it must run after the concepts have been
// added.
void keepNotes(const Export& file, SQLiteConnection& connection, Instant at) {
    NoteStore::TagSpellings spellings(connection);
    for (const NoteAddition& addition : notes(file, connection)) {
        // A keyword that still has no concept has nothing to hang a note or tag on.
        if (!addition.concept_)
            continue;
        const int64_t conceptID = *addition.concept_;
        if (!addition.notes.empty()) {
            // The stored note stays in front and each addition gets a line of its own: "a" with
            // "b" and "c" added becomes three lines.
            std::string joined = NoteStore::note(connection, conceptID);
            for (const std::string& added : addition.notes)
                joined = joined.empty() ? added : joined + "\n" + added;
            NoteStore::setNote(connection, trimmingWhitespace(joined), conceptID, at);
        }
        for (const std::string& tag : addition.tags)
            NoteStore::addTag(connection, tag, conceptID, spellings);
    }
}

Plan plan(const Export& file, const QuorvelDatabase& db) {
    return db.read([&](SQLiteConnection& connection) { return survey(file, connection, false).plan; });
}

// Surveys afresh within its own write, so changes made since a plan was shown are taken into
// account. The plan returned is that survey's, with its counts taken before anything was written.
Plan apply(const Export& file, const QuorvelDatabase& db, Day today) {
    return db.write([&](SQLiteConnection& connection) {
        const Survey made = survey(file, connection);

        std::map<std::string, TrackedApp> apps = followedApps(connection);
        for (const Plan::App& app : made.plan.apps) {
            if (!app.isNew)
                continue;
            TrackedApp fresh;
            fresh.store = app.store;
            fresh.storeID = app.storeID;
            fresh.name = app.name;
            fresh.isMine = true;
            // The stored app is kept rather than the fresh one, as the trackings below need its
            // ID.
            const TrackedApp stored = QuorvelDatabase::upsert(connection, fresh);
            apps.insert_or_assign(appKeyOf(stored), stored);
        }

        // Both maps are extended as phrases and concepts are added, so later rows find them: a new
        // keyword in two countries makes one concept and two phrases.
        std::map<std::string, int64_t> phraseIDs;
        for (const Phrase& phrase : QuorvelDatabase::phrases(connection))
            if (phrase.id)
                phraseIDs.emplace(phraseKey(phrase.market, phrase.text), *phrase.id);
        std::map<std::string, int64_t> conceptIDs;
        for (const Concept& concept_ : QuorvelDatabase::concepts(connection))
            if (concept_.id)
                conceptIDs.emplace(keyText(concept_.label), *concept_.id);

        const std::string since = today.string();
        for (const Row* kept : made.toTrack) {
            const Row& row = *kept;
            const auto app = apps.find(appKey(row));
            if (app == apps.end() || !app->second.id)
                continue;
            const std::optional<Market> market =
                OnboardingCountries::market(row.country, *store(row.platform));
            if (!market)
                continue;
            const std::string key = phraseKey(*market, row.keyword);
            auto phraseID = phraseIDs.find(key);
            if (phraseID == phraseIDs.end()) {
                const std::string label = keyText(row.keyword);
                auto conceptID = conceptIDs.find(label);
                if (conceptID == conceptIDs.end()) {
                    const Concept added = QuorvelDatabase::addConcept(connection, row.keyword);
                    if (!added.id)
                        continue;
                    conceptID = conceptIDs.emplace(label, *added.id).first;
                }
                const Phrase added =
                    QuorvelDatabase::addPhrase(connection, conceptID->second, *market, row.keyword);
                if (!added.id)
                    continue;
                phraseID = phraseIDs.emplace(key, *added.id).first;
            }
            // A tracking that conflicts with a stored one is passed over, which leaves the stored
            // one's since date as it was.
            connection.execute("INSERT OR IGNORE INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)",
                               *app->second.id, phraseID->second, since);
        }

        // Comes after the inserts above, so the new trackings are already visible on this
        // connection when the competitors are handled.
        for (const TrackedApp& app : QuorvelDatabase::apps(connection))
            if (!app.isMine && app.store != Store::googlePlay)
                CompetitorFollow::share(app, today, connection);

        // A batch at a time: the values of a million rows are never held at once.
        constexpr size_t batch = 10'000;
        // With 25,000 values the passes start at 0, 10,000 and 20,000, and the last holds 5,000.
        for (size_t start = 0; start < made.popularities.size(); start += batch) {
            std::vector<ImportedPopularity> values;
            values.reserve(std::min(batch, made.popularities.size() - start));
            for (size_t at = start; at < made.popularities.size() && at < start + batch; ++at) {
                const Row& row = *made.popularities[at];
                // Both optionals may be dereferenced because the survey hands on only rows that
                // have a popularity and an update time.
                values.push_back(ImportedPopularity{std::string(row.keyword), std::string(row.country),
                                                    week(*row.lastUpdate), *row.popularity, *row.lastUpdate});
            }
            PopularityStore::saveImportedPopularity(connection, values, PopularitySource::astro);
        }
        keepNotes(file, connection, now());
        return made.plan;
    });
}

}  // namespace quorvel::AstroImport
