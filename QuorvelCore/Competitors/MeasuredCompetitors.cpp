#include "QuorvelCore/Competitors/MeasuredCompetitors.h"

#include <algorithm>

#include "QuorvelCore/Competitors/CompetitorFollow.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

std::vector<FoundCompetitor> notFollowed(std::vector<FoundCompetitor> competitors,
                                         const std::set<std::string>& followed) {
    std::erase_if(competitors, [&](const FoundCompetitor& competitor) {
        return followed.contains(competitor.app.storeID);
    });
    return competitors;
}

// The observation that speaks for the page: the final value, else the highest sample; the first of
// equals wins.
const RankObservation* picked(const std::vector<RankObservation>& observations, Day day,
                              const std::optional<int64_t>& appID, int64_t phraseID) {
    if (!appID)
        return nullptr;
    const RankObservation* final = nullptr;
    const RankObservation* highest = nullptr;
    for (const RankObservation& observation : observations) {
        if (observation.day != day || observation.appID != *appID || observation.phraseID != phraseID)
            continue;
        if (observation.sample == RankObservation::final) {
            if (final == nullptr)
                final = &observation;
        } else if (highest == nullptr || observation.sample > highest->sample) {
            highest = &observation;
        }
    }
    return final != nullptr ? final : highest;
}

}  // namespace

std::vector<FoundCompetitor> MeasuredCompetitors::bestToFollow() const {
    return notFollowed(best(), followed);
}

std::vector<FoundCompetitor> MeasuredCompetitors::allToFollow() const {
    return notFollowed(found(), followed);
}

MeasuredCompetitors CompetitorFinder::measured(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    std::vector<TrackedApp> yours;
    for (const TrackedApp& candidate : db.apps())
        if (candidate.isMine && candidate.store == app.store)
            yours.push_back(candidate);

    std::vector<TrackingRow> rows;
    for (TrackingRow& row : db.trackings())
        if (row.app.id == app.id && app.id && !(today < row.since) && row.phrase.market.store == app.store)
            rows.push_back(std::move(row));

    std::vector<std::string> keywords;
    for (const TrackingRow& row : rows)
        keywords.push_back(row.phrase.text);
    std::sort(keywords.begin(), keywords.end());
    keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());

    if (yours.empty())
        yours.push_back(app);
    MeasuredCompetitors result{app, CompetitorFinder(keywords, yours), {}, {}, std::nullopt};
    CompetitorFinder& finder = result.finder;

    Day yesterday = today.adding(-1);
    std::vector<RankObservation> observations = db.observations(today);
    std::vector<RankObservation> earlier = db.observations(yesterday);
    observations.insert(observations.end(), earlier.begin(), earlier.end());

    for (const TrackingRow& row : rows) {
        if (!row.phrase.id)
            continue;
        int64_t phraseID = *row.phrase.id;
        Day day = today;
        std::vector<SearchEntry> entries = db.serp(today, phraseID);
        if (entries.empty()) {
            day = yesterday;
            entries = db.serp(yesterday, phraseID);
        }
        if (entries.empty())
            continue;
        result.days.insert(day);

        SearchPage page;
        if (const RankObservation* observation = picked(observations, day, app.id, phraseID))
            if (const auto* corrected = observation->status.get<ObservationStatus::Corrected>())
                page.spellCorrection = corrected->to;
        for (const SearchEntry& entry : entries)
            page.ids.push_back(entry.id);
        page.top = std::move(entries);
        finder.add(SearchResult::page(std::move(page)), CompetitorSearch{row.phrase.text, row.phrase.market});
    }

    std::vector<std::string> tallied;
    for (const FoundCompetitor& competitor : finder.all(app.store))
        tallied.push_back(competitor.app.storeID);
    if (!tallied.empty()) {
        std::set<std::string> countries;
        for (const TrackingRow& row : rows)
            countries.insert(row.phrase.market.country);
        for (const std::string& country : countries)
            finder.describe(db.storeApps(app.store, tallied, country), app.store);
    }

    result.followed = CompetitorFollow::followed(app.store, db);
    result.changes = RivalChanges::read(db, app.store, today);
    return result;
}

}  // namespace quorvel
