/*
 * Keeps daily search counts per app, territory and metric, and adds them up for display. Saving
 * works day by day: it looks up the latest processing date stored for the report's metrics, skips
 * the day if that date is later, and otherwise deletes those metrics' rows and inserts the new
 * ones. Reading sums over territories in SQL and folds the rows of a day into one total. Both
 * sides rely on the same stored metric names, written by storedValue and read back by
 * parseSearchTrafficMetric.
 */
#include "QuorvelCore/Database/SearchTrafficStore.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

// Binds the app id, the day and the report's metrics, in that order, to a statement prepared for
// "... WHERE app_id = ? AND day = ? AND metric IN (...)".
void bindDayOfReport(SQLiteStatement& statement, int64_t appID, const std::string& day,
                     const std::vector<SearchTrafficCount::Metric>& owned) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, and these
    // statements are reused for each day.
    statement.reset();
    statement.bind(1, appID);
    statement.bind(2, std::string_view(day));
    int index = 3;
    for (SearchTrafficCount::Metric metric : owned)
        statement.bind(index++, storedValue(metric));
}

}  // namespace

void SearchTrafficStore::saveSearchTraffic(const QuorvelDatabase& db, int64_t appID, AppleReport report,
                                           const std::vector<SearchTrafficCount>& counts,
                                           const std::optional<std::set<Day>>& covering, Day processingDate) {
    db.write([&](SQLiteConnection& connection) {
        saveSearchTraffic(connection, appID, report, counts, covering, processingDate);
    });
}

void SearchTrafficStore::saveSearchTraffic(SQLiteConnection& connection, int64_t appID, AppleReport report,
                                           const std::vector<SearchTrafficCount>& counts,
                                           const std::optional<std::set<Day>>& covering, Day processingDate) {
    // The metric filter keeps two reports apart: replacing a day for one leaves the other's rows
    // for that day untouched.
    const std::vector<SearchTrafficCount::Metric> owned = metrics(report);
    const std::string list = "(" + placeholders(owned.size()) + ")";

    // The pointers refer into counts, which outlives them.
    std::map<Day, std::vector<const SearchTrafficCount*>> byDay;
    for (const SearchTrafficCount& count : counts)
        byDay[count.day].push_back(&count);
    std::set<Day> handled;
    // A covered day without counts is still handled: with days 1 to 3 covered and counts for 1 and
    // 3 only, day 2 loses its stored rows. Without covering, such a day cannot be told apart and
    // stays as it is.
    if (covering) {
        handled = *covering;
    } else {
        for (const auto& entry : byDay)
            handled.insert(entry.first);
    }

    const std::string processed = processingDate.string();
    SQLiteStatement latest = connection.prepare(
        "SELECT MAX(processing_date) FROM search_traffic WHERE app_id = ? AND day = ? AND metric IN " + list);
    SQLiteStatement remove =
        connection.prepare("DELETE FROM search_traffic WHERE app_id = ? AND day = ? AND metric IN " + list);
    // A plain insert: two counts with the same day, territory and metric would break the primary
    // key, so the caller must pass each combination once.
    SQLiteStatement insert = connection.prepare(
        "INSERT INTO search_traffic (app_id, day, territory, metric, value, processing_date) VALUES (?, ?, "
        "?, "
        "?, ?, ?)");

    for (const Day& day : handled) {
        const std::string dayText = day.string();
        bindDayOfReport(latest, appID, dayText, owned);
        std::optional<std::string> stored;
        // MAX without GROUP BY returns one row even when nothing matches, with a null that leaves
        // stored empty, so a new day is written. An equal date also goes through, which makes
        // saving the same report twice harmless.
        if (latest.step())
            stored = latest.row().optionalText(0);
        // Ends the select before the rows it looked at are deleted.
        latest.reset();
        // The texts are "yyyy-MM-dd", so text order is date order.
        if (stored && *stored != processed && processed < *stored)
            continue;

        bindDayOfReport(remove, appID, dayText, owned);
        remove.run();

        const auto ofDay = byDay.find(day);
        if (ofDay == byDay.end())
            continue;
        for (const SearchTrafficCount* count : ofDay->second) {
            if (std::find(owned.begin(), owned.end(), count->metric) == owned.end())
                continue;
            insert.reset();
            insert.bindAll(appID, dayText, count->territory, storedValue(count->metric), count->value,
                           processed);
            insert.run();
        }
    }
}

std::vector<SearchTrafficTotal> SearchTrafficStore::searchTraffic(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<Day, SearchTrafficTotal> totals;
        connection
            .query(
                "SELECT day, metric, SUM(value) AS value FROM search_traffic WHERE app_id = ? GROUP BY day, "
                "metric",
                appID)
            .forEach([&](const SQLiteRow& row) {
                const std::optional<std::string> dayText = row.optionalText(0);
                const std::optional<std::string> metricText = row.optionalText(1);
                const std::optional<Day> day = dayText ? Day::parse(*dayText) : std::nullopt;
                const std::optional<SearchTrafficCount::Metric> metric =
                    metricText ? parseSearchTrafficMetric(*metricText) : std::nullopt;
                if (!day || !metric)
                    return;
                // A day arrives as up to three rows, one per metric; the first creates the total
                // and the others fill it in. Impressions of 40 and 10 in two territories come as a
                // single row of 50.
                SearchTrafficTotal& total = totals.try_emplace(*day, SearchTrafficTotal{*day}).first->second;
                const int64_t value = row.optionalInt64(2).value_or(0);
                switch (*metric) {
                    case SearchTrafficCount::Metric::impressions:
                        total.impressions = value;
                        break;
                    case SearchTrafficCount::Metric::pageViews:
                        total.pageViews = value;
                        break;
                    case SearchTrafficCount::Metric::firstDownloads:
                        total.firstDownloads = value;
                        break;
                }
            });
        std::vector<SearchTrafficTotal> result;
        result.reserve(totals.size());
        // The map is ordered by day, which gives the earliest-first result without ORDER BY in the
        // query.
        for (const auto& entry : totals)
            result.push_back(entry.second);
        return result;
    });
}

}  // namespace quorvel
