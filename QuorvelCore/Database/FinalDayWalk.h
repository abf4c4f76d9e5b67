#pragma once
// An app's final observations over a short range of days, read one day at a time so that no row
// carries its day text. A final whose day text lies between two days of the range (no calendar day,
// such as "2024-03-01x") fails with StorageError::corrupt("observation day"), in day order, as one
// read of the whole range fails on it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class SQLiteConnection;
class SQLiteRow;

struct FinalDayWalk {
    // `dayStatement` selects the columns wanted of one day's finals, with the app id and the day text
    // as its two parameters. `visit` gets each row with its day, the days in ascending order.
    // With `next`, the range is one part of a walk that goes on at `next`: the gap between `to` and
    // `next` is checked too, as the walk of the whole range checks it, so parts read apart and taken
    // in day order give the rows and the error of one walk.
    static void run(SQLiteConnection& connection, std::string_view dayStatement, int64_t appID, Day from,
                    Day to, const std::function<void(Day day, const SQLiteRow& row)>& visit,
                    std::optional<Day> next = std::nullopt);
    // The same walk for the finals of these phrases alone (ascending and distinct): `dayStatement`
    // makes the statement for a day and `count` phrase ids, the app id and the day text its first two
    // parameters and the ids the rest. Each day's rows are read in slices of the ids, in their order,
    // and the gaps are checked for every phrase, as the walk of all of them checks them.
    static void run(SQLiteConnection& connection,
                    const std::function<std::string(size_t count)>& dayStatement, int64_t appID, Day from,
                    Day to, std::span<const int64_t> phraseIDs,
                    const std::function<void(Day day, const SQLiteRow& row)>& visit);
};

}  // namespace quorvel
