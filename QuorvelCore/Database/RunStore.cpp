#include "QuorvelCore/Database/RunStore.h"

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"

namespace quorvel {

namespace {

// A stored report that does not read is treated as none: the run then counts as never finished.
std::optional<RunReport> decodeReport(const std::optional<std::string>& text) {
    return decoded<RunReport>(text, "A stored run report");
}

}  // namespace

int64_t RunStore::beginRun(const QuorvelDatabase& db, Day day, std::string_view trigger, Instant startedAt) {
    return db.write([&](SQLiteConnection& connection) {
        connection.execute("INSERT INTO run (day, trigger, started_at) VALUES (?, ?, ?)", day.string(),
                           trigger, databaseStamp(startedAt));
        return connection.lastInsertRowID();
    });
}

void RunStore::finishRun(const QuorvelDatabase& db, int64_t id, Instant endedAt, const RunReport& report) {
    // Encoded before the write begins, so a report that does not encode writes nothing.
    std::string text = writeJSON(JSON(report));
    db.write([&](SQLiteConnection& connection) {
        connection.execute("UPDATE run SET ended_at = ?, report = ? WHERE id = ?", databaseStamp(endedAt),
                           text, id);
    });
}

std::vector<RunRecord> RunStore::runs(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<RunRecord> records;
        SQLiteStatement rows = connection.query(
            "SELECT id, started_at, ended_at, report, trigger FROM run WHERE day = ? ORDER BY id",
            day.string());
        rows.forEach([&](const SQLiteRow& row) {
            RunRecord record;
            record.report = decodeReport(RowDecoding::optional<std::string>(row, "report"));
            record.id = RowDecoding::required<int64_t>(row, "id");
            record.day = day;
            record.startedAt = RowDecoding::required<Instant>(row, "started_at");
            record.endedAt = RowDecoding::optional<Instant>(row, "ended_at");
            record.trigger = RowDecoding::optional<std::string>(row, "trigger");
            records.push_back(std::move(record));
        });
        return records;
    });
}

std::set<Day> RunStore::daysWithRun(const QuorvelDatabase& db, Day from, Day to) {
    return db.read([&](SQLiteConnection& connection) {
        std::set<Day> days;
        SQLiteStatement rows = connection.query("SELECT DISTINCT day FROM run WHERE day >= ? AND day <= ?",
                                                from.string(), to.string());
        rows.forEach([&](const SQLiteRow& row) {
            if (auto day = Day::parse(RowDecoding::required<std::string>(row, "day")))
                days.insert(*day);
        });
        return days;
    });
}

bool RunStore::anyRun(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) {
        return connection.scalar<int64_t>("SELECT EXISTS (SELECT 1 FROM run)").value_or(0) != 0;
    });
}

std::optional<Day> RunStore::lastRunDay(const QuorvelDatabase& db, Day before) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<Day> {
        auto day = connection.scalar<std::string>("SELECT MAX(day) FROM run WHERE day < ?", before.string());
        if (!day)
            return std::nullopt;
        return Day::parse(*day);
    });
}

std::vector<std::optional<std::string>> RunStore::runReports(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<std::optional<std::string>> reports;
        connection.query("SELECT report FROM run WHERE day = ? ORDER BY id", day.string())
            .forEach([&](const SQLiteRow& row) {
                reports.push_back(RowDecoding::optional<std::string>(row, "report"));
            });
        return reports;
    });
}

}  // namespace quorvel
