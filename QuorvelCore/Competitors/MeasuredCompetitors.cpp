#include "QuorvelCore/Competitors/MeasuredCompetitors.h"

#include <map>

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
// The app's observations of a day and phrase: the final value, else the highest sample.
using Picks = std::map<std::pair<Day, int64_t>, RankObservation>;

void offer(Picks& picks, RankObservation observation) {
    auto [found, added] = picks.try_emplace({observation.day, observation.phraseID}, observation);
    if (added)
        return;
    RankObservation& held = found->second;
    if (held.sample == RankObservation::final)
        return;
    if (observation.sample == RankObservation::final || observation.sample > held.sample)
        held = std::move(observation);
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

    // The app's own rows only: the rows of every app are many times as many to decode.
    std::vector<TrackingRow> rows;
    if (app.id)
        for (TrackingRow& row : db.trackings(*app.id))
            if (!(today < row.since) && row.phrase.market.store == app.store)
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
    // Only the app's own readings of the two days decide a page's correction.
    Picks picks;
    if (app.id)
        for (Day day : {today, yesterday}) {
            for (RankObservation& observation : db.finalStatuses(*app.id, day, day))
                offer(picks, std::move(observation));
            for (RankObservation& observation : db.samples(*app.id, day))
                offer(picks, std::move(observation));
        }
    const std::map<int64_t, std::vector<SearchEntry>> todays = db.serps(today);
    const std::map<int64_t, std::vector<SearchEntry>> yesterdays = db.serps(yesterday);

    for (const TrackingRow& row : rows) {
        if (!row.phrase.id)
            continue;
        int64_t phraseID = *row.phrase.id;
        Day day = today;
        std::vector<SearchEntry> entries;
        if (auto found = todays.find(phraseID); found != todays.end())
            entries = found->second;
        if (entries.empty()) {
            day = yesterday;
            if (auto found = yesterdays.find(phraseID); found != yesterdays.end())
                entries = found->second;
        }
        if (entries.empty())
            continue;
        result.days.insert(day);

        SearchPage page;
        if (auto pick = picks.find({day, phraseID}); pick != picks.end())
            if (const auto* corrected = pick->second.status.get<ObservationStatus::Corrected>())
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
