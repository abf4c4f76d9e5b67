#pragma once
// An app's day-by-day final rank readings over a range of days, read once and then queried: the
// latest usable rank of a phrase, the earlier rank it is compared with, and whether two readings lie
// within each other's spread. Only `measured` readings count as ranks; every other status is no
// reading.
//
// A large account's month holds a million finals, so each is kept in 20 bytes (its day and its
// status's case and numbers) and made into a DayStatus when asked for; a status with a text, or with
// a number beyond 32 bits, is kept whole beside them.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/DayStatus.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"

namespace quorvel {

class QuorvelDatabase;

class History {
  public:
    // The app's final observations from `from` through `to`, each kept as its day and status (the rest
    // is not read); a later one of the same phrase and day replaces an earlier one. Throws the
    // database's error.
    History(const QuorvelDatabase& db, int64_t appID, Day from, Day to);
    // The same over a few spans of days, each from its first day through its last, ascending and
    // apart: for readers that look at a few days of a long range.
    History(const QuorvelDatabase& db, int64_t appID, const std::vector<std::pair<Day, Day>>& spans);
    // The same for these phrases alone: a read of a few of a large account's phrases walks none of
    // the others' rows.
    History(const QuorvelDatabase& db, int64_t appID, const std::vector<std::pair<Day, Day>>& spans,
            const std::vector<int64_t>& phraseIDs);
    // One part of a read of a range of at most 400 days in parts, from `from` through `to`, the next
    // part starting on `next`; joined in day order, the parts give History(db, appID, first, last)
    // and fail as it fails. With `last`, the range's last day, the first part holds room for every
    // day of the range, so that joining moves none of its days.
    History(const QuorvelDatabase& db, int64_t appID, Day from, Day to, Day next,
            std::optional<Day> last = std::nullopt);
    // The parts of a range, in day order, as one history.
    static History joined(std::vector<History> parts);
    // The same for one phrase alone.
    History(const QuorvelDatabase& db, int64_t appID, int64_t phraseID, Day from, Day to);

    // `visit(phraseID, days)` for each phrase in ascending id, its finals by ascending day, one per
    // day; `days` is valid during the call only.
    template <typename Visit>
    void forEachPhrase(Visit&& visit) const {
        std::vector<DayStatus> days;
        for (const auto& [phraseID, held] : finals_) {
            unpack(held, days);
            visit(phraseID, static_cast<const std::vector<DayStatus>&>(days));
        }
    }
    // Phrase id -> its finals by ascending day: every final made at once, for small histories.
    std::map<int64_t, std::vector<DayStatus>> finals() const;
    bool empty() const { return finals_.empty(); }

    // The phrase's final of the day, whatever its status; none when there is none.
    std::optional<DayStatus> finalOn(int64_t phraseID, Day day) const;
    // One point per day from `from` through `to`, each with the status of that day's final.
    std::vector<SeriesPoint> series(int64_t phraseID, Day from, Day to) const;
    // The measured final of today, else of yesterday.
    std::optional<DayStatus> latestObservation(int64_t phraseID, Day today) const;
    // The measured final nearest `window` days before `before`: that day, then one day earlier, one
    // later, two earlier, two later; only days strictly before `before` count.
    std::optional<DayStatus> baseObservation(int64_t phraseID, Day before, int64_t window) const;

    // Both measured and their spans (lowest to highest rank, the rank standing in for a missing end)
    // share at least one rank.
    static bool overlaps(const DayStatus& first, const DayStatus& second);

  private:
    // A final as kept: the day packed in its order, and the status's case with its numbers; `whole`
    // cases keep their status in `whole_` at `value`.
    struct Held {
        uint32_t day = 0;
        int32_t value = 0;  // the rank, the cap, the reason, or the index in whole_
        int32_t min = 0;
        int32_t max = 0;
        uint8_t kind = 0;
        uint8_t has = 0;  // which of min and max are there
    };

    History() = default;
    // Adds the finals of the span, which lies after every day held; a part of a longer walk checks
    // the gap up to `next`. With `phraseIDs`, theirs alone.
    void read(const QuorvelDatabase& db, int64_t appID, Day from, Day to, size_t reserved,
              std::optional<Day> next = std::nullopt, const std::vector<int64_t>* phraseIDs = nullptr);
    Held held(Day day, ObservationStatus&& status);
    DayStatus unpacked(const Held& final) const;
    void unpack(const std::vector<Held>& held, std::vector<DayStatus>& days) const;
    const Held* heldOn(int64_t phraseID, Day day) const;
    std::optional<DayStatus> measuredOn(int64_t phraseID, Day day) const;

    std::map<int64_t, std::vector<Held>> finals_;
    std::vector<ObservationStatus> whole_;
};

}  // namespace quorvel
