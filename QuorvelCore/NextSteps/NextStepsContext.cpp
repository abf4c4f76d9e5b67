/*
 * Gathers what the step rules need to know about one app on one day, then answers their questions
 * from it. The constructor settles the rows first, because the parallel reads take their phrase
 * ids and countries from them, and returns after waiting for those reads. The const methods then
 * work mainly on the filled maps: top feeds both brands and closeCompetitors, while popularity and
 * name turn to the database only when the data at hand has no answer. competitorWeeks reads the
 * database on each call.
 */
#include "QuorvelCore/NextSteps/NextStepsContext.h"

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/NextSteps/NameBrands.h"

namespace quorvel {

namespace {

// Runs in the constructor's initializer list, so an app without id throws before any of the reads
// start.
int64_t requiredID(const TrackedApp& app) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    return *app.id;
}

// The form in which keywords and names are compared, so "Maps" and "maps" are one; not meant for
// display.
std::string keyOf(std::string_view text) {
    return lowercased(composed(text));
}

// Today's stored results of each phrase of the rows, else yesterday's (an empty list dated yesterday
// when neither day has one): two reads for all the phrases, not two per phrase.
std::map<int64_t, StoredResults> storedResults(const QuorvelDatabase& db,
                                               const std::vector<TrackingRow>& rows, Day today) {
    std::vector<int64_t> phraseIDs;
    for (const TrackingRow& row : rows)
        if (row.phrase.id)
            phraseIDs.push_back(*row.phrase.id);
    std::map<int64_t, ObservationStore::DatedSerp> latest =
        ObservationStore::latestSerps(db, today, phraseIDs);
    std::map<int64_t, StoredResults> tops;
    for (int64_t phraseID : phraseIDs) {
        // Several rows may share a phrase. Its entries are moved out of latest on the first visit,
        // so a repeat stops here.
        if (tops.contains(phraseID))
            continue;
        const auto found = latest.find(phraseID);
        tops.emplace(phraseID, found == latest.end()
                                   ? StoredResults{{}, today.adding(-1)}
                                   : StoredResults{std::move(found->second.entries), found->second.day});
    }
    return tops;
}

// PopularityStore::popularity of each row's keyword in its country, by phrase id, in one read.
std::map<int64_t, std::optional<int64_t>> keywordPopularities(const QuorvelDatabase& db,
                                                              const std::vector<TrackingRow>& rows) {
    std::vector<int64_t> phraseIDs;
    std::vector<PopularityStore::TermIn> asked;
    for (const TrackingRow& row : rows)
        if (row.phrase.id) {
            // phraseIDs and asked grow together, so figures[i] belongs to phraseIDs[i]. Adding to
            // one without the other would give keywords each other's popularity.
            phraseIDs.push_back(*row.phrase.id);
            asked.push_back({row.phrase.text, row.phrase.market.country});
        }
    const std::vector<std::optional<int64_t>> figures = PopularityStore::popularities(db, asked);
    std::map<int64_t, std::optional<int64_t>> popularities;
    for (size_t i = 0; i < phraseIDs.size(); ++i)
        popularities.emplace(phraseIDs[i], figures[i]);
    return popularities;
}

}  // namespace

NextStepsContext::NextStepsContext(std::shared_ptr<const QuorvelDatabase> database, const TrackedApp& own,
                                   const std::vector<TrackedApp>& apps, std::vector<TrackingRow> trackings,
                                   Day day)
    : db(std::move(database)),
      app(own),
      appID(requiredID(own)),
      today(day),
      history(*db, appID, std::vector<std::pair<Day, Day>>{}) {  // no days yet: read below with the rest
    // Taken, not copied, in place: on a power user's file an app's rows are tens of megabytes.
    std::erase_if(trackings, [&](const TrackingRow& row) { return !keeps(app, row, today); });
    // Three of the tasks below use rows from their own threads, so it must not change between here
    // and the end of the wait.
    rows = std::move(trackings);
    std::set<std::string> countries;
    for (const TrackingRow& row : rows)
        countries.insert(row.phrase.market.country);

    // The reads are apart from each other, and the database's reads run side by side: each on a
    // thread of its own, the competitors' finals after the competitors they are of.
    TaskGroup reads;
    // Each task fills members that no other task touches, which is why no lock is needed. The
    // range runs from 13 days back to today, 14 days with both ends.
    reads.spawn([this] { history = History(*db, appID, today.adding(-13), today); });
    reads.spawn([this, &apps] {
        // An own app's links are read for that app alone; for another app the links are read
        // without that limit.
        const AppCompetitors links = app.isMine ? AppCompetitors::read(*db, db->apps(), {app}, today)
                                                : AppCompetitors::read(*db, today);
        const std::set<int64_t> competitorIDs = links.competitors(app);
        for (const TrackedApp& other : apps) {
            if (other.store != app.store)
                continue;
            // Own apps, this one included, go into mine by store id and are never taken as
            // competitors, even when linked.
            if (other.isMine)
                mine.insert(other.storeID);
            else if (other.id && competitorIDs.contains(*other.id))
                competitors.push_back(other);
        }
        // Two days suffice here, as closeCompetitors looks at today and yesterday only. The ids
        // are present because the loop above took only apps that have one.
        for (const TrackedApp& competitor : competitors)
            competitorHistories.emplace(*competitor.id,
                                        History(*db, *competitor.id, {{today.adding(-1), today}}));
    });
    // The tasks hold references to countries and apps, so the constructor must not leave before
    // the wait.
    reads.spawn([this, &countries] { listings = LiveListing::read(*db, app, countries, today); });
    reads.spawn([this] { tops = storedResults(*db, rows, today); });
    reads.spawn([this] { popularities = keywordPopularities(*db, rows); });
    reads.wait();
}

// The id is tested first because two absent ids compare equal, and an app without id would
// otherwise claim every row without one. A tracking that starts after today is left out.
bool NextStepsContext::keeps(const TrackedApp& app, const TrackingRow& row, Day today) {
    return app.id && row.app.id == app.id && row.since <= today && row.phrase.market.store == app.store;
}

// A stored entry without a figure is an answer too: it is returned as it is, with no second read.
// Only a row outside the map goes to the database.
std::optional<int64_t> NextStepsContext::popularity(const TrackingRow& row) const {
    if (row.phrase.id)
        if (const auto found = popularities.find(*row.phrase.id); found != popularities.end())
            return found->second;
    return PopularityStore::popularity(*db, row.phrase.text, row.phrase.market.country);
}

// Covers the same 14 days as the app's own history, for one phrase; competitorHistories holds just
// two days.
History NextStepsContext::competitorWeeks(int64_t competitorID, int64_t phraseID) const {
    return History(*db, competitorID, phraseID, today.adding(-13), today);
}

// A phrase that no row tracks gets an empty list dated today. The result is a copy, entries
// included.
StoredResults NextStepsContext::top(int64_t phraseID) const {
    const auto found = tops.find(phraseID);
    return found == tops.end() ? StoredResults{{}, today} : found->second;
}

std::set<std::string> NextStepsContext::brands(int64_t phraseID) const {
    const StoredResults results = top(phraseID);
    static const std::optional<std::string> none;
    std::vector<NamedApp> apps;
    // Own apps are skipped, so their names do not reach nameBrands as somebody else's.
    for (const SearchEntry& entry : results.entries)
        if (!mine.contains(entry.id))
            apps.push_back({entry.name, entry.subtitle});
    for (const TrackedApp& competitor : competitors)
        apps.push_back({competitor.name, none});
    return nameBrands(apps, splits);
}

// A competitor is close when it is in the top ten for two different keywords, or for one when the
// app tracks fewer than three. Keywords are counted by folded text, so "maps" tracked in two
// countries counts once. Without rows no competitor is close.
std::vector<TrackedApp> NextStepsContext::closeCompetitors() const {
    std::set<std::string> keywords;
    for (const TrackingRow& row : rows)
        keywords.insert(keyOf(row.phrase.text));
    const size_t needed = keywords.size() < 3 ? 1 : 2;
    const Day yesterday = today.adding(-1);

    std::vector<TrackedApp> close;
    for (const TrackedApp& competitor : competitors) {
        const auto history = competitorHistories.find(*competitor.id);
        std::set<std::string> counted;
        for (const TrackingRow& row : rows) {
            if (!row.phrase.id)
                continue;
            const int64_t phraseID = *row.phrase.id;
            std::optional<DayStatus> final;
            if (history != competitorHistories.end()) {
                // Today's final wins; yesterday's is asked only when today has none.
                final = history->second.finalOn(phraseID, today);
                if (!final)
                    final = history->second.finalOn(phraseID, yesterday);
            }
            bool counts = false;
            if (final && final->status.get<ObservationStatus::Measured>()) {
                counts = final->status.get<ObservationStatus::Measured>()->rank <= 10;
            } else if (final && final->status.get<ObservationStatus::NotRanked>()) {
                // Not ranked is a definite no, so the stored results are not consulted.
                counts = false;
            } else {
                // No usable reading: the stored results tell.
                const std::vector<SearchEntry>& entries = top(phraseID).entries;
                // The first ten entries stand for places 1 to 10, matched by store id because that
                // is what a search entry carries.
                for (size_t i = 0; i < entries.size() && i < 10; ++i)
                    counts = counts || entries[i].id == competitor.storeID;
            }
            if (counts)
                counted.insert(keyOf(row.phrase.text));
            // The remaining rows could not change the outcome.
            if (counted.size() >= needed)
                break;
        }
        if (counted.size() >= needed)
            close.push_back(competitor);
    }
    return close;
}

// Falls back from the entry's own name to the one stored for that country, and last to the store
// id, so an unnamed app can still be referred to. The database is read only when the entry has no
// name.
std::string NextStepsContext::name(const SearchEntry& entry, const std::string& country) const {
    if (!entry.name.empty())
        return entry.name;
    const std::map<std::string, StoreApp> stored =
        StoreAppStore::storeApps(*db, app.store, {entry.id}, country);
    const auto found = stored.find(entry.id);
    if (found != stored.end() && !found->second.name.empty())
        return found->second.name;
    return entry.id;
}

// When the shown name equals the keyword but for letter case, the full name is used so the two can
// be told apart: a rival shown as "Maps" on the keyword "maps".
std::string NextStepsContext::rivalName(const TrackedApp& rival, const std::string& keyword) {
    const std::string shown = rival.displayName();
    return keyOf(shown) == keyOf(keyword) ? rival.name : shown;
}

}  // namespace quorvel
