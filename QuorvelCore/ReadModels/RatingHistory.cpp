/*
 * Derives rating trends from stored daily readings. For each app the latest reading of every
 * country is found, one country is chosen among the recently read ones, and its sorted readings
 * are compared with those a week and four weeks earlier. The changes are computed on the full list
 * before it is trimmed for display. A separate method turns the trimmed list into a daily series
 * on a scale where lower is better.
 */
#include "QuorvelCore/ReadModels/RatingHistory.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

std::vector<SeriesPoint> RatingTrend::trace() const {
    std::vector<SeriesPoint> points;
    if (readings.empty())
        return points;
    const Day last = readings.back().day;
    // At most 28 days before the last reading, so 29 points; a shorter history starts at its own
    // first day.
    const Day start = std::max(last.adding(-28), readings.front().day);
    std::map<Day, double> byDay;
    // When a day has several readings, the last one in the list wins.
    for (const RatingReading& reading : readings)
        byDay[reading.day] = reading.rating;
    // Days without a reading get a point without status, so gaps stay visible. A rating of 4.37
    // becomes 63; rounding absorbs the floating-point error before the cast would cut it off.
    for (Day day : start.through(last)) {
        auto found = byDay.find(day);
        if (found == byDay.end())
            points.push_back(SeriesPoint{day, std::nullopt});
        else
            points.push_back(SeriesPoint{day, ObservationStatus::measured(static_cast<int64_t>(
                                                  std::round((5 - found->second) * 100)))});
    }
    return points;
}

namespace RatingHistory {

namespace {

std::vector<RatingReading> byDay(std::vector<RatingReading> readings) {
    std::stable_sort(readings.begin(), readings.end(),
                     [](const RatingReading& a, const RatingReading& b) { return a.day < b.day; });
    return readings;
}

}  // namespace

// Each rating is rounded before subtracting, so the change agrees with the two rounded values.
// From 4.56 to 4.61, both exact, gives 0.05. If one is inexact, both round to 4.6 and the change
// is 0 with one digit.
RatingChange between(const RatingReading& base, const RatingReading& latest) {
    const bool exact = base.exact && latest.exact;
    const double scale = exact ? 100 : 10;
    RatingChange result;
    result.digits = exact ? 2 : 1;
    result.rating = (std::round(latest.rating * scale) - std::round(base.rating * scale)) / scale;
    if (base.count && latest.count)
        result.count = *latest.count - *base.count;
    result.since = base.day;
    return result;
}

std::optional<RatingChange> change(const std::vector<RatingReading>& readings, const RatingReading& latest,
                                   int64_t days) {
    // For 7 days and a latest reading on the 20th, the base must lie from the 10th through the
    // 13th.
    const Day cutoff = latest.day.adding(-days);
    const Day earliest = cutoff.adding(-3);
    const RatingReading* base = nullptr;
    // The last match in list order wins, so the readings must be sorted oldest first to get the
    // one nearest the cutoff.
    for (const RatingReading& reading : readings)
        if (reading.day >= earliest && reading.day <= cutoff)
            base = &reading;
    if (!base)
        return std::nullopt;
    return between(*base, latest);
}

std::optional<RatingTrend> trend(const std::map<std::string, std::vector<RatingReading>>& readings) {
    // The pointers refer into the caller's map, which must outlive them; a country with an empty
    // list gets no entry.
    std::map<std::string, const RatingReading*> latest;
    for (const auto& [country, list] : readings)
        for (const RatingReading& reading : list)
            if (!latest.contains(country) || reading.day > latest[country]->day)
                latest[country] = &reading;
    if (latest.empty())
        return std::nullopt;
    Day newest = latest.begin()->second->day;
    for (const auto& [country, reading] : latest)
        newest = std::max(newest, reading->day);
    // Countries up to three days behind the newest reading still compete; one read four days
    // earlier is out, however many ratings it has.
    std::vector<std::string> candidates;
    for (const auto& [country, reading] : latest)
        if (reading->day >= newest.adding(-3))
            candidates.push_back(country);
    const std::vector<std::string> ordered = ReadModels::sortedCountries(candidates);
    const std::string* chosen = nullptr;
    // Starting at -1 lets a country with an unknown count, taken as 0, be chosen, so chosen is set
    // before it is dereferenced. The strict comparison leaves ties to the country order.
    int64_t most = -1;
    for (const std::string& country : ordered) {
        const int64_t count = latest[country]->count.value_or(0);
        if (count > most) {
            most = count;
            chosen = &country;
        }
    }
    const std::vector<RatingReading> all = byDay(readings.at(*chosen));
    const RatingReading& last = all.back();
    RatingTrend result;
    result.country = *chosen;
    result.week = change(all, last, week);
    result.month = change(all, last, month);
    // 28 days plus the 3 days of slack in change(), so the base of the monthly change stays in the
    // kept readings.
    const Day from = last.day.adding(-31);
    for (const RatingReading& reading : all)
        if (reading.day >= from)
            result.readings.push_back(reading);
    return result;
}

std::map<int64_t, RatingTrend> trends(const QuorvelDatabase& db, Day today) {
    std::map<int64_t, RatingTrend> result;
    // 38 days back still leaves the 31 that the monthly change may need when an app's latest
    // reading is a week old.
    for (const auto& [appID, readings] : RatingStore::ratingReadings(db, today.adding(-38)))
        if (std::optional<RatingTrend> found = trend(readings))
            result.emplace(appID, std::move(*found));
    return result;
}

}  // namespace RatingHistory

}  // namespace quorvel
