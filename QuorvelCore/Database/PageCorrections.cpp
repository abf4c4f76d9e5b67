#include "QuorvelCore/Database/PageCorrections.h"

#include <sqlite3.h>

#include <array>
#include <optional>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel::PageCorrections {

namespace {

// The primary key's order: each phrase's final (sample -1) first, then its samples upward.
constexpr std::string_view readingsSQL =
    "SELECT phrase_id, sample, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE day = ? AND app_id = ? ORDER BY phrase_id, sample";

}  // namespace

std::map<int64_t, std::string> of(const QuorvelDatabase& db, int64_t appID, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, std::string> corrections;
        SQLiteStatement rows = connection.query(readingsSQL, day.string(), appID);
        std::array<SQLiteRow::Cell, 3> cells;
        std::optional<int64_t> phrase;
        bool decided = false;  // the phrase's final was met: its samples do not speak
        rows.forEach([&](const SQLiteRow& row) {
            row.cells(0, cells);
            const int64_t phraseID =
                cells[0].kind == SQLITE_INTEGER ? cells[0].integer : RowDecoding::required<int64_t>(row, 0);
            const int64_t sample =
                cells[1].kind == SQLITE_INTEGER ? cells[1].integer : RowDecoding::required<int64_t>(row, 1);
            if (phrase != phraseID) {
                phrase = phraseID;
                decided = false;
            } else if (decided) {
                return;
            }
            decided = sample == RankObservation::final;
            // Each later sample speaks over the one before.
            if (cells[2].kind == SQLITE_TEXT && cells[2].text != "corrected") {
                corrections.erase(phraseID);
                return;
            }
            const ObservationStatus status = RecordRows::observationStatus(row, {2, 3, 4, 5, 6});
            if (const auto* corrected = status.get<ObservationStatus::Corrected>())
                corrections.insert_or_assign(phraseID, corrected->to);
            else
                corrections.erase(phraseID);
        });
        return corrections;
    });
}

}  // namespace quorvel::PageCorrections
