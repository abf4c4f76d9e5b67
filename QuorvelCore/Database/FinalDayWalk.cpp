/*
 * Walks an app's finals day by day and hands each row to a visitor with its day. Both run forms
 * leave the order of days and the check between them to walkDays and differ only in how they read
 * one day. A day's rows are visited before the gap after it is checked, so the visitor may already
 * have taken rows when the walk throws.
 */
#include "QuorvelCore/Database/FinalDayWalk.h"

#include <vector>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

// A final of the app whose day text sorts strictly between two day texts: no calendar day.
constexpr std::string_view strayDaySQL =
    "SELECT EXISTS (SELECT 1 FROM observation WHERE app_id = ? AND sample = -1 AND day > ? AND day < ?)";

// The days of the range in order, each read by `readDay`, and the gap after each checked (up to
// `next` after the last).
void walkDays(SQLiteConnection& connection, int64_t appID, Day from, Day to, std::optional<Day> next,
              const std::function<void(Day day, const std::string& text)>& readDay) {
    SQLiteStatement stray = connection.prepare(strayDaySQL);
    std::vector<Day> days = from.through(to);
    const size_t walked = days.size();
    // Walking 1 to 3 March with next on the 4th lists four days but reads three; the fourth only
    // closes the last gap.
    if (next && walked > 0)
        days.push_back(*next);
    for (size_t index = 0; index < walked; ++index) {
        const Day day = days[index];
        const std::string text = day.string();
        readDay(day, text);
        // Without next nothing follows the last day, so no gap is left to check.
        if (index + 1 == days.size())
            break;
        stray.reset();
        // Both ends are excluded: "2024-03-01x" sorts after "2024-03-01" and before "2024-03-02",
        // so it is caught here.
        stray.bindAll(appID, text, days[index + 1].string());
        if (stray.step() && stray.row().int64(0) != 0)
            throw StorageError::corrupt("observation day");
    }
}

}  // namespace

void FinalDayWalk::run(SQLiteConnection& connection, std::string_view dayStatement, int64_t appID, Day from,
                       Day to, const std::function<void(Day day, const SQLiteRow& row)>& visit,
                       std::optional<Day> next) {
    SQLiteStatement rows = connection.prepare(dayStatement);
    walkDays(connection, appID, from, to, next, [&](Day day, const std::string& text) {
        rows.reset();
        rows.bindAll(appID, text);
        rows.forEach([&](const SQLiteRow& row) { visit(day, row); });
    });
}

void FinalDayWalk::run(SQLiteConnection& connection,
                       const std::function<std::string(size_t count)>& dayStatement, int64_t appID, Day from,
                       Day to, std::span<const int64_t> phraseIDs,
                       const std::function<void(Day day, const SQLiteRow& row)>& visit) {
    walkDays(connection, appID, from, to, std::nullopt, [&](Day day, const std::string& text) {
        forEachChunk(phraseIDs, [&](std::span<const int64_t> slice) {
            // The number of placeholders follows the slice, so the statement is prepared anew for
            // each one; the ids start at parameter 3.
            SQLiteStatement rows = connection.prepare(dayStatement(slice.size()));
            rows.bind(1, appID);
            rows.bind(2, text);
            for (size_t i = 0; i < slice.size(); ++i)
                rows.bind(static_cast<int>(i) + 3, slice[i]);
            rows.forEach([&](const SQLiteRow& row) { visit(day, row); });
        });
    });
}

}  // namespace quorvel
