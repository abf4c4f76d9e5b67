#include "QuorvelCore/Database/FinalDayWalk.h"

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

// A final of the app whose day text sorts strictly between two day texts: no calendar day.
constexpr std::string_view strayDaySQL =
    "SELECT EXISTS (SELECT 1 FROM observation WHERE app_id = ? AND sample = -1 AND day > ? AND day < ?)";

}  // namespace

void FinalDayWalk::run(SQLiteConnection& connection, std::string_view dayStatement, int64_t appID, Day from,
                       Day to, const std::function<void(Day day, const SQLiteRow& row)>& visit,
                       std::optional<Day> next) {
    SQLiteStatement rows = connection.prepare(dayStatement);
    SQLiteStatement stray = connection.prepare(strayDaySQL);
    std::vector<Day> days = from.through(to);
    const size_t walked = days.size();
    if (next && walked > 0)
        days.push_back(*next);
    for (size_t index = 0; index < walked; ++index) {
        const Day day = days[index];
        const std::string text = day.string();
        rows.reset();
        rows.bindAll(appID, text);
        rows.forEach([&](const SQLiteRow& row) { visit(day, row); });
        if (index + 1 == days.size())
            break;
        stray.reset();
        stray.bindAll(appID, text, days[index + 1].string());
        if (stray.step() && stray.row().int64(0) != 0)
            throw StorageError::corrupt("observation day");
    }
}

}  // namespace quorvel
