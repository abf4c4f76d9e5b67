#include "QuorvelCore/ReadModels/History.h"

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

History::History(const QuorvelDatabase& db, int64_t appID, Day from, Day to) {
    // The rows come by day, so each phrase's days arrive in order and go in at the end; consecutive
    // rows mostly name phrases in the same order, so the phrase found last is tried first.
    std::map<int64_t, std::map<Day, RankObservation>>::iterator last = finals.end();
    db.forEachFinalStatus(appID, from, to, [&](Day day, int64_t phraseID, ObservationStatus&& status) {
        auto phrase = last != finals.end() && std::next(last) != finals.end() && std::next(last)->first == phraseID
                          ? std::next(last)
                          : finals.try_emplace(phraseID).first;
        last = phrase;
        std::map<Day, RankObservation>& days = phrase->second;
        RankObservation& final = days.insert_or_assign(days.end(), day, RankObservation{})->second;
        final.day = day;
        final.appID = appID;
        final.phraseID = phraseID;
        final.sample = RankObservation::final;
        final.status = std::move(status);
    });
}

History::History(const QuorvelDatabase& db, int64_t appID, int64_t phraseID, Day from, Day to) {
    for (RankObservation& observation : db.observations(appID, phraseID, from, to, RankObservation::final)) {
        std::map<Day, RankObservation>& days = finals[phraseID];
        const Day day = observation.day;
        days.insert_or_assign(days.end(), day, std::move(observation));
    }
}

const RankObservation* History::finalOn(int64_t phraseID, Day day) const {
    auto phrase = finals.find(phraseID);
    if (phrase == finals.end())
        return nullptr;
    auto found = phrase->second.find(day);
    return found == phrase->second.end() ? nullptr : &found->second;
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
    auto phrase = finals.find(phraseID);
    if (phrase == finals.end())
        return std::nullopt;
    auto found = phrase->second.find(day);
    if (found == phrase->second.end() || found->second.status.get<ObservationStatus::Measured>() == nullptr)
        return std::nullopt;
    return found->second;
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
