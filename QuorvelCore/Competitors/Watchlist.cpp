/*
 * Compares stored daily final ranks over time to find phrases the store corrects to other words,
 * competitors that moved ahead of the app, and average ranks before and after an experiment. The
 * shorter overloads read what the caller did not supply and hand it to a fuller one, so a caller
 * that already holds trackings or a history can avoid reading them twice. Nothing is kept between
 * calls. An app without an id gives an empty result, and trackings whose phrase has no id are
 * skipped.
 */
#include "QuorvelCore/Competitors/Watchlist.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/MeasuredRanks.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"

namespace quorvel::Watchlist {

namespace {

// Experiments opened this many days back are shown; their finals are read this many days back.
constexpr int64_t openedWithin = 35;
// An experiment opened the full 35 days ago still has 15 days before its opening within these 50.
constexpr int64_t historyDays = 50;

// The app's own trackings with a phrase id; read when not given.
std::vector<const TrackingRow*> trackedRows(std::span<const TrackingRow> trackings, const TrackedApp& app) {
    // The pointers refer into the given span, so the rows must stay in place for as long as the
    // result is used.
    std::vector<const TrackingRow*> rows;
    for (const TrackingRow& row : trackings)
        if (row.app.id == app.id && row.phrase.id)
            rows.push_back(&row);
    return rows;
}

std::vector<Experiment> keptExperiments(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The finals the averages look at: one history, or one read in two parts, the later from `from` on.
struct Finals {
    // Both histories are borrowed and must outlive this value. With no `recent`, each lookup goes
    // to `earlier`.
    const History& earlier;
    const History* recent = nullptr;
    Day from{};

    // The day alone decides which history is asked: a final missing from `recent` is not looked
    // for again in `earlier`.
    std::optional<DayStatus> on(int64_t phraseID, Day day) const {
        return recent && !(day < from) ? recent->finalOn(phraseID, day) : earlier.finalOn(phraseID, day);
    }
};

// A phrase's average measured rank over a window of days; none without a measured one.
using Average = std::function<std::optional<double>(int64_t phraseID, const std::vector<Day>& days)>;

std::vector<ExperimentProgress> progressOf(const QuorvelDatabase& db, const std::vector<Experiment>& kept,
                                           const Average& averageOf,
                                           const std::vector<const TrackingRow*>& rows, const TrackedApp& app,
                                           Day today);
std::vector<ExperimentProgress> progressOf(const QuorvelDatabase& db, const std::vector<Experiment>& kept,
                                           const Finals& finals, const std::vector<const TrackingRow*>& rows,
                                           const TrackedApp& app, Day today);
std::vector<ExperimentProgress> measuredProgress(const QuorvelDatabase& db,
                                                 const std::vector<Experiment>& kept,
                                                 const std::vector<const TrackingRow*>& rows,
                                                 const TrackedApp& app, Day today);

// The first day the kept experiments' windows look up, within the last 50 days and at most `last`:
// the finals before it are never looked up, so they are not read.
Day firstLookedUp(const std::vector<Experiment>& kept, Day today, Day last) {
    // Relies on each window listing its days in ascending order, so that the front is the
    // earliest. The 50-day limit is applied last and can push the result past `last`; the caller
    // has to check for that.
    Day first = last;
    for (const Experiment& experiment : kept) {
        const ExperimentWindow::Ranges ranges = ExperimentWindow::ranges(experiment.openedOn, today);
        for (const std::vector<Day>* days : {&ranges.before, &ranges.after})
            if (!days->empty())
                first = std::min(first, days->front());
    }
    return std::max(first, today.adding(-historyDays));
}

// Only for an observation whose status is Measured, because the pointer is used without a test.
int64_t rankOf(const DayStatus& observation) {
    return observation.status.get<ObservationStatus::Measured>()->rank;
}

// Days without a final, or with one that is not a measured rank, are left out of both sum and
// count. Ranks 4 and 7 plus one unranked day give 11 / 2 = 5.5.
std::optional<double> average(const Finals& finals, int64_t phraseID, const std::vector<Day>& days) {
    int64_t sum = 0;
    int64_t count = 0;
    for (Day day : days)
        if (const std::optional<DayStatus> final = finals.on(phraseID, day))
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
    // Seven days back is as far as the fullest overload looks when it decides whether a correction
    // is ongoing.
    return corrections(db, History(db, *app.id, today.adding(-7), today), app, today);
}

std::vector<Correction> corrections(const QuorvelDatabase& db, const History& history, const TrackedApp& app,
                                    Day today) {
    if (!app.id)
        return {};
    return corrections(db.trackings(*app.id), history, app, today);
}

// Takes one correction at most from each tracking and merges equal ones across countries. The
// history must cover today and the seven days before it.
std::vector<Correction> corrections(const std::vector<TrackingRow>& trackings, const History& history,
                                    const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    std::vector<Correction> groups;
    // Holds positions in `groups` rather than references, which would dangle when the vector
    // grows.
    std::map<std::string, size_t> keys;
    for (const TrackingRow& row : trackings) {
        if (row.app.id != app.id || !row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        // Yesterday counts only when today has no final yet. A final of today that is not a
        // correction therefore hides yesterday's correction.
        std::optional<DayStatus> taken = history.finalOn(phraseID, today);
        if (!taken)
            taken = history.finalOn(phraseID, today.adding(-1));
        if (!taken)
            continue;
        const auto* corrected = taken->status.get<ObservationStatus::Corrected>();
        if (!corrected)
            continue;
        bool ongoing = false;
        // The `day < taken->day` test keeps a correction from proving itself: when yesterday's
        // final was taken, yesterday is in this range too but must not count as an earlier one.
        for (Day day : today.adding(-7).through(today.adding(-1)))
            if (day < taken->day)
                if (const std::optional<DayStatus> earlier = history.finalOn(phraseID, day);
                    earlier && earlier->status.get<ObservationStatus::Corrected>())
                    ongoing = true;
        // The typed phrase is compared without regard to case, the correction exactly. The group
        // shows the phrase as the first tracking spelled it.
        const std::string key = lowercased(row.phrase.text) + "→" + corrected->to;
        auto [found, added] = keys.try_emplace(key, groups.size());
        if (added)
            groups.push_back(Correction{row.phrase.text, corrected->to, {}, false});
        Correction& group = groups[found->second];
        group.countries.push_back(row.phrase.market.country);
        // One country with an earlier correction marks the whole group as ongoing.
        group.ongoing = group.ongoing || ongoing;
    }
    return groups;
}

std::vector<Overtake> overtaken(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t window) {
    if (!app.id)
        return {};
    const std::set<int64_t> competitors = AppCompetitors::of(app, db, today);
    // With a window of 7 this reads from 15 days back. The farthest day a competitor's base is
    // looked for is 10 back: yesterday, less 7, less 2.
    return overtaken(db, History(db, *app.id, today.adding(-(window + 8)), today), app, today, window,
                     competitors);
}

std::vector<Overtake> overtaken(const QuorvelDatabase& db, const History& mine, const TrackedApp& app,
                                Day today, int64_t window, const std::set<int64_t>& competitors) {
    if (!app.id)
        return {};
    return overtaken(db, db.trackings(*app.id), mine, app, today, window, competitors);
}

std::vector<Overtake> overtaken(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                const History& mine, const TrackedApp& app, Day today, int64_t window,
                                const std::set<int64_t>& competitors) {
    // The two database reads are passed as functions so that the comparison itself does not depend
    // on where marks and tracked phrases come from. They are called only while it runs, so
    // capturing by reference is enough.
    return overtaken(
        db, trackings, mine, app, today, window, competitors,
        [&](int64_t competitorID, const std::vector<Day>& days, const TodayReadStore::FinalMarkVisit& visit) {
            TodayReadStore::forEachFinalMark(db, competitorID, days, visit);
        },
        [&](const std::vector<int64_t>& competitorIDs) {
            return TodayReadStore::trackedPhrases(db, competitorIDs);
        });
}

std::vector<Day> overtakeDays(Day today, int64_t window) {
    // Only the days a competitor's latest rank (today, else yesterday) and its base about `window`
    // days before are looked for on, within the span of days the comparison has always covered.
    const Day from = today.adding(-(window + 8));
    std::vector<Day> days;
    for (Day latest : {today, today.adding(-1)}) {
        days.push_back(latest);
        // With a window of 7, today asks for 5 to 9 days back and yesterday for 6 to 10, so the
        // result is today, yesterday and the days 5 to 10 back. With a very short window the shift
        // could land after today, which the upper bound drops.
        for (int64_t shift = -2; shift <= 2; ++shift)
            if (Day day = latest.adding(shift - window); day >= from && day <= today)
                days.push_back(day);
    }
    // The two ranges overlap, and the comparison finds days by binary search, so the list must be
    // sorted and free of duplicates.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

// First keeps the app's phrases that have a base rank, then fills a table of marks for one
// competitor at a time and compares each phrase in it. Subtitles are read last, only for the
// overtakes found. `marksOf` should deliver finals for the days it is given; marks for other days
// or phrases are ignored.
std::vector<Overtake> overtaken(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                const History& mine, const TrackedApp& app, Day today, int64_t window,
                                const std::set<int64_t>& competitors, const MarksRead& marksOf,
                                const PhrasesRead& phrasesOf) {
    if (!app.id)
        return {};
    // The competitors in id order, as their trackings of a phrase come.
    std::vector<TrackedApp> others;
    // The user's own other apps are left out even when their ids are in `competitors`.
    for (TrackedApp& other : db.apps())
        if (other.id && other.id != app.id && !other.isMine && competitors.contains(*other.id))
            others.push_back(std::move(other));
    if (others.empty())
        return {};
    std::sort(others.begin(), others.end(),
              [](const TrackedApp& a, const TrackedApp& b) { return *a.id < *b.id; });

    // The phrases with a base of the app's own, each with a slot of its own in the tables below.
    struct Mine {
        // Points into `trackings`. `rank` is empty when the app has no latest observation for the
        // phrase, while `baseRank` is always set, since phrases without a base are not kept.
        const TrackingRow* row;
        std::optional<int64_t> rank;
        int64_t baseRank;
    };
    std::vector<Mine> based;
    std::unordered_map<int64_t, size_t> slotOf;
    for (const TrackingRow& row : trackings) {
        if (row.app.id != app.id || !row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        // The base is counted back from the day of the latest observation, not from today, so both
        // ranks lie about `window` days apart. Today stands in when there is no latest one.
        const auto latest = mine.latestObservation(phraseID, today);
        const Day myDay = latest ? latest->day : today;
        const auto myBase = mine.baseObservation(phraseID, myDay, window);
        if (!myBase)
            continue;
        // The slot must be taken before the push, while the size still equals the new row's index.
        // If a phrase occurs twice, the first slot gets the marks and the second stays empty, so
        // it is reported once.
        slotOf.emplace(phraseID, based.size());
        based.push_back(Mine{&row, latest ? std::optional(rankOf(*latest)) : std::nullopt, rankOf(*myBase)});
    }
    if (based.empty())
        return {};

    const std::vector<Day> days = overtakeDays(today, window);
    // A competitor's final on each of those days: a measured rank, not ranked, or anything else.
    constexpr int32_t none = -1, notRanked = -2, other = -3;
    // Gives the column of a day in the marks table, or nothing for a day that was not asked for.
    auto dayIndex = [&](Day day) -> std::optional<size_t> {
        auto found = std::lower_bound(days.begin(), days.end(), day);
        if (found == days.end() || *found != day)
            return std::nullopt;
        return static_cast<size_t>(found - days.begin());
    };

    // One read covers the tracked phrases of every remaining competitor.
    const std::map<int64_t, std::set<int64_t>> trackedBy = [&] {
        std::vector<int64_t> ids;
        for (const TrackedApp& other : others)
            ids.push_back(*other.id);
        return phrasesOf(ids);
    }();

    // `mine` and `other` are indexes into `based` and `others`, so neither list may be reordered
    // once entries exist.
    struct Found {
        size_t mine;
        size_t other;
        Day day;
        int64_t rank;
    };
    std::vector<Found> found;
    // One row per phrase and one column per day. Ranks are stored as they are and the three other
    // states as negative numbers, so a sign test tells whether there is a rank.
    std::vector<int32_t> marks;
    for (size_t o = 0; o < others.size(); ++o) {
        const auto tracked = trackedBy.find(*others[o].id);
        if (tracked == trackedBy.end())
            continue;
        // The buffer is reused, so it must be reset for each competitor, or the previous one's
        // ranks would be compared as this one's.
        marks.assign(based.size() * days.size(), none);
        marksOf(*others[o].id, days, [&](const TodayReadStore::FinalMark& mark) {
            auto slot = slotOf.find(mark.phraseID);
            std::optional<size_t> index = dayIndex(mark.day);
            if (slot == slotOf.end() || !index)
                return;
            // With 8 days, slot 2 and day index 5 land at 2 * 8 + 5 = 21.
            marks[slot->second * days.size() + *index] =
                mark.kind == TodayReadStore::FinalMark::Kind::measured
                    ? static_cast<int32_t>(mark.rank)
                    : (mark.kind == TodayReadStore::FinalMark::Kind::notRanked ? notRanked : other);
        });
        for (size_t m = 0; m < based.size(); ++m) {
            // A phrase this competitor is not tracked for is passed over even if marks arrived for
            // it.
            if (!tracked->second.contains(*based[m].row->phrase.id))
                continue;
            auto on = [&](Day day) -> int32_t {
                std::optional<size_t> index = dayIndex(day);
                return index ? marks[m * days.size() + *index] : none;
            };
            // The measured final of today, else of yesterday.
            Day latestDay = today;
            int32_t theirRank = on(today);
            // Any negative mark falls back to yesterday, including "not ranked": a competitor
            // unranked today but fifth yesterday is still compared at 5.
            if (theirRank < 0) {
                latestDay = today.adding(-1);
                theirRank = on(latestDay);
            }
            if (theirRank < 0)
                continue;
            // The competitor must be strictly ahead now; equal ranks do not count. If the app has
            // no latest rank, any measured rank of theirs passes.
            if (based[m].rank && !(theirRank < *based[m].rank))
                continue;
            // Their base: the measured final nearest `window` days before, as History::baseObservation.
            std::optional<int32_t> theirBase;
            // The nearest day wins, and of two equally near the earlier one. For a window of 7 the
            // order is 7, 8, 6, 9, then 5 days before.
            for (int64_t shift : {0, -1, 1, -2, 2}) {
                const Day candidate = latestDay.adding(shift - window);
                // With a short window a positive shift can reach the latest day itself, which
                // cannot be its own base.
                if (!(candidate < latestDay))
                    continue;
                if (int32_t rank = on(candidate); rank >= 0) {
                    theirBase = rank;
                    break;
                }
            }
            bool overtake = false;
            if (theirBase) {
                // The app must have been strictly ahead at the base. Base ranks of 5 for the app
                // and 8 for them, then 6 and 4 now, make an overtake.
                overtake = based[m].baseRank < *theirBase;
            } else {
                // Without a measured base, having been unranked counts as having been behind. Only
                // the days within one of the window are accepted here, and a day without any mark
                // proves nothing.
                for (Day day : latestDay.adding(-(window + 1)).through(latestDay.adding(-(window - 1))))
                    if (on(day) == notRanked)
                        overtake = true;
            }
            if (overtake)
                found.push_back(Found{m, o, latestDay, theirRank});
        }
    }
    if (found.empty())
        return {};

    // The subtitles as stored with the results of each competitor's latest day, read once per day.
    std::map<Day, std::map<std::pair<int64_t, std::string>, std::optional<std::string>>> subtitles;
    {
        // Groups the needed phrases and store ids by day. An entry's day is today or yesterday, so
        // there are at most two reads.
        std::map<Day, std::pair<std::set<int64_t>, std::set<std::string>>> asked;
        for (const Found& entry : found) {
            auto& [phrases, ids] = asked[entry.day];
            phrases.insert(*based[entry.mine].row->phrase.id);
            ids.insert(others[entry.other].storeID);
        }
        for (const auto& [day, lists] : asked)
            subtitles[day] = TodayReadStore::serpSubtitles(db, day, {lists.first.begin(), lists.first.end()},
                                                           {lists.second.begin(), lists.second.end()});
    }

    // In the order of the app's trackings, then of the competitors' ids.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.mine, a.other) < std::tie(b.mine, b.other);
    });
    std::vector<Overtake> result;
    result.reserve(found.size());
    for (const Found& entry : found) {
        const TrackingRow& row = *based[entry.mine].row;
        const TrackedApp& other = others[entry.other];
        std::optional<std::string> subtitle;
        const auto& ofDay = subtitles[entry.day];
        // The key is phrase and store id together, because a stored subtitle belongs to one result
        // of one search. If no such result is stored, the overtake is still reported, without a
        // subtitle.
        if (auto listed = ofDay.find({*row.phrase.id, other.storeID}); listed != ofDay.end())
            subtitle = listed->second;
        result.push_back(Overtake{other.name, row.phrase.text, row.phrase.market.country, entry.rank,
                                  based[entry.mine].rank, std::move(subtitle)});
    }
    return result;
}

std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return {};
    const std::vector<Experiment> kept = keptExperiments(db, app, today);
    if (kept.empty())
        return {};
    // Only the rows of the experiments' countries are kept while their ranks are read.
    std::set<std::string> countries;
    for (const Experiment& experiment : kept)
        countries.insert(experiment.country);
    std::vector<TrackingRow> trackings = db.trackings(*app.id);
    // This must come before `trackedRows`, whose pointers would be invalidated by erasing or
    // shrinking. The vector then stays alive until the return.
    std::erase_if(trackings,
                  [&](const TrackingRow& row) { return !countries.contains(row.phrase.market.country); });
    trackings.shrink_to_fit();
    return measuredProgress(db, kept, trackedRows(trackings, app), app, today);
}

std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db,
                                            const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                            Day today) {
    if (!app.id)
        return {};
    const std::vector<Experiment> kept = keptExperiments(db, app, today);
    if (kept.empty())
        return {};
    return measuredProgress(db, kept, trackedRows(trackings, app), app, today);
}

// Supplies the `earlier` history for the overload that takes two histories; both calls need the
// same `from`. No value means there is no experiment to show, while an empty history means there
// are some but their windows need nothing before `from`.
std::optional<History> experimentsEarlierFinals(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                                Day from) {
    if (!app.id)
        return std::nullopt;
    const std::vector<Experiment> kept = keptExperiments(db, app, today);
    if (kept.empty())
        return std::nullopt;
    // May come out equal to `from`, or later because of the 50-day limit. Either way no earlier
    // range remains to be read.
    const Day first = firstLookedUp(kept, today, from);
    if (!(first < from))
        return History(db, *app.id, std::vector<std::pair<Day, Day>>{});  // no day of theirs lies before
    return History(db, *app.id, first, from.adding(-1), from);
}

// Reads no finals itself: `recent` answers from `from` onwards and `earlier` the days before. Both
// are used only during the call.
std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db,
                                            const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                            Day today, const History& earlier, const History& recent,
                                            Day from) {
    if (!app.id)
        return {};
    const std::vector<Experiment> kept = keptExperiments(db, app, today);
    if (kept.empty())
        return {};
    return progressOf(db, kept, Finals{earlier, &recent, from}, trackedRows(trackings, app), app, today);
}

std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db, const TrackedApp& app,
                                            const Phrase& phrase, Day today) {
    if (!app.id || !phrase.id)
        return {};
    std::vector<Experiment> kept = keptExperiments(db, app, today);
    // Dropping the other countries' experiments first can end the call before any finals are read.
    std::erase_if(kept,
                  [&](const Experiment& experiment) { return experiment.country != phrase.market.country; });
    if (kept.empty())
        return {};
    // The one phrase's finals: a few dozen rows, where the app's history holds thousands a day.
    const std::optional<TrackingRow> tracking = db.tracking(*app.id, *phrase.id);
    const History history(db, *app.id, *phrase.id, today.adding(-historyDays), today);
    // If the app does not track the phrase, the row list is empty and the experiments are still
    // returned, with no phrase entries.
    return progressOf(
        db, kept, Finals{history},
        tracking ? trackedRows(std::span(&*tracking, 1), app) : std::vector<const TrackingRow*>(), app,
        today);
}

namespace {

// The app must have an id, which each caller checks. An experiment opened exactly 35 days ago is
// kept, and the store's order is preserved.
std::vector<Experiment> keptExperiments(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    std::vector<Experiment> kept;
    for (Experiment& experiment : ExperimentStore::experiments(db, *app.id))
        if (experiment.openedOn >= today.adding(-openedWithin))
            kept.push_back(std::move(experiment));
    return kept;
}

// Wraps the finals in an averaging function so that both sources of ranks share the code that
// builds the result.
std::vector<ExperimentProgress> progressOf(const QuorvelDatabase& db, const std::vector<Experiment>& kept,
                                           const Finals& finals, const std::vector<const TrackingRow*>& rows,
                                           const TrackedApp& app, Day today) {
    return progressOf(
        db, kept,
        [&](int64_t phraseID, const std::vector<Day>& days) { return average(finals, phraseID, days); }, rows,
        app, today);
}

// The ranks of the experiments' phrases on the days their windows look up, within the last 50 days
// through today: the app's every final of those weeks would be held otherwise.
std::vector<ExperimentProgress> measuredProgress(const QuorvelDatabase& db,
                                                 const std::vector<Experiment>& kept,
                                                 const std::vector<const TrackingRow*>& rows,
                                                 const TrackedApp& app, Day today) {
    // The windows of several experiments can overlap, so a set asks for each day once. Days still
    // to come are dropped along with those more than 50 days back.
    std::set<Day> days;
    std::set<std::string> countries;
    const Day first = today.adding(-historyDays);
    for (const Experiment& experiment : kept) {
        countries.insert(experiment.country);
        const ExperimentWindow::Ranges ranges = ExperimentWindow::ranges(experiment.openedOn, today);
        for (const std::vector<Day>* window : {&ranges.before, &ranges.after})
            for (Day day : *window)
                if (!(day < first) && !(today < day))
                    days.insert(day);
    }
    std::set<int64_t> phrases;
    // The same country and store conditions are applied again when the result is built. If they
    // are widened there, they must be widened here too, or the added phrases would have no ranks.
    for (const TrackingRow* row : rows)
        if (countries.contains(row->phrase.market.country) && row->phrase.market.store == app.store)
            phrases.insert(*row->phrase.id);
    const MeasuredRanks ranks(db, *app.id, phrases, days);
    return progressOf(
        db, kept,
        [&](int64_t phraseID, const std::vector<Day>& window) -> std::optional<double> {
            // Only the days of this one window are averaged, though `ranks` holds those of all the
            // experiments. No measured rank gives no average rather than 0.
            const std::vector<int64_t> measured = ranks.on(phraseID, window);
            if (measured.empty())
                return std::nullopt;
            return static_cast<double>(std::accumulate(measured.begin(), measured.end(), int64_t{0})) /
                   static_cast<double>(measured.size());
        },
        rows, app, today);
}

// Joins each experiment to the listing change it is about, then adds averages for the app's
// phrases in the experiment's country and store. An experiment without an id, or whose change is
// not found, is left out.
std::vector<ExperimentProgress> progressOf(const QuorvelDatabase& db, const std::vector<Experiment>& kept,
                                           const Average& averageOf,
                                           const std::vector<const TrackingRow*>& rows, const TrackedApp& app,
                                           Day today) {
    // Indexed by id once, so the experiments need no search through the changes. Moving the events
    // out is fine because the list is not used again.
    std::map<int64_t, ChangeEvent> changes;
    for (ChangeEvent& change : ListingStore::changes(db, *app.id, std::nullopt))
        if (change.id)
            changes.emplace(*change.id, std::move(change));
    std::vector<ExperimentProgress> result;
    // Walks backwards, so the result is in the reverse of the store's order.
    for (auto experiment = kept.rbegin(); experiment != kept.rend(); ++experiment) {
        if (!experiment->id)
            continue;
        auto change = changes.find(experiment->changeID);
        if (change == changes.end())
            continue;
        const ExperimentWindow::Ranges ranges = ExperimentWindow::ranges(experiment->openedOn, today);
        ExperimentProgress progress{
            *experiment->id,     change->second.field, change->second.before, change->second.after,
            experiment->country, experiment->openedOn, experiment->verdictOn, {}};
        for (const TrackingRow* tracked : rows) {
            const TrackingRow& row = *tracked;
            if (row.phrase.market.country != experiment->country || row.phrase.market.store != app.store)
                continue;
            ExperimentProgress::PhraseProgress phrase{*row.phrase.id, row.phrase.text,
                                                      averageOf(*row.phrase.id, ranges.before), std::nullopt};
            // `after` stays empty until the first day of that window has come. From then on it
            // averages the days measured so far: with ranks 6 and 4 on the first two days it is
            // already 5.
            if (ranges.after.front() <= today)
                phrase.after = averageOf(*row.phrase.id, ranges.after);
            progress.phrases.push_back(std::move(phrase));
        }
        // Added even when no phrase matched, so the experiment itself still appears.
        result.push_back(std::move(progress));
    }
    return result;
}

}  // namespace

}  // namespace quorvel::Watchlist
