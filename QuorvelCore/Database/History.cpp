#include "QuorvelCore/Database/History.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RankHistoryStore.h"

namespace quorvel {

namespace {

// The span a measured reading covers; nothing for any other status.
std::optional<std::pair<int64_t, int64_t>> span(const DayStatus& observation) {
    const auto* measured = observation.status.get<ObservationStatus::Measured>();
    if (measured == nullptr)
        return std::nullopt;
    return std::pair{measured->min.value_or(measured->rank), measured->max.value_or(measured->rank)};
}

}  // namespace

namespace {

// Appends a final of a day after those held, or replaces the one of the same day.
DayStatus& dayOf(std::vector<DayStatus>& days, Day day) {
    if (!days.empty() && days.back().day == day)
        return days.back();
    return days.emplace_back();
}

}  // namespace

namespace {

// Room for every day of the spans (a year at most) from the start: moving grown records costs more
// than reading them.
size_t reservedFor(const std::vector<std::pair<Day, Day>>& spans) {
    size_t days = 0;
    for (const auto& [from, to] : spans)
        days += to < from.adding(366) ? from.through(to).size() : 366;
    return std::min<size_t>(days, 366);
}

}  // namespace

History::History(const QuorvelDatabase& db, int64_t appID, Day from, Day to) {
    read(db, appID, from, to, reservedFor({{from, to}}));
}

History::History(const QuorvelDatabase& db, int64_t appID, const std::vector<std::pair<Day, Day>>& spans) {
    const size_t reserved = reservedFor(spans);
    for (const auto& [from, to] : spans)
        read(db, appID, from, to, reserved);
}

History::History(const QuorvelDatabase& db, int64_t appID, Day from, Day to, Day next,
                 std::optional<Day> last) {
    read(db, appID, from, to, reservedFor({{from, last && to < *last ? *last : to}}), next);
}

History History::joined(std::vector<History> parts) {
    History whole;
    if (parts.empty())
        return whole;
    // The first part's phrases and days taken whole: the later parts' days go after them.
    whole.finals = std::move(parts.front().finals);
    for (History& part : std::span(parts).subspan(1))
        for (auto& [phraseID, days] : part.finals) {
            std::vector<DayStatus>& held = whole.finals[phraseID];
            if (held.empty())
                held = std::move(days);
            else
                held.insert(held.end(), std::make_move_iterator(days.begin()),
                            std::make_move_iterator(days.end()));
        }
    return whole;
}

void History::read(const QuorvelDatabase& db, int64_t appID, Day from, Day to, size_t reserved,
                   std::optional<Day> next) {
    // The rows come by day, so each phrase's days arrive in order and go in at the end, and within a
    // day by phrase. Every day names mostly the same phrases as the day before: a row is looked for
    // among the day before's rows after the one met last, first at the next one, so that a phrase
    // missing on one day does not send every row after it to the search of all phrases.
    using Slot = std::pair<int64_t, std::vector<DayStatus>*>;
    std::vector<Slot> before, current;
    size_t cursor = 0;  // in `before`: the first row not yet passed
    std::optional<Day> open;
    auto visit = [&](Day day, int64_t phraseID, ObservationStatus&& status) {
        if (open != day) {
            open = day;
            before.swap(current);
            current.clear();
            cursor = 0;
        }
        auto ahead = before.begin() + static_cast<std::ptrdiff_t>(cursor);
        if (ahead != before.end() && ahead->first != phraseID)
            ahead = std::lower_bound(ahead, before.end(), phraseID,
                                     [](const Slot& slot, int64_t id) { return slot.first < id; });
        std::vector<DayStatus>* days = nullptr;
        if (ahead != before.end() && ahead->first == phraseID) {
            days = ahead->second;
            cursor = static_cast<size_t>(ahead - before.begin()) + 1;
        } else {
            days = &finals.try_emplace(phraseID).first->second;
        }
        current.emplace_back(phraseID, days);
        if (days->empty())
            days->reserve(reserved);
        if (!days->empty() && days->back().day == day)
            days->back().status = std::move(status);
        else
            days->push_back(DayStatus{day, std::move(status)});
    };
    if (next)
        RankHistoryStore::forEachFinalStatus(db, appID, from, to, *next, visit);
    else
        RankHistoryStore::forEachFinalStatus(db, appID, from, to, visit);
}

History::History(const QuorvelDatabase& db, int64_t appID, int64_t phraseID, Day from, Day to) {
    for (RankObservation& observation :
         ObservationStore::observations(db, appID, phraseID, from, to, RankObservation::final)) {
        std::vector<DayStatus>& days = finals[phraseID];
        dayOf(days, observation.day) = DayStatus{observation.day, std::move(observation.status)};
    }
}

const DayStatus* History::finalOn(int64_t phraseID, Day day) const {
    auto phrase = finals.find(phraseID);
    if (phrase == finals.end())
        return nullptr;
    const std::vector<DayStatus>& days = phrase->second;
    auto found = std::lower_bound(days.begin(), days.end(), day,
                                  [](const DayStatus& final, Day wanted) { return final.day < wanted; });
    return found == days.end() || found->day != day ? nullptr : &*found;
}

std::vector<SeriesPoint> History::series(int64_t phraseID, Day from, Day to) const {
    std::vector<SeriesPoint> points;
    for (Day day : from.through(to)) {
        const DayStatus* final = finalOn(phraseID, day);
        points.push_back(SeriesPoint{day, final ? std::optional(final->status) : std::nullopt});
    }
    return points;
}

std::optional<DayStatus> History::measuredOn(int64_t phraseID, Day day) const {
    const DayStatus* final = finalOn(phraseID, day);
    if (final == nullptr || final->status.get<ObservationStatus::Measured>() == nullptr)
        return std::nullopt;
    return *final;
}

std::optional<DayStatus> History::latestObservation(int64_t phraseID, Day today) const {
    if (auto reading = measuredOn(phraseID, today))
        return reading;
    return measuredOn(phraseID, today.adding(-1));
}

std::optional<DayStatus> History::baseObservation(int64_t phraseID, Day before, int64_t window) const {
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

bool History::overlaps(const DayStatus& first, const DayStatus& second) {
    auto a = span(first);
    auto b = span(second);
    if (!a || !b)
        return false;
    return b->second >= a->first && a->second >= b->first;
}

}  // namespace quorvel
