#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::AstroImport {

namespace {

std::string appKeyOf(const TrackedApp& app) {
    return std::string(storedValue(app.store)) + "|" + app.storeID;
}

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

template <typename T>
void addOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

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
    // Sorted once at the end: a set of a million keywords costs half again as much.
    std::vector<std::string> keywords;
    std::set<std::string> countries;
    // The weekly values of the rows, by week, country and term, with the place of their row: the first
    // row of each counts. Sorted once rather than kept in a set, as a million of them cost half again.
    std::vector<std::pair<std::string, size_t>> weekly;
    std::vector<const Row*> rows;

    for (const Row* kept : importableRows(file.rows)) {
        const Row& row = *kept;
        rows.push_back(kept);
        const Store rowStore = *store(row.platform);
        const std::optional<Market> market = OnboardingCountries::market(row.country, rowStore);
        if (!market)
            continue;
        const std::string app = appKey(row);
        if (!firstRow.contains(app)) {
            appKeys.push_back(app);
            firstRow.emplace(app, &row);
        }
        if (!firstName.contains(app) && !row.appName.empty())
            firstName.emplace(app, row.appName);
        if (tracked.contains(searchKey(app, *market, row.keyword))) {
            ++plan.alreadyTracked;
        } else {
            ++plan.searches;
            if (forImport)
                result.toTrack.push_back(kept);
            ++newSearches[app];
            keywords.push_back(keyText(row.keyword));
            countries.insert(row.country);
        }
        if (row.popularity && row.lastUpdate)
            weekly.emplace_back(
                week(*row.lastUpdate) + "|" + lowercased(row.country) + "|" + lowercased(row.keyword),
                rows.size() - 1);
    }
    std::sort(keywords.begin(), keywords.end());
    plan.keywords = int64_t(std::unique(keywords.begin(), keywords.end()) - keywords.begin());
    keywords = {};

    std::sort(weekly.begin(), weekly.end());
    std::vector<size_t> firstOfWeek;
    for (size_t at = 0; at < weekly.size(); ++at)
        if (at == 0 || weekly[at].first != weekly[at - 1].first)
            firstOfWeek.push_back(weekly[at].second);
    weekly = {};
    std::sort(firstOfWeek.begin(), firstOfWeek.end());
    std::vector<std::string> popularityPairs;
    for (const size_t at : firstOfWeek) {
        const Row& row = *rows[at];
        const std::string weekText = week(*row.lastUpdate);
        const std::string country = lowercased(row.country);
        const std::string term = lowercased(row.keyword);
        if (hasPopularity(connection, weekText, country, term))
            continue;
        if (forImport)
            result.popularities.push_back(
                ImportedPopularity{row.keyword, row.country, weekText, *row.popularity, *row.lastUpdate});
        popularityPairs.push_back(country + "|" + term);
    }
    firstOfWeek = {};
    std::sort(popularityPairs.begin(), popularityPairs.end());
    plan.popularities =
        int64_t(std::unique(popularityPairs.begin(), popularityPairs.end()) - popularityPairs.begin());
    popularityPairs = {};

    for (const std::string& key : appKeys) {
        const Row& first = *firstRow.at(key);
        Plan::App app;
        app.storeID = first.appID;
        app.store = *store(first.platform);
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
    for (const Row& row : file.rows) {
        if (released(row)) {
            if (!OnboardingCountries::market(row.country, *store(row.platform)))
                outside.insert(row.country);
            continue;
        }
        const std::string name = row.appName.empty() ? row.appID : row.appName;
        if (store(row.platform))
            addOnce(plan.unreleased, name);
        else
            addOnce(plan.otherStores, Plan::OtherStore{name, row.platform});
    }
    plan.outside.assign(outside.begin(), outside.end());

    forEachNote(file, connection, [&plan](const NoteAddition& addition) {
        if (!addition.notes.empty())
            ++plan.notes;
        if (!addition.tags.empty())
            ++plan.tagged;
    });
    plan.skipped = file.skipped;
    return result;
}

void forEachNote(const Export& file, SQLiteConnection& connection,
                 const std::function<void(const NoteAddition&)>& take) {
    std::map<std::string, int64_t> conceptOfPhrase;
    for (const Phrase& phrase : QuorvelDatabase::phrases(connection))
        conceptOfPhrase.emplace(phraseKey(phrase.market, phrase.text), phrase.conceptID);
    std::map<std::string, int64_t> conceptOfLabel;
    for (const Concept& concept_ : QuorvelDatabase::concepts(connection))
        if (concept_.id)
            conceptOfLabel.emplace(keyText(concept_.label), *concept_.id);
    const KeywordNotes existing = NoteStore::keywordNotes(connection);

    // The rows of each keyword side by side, in file order within it: its concept's, or its text's
    // while it has none.
    struct Grouped {
        std::string group;
        size_t row;
        std::optional<int64_t> conceptID;
        bool operator<(const Grouped& other) const {
            return std::tie(group, row) < std::tie(other.group, other.row);
        }
    };
    std::vector<Grouped> grouped;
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
        grouped.push_back(
            {conceptID ? "#" + std::to_string(*conceptID) : keyText(row.keyword), at, conceptID});
    }
    std::sort(grouped.begin(), grouped.end());

    for (size_t start = 0; start < grouped.size();) {
        size_t end = start + 1;
        while (end < grouped.size() && grouped[end].group == grouped[start].group)
            ++end;
        const std::optional<int64_t> conceptID = grouped[start].conceptID;
        NoteAddition addition{conceptID, keyText(file.rows[grouped[start].row].keyword), {}, {}};
        const KeywordNote current = conceptID ? existing.note(*conceptID) : KeywordNote{};
        // The tags it has or gains, lower-cased once each, as tags compare.
        std::unordered_set<std::string> seen;
        for (const std::string& tag : current.tags)
            seen.insert(lowercased(tag));
        for (size_t at = start; at < end; ++at) {
            const Row& row = file.rows[grouped[at].row];
            if (!row.note.empty()) {
                const bool contained =
                    ("\n" + current.note + "\n").find("\n" + row.note + "\n") != std::string::npos;
                if (!contained)
                    addOnce(addition.notes, row.note);
            }
            for (const std::string& tag : row.tags)
                if (seen.insert(lowercased(tag)).second)
                    addition.tags.push_back(tag);
        }
        if (!addition.notes.empty() || !addition.tags.empty())
            take(addition);
        start = end;
    }
}

void keepNotes(const Export& file, SQLiteConnection& connection, Instant at) {
    forEachNote(file, connection, [&connection, at](const NoteAddition& addition) {
        if (!addition.concept_)
            return;
        const int64_t conceptID = *addition.concept_;
        if (!addition.notes.empty()) {
            std::string joined = NoteStore::note(connection, conceptID);
            for (const std::string& added : addition.notes)
                joined = joined.empty() ? added : joined + "\n" + added;
            NoteStore::setNote(connection, trimmingWhitespace(joined), conceptID, at);
        }
        for (const std::string& tag : addition.tags)
            NoteStore::addTag(connection, tag, conceptID);
    });
}

Plan plan(const Export& file, const QuorvelDatabase& db) {
    return db.read([&](SQLiteConnection& connection) { return survey(file, connection, false).plan; });
}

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
            const TrackedApp stored = QuorvelDatabase::upsert(connection, fresh);
            apps.insert_or_assign(appKeyOf(stored), stored);
        }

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
            connection.execute("INSERT OR IGNORE INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)",
                               *app->second.id, phraseID->second, since);
        }

        for (const TrackedApp& app : QuorvelDatabase::apps(connection))
            if (!app.isMine && app.store != Store::googlePlay)
                CompetitorFollow::share(app, today, connection);

        PopularityStore::saveImportedPopularity(connection, made.popularities, PopularitySource::astro);
        keepNotes(file, connection, now());
        return made.plan;
    });
}

}  // namespace quorvel::AstroImport
