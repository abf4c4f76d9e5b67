/*
 * Builds the rating chart of one app and bundles it with the top 10 record. The whole stored
 * history is read first, because it decides the main country and supplies counts from before the
 * charted period. Weekly gains, the overall change and the competitor line then follow from that
 * country's readings. Competitors are looked up through a callable late in the work, which lets
 * the bundling functions pass in a set they already hold.
 */
#include "QuorvelCore/ReadModels/RatingChart.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/RatingHistory.h"
#include "QuorvelCore/ReadModels/SharedReads.h"

namespace quorvel {

namespace {

// The lower bound when the whole history is wanted rather than the charted weeks.
const Day firstDay{2000, 1, 1};

// Readings of the same day keep their incoming order, so the last of them ends up at the back.
std::vector<RatingReading> sortedByDay(std::vector<RatingReading> readings) {
    std::stable_sort(readings.begin(), readings.end(),
                     [](const RatingReading& a, const RatingReading& b) { return a.day < b.day; });
    return readings;
}

// Searching from the newest reading backwards: the first with a known count from `from` through `to`.
const RatingReading* newestCounted(const std::vector<RatingReading>& history, Day from, Day to) {
    // Both bounds are inclusive. A reading without a count is passed over, so an older one in the
    // range can still be returned.
    for (auto reading = history.rbegin(); reading != history.rend(); ++reading)
        if (reading->day >= from && reading->day <= to && reading->count)
            return &*reading;
    return nullptr;
}

}  // namespace

std::optional<RatingChart> RatingChart::read(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        return std::nullopt;
    // The lambda runs only if the other overload reaches the competitor step, so an app without a
    // chart costs no lookup.
    return read(db, app, today, [&] { return AppCompetitors::of(app, db, today); });
}

std::optional<RatingChart> RatingChart::read(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                             const std::function<std::set<int64_t>()>& competitorsOf) {
    if (!app.id)
        return std::nullopt;
    // 12 × 7 - 1 is 83 days back, which makes 84 days with today included.
    const Day first = today.adding(-(weekCount * 7 - 1));
    const auto all = RatingStore::ratingReadings(db, *app.id, firstDay, today);
    const std::optional<RatingTrend> trend = RatingHistory::trend(all);
    if (!trend)
        return std::nullopt;
    // The trend's country is a key of this same map, so at() finds it.
    const std::vector<RatingReading> history = sortedByDay(all.at(trend->country));
    RatingChart chart;
    chart.appID = *app.id;
    chart.country = trend->country;
    chart.first = first;
    chart.today = today;
    for (const RatingReading& reading : history)
        if (reading.day >= first)
            chart.readings.push_back(reading);
    if (chart.readings.empty())
        return std::nullopt;

    // Weeks are counted from first, not from a calendar weekday; the twelfth ends on today.
    for (int64_t i = 0; i < weekCount; ++i) {
        const Day start = first.adding(7 * i);
        Week week{start, start.adding(6), std::nullopt};
        // The gain is the last known count of this week minus the last known count of the week
        // before: 1260 after 1200 adds 60. It stays empty when either is missing or the count
        // fell. The search uses history rather than chart.readings because the first week's base
        // lies before the chart.
        if (const RatingReading* end = newestCounted(history, week.first, week.last))
            if (const RatingReading* base = newestCounted(history, start.adding(-7), start.adding(-1));
                base && *base->count <= *end->count)
                week.added = *end->count - *base->count;
        chart.weeks.push_back(week);
    }

    const RatingReading& a = chart.readings.front();
    const RatingReading& b = chart.readings.back();
    // A single reading, or several of one day, leaves the change empty.
    if (a.day < b.day)
        chart.change = RatingHistory::between(a, b);

    const std::set<int64_t> competitors = competitorsOf();
    std::vector<TrackedApp> candidates;
    std::set<int64_t> seen;
    // The insert stands last in the condition, so only ids of competitors are recorded, and an id
    // listed twice is kept once.
    for (TrackedApp& candidate : db.apps())
        if (candidate.id && competitors.contains(*candidate.id) && seen.insert(*candidate.id).second)
            candidates.push_back(std::move(candidate));
    std::vector<std::pair<std::string, TrackedApp>> named;
    // The name is computed before emplace_back moves the app; std::move in the argument list is
    // only a cast.
    for (TrackedApp& candidate : candidates)
        named.emplace_back(lowercased(candidate.displayName()), std::move(candidate));
    // Lowercased name, then id. This order settles ties in the loop below. The ids can be
    // dereferenced because the filter above required them.
    std::stable_sort(named.begin(), named.end(), [](const auto& x, const auto& y) {
        return std::tie(x.first, *x.second.id) < std::tie(y.first, *y.second.id);
    });
    for (auto& [name, candidate] : named) {
        auto readings = RatingStore::ratingReadings(db, *candidate.id, first, today);
        auto found = readings.find(chart.country);
        if (found == readings.end() || found->second.empty())
            continue;
        std::vector<RatingReading> list = sortedByDay(std::move(found->second));
        // An unknown count is taken as 0 and no competitor yet as -1, so the first app with
        // readings is accepted even without a count. The comparison is strict: known counts of
        // 300, 500, 500 select the second app.
        const int64_t c = list.back().count.value_or(0);
        const int64_t held = chart.competitor ? chart.competitor->readings.back().count.value_or(-1) : -1;
        if (c > held)
            chart.competitor = Competitor{candidate, std::move(list)};
    }

    // History is sorted, so its front is the earliest stored reading of this country.
    if (history.front().day > first)
        chart.keptSince = history.front().day;
    return chart;
}

OverviewTrends OverviewTrends::read(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    // Checked here because RatingChart::read answers a missing id with nullopt, not an error.
    if (!app.id)
        throw StorageError::corrupt("app without id");
    // Both charts compare with the same competitors: read once.
    const std::set<int64_t> competitors = AppCompetitors::of(app, db, today);
    TopTenDays days = TopTenDays::read(db, app, today, competitors);
    std::optional<RatingChart> rating = RatingChart::read(db, app, today, [&] { return competitors; });
    return OverviewTrends{*app.id, std::move(days), std::move(rating)};
}

OverviewTrends OverviewTrends::read(const QuorvelDatabase& db, const ReadModels::SharedReads& shared) {
    if (!shared.app.id)
        throw StorageError::corrupt("app without id");
    // Both reads use the set in shared, so no competitor lookup happens in this overload.
    TopTenDays days = TopTenDays::read(db, shared);
    std::optional<RatingChart> rating =
        RatingChart::read(db, shared.app, shared.today, [&] { return shared.competitors; });
    return OverviewTrends{*shared.app.id, std::move(days), std::move(rating)};
}

}  // namespace quorvel
