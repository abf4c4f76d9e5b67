// The rank histories' reads of the final observations: only the day, phrase and status of each row,
// from the finals index alone, decoded in place.
#include "QuorvelCore/Database/RankHistoryStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "QuorvelCore/Database/FinalDayWalk.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

namespace {

enum FinalColumn {
    dayColumn,
    phraseColumn,
    kindColumn,
    rankColumn,
    rankMinColumn,
    rankMaxColumn,
    detailColumn
};

constexpr std::string_view appFinalsSQL =
    "SELECT day, phrase_id, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE app_id = ? AND sample = -1 AND day >= ? AND day <= ? ORDER BY day, phrase_id";
// The same for one day: run once per day of a short range, so no row carries its day.
constexpr std::string_view dayFinalsSQL =
    "SELECT phrase_id, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE app_id = ? AND sample = -1 AND day = ? ORDER BY phrase_id";
// The same for some of the phrases, the ids from the third parameter on. Left to itself, SQLite takes
// the unique key's index for the list and reads each row from the table, page after page that the
// finals index holds in its own.
std::string dayFinalsOfSQL(size_t count) {
    return "SELECT phrase_id, status_kind, rank, rank_min, rank_max, detail FROM observation INDEXED BY "
           "observation_final\n"
           "WHERE app_id = ? AND sample = -1 AND day = ? AND phrase_id IN (" +
           placeholders(count) + ") ORDER BY phrase_id";
}
// Ranges up to this many days are read a day at a time.
constexpr size_t dayByDayLimit = 400;

using Cells = std::array<SQLiteRow::Cell, 7>;

// A row of a day's finals (dayFinalsSQL, dayFinalsOfSQL) to `visit`, with its day.
struct DayFinalVisit {
    const RankHistoryStore::FinalVisit& visit;
    std::array<SQLiteRow::Cell, 6> cells{};

    void operator()(Day day, const SQLiteRow& row) {
        row.cells(0, cells);
        ObservationStatus status = RecordRows::observationStatus(row, std::span(cells).subspan<1, 5>(), 1);
        const int64_t phraseID =
            cells[0].kind == SQLITE_INTEGER ? cells[0].integer : RowDecoding::required<int64_t>(row, 0);
        visit(day, phraseID, std::move(status));
    }
};

void walkFinalStatuses(SQLiteConnection& connection, int64_t appID, Day from, Day to, std::optional<Day> next,
                       const RankHistoryStore::FinalVisit& visit) {
    DayFinalVisit each{visit};
    FinalDayWalk::run(
        connection, dayFinalsSQL, appID, from, to, [&](Day day, const SQLiteRow& row) { each(day, row); },
        next);
}

}  // namespace

void RankHistoryStore::forEachFinalStatus(const QuorvelDatabase& db, int64_t appID, Day from, Day to,
                                          Day next, const FinalVisit& visit) {
    db.read(
        [&](SQLiteConnection& connection) { walkFinalStatuses(connection, appID, from, to, next, visit); });
}

void RankHistoryStore::forEachFinalStatus(const QuorvelDatabase& db, int64_t appID, Day from, Day to,
                                          const std::vector<int64_t>& phraseIDs, const FinalVisit& visit) {
    std::vector<int64_t> distinct = phraseIDs;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    db.read([&](SQLiteConnection& connection) {
        DayFinalVisit each{visit};
        FinalDayWalk::run(connection, dayFinalsOfSQL, appID, from, to, distinct,
                          [&](Day day, const SQLiteRow& row) { each(day, row); });
    });
}

void RankHistoryStore::forEachFinalStatus(const QuorvelDatabase& db, int64_t appID, Day from, Day to,
                                          const FinalVisit& visit) {
    if (!(to < from) && !(from.adding(static_cast<int64_t>(dayByDayLimit)) <= to)) {
        db.read([&](SQLiteConnection& connection) {
            walkFinalStatuses(connection, appID, from, to, std::nullopt, visit);
        });
        return;
    }
    db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query(appFinalsSQL, appID, from.string(), to.string());
        // The rows come by day: each day's text is parsed once.
        std::string dayText;
        Day day;
        Cells cells;
        rows.forEach([&](const SQLiteRow& row) {
            row.cells(0, cells);
            const SQLiteRow::Cell& dayCell = cells[dayColumn];
            if (dayCell.kind != SQLITE_TEXT)
                RowDecoding::required<std::string>(row, dayColumn);  // throws the mismatch
            if (dayCell.text != dayText) {
                std::optional<Day> parsed = Day::parse(dayCell.text);
                if (!parsed)
                    throw StorageError::corrupt("observation day");
                dayText = dayCell.text;
                day = *parsed;
            }
            ObservationStatus status =
                RecordRows::observationStatus(row, std::span(cells).subspan<kindColumn, 5>(), kindColumn);
            const int64_t phraseID = cells[phraseColumn].kind == SQLITE_INTEGER
                                         ? cells[phraseColumn].integer
                                         : RowDecoding::required<int64_t>(row, phraseColumn);
            visit(day, phraseID, std::move(status));
        });
    });
}

}  // namespace quorvel
