#include "QuorvelCore/ReadModels/History.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

// The span a measured reading covers; nothing for any other status.
std::optional<std::pair<int64_t, int64_t>> span(const RankObservation& observation) {
    const auto* measured = observation.status.get<ObservationStatus::Measured>();
    if (measured == nullptr)
        return std::nullopt;
    return std::pair{measured->min.value_or(measured->rank), measured->max.value_or(measured->rank)};
}

}  // namespace

namespace {

// Appends a final of a day after those held, or replaces the one of the same day.
RankObservation& dayOf(std::vector<RankObservation>& days, Day day) {
    if (!days.empty() && days.back().day == day)
        return days.back() = RankObservation{};
    return days.emplace_back();
}

}  // namespace

History::History(const QuorvelDatabase& db, int64_t appID, Day from, Day to) {
    // The rows come by day, so each phrase's days arrive in order and go in at the end; consecutive
    // rows mostly name phrases in the same order, so the phrase after the one found last is tried first.
    // Room for every day of the range (a year at most) from the start: moving grown records costs
    // more than reading them.
    const size_t span = to < from.adding(366) ? from.through(to).size() : 366;
    auto last = finals.end();
    db.forEachFinalStatus(appID, from, to, [&](Day day, int64_t phraseID, ObservationStatus&& status) {
        auto phrase = last != finals.end() && std::next(last) != finals.end() && std::next(last)->first == phraseID
                          ? std::next(last)
                          : finals.try_emplace(phraseID).first;
        if (phrase->second.empty())
            phrase->second.reserve(span);
        last = phrase;
        RankObservation& final = dayOf(phrase->second, day);
        final.day = day;
        final.appID = appID;
        final.phraseID = phraseID;
        final.sample = RankObservation::final;
        final.status = std::move(status);
    });
}

History::History(const QuorvelDatabase& db, int64_t appID, int64_t phraseID, Day from, Day to) {
    for (RankObservation& observation : db.observations(appID, phraseID, from, to, RankObservation::final)) {
        std::vector<RankObservation>& days = finals[phraseID];
        dayOf(days, observation.day) = std::move(observation);
    }
}

const RankObservation* History::finalOn(int64_t phraseID, Day day) const {
    auto phrase = finals.find(phraseID);
    if (phrase == finals.end())
        return nullptr;
    const std::vector<RankObservation>& days = phrase->second;
    auto found = std::lower_bound(days.begin(), days.end(), day,
                                  [](const RankObservation& final, Day wanted) { return final.day < wanted; });
    return found == days.end() || found->day != day ? nullptr : &*found;
}

std::vector<SeriesPoint> History::series(int64_t phraseID, Day from, Day to) const {
    std::vector<SeriesPoint> points;
    for (Day day : from.through(to)) {
        const RankObservation* final = finalOn(phraseID, day);
        points.push_back(SeriesPoint{day, final ? std::optional(final->status) : std::nullopt});
    }
    return points;
}

std::optional<RankObservation> History::measuredOn(int64_t phraseID, Day day) const {
    const RankObservation* final = finalOn(phraseID, day);
    if (final == nullptr || final->status.get<ObservationStatus::Measured>() == nullptr)
        return std::nullopt;
    return *final;
}

std::optional<RankObservation> History::latestObservation(int64_t phraseID, Day today) const {
    if (auto reading = measuredOn(phraseID, today))
        return reading;
    return measuredOn(phraseID, today.adding(-1));
}

std::optional<RankObservation> History::baseObservation(int64_t phraseID, Day before, int64_t window) const {
    Day target = before.adding(-window);
    for (int64_t shift : std::array<int64_t, 5>{0, -1, 1, -2, 2}) {
        Day candidate = target.adding(shift);
        if (!(candidate < before))
            continue;
        if (auto reading = measuredOn(phraseID, candidate))
            return reading;
    }
    return std::nullopt;
}

bool History::overlaps(const RankObservation& first, const RankObservation& second) {
    auto a = span(first);
    auto b = span(second);
    if (!a || !b)
        return false;
    return b->second >= a->first && a->second >= b->first;
}

}  // namespace quorvel
