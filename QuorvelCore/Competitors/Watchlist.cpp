#include "QuorvelCore/Competitors/Watchlist.h"

#include <map>
#include <set>
#include <string>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Listings/ExperimentWindow.h"
#include "QuorvelCore/ReadModels/History.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::Watchlist {

namespace {

std::vector<TrackingRow> trackedRows(const QuorvelDatabase& db, const TrackedApp& app) {
    std::vector<TrackingRow> rows;
    for (TrackingRow& row : db.trackings(*app.id))
        if (row.app.id == app.id && row.phrase.id)
            rows.push_back(std::move(row));
    return rows;
}

int64_t rankOf(const DayStatus& observation) {
    return observation.status.get<ObservationStatus::Measured>()->rank;
}

std::optional<double> average(const History& history, int64_t phraseID, const std::vector<Day>& days) {
    int64_t sum = 0;
    int64_t count = 0;
    for (Day day : days)
        if (const DayStatus* final = history.finalOn(phraseID, day))
            if (const auto* measured = final->status.get<ObservationStatus::Measured>()) {
                sum += measured->rank;
                ++count;
            }
    if (count == 0)
        return std::nullopt;
    return static_cast<double>(sum) / static_cast<double>(count);
}

}  // namespace

std::vector<Correction> corrections(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    return corrections(db, History(db, *app.id, today.adding(-7), today), app, today);
}

std::vector<Correction> corrections(const QuorvelDatabase& db, const History& history, const TrackedApp& app,
                                    Day today) {
    if (!app.id)
        return {};
    std::vector<Correction> groups;
    std::map<std::string, size_t> keys;
    for (const TrackingRow& row : trackedRows(db, app)) {
        const int64_t phraseID = *row.phrase.id;
        const DayStatus* taken = history.finalOn(phraseID, today);
        if (!taken)
            taken = history.finalOn(phraseID, today.adding(-1));
        if (!taken)
            continue;
        const auto* corrected = taken->status.get<ObservationStatus::Corrected>();
        if (!corrected)
            continue;
        bool ongoing = false;
        for (Day day : today.adding(-7).through(today.adding(-1)))
            if (day < taken->day)
                if (const DayStatus* earlier = history.finalOn(phraseID, day);
                    earlier && earlier->status.get<ObservationStatus::Corrected>())
                    ongoing = true;
        const std::string key = lowercased(row.phrase.text) + "→" + corrected->to;
        auto [found, added] = keys.try_emplace(key, groups.size());
        if (added)
            groups.push_back(Correction{row.phrase.text, corrected->to, {}, false});
        Correction& group = groups[found->second];
        group.countries.push_back(row.phrase.market.country);
        group.ongoing = group.ongoing || ongoing;
    }
    return groups;
}

std::vector<Overtake> overtaken(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t window) {
    if (!app.id)
        return {};
    const std::set<int64_t> competitors = AppCompetitors::of(app, db, today);
    return overtaken(db, History(db, *app.id, today.adding(-(window + 8)), today), app, today, window, competitors);
}

std::vector<Overtake> overtaken(const QuorvelDatabase& db, const History& mine, const TrackedApp& app, Day today,
                                int64_t window, const std::set<int64_t>& competitors) {
    if (!app.id)
        return {};
    const Day from = today.adding(-(window + 8));
    std::map<int64_t, History> theirs;
    const std::vector<TrackingRow> all = db.trackings();
    // The other apps' trackings of each phrase, in tracking order.
    std::map<int64_t, std::vector<const TrackingRow*>> byPhrase;
    for (const TrackingRow& row : all)
        if (row.phrase.id && row.app.id && row.app.id != app.id && !row.app.isMine &&
            competitors.contains(*row.app.id))
            byPhrase[*row.phrase.id].push_back(&row);

    std::vector<Overtake> result;
    for (const TrackingRow& row : all) {
        if (row.app.id != app.id || !row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        const auto latest = mine.latestObservation(phraseID, today);
        const Day myDay = latest ? latest->day : today;
        const std::optional<int64_t> myRank = latest ? std::optional(rankOf(*latest)) : std::nullopt;
        const auto myBase = mine.baseObservation(phraseID, myDay, window);
        if (!myBase)
            continue;
        const auto others = byPhrase.find(phraseID);
        if (others == byPhrase.end())
            continue;
        for (const TrackingRow* otherRow : others->second) {
            const TrackingRow& other = *otherRow;
            auto history = theirs.find(*other.app.id);
            if (history == theirs.end())
                history = theirs.emplace(*other.app.id, History(db, *other.app.id, from, today)).first;
            const auto latestTheirs = history->second.latestObservation(phraseID, today);
            if (!latestTheirs)
                continue;
            const int64_t theirRank = rankOf(*latestTheirs);
            const bool aheadNow = !myRank || theirRank < *myRank;
            if (!aheadNow)
                continue;
            const auto theirBase = history->second.baseObservation(phraseID, latestTheirs->day, window);
            bool overtake = false;
            if (theirBase) {
                overtake = rankOf(*myBase) < rankOf(*theirBase);
            } else {
                for (Day day : latestTheirs->day.adding(-(window + 1)).through(latestTheirs->day.adding(-(window - 1))))
                    if (const DayStatus* then = history->second.finalOn(phraseID, day);
                        then && then->status.get<ObservationStatus::NotRanked>())
                        overtake = true;
            }
            if (!overtake)
                continue;
            std::optional<std::string> subtitle;
            for (const SearchEntry& entry : db.serp(latestTheirs->day, phraseID))
                if (entry.id == other.app.storeID) {
                    subtitle = entry.subtitle;
                    break;
                }
            result.push_back(Overtake{other.app.name, row.phrase.text, row.phrase.market.country, theirRank, myRank,
                                      subtitle});
        }
    }
    return result;
}

std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    std::vector<Experiment> kept;
    for (Experiment& experiment : db.experiments(*app.id))
        if (experiment.openedOn >= today.adding(-35))
            kept.push_back(std::move(experiment));
    if (kept.empty())
        return {};
    const History history(db, *app.id, today.adding(-50), today);
    std::map<int64_t, ChangeEvent> changes;
    for (ChangeEvent& change : db.changes(*app.id, std::nullopt))
        if (change.id)
            changes.emplace(*change.id, std::move(change));
    const std::vector<TrackingRow> rows = trackedRows(db, app);

    std::vector<ExperimentProgress> result;
    for (auto experiment = kept.rbegin(); experiment != kept.rend(); ++experiment) {
        if (!experiment->id)
            continue;
        auto change = changes.find(experiment->changeID);
        if (change == changes.end())
            continue;
        const ExperimentWindow::Ranges ranges = ExperimentWindow::ranges(experiment->openedOn, today);
        ExperimentProgress progress{*experiment->id,       change->second.field, change->second.before,
                                    change->second.after,  experiment->country,  experiment->openedOn,
                                    experiment->verdictOn, {}};
        for (const TrackingRow& row : rows) {
            if (row.phrase.market.country != experiment->country || row.phrase.market.store != app.store)
                continue;
            ExperimentProgress::PhraseProgress phrase{*row.phrase.id, row.phrase.text,
                                                      average(history, *row.phrase.id, ranges.before), std::nullopt};
            if (ranges.after.front() <= today)
                phrase.after = average(history, *row.phrase.id, ranges.after);
            progress.phrases.push_back(std::move(phrase));
        }
        result.push_back(std::move(progress));
    }
    return result;
}

}  // namespace quorvel::Watchlist
