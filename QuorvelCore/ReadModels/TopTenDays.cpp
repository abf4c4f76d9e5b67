/*
 * Counts for a span of days ending today, by country, how many of an app's tracked phrases rank in
 * the top ten and top three, and pairs the counts with listing changes of the app and its
 * competitors. The `read` overloads check the app id and end in `readOver`, which builds the
 * tallies from the database, the shared history or tallies made beforehand by `talliesBefore`.
 * `points`, `events` and `averagePosition` then work on that result in memory, without further
 * reads. Days and countries without a counted final have no entry in `tallies`, and the later
 * steps rely on that absence.
 */
#include "QuorvelCore/ReadModels/TopTenDays.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RivalStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

namespace {

using Kind = TodayReadStore::FinalMark::Kind;

// `results` grows with every final, `read` only with those that tell where the phrase stood, and
// `ranked` only with a measured rank. A measured rank 7 adds one to results, read, ranked and
// top10 and 7 to rankSum, but leaves top3 alone; a mark of kind `other` adds to results only.
void count(DayTally& tally, Kind kind, int64_t rank) {
    ++tally.results;
    if (kind == Kind::measured) {
        ++tally.read;
        ++tally.ranked;
        tally.rankSum += rank;
        if (rank <= 10) {
            ++tally.top10;
            if (rank <= 3)
                ++tally.top3;
        }
    } else if (kind == Kind::notRanked || kind == Kind::corrected || kind == Kind::suspect) {
        ++tally.read;
    }
}

// Keeps rankSum and ranked as plain sums, since averages of single countries could not be combined
// afterwards. An empty map gives a zero tally, which `points` takes as a day not read.
DayTally sum(const std::map<std::string, DayTally>& byCountry) {
    DayTally total;
    for (const auto& [country, tally] : byCountry) {
        total.top10 += tally.top10;
        total.top3 += tally.top3;
        total.ranked += tally.ranked;
        total.rankSum += tally.rankSum;
        total.results += tally.results;
        total.read += tally.read;
    }
    return total;
}

// One change event while it is being gathered. The sets drop repeats, so the same field changed in
// three countries gives one field and three countries.
struct Group {
    ChartEvent::Who who{ChartEvent::Yours{}};
    Day day{};
    std::set<ListingField> fields{};
    std::set<std::string> countries{};
};

ChartEvent eventOf(const Group& group) {
    return ChartEvent{group.day, group.who,
                      std::vector<ListingField>(group.fields.begin(), group.fields.end()),
                      ReadModels::sortedCountries(group.countries)};
}

// The kind and rank of a final of the rank history, as its stored status_kind and rank give them.
TodayReadStore::FinalMark markOf(const DayStatus& final, int64_t phraseID) {
    // Starts as `other` with rank 0, so a status outside the four kinds below still counts as a
    // result but not as read.
    TodayReadStore::FinalMark mark{final.day, phraseID, Kind::other, 0};
    if (const auto* measured = final.status.get<ObservationStatus::Measured>()) {
        mark.kind = Kind::measured;
        mark.rank = measured->rank;
    } else if (final.status.get<ObservationStatus::NotRanked>()) {
        mark.kind = Kind::notRanked;
    } else if (final.status.get<ObservationStatus::Corrected>()) {
        mark.kind = Kind::corrected;
    } else if (final.status.get<ObservationStatus::Suspect>()) {
        mark.kind = Kind::suspect;
    }
    return mark;
}

}  // namespace

// Unique within one result because changes are grouped by the same pair: the own app by day, a
// competitor by app id and day. The fallback 0 is not reached for events from `changesOf`, which
// skips competitors without an id.
std::string ChartEvent::id() const {
    if (isYours())
        return "yours|" + day.string();
    return std::to_string(std::get<TrackedApp>(who).id.value_or(0)) + "|" + day.string();
}

std::string ChartEvent::label() const {
    if (isYours())
        return Strings::OverviewScale::yourChange(fields, day);
    // Only name and subtitle are looked at, which are the only competitor fields `changesOf` lets
    // through.
    const bool renamed = std::find(fields.begin(), fields.end(), ListingField::name) != fields.end();
    const bool subtitle = std::find(fields.begin(), fields.end(), ListingField::subtitle) != fields.end();
    return Strings::OverviewScale::competitorChange(std::get<TrackedApp>(who).displayName(), renamed,
                                                    subtitle, day);
}

// The order of the tests matters: a known change wins, then a missing first day, then a missing
// present figure, and only then the dates. With a first day of the 3rd and today the 8th, the note
// says the comparison starts on the 10th; with a first day of the 1st, that week is already over
// on the 8th, so `noWeekBefore` is given.
AverageNote AverageNote::of(const KeyFigure& figure, const std::optional<Day>& firstDay, Day today) {
    if (std::optional<int64_t> change = figure.change())
        return AverageNote{Kind::change, *change, {}};
    if (!firstDay)
        return AverageNote{Kind::notMeasured, 0, {}};
    if (!figure.now)
        return AverageNote{Kind::noneRanked, 0, {}};
    const Day from = firstDay->adding(7);
    if (from > today)
        return AverageNote{Kind::weekFrom, 0, from};
    return AverageNote{Kind::noWeekBefore, 0, {}};
}

std::string AverageNote::text() const {
    switch (kind) {
        case Kind::change:
            return Strings::Overview::placesThisWeek(places);
        case Kind::weekFrom:
            return Strings::Overview::weekFrom(Strings::shortDay(from));
        case Kind::notMeasured:
            return Strings::Overview::weekAfterMeasuring();
        case Kind::noneRanked:
            return Strings::Coherence::noneRanked();
        // Leaves the switch so that the return after it serves this case and gives the function a
        // result on every path.
        case Kind::noWeekBefore:
            break;
    }
    return Strings::Coherence::noWeekBefore();
}

TopTenDays TopTenDays::read(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    return read(db, app, today, AppCompetitors::of(app, db, today));
}

TopTenDays TopTenDays::read(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                            const std::set<int64_t>& competitors) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    return readOver(db, app, today, db.trackings(*app.id), competitors, nullptr, nullptr);
}

// Takes trackings and competitors from the shared reads, and reads from the database only the days
// before the shared history.
TopTenDays TopTenDays::read(const QuorvelDatabase& db, const ReadModels::SharedReads& shared) {
    if (!shared.app.id)
        throw StorageError::corrupt("app without id");
    return readOver(db, shared.app, shared.today, shared.trackings, shared.competitors, &shared, nullptr);
}

namespace {

// Each tracked phrase's country as an index into `names`, so a row is counted without a lookup by
// name.
struct CountryIndex {
    std::vector<std::string> names;
    std::unordered_map<int64_t, size_t> of;

    CountryIndex(const std::vector<TrackingRow>& trackings, const TrackedApp& app, Day today) {
        for (const TrackingRow& row : trackings)
            if (row.app.id == app.id && row.phrase.id && row.since <= today) {
                const std::string& country = row.phrase.market.country;
                auto known = std::find(names.begin(), names.end(), country);
                // Taken before the push below, which may invalidate `known`. For a new country the
                // distance equals the old size, which is the index the name is about to get.
                const size_t index = static_cast<size_t>(known - names.begin());
                if (known == names.end())
                    names.push_back(country);
                // When a phrase appears in more than one row, the last row decides its country.
                of.insert_or_assign(*row.phrase.id, index);
            }
    }
};

// The tallies of the app's finals from `from` through `to` into `byDay`, each mark also handed to
// `keep`. The rows come by day: one day's tallies are kept by country index until the day changes.
void tallyMarks(const QuorvelDatabase& db, int64_t appID, Day from, Day to, const CountryIndex& countries,
                std::map<Day, std::map<std::string, DayTally>>& byDay,
                const std::function<void(const TodayReadStore::FinalMark&)>& keep,
                std::optional<Day> next = std::nullopt) {
    std::vector<DayTally> tallies(countries.names.size());
    std::vector<bool> counted(countries.names.size(), false);
    std::optional<Day> open;
    // Moves the open day's tallies into `byDay` and clears the used slots for the next day.
    // Countries without a mark get no entry, so absence stays distinct from a tally of zeros.
    auto close = [&] {
        if (!open)
            return;
        std::map<std::string, DayTally>& byCountry = byDay[*open];
        for (size_t index = 0; index < countries.names.size(); ++index)
            if (counted[index]) {
                // Assigns instead of adding, so a day that came back after being closed would lose
                // its earlier counts. This is why the rows of one day must arrive together.
                byCountry[countries.names[index]] = tallies[index];
                tallies[index] = DayTally{};
                counted[index] = false;
            }
        open.reset();
    };
    auto visit = [&](const TodayReadStore::FinalMark& mark) {
        // Marks of phrases outside the index are dropped before `keep` sees them, so a kept mark
        // has a country in the index.
        auto country = countries.of.find(mark.phraseID);
        if (country == countries.of.end())
            return;
        // An empty `open` differs from any day, so the first mark opens its day, and `close`
        // returns at once there.
        if (open != mark.day) {
            close();
            open = mark.day;
        }
        count(tallies[country->second], mark.kind, mark.rank);
        counted[country->second] = true;
        keep(mark);
    };
    if (next)
        TodayReadStore::forEachFinalMark(db, appID, from, to, *next, visit);
    else
        TodayReadStore::forEachFinalMark(db, appID, from, to, visit);
    // No later mark closes the last day, so without this call its tallies would be lost.
    close();
}

// The last day before the shared history within the span.
Day lastBefore(Day today) {
    // With a span of 10 days, a history of 4 and today the 20th, the span starts on the 11th and
    // the history on the 17th, so the result is the 16th. A history as long as the span or longer
    // gives the 10th, a day before the span, which means nothing is left to read.
    const Day first = today.adding(-(TopTenDays::span - 1));
    const Day historyFrom = today.adding(-(ReadModels::SharedReads::historyDays - 1));
    return std::max(first, historyFrom).adding(-1);
}

}  // namespace

// Both ends are inclusive. The second day lies before the first when the shared history covers the
// whole span; `talliesBefore` then returns an empty result.
std::pair<Day, Day> TopTenDays::daysBefore(Day today) {
    return {today.adding(-(span - 1)), lastBefore(today)};
}

// Reads a part of the days before the shared history, so the range can be split between calls;
// parts that do not overlap give entries for different days. When the part stops short of the last
// such day, the day after it is passed on as `next`. The marks themselves are not kept, so filling
// today's tally from yesterday depends on the shared history reaching back to yesterday.
TopTenDays::Tallies TopTenDays::talliesBefore(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                              const std::vector<TrackingRow>& trackings, Day from, Day to) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    const Day readTo = lastBefore(today);
    Tallies tallies;
    if (!(to < from))
        tallyMarks(
            db, *app.id, from, to, CountryIndex(trackings, app, today), tallies,
            [](const TodayReadStore::FinalMark&) {},
            to < readTo ? std::optional(to.adding(1)) : std::nullopt);
    return tallies;
}

// `before` must come from the same app, today and trackings as `shared`, as nothing here checks
// it. It replaces the database read of the earlier days even when it is empty, so days missing
// from it stay missing.
TopTenDays TopTenDays::read(const QuorvelDatabase& db, const ReadModels::SharedReads& shared,
                            Tallies before) {
    if (!shared.app.id)
        throw StorageError::corrupt("app without id");
    return readOver(db, shared.app, shared.today, shared.trackings, shared.competitors, &shared, &before);
}

TopTenDays TopTenDays::readOver(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                const std::vector<TrackingRow>& trackings,
                                const std::set<int64_t>& competitors, const ReadModels::SharedReads* shared,
                                Tallies* before) {
    const Day first = today.adding(-(span - 1));
    const Day yesterday = today.adding(-1);
    // The days the shared history holds are taken from it; only the days before are read.
    const Day readTo = shared ? lastBefore(today) : today;
    const CountryIndex countryIndex(trackings, app, today);
    const std::vector<std::string>& countries = countryIndex.names;
    const std::unordered_map<int64_t, size_t>& countryOf = countryIndex.of;

    TopTenDays result;
    result.appID = *app.id;
    result.today = today;
    // Today's tally takes yesterday's status of a phrase not read yet today.
    // Only the kind and rank of each final count.
    std::vector<TodayReadStore::FinalMark> yesterdays;
    std::unordered_set<int64_t> readToday;
    // Both sources pass their marks through here, so yesterday and today are recognised whichever
    // of them delivers the day.
    auto keep = [&](const TodayReadStore::FinalMark& mark) {
        if (mark.day == yesterday)
            yesterdays.push_back(mark);
        else if (mark.day == today)
            readToday.insert(mark.phraseID);
    };
    if (before)
        result.tallies = std::move(*before);
    else if (!(readTo < first))
        tallyMarks(db, *app.id, first, readTo, countryIndex, result.tallies, keep);
    if (shared && !(today < shared->historyFrom)) {
        // The history's finals come by phrase: each day of it gets its own row of tallies.
        const std::vector<Day> days = std::max(first, shared->historyFrom).through(today);
        // One flat grid, a row per day and a column per country. With 3 countries, day index 2 and
        // country index 1 share slot 2 * 3 + 1 = 7.
        std::vector<DayTally> recent(days.size() * countries.size());
        std::vector<bool> recentCounted(recent.size(), false);
        shared->history.forEachPhrase([&](int64_t phraseID, const std::vector<DayStatus>& finals) {
            auto country = countryOf.find(phraseID);
            if (country == countryOf.end())
                return;
            // Starts anew for each phrase and then only moves forward, so a phrase's finals have
            // to be in ascending order of day.
            size_t index = 0;
            for (const DayStatus& final : finals) {
                while (index < days.size() && days[index] < final.day)
                    ++index;
                if (index == days.size())
                    break;
                // Skips a final from before the first day of the grid, for which `index` has not
                // moved.
                if (days[index] != final.day)
                    continue;
                const TodayReadStore::FinalMark mark = markOf(final, phraseID);
                const size_t slot = index * countries.size() + country->second;
                count(recent[slot], mark.kind, mark.rank);
                recentCounted[slot] = true;
                keep(mark);
            }
        });
        // The day's entry is created only once a counted slot is found, so a day without finals
        // stays out of `tallies`.
        for (size_t index = 0; index < days.size(); ++index) {
            std::map<std::string, DayTally>* byCountry = nullptr;
            for (size_t c = 0; c < countries.size(); ++c)
                if (const size_t slot = index * countries.size() + c; recentCounted[slot]) {
                    if (!byCountry)
                        byCountry = &result.tallies[days[index]];
                    (*byCountry)[countries[c]] = recent[slot];
                }
        }
    }
    // Fills today's tally only if today already has an entry. With one phrase read today at rank 4
    // and another last read yesterday at rank 9, today's top ten count is 2. A mark of any kind
    // today, even `other`, keeps yesterday's from being used. The `at` lookup cannot fail, because
    // marks are kept only for phrases in the index.
    if (auto todays = result.tallies.find(today); todays != result.tallies.end() && !yesterdays.empty())
        for (const TodayReadStore::FinalMark& mark : yesterdays)
            if (!readToday.contains(mark.phraseID))
                count(todays->second[countries[countryOf.at(mark.phraseID)]], mark.kind, mark.rank);
    // The map runs in ascending order of day, so the first hit is the earliest day in the span
    // with a status that counts as read, in whichever country.
    for (const auto& [day, byCountry] : result.tallies)
        if (std::any_of(byCountry.begin(), byCountry.end(),
                        [](const auto& entry) { return entry.second.read > 0; })) {
            result.firstMeasured = day;
            break;
        }

    result.measuredBefore = ObservationStore::hasFinal(db, *app.id, first);
    result.changes = changesOf(db, app, competitors, first, today);
    return result;
}

std::vector<ChartEvent> TopTenDays::changesOf(const QuorvelDatabase& db, const TrackedApp& app,
                                              const std::set<int64_t>& competitors, Day from, Day to) {
    if (!app.id)
        return {};
    // Own changes of one day become one event, across fields and countries. Only fields for which
    // `ExperimentWindow::opens` holds take part.
    std::map<Day, Group> own;
    for (const ChangeEvent& change : ListingStore::changes(db, *app.id, std::nullopt)) {
        if (change.day < from || change.day > to || !ExperimentWindow::opens(change.field))
            continue;
        Group& group = own[change.day];
        group.day = change.day;
        group.fields.insert(change.field);
        group.countries.insert(change.country);
    }
    std::map<std::string, Group> theirs;
    // Keeps the keys in the order they were first met. The map alone would sort them as text, with
    // "10|" ahead of "9|", and the stable sort below keeps the incoming order of equal events.
    std::vector<std::string> order;
    for (const RivalStore::RivalEvent& event : RivalStore::rivalChangeEvents(db, app.store)) {
        const ChangeEvent& change = event.change;
        if (!event.app.id || !competitors.contains(*event.app.id) ||
            (change.field != ListingField::name && change.field != ListingField::subtitle) ||
            change.day < from || change.day > to)
            continue;
        const std::string key = std::to_string(*event.app.id) + "|" + change.day.string();
        // The app and day are set only when the group is new; later changes of that app on that
        // day just add fields and countries.
        auto [group, added] = theirs.try_emplace(key);
        if (added) {
            group->second.who = event.app;
            group->second.day = change.day;
            order.push_back(key);
        }
        group->second.fields.insert(change.field);
        group->second.countries.insert(change.country);
    }

    // Holds the label beside its event so that it is built once and not again in each comparison.
    struct Keyed {
        ChartEvent event;
        std::string label;
    };
    std::vector<Keyed> events;
    for (const auto& [day, group] : own) {
        ChartEvent event = eventOf(group);
        events.push_back(Keyed{event, composed(event.label())});
    }
    for (const std::string& key : order) {
        ChartEvent event = eventOf(theirs.at(key));
        events.push_back(Keyed{event, composed(event.label())});
    }
    // Newest day first, which is why the days of `a` and `b` are swapped in the tuples. Within a
    // day the own event leads, since `!isYours()` is false for it and false sorts before true, and
    // then labels ascend.
    std::stable_sort(events.begin(), events.end(), [](const Keyed& a, const Keyed& b) {
        return std::tuple(b.event.day, !a.event.isYours(), a.label) <
               std::tuple(a.event.day, !b.event.isYours(), b.label);
    });
    std::vector<ChartEvent> result;
    for (Keyed& keyed : events)
        result.push_back(std::move(keyed.event));
    return result;
}

std::vector<DayPoint> TopTenDays::points(int64_t days, const std::optional<std::string>& country) const {
    std::vector<DayPoint> result;
    // Today is one of the days: 7 days up to the 20th start on the 14th.
    const Day first = today.adding(-(days - 1));
    for (Day day : first.through(today)) {
        DayTally tally;
        if (auto found = tallies.find(day); found != tallies.end()) {
            if (!country)
                tally = sum(found->second);
            else if (auto byCountry = found->second.find(*country); byCountry != found->second.end())
                tally = byCountry->second;
        }
        // A single read phrase is enough for a point. A top ten count of 0 is then a real value,
        // unlike the empty counts given below for a day not read.
        if (tally.read >= 1) {
            result.push_back(DayPoint{day, tally.top10, tally.top3, false});
            continue;
        }
        // Today is a gap only if finals exist but none counts as read; with no finals yet it is
        // simply still open. An earlier day is a gap once measuring had begun: with a first
        // measured day of the 5th, an empty 8th is a gap and an empty 3rd is not, unless
        // `measuredBefore` holds. The first measured day is that of the whole app, also when one
        // country is asked for.
        const bool gap =
            day == today ? tally.results > 0 : measuredBefore || (firstMeasured && *firstMeasured < day);
        result.push_back(DayPoint{day, std::nullopt, std::nullopt, gap});
    }
    return result;
}

// Needs no upper limit, because `changes` was already cut off at today, and it keeps their
// newest-first order. With a country given, an event stays if that country is among those it
// touched.
std::vector<ChartEvent> TopTenDays::events(int64_t days, const std::optional<std::string>& country) const {
    const Day first = today.adding(-(days - 1));
    std::vector<ChartEvent> result;
    for (const ChartEvent& event : changes)
        if (event.day >= first && (!country || std::find(event.countries.begin(), event.countries.end(),
                                                         *country) != event.countries.end()))
            result.push_back(event);
    return result;
}

// Without a country the overview's own figure is passed on. For one country the present mean comes
// from the overview's ranked rows and the week-ago mean from the tally seven days before the
// overview's day.
KeyFigure TopTenDays::averagePosition(const OverviewModel& overview,
                                      const std::optional<std::string>& country) const {
    if (!country)
        return overview.averageRank;
    std::vector<int64_t> ranks;
    for (const KeywordRow& row : overview.rows)
        if (row.country == *country && row.rank)
            ranks.push_back(*row.rank);
    KeyFigure figure{Overview::meanRank(ranks), std::nullopt, true};
    const Day weekAgo = overview.day.adding(-7);
    // The test on `ranked` prevents a division by zero and leaves the week-ago value unset when
    // nothing ranked that day. A rank sum of 25 over 2 ranked phrases is 12.5 and becomes 13, as
    // `std::round` takes halves away from zero.
    if (auto day = tallies.find(weekAgo); day != tallies.end())
        if (auto tally = day->second.find(*country);
            tally != day->second.end() && tally->second.results > 0 && tally->second.ranked > 0)
            figure.weekAgo = static_cast<int64_t>(std::round(static_cast<double>(tally->second.rankSum) /
                                                             static_cast<double>(tally->second.ranked)));
    return figure;
}

}  // namespace quorvel
