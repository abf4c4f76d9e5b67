/*
 * Builds the database object over its connection pool and answers when measuring last took place.
 * Both factories migrate the pool before they pass it to the private constructor, so a failed
 * opening or migration throws and no object over an outdated schema gets out. The queries then go
 * through read().
 */
#include "QuorvelCore/Database/QuorvelDatabase.h"

#include <cmath>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/Migrations.h"
#include "QuorvelCore/Database/Migrator.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"

namespace quorvel {

namespace {

constexpr double standardBusyTimeout = 15;

std::chrono::milliseconds milliseconds(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, gives zero too.
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    // The cap keeps the product within what llround can return, even for infinity; 0.25 gives 250.
    return std::chrono::milliseconds(std::llround(std::min(seconds, 1e9) * 1000));
}

// Whether a stored run report reads as a run report and tells of a run that counts: no error and
// not stopped offline.
bool reportCounts(const std::string& text) {
    const std::optional<RunReport> report = decoded<RunReport>(text, "A stored run report");
    return report && !report->error && !report->stoppedOffline;
}

}  // namespace

QuorvelDatabase::QuorvelDatabase(std::unique_ptr<SQLitePool> writer)
    : writer_(std::move(writer)), markMemo_(newMarkMemo()) {}

std::shared_ptr<QuorvelDatabase> QuorvelDatabase::open(const std::filesystem::path& path,
                                                       double busyTimeout) {
    SQLitePool::Settings settings;
    settings.busyTimeout = milliseconds(busyTimeout);
    settings.admit = Migrator::refuseForeign;
    // This hook migrates a file that is opened again later; the first opening is migrated by the
    // direct call below.
    settings.reopened = [](SQLiteConnection& connection) { Migrations::migrator().migrate(connection); };
    auto pool = SQLitePool::open(path, settings);
    Migrations::migrator().migrate(*pool);
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<QuorvelDatabase>(new QuorvelDatabase(std::move(pool)));
}

std::shared_ptr<QuorvelDatabase> QuorvelDatabase::inMemory() {
    auto pool = SQLitePool::inMemory(milliseconds(standardBusyTimeout));
    Migrations::migrator().migrate(*pool);
    return std::shared_ptr<QuorvelDatabase>(new QuorvelDatabase(std::move(pool)));
}

std::optional<Instant> QuorvelDatabase::lastMeasurementEnded() const {
    return read([](SQLiteConnection& connection) -> std::optional<Instant> {
        // Newest goes by id, not by end time. The limit bounds how many reports are decoded: if
        // none of those 500 counts, the answer is none, even when an older run would count.
        SQLiteStatement rows = connection.query(
            "SELECT ended_at, report FROM run\n"
            "WHERE ended_at IS NOT NULL AND report IS NOT NULL AND trigger != ?\n"
            "ORDER BY id DESC LIMIT 500",
            "server");
        while (rows.step()) {
            SQLiteRow row = rows.row();
            if (!reportCounts(row.text(1)))
                continue;
            // An end that does not read as an instant tells nothing: look further back.
            if (auto ended = parseDatabaseStamp(row.text(0)))
                return ended;
        }
        return std::nullopt;
    });
}

std::optional<Day> QuorvelDatabase::lastMeasuredDay() const {
    return read([](SQLiteConnection& connection) -> std::optional<Day> {
        // MAX over an empty table gives a row holding NULL, not an absence of rows.
        auto day = connection.scalar<std::string>("SELECT MAX(day) FROM observation");
        if (!day)
            return std::nullopt;
        // A day text that does not parse gives nullopt here, where popularityEstimates throws.
        return Day::parse(*day);
    });
}

}  // namespace quorvel
