/*
 * Opens the database pool, on a file or in memory, and answers two questions from it: when the
 * last run that counts ended, and which day was observed last. Both ways of opening migrate the
 * pool before wrapping it, so no caller holds an object with an older schema. The queries go
 * through read(), one transaction each. SQL narrows the runs down, while reportCounts judges the
 * stored JSON in C++, row by row.
 */
#include "QuorvelCore/QuorvelDatabase.h"

#include <cmath>

#include "QuorvelCore/JSON.h"
#include "QuorvelCore/Migrations.h"

namespace quorvel {

namespace {

constexpr double standardBusyTimeout = 15;

std::chrono::milliseconds milliseconds(double seconds) {
    // Negated so that NaN, for which every comparison is false, gives zero just as negative
    // numbers do.
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    // The cap keeps the product at 1e12 or less, well inside what llround can return, even for an
    // infinite wait; 0.25 becomes 250 ms.
    return std::chrono::milliseconds(std::llround(std::min(seconds, 1e9) * 1000));
}

bool isWholeNumber(const JSON& value) {
    if (value.is_number_integer())
        return true;
    // A count written as 3.0 passes, 3.5 does not.
    return value.is_number_float() && std::nearbyint(value.get<double>()) == value.get<double>();
}

bool isTextList(const JSON& value) {
    if (!value.is_array())
        return false;
    for (const JSON& item : value) {
        if (!item.is_string())
            return false;
    }
    return true;
}

// Whether a stored run report reads as a run report (every required field present with its type) and
// tells of a run that counts: no error and not stopped offline.
bool reportCounts(const std::string& text) {
    JSON report;
    try {
        report = parseJSON(text);
    } catch (const JSONError&) {
        return false;
    }
    if (!report.is_object())
        return false;
    // Points into `report`, so the result is good only while `report` lives unchanged; null means
    // the key is absent.
    auto member = [&](const char* key) -> const JSON* {
        auto found = report.find(key);
        return found == report.end() ? nullptr : &*found;
    };
    const JSON* day = member("day");
    if (!day || !day->is_string() || !Day::parse(day->get<std::string>()))
        return false;
    for (const char* key : {"searches", "measured", "notRanked", "corrected", "suspect", "failed", "skipped",
                            "open", "canariesPassed", "canariesTotal", "listingsFailed"}) {
        const JSON* count = member(key);
        if (!count || !isWholeNumber(*count))
            return false;
    }
    for (const char* key : {"problems", "hostsStopped"}) {
        const JSON* list = member(key);
        if (!list || !isTextList(*list))
            return false;
    }
    const JSON* stoppedOffline = member("stoppedOffline");
    if (!stoppedOffline || !stoppedOffline->is_boolean())
        return false;
    const JSON* error = member("error");
    // The error may be missing or null, but any other type than text makes the whole report
    // unreadable.
    if (error && !error->is_null() && !error->is_string())
        return false;
    bool failed = error && error->is_string();
    return !failed && !stoppedOffline->get<bool>();
}

}  // namespace

QuorvelDatabase::QuorvelDatabase(std::unique_ptr<SQLitePool> writer) : writer_(std::move(writer)) {}

std::shared_ptr<QuorvelDatabase> QuorvelDatabase::open(const std::filesystem::path& path,
                                                       double busyTimeout) {
    SQLitePool::Settings settings;
    settings.busyTimeout = milliseconds(busyTimeout);
    auto pool = SQLitePool::open(path, settings);
    Migrations::migrator().migrate(*pool);
    // The constructor is private, which make_shared could not reach, hence the plain new.
    return std::shared_ptr<QuorvelDatabase>(new QuorvelDatabase(std::move(pool)));
}

std::shared_ptr<QuorvelDatabase> QuorvelDatabase::inMemory() {
    auto pool = SQLitePool::inMemory(milliseconds(standardBusyTimeout));
    Migrations::migrator().migrate(*pool);
    return std::shared_ptr<QuorvelDatabase>(new QuorvelDatabase(std::move(pool)));
}

std::optional<Instant> QuorvelDatabase::lastMeasurementEnded() const {
    return read([](SQLiteConnection& connection) -> std::optional<Instant> {
        // Newest means highest id, not latest end. The limit applies before the reports are
        // judged, so 500 rows that don't count give no instant even if an older one would.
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
        // Over an empty table MAX still yields one row, holding NULL. A newest day that does not
        // parse gives no day; earlier ones are not tried.
        auto day = connection.scalar<std::string>("SELECT MAX(day) FROM observation");
        if (!day)
            return std::nullopt;
        return Day::parse(*day);
    });
}

}  // namespace quorvel
