/*
 * Holds an app's final observations by phrase in packed form and answers for single days, series
 * and base readings from memory. The constructors take rows in day order through read, or directly
 * for one phrase; held packs each status, putting one that does not fit into whole_ and keeping
 * its index, and unpacked turns it back. Each phrase's days must stay ascending and distinct,
 * because heldOn finds a day by binary search. joined puts histories read apart together under the
 * same rule.
 */
#include "QuorvelCore/Database/History.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RankHistoryStore.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

// The span a measured reading covers; nothing for any other status.
std::optional<std::pair<int64_t, int64_t>> span(const DayStatus& observation) {
    const auto* measured = observation.status.get<ObservationStatus::Measured>();
    if (measured == nullptr)
        return std::nullopt;
    // A missing bound falls back to the rank, so rank 7 with only a maximum of 9 covers 7 to 9,
    // and a rank alone covers one place.
    return std::pair{measured->min.value_or(measured->rank), measured->max.value_or(measured->rank)};
}

// The kept cases.
namespace Kind {
// The kind says what a Held's value is: the rank for measured, the cap for notRanked, the reason's
// number for failed and skipped, an index into whole_ for kept.
constexpr uint8_t measured = 0, notRanked = 1, failed = 2, skipped = 3, kept = 4;
}
namespace Has {
// Bits of a Held's has: an unset bit means the reading had no such bound, so its number must not
// be read.
constexpr uint8_t min = 1, max = 2;
}

// Years kept: the stored days' texts hold four characters, far within.
constexpr int64_t yearOffset = int64_t{1} << 22;

// A day as 23 bits of year, 4 of month, 5 of day: ordered as days are. None for a day beyond.
std::optional<uint32_t> packed(Day day) {
    // Checked before the shifts, since a field too large for its bits would spill into the next
    // one and break the order.
    if (day.year < -yearOffset || day.year >= yearOffset || day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > 31)
        return std::nullopt;
    // For 2024-03-01 the month and day give 3 * 32 + 1 = 97 in the low nine bits, below the year
    // stored as 2024 + 4194304 = 4196328.
    return static_cast<uint32_t>(((day.year + yearOffset) << 9) | (day.month << 5) | day.day);
}

Day unpackedDay(uint32_t day) {
    return Day{static_cast<int64_t>(day >> 9) - yearOffset, (day >> 5) & 0xf, day & 0x1f};
}

// Each packed case holds only the fields held keeps (the rest are kept whole): a field added to one
// stops the build here until held and unpacked keep it.
constexpr bool packedCasesHoldWhatIsKept() {
    [[maybe_unused]] auto [rank, min, max] = ObservationStatus::Measured{};
    [[maybe_unused]] auto [cap] = ObservationStatus::NotRanked{};
    [[maybe_unused]] auto [failure] = ObservationStatus::Failed{};
    [[maybe_unused]] auto [skip] = ObservationStatus::Skipped{};
    return true;
}
static_assert(packedCasesHoldWhatIsKept());

bool fits(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Room for every day of the spans (a year at most) from the start: moving grown records costs more
// than reading them.
size_t reservedFor(const std::vector<std::pair<Day, Day>>& spans) {
    size_t days = 0;
    // A span of 366 days or more counts as 366 without its days being listed. Spans of 30 and 40
    // days reserve 70; three of 200 stop at 366.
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
    // Days go in at the end of each phrase's list, so the spans must come in ascending order and
    // not overlap.
    for (const auto& [from, to] : spans)
        read(db, appID, from, to, reserved);
}

History::History(const QuorvelDatabase& db, int64_t appID, const std::vector<std::pair<Day, Day>>& spans,
                 const std::vector<int64_t>& phraseIDs) {
    const size_t reserved = reservedFor(spans);
    for (const auto& [from, to] : spans)
        read(db, appID, from, to, reserved, std::nullopt, &phraseIDs);
}

History::History(const QuorvelDatabase& db, int64_t appID, Day from, Day to, Day next,
                 std::optional<Day> last) {
    // Reserves up to last when it lies beyond to: a first part of 30 days in a walk of 90 makes
    // room for 90, which joined can then fill without moving its records.
    read(db, appID, from, to, reservedFor({{from, last && to < *last ? *last : to}}), next);
}

// The parts must come in day order, each after the one before, since their days are appended
// without sorting.
History History::joined(std::vector<History> parts) {
    History whole;
    if (parts.empty())
        return whole;
    // The first part's phrases and days taken whole: the later parts' days go after them.
    whole.finals_ = std::move(parts.front().finals_);
    whole.whole_ = std::move(parts.front().whole_);
    for (History& part : std::span(parts).subspan(1)) {
        // Taken before the append: if whole already holds 3 statuses, the part's index 0 becomes
        // 3. The shift has to be done before the finals are copied below.
        const auto offset = static_cast<int32_t>(whole.whole_.size());
        if (!part.whole_.empty()) {
            whole.whole_.insert(whole.whole_.end(), std::make_move_iterator(part.whole_.begin()),
                                std::make_move_iterator(part.whole_.end()));
            for (auto& [phraseID, days] : part.finals_)
                for (Held& final : days)
                    if (final.kind == Kind::kept)
                        final.value += offset;
        }
        for (auto& [phraseID, days] : part.finals_) {
            std::vector<Held>& held = whole.finals_[phraseID];
            if (held.empty())
                held = std::move(days);
            else
                held.insert(held.end(), days.begin(), days.end());
        }
    }
    return whole;
}

History::Held History::held(Day day, ObservationStatus&& status) {
    const std::optional<uint32_t> key = packed(day);
    if (!key)
        throw StorageError::corrupt("observation day");
    Held final;
    final.day = *key;
    const auto keptWhole = [&] {
        if (whole_.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw StorageError::corrupt("too many finals");
        final.kind = Kind::kept;
        final.value = static_cast<int32_t>(whole_.size());
        whole_.push_back(std::move(status));
    };
    if (const auto* measured = status.get<ObservationStatus::Measured>()) {
        // One number beyond 32 bits sends the whole reading to whole_, as the packed form could
        // not give it back.
        if (!fits(measured->rank) || (measured->min && !fits(*measured->min)) ||
            (measured->max && !fits(*measured->max))) {
            keptWhole();
            return final;
        }
        final.kind = Kind::measured;
        final.value = static_cast<int32_t>(measured->rank);
        if (measured->min) {
            final.min = static_cast<int32_t>(*measured->min);
            final.has |= Has::min;
        }
        if (measured->max) {
            final.max = static_cast<int32_t>(*measured->max);
            final.has |= Has::max;
        }
    } else if (const auto* notRanked = status.get<ObservationStatus::NotRanked>();
               notRanked && fits(notRanked->cap)) {
        // A cap beyond 32 bits misses this branch and the next two and ends in the last one, which
        // keeps it whole.
        final.kind = Kind::notRanked;
        final.value = static_cast<int32_t>(notRanked->cap);
    } else if (const auto* failed = status.get<ObservationStatus::Failed>()) {
        final.kind = Kind::failed;
        final.value = static_cast<int32_t>(failed->reason);
    } else if (const auto* skipped = status.get<ObservationStatus::Skipped>()) {
        final.kind = Kind::skipped;
        final.value = static_cast<int32_t>(skipped->reason);
    } else {
        keptWhole();
    }
    return final;
}

DayStatus History::unpacked(const Held& final) const {
    DayStatus made{unpackedDay(final.day), {}};
    switch (final.kind) {
        case Kind::measured:
            made.status = ObservationStatus::measured(
                final.value, final.has & Has::min ? std::optional<int64_t>(final.min) : std::nullopt,
                final.has & Has::max ? std::optional<int64_t>(final.max) : std::nullopt);
            break;
        case Kind::notRanked:
            made.status = ObservationStatus::notRanked(final.value);
            break;
        case Kind::failed:
            made.status = ObservationStatus::failed(static_cast<FailureReason>(final.value));
            break;
        case Kind::skipped:
            made.status = ObservationStatus::skipped(static_cast<SkipReason>(final.value));
            break;
        default:
            made.status = whole_[static_cast<size_t>(final.value)];
            break;
    }
    return made;
}

void History::unpack(const std::vector<Held>& held, std::vector<DayStatus>& days) const {
    days.clear();
    days.reserve(held.size());
    for (const Held& final : held)
        days.push_back(unpacked(final));
}

std::map<int64_t, std::vector<DayStatus>> History::finals() const {
    std::map<int64_t, std::vector<DayStatus>> all;
    for (const auto& [phraseID, held] : finals_)
        unpack(held, all[phraseID]);
    return all;
}

void History::read(const QuorvelDatabase& db, int64_t appID, Day from, Day to, size_t reserved,
                   std::optional<Day> next, const std::vector<int64_t>* phraseIDs) {
    // The rows come by day, so each phrase's days arrive in order and go in at the end, and within a
    // day by phrase. Every day names mostly the same phrases as the day before: a row is looked for
    // among the day before's rows after the one met last, first at the next one, so that a phrase
    // missing on one day does not send every row after it to the search of all phrases.
    using Slot = std::pair<int64_t, std::vector<Held>*>;
    // The slots point into finals_, whose elements must keep their addresses while further phrases
    // are inserted.
    std::vector<Slot> before, current;
    size_t cursor = 0;  // in `before`: the first row not yet passed
    std::optional<Day> open;
    auto visit = [&](Day day, int64_t phraseID, ObservationStatus&& status) {
        // The first row of a new day makes the rows just gathered the ones to search, starting
        // again at their front.
        if (open != day) {
            open = day;
            before.swap(current);
            current.clear();
            cursor = 0;
        }
        auto ahead = before.begin() + static_cast<std::ptrdiff_t>(cursor);
        // With phrases 3, 5 and 8 the day before and 3, 4 and 5 now, 4 finds no match and leaves
        // the cursor at 5, which is then met at once. This needs the phrases ascending within a
        // day.
        if (ahead != before.end() && ahead->first != phraseID)
            ahead = std::lower_bound(ahead, before.end(), phraseID,
                                     [](const Slot& slot, int64_t id) { return slot.first < id; });
        std::vector<Held>* days = nullptr;
        if (ahead != before.end() && ahead->first == phraseID) {
            days = ahead->second;
            cursor = static_cast<size_t>(ahead - before.begin()) + 1;
        } else {
            days = &finals_.try_emplace(phraseID).first->second;
        }
        current.emplace_back(phraseID, days);
        if (days->empty())
            days->reserve(reserved);
        Held final = held(day, std::move(status));
        // A second final of the same phrase and day replaces the first, which keeps the days
        // distinct.
        if (!days->empty() && days->back().day == final.day)
            days->back() = final;
        else
            days->push_back(final);
    };
    if (phraseIDs)
        RankHistoryStore::forEachFinalStatus(db, appID, from, to, *phraseIDs, visit);
    else if (next)
        RankHistoryStore::forEachFinalStatus(db, appID, from, to, *next, visit);
    else
        RankHistoryStore::forEachFinalStatus(db, appID, from, to, visit);
}

// One phrase needs no slot search; the rows must come in day order here too, as they are appended
// as they arrive.
History::History(const QuorvelDatabase& db, int64_t appID, int64_t phraseID, Day from, Day to) {
    for (RankObservation& observation :
         ObservationStore::observations(db, appID, phraseID, from, to, RankObservation::final)) {
        std::vector<Held>& days = finals_[phraseID];
        Held final = held(observation.day, std::move(observation.status));
        if (!days.empty() && days.back().day == final.day)
            days.back() = final;
        else
            days.push_back(final);
    }
}

// Answers null for a phrase without finals, a day without one or a day that cannot be packed. The
// pointer leads into finals_ and holds only while that list is unchanged.
const History::Held* History::heldOn(int64_t phraseID, Day day) const {
    const std::optional<uint32_t> key = packed(day);
    auto phrase = finals_.find(phraseID);
    if (!key || phrase == finals_.end())
        return nullptr;
    const std::vector<Held>& days = phrase->second;
    auto found = std::lower_bound(days.begin(), days.end(), *key,
                                  [](const Held& final, uint32_t wanted) { return final.day < wanted; });
    return found == days.end() || found->day != *key ? nullptr : &*found;
}

std::optional<DayStatus> History::finalOn(int64_t phraseID, Day day) const {
    const Held* final = heldOn(phraseID, day);
    if (final == nullptr)
        return std::nullopt;
    return unpacked(*final);
}

std::vector<SeriesPoint> History::series(int64_t phraseID, Day from, Day to) const {
    std::vector<SeriesPoint> points;
    for (Day day : from.through(to)) {
        const Held* final = heldOn(phraseID, day);
        // A day without a final still gets a point, with no status, so the points match the days
        // one to one.
        points.push_back(SeriesPoint{day, final ? std::optional(unpacked(*final).status) : std::nullopt});
    }
    return points;
}

std::optional<DayStatus> History::measuredOn(int64_t phraseID, Day day) const {
    const Held* final = heldOn(phraseID, day);
    if (final == nullptr)
        return std::nullopt;
    // A measured reading sits in whole_ when its numbers were too wide, so a kept final is looked
    // into before it is turned down.
    if (final->kind != Kind::measured &&
        (final->kind != Kind::kept ||
         whole_[static_cast<size_t>(final->value)].get<ObservationStatus::Measured>() == nullptr))
        return std::nullopt;
    return unpacked(*final);
}

std::optional<DayStatus> History::latestObservation(int64_t phraseID, Day today) const {
    if (auto reading = measuredOn(phraseID, today))
        return reading;
    // Only the day before is tried after today; an older reading is not used.
    return measuredOn(phraseID, today.adding(-1));
}

std::optional<DayStatus> History::baseObservation(int64_t phraseID, Day before, int64_t window) const {
    Day target = before.adding(-window);
    // With before on the 20th and a window of 7 the target is the 13th, and the days tried are 13,
    // 12, 14, 11 and 15: the nearest first, and the earlier of two equally near.
    for (int64_t shift : std::array<int64_t, 5>{0, -1, 1, -2, 2}) {
        Day candidate = target.adding(shift);
        // With a window of 1 the shifts 1 and 2 land on before itself and the day after it, and
        // both are passed over.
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
    // Shared ends count: 3 to 5 and 5 to 8 overlap, while 3 to 5 and 6 to 8 do not.
    return b->second >= a->first && a->second >= b->first;
}

}  // namespace quorvel
