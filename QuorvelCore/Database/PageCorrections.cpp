#include "QuorvelCore/Database/PageCorrections.h"

#include <sqlite3.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel::PageCorrections {

namespace {

// The finals that may be corrections, from the index of finals, which holds their status: most
// phrases have a final and few are corrections, so few rows are read. A status kind that is no text
// is decoded as well, to fail as a speaking reading that is no status does.
constexpr std::string_view finalsSQL =
    "SELECT phrase_id, status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE app_id = ? AND day = ? AND sample = -1\n"
    "  AND (status_kind = 'corrected' OR typeof(status_kind) <> 'text')";

// Every reading's phrase and sample, from the primary key alone: an aggregate over them costs more
// than folding them here.
constexpr std::string_view samplesSQL =
    "SELECT phrase_id, sample FROM observation WHERE day = ? AND app_id = ? ORDER BY phrase_id, sample";

constexpr std::string_view sampleSQL =
    "SELECT status_kind, rank, rank_min, rank_max, detail FROM observation\n"
    "WHERE day = ? AND app_id = ? AND phrase_id = ? AND sample = ?";

// The row's status, from its five status columns at `first` on, when it is a correction.
std::optional<std::string> correctionOf(const SQLiteRow& row, int first) {
    const ObservationStatus status =
        RecordRows::observationStatus(row, {first, first + 1, first + 2, first + 3, first + 4});
    if (const auto* corrected = status.get<ObservationStatus::Corrected>())
        return corrected->to;
    return std::nullopt;
}

}  // namespace

std::map<int64_t, std::string> of(const QuorvelDatabase& db, int64_t appID, Day day) {
    static_assert(RankObservation::final == -1, "the statements name the final's sample");
    const std::string dayText = day.string();
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, std::string> corrections;
        SQLiteStatement finals = connection.query(finalsSQL, appID, dayText);
        finals.forEach([&](const SQLiteRow& row) {
            if (std::optional<std::string> to = correctionOf(row, 1))
                corrections.insert_or_assign(RowDecoding::required<int64_t>(row, 0), std::move(*to));
        });
        // The phrases without a final, each with its highest sample.
        std::vector<std::pair<int64_t, int64_t>> unfinished;
        std::optional<int64_t> phrase;
        bool finished = false;
        std::array<SQLiteRow::Cell, 2> cells;
        SQLiteStatement samples = connection.query(samplesSQL, dayText, appID);
        samples.forEach([&](const SQLiteRow& row) {
            row.cells(0, cells);
            const int64_t phraseID =
                cells[0].kind == SQLITE_INTEGER ? cells[0].integer : RowDecoding::required<int64_t>(row, 0);
            const int64_t sample =
                cells[1].kind == SQLITE_INTEGER ? cells[1].integer : RowDecoding::required<int64_t>(row, 1);
            if (phrase != phraseID) {
                phrase = phraseID;
                finished = false;
                unfinished.emplace_back(phraseID, sample);
            }
            if (finished)
                return;
            if (sample == RankObservation::final) {
                finished = true;
                unfinished.pop_back();
                return;
            }
            unfinished.back().second = sample;
        });
        if (unfinished.empty())
            return corrections;
        SQLiteStatement sample = connection.prepare(sampleSQL);
        for (const auto& [unfinishedID, highestSample] : unfinished) {
            const int64_t phraseID = unfinishedID;
            sample.reset();
            sample.bindAll(dayText, appID, phraseID, highestSample);
            sample.forEach([&](const SQLiteRow& row) {
                if (std::optional<std::string> to = correctionOf(row, 0))
                    corrections.insert_or_assign(phraseID, std::move(*to));
            });
        }
        return corrections;
    });
}

}  // namespace quorvel::PageCorrections
