/*
 * Stores and reads two kinds of figures for a term in a country: a popularity by week and an
 * estimate by store and day. Reads answer with the newest row. The list forms number the asked
 * pairs, bind them in batches into a common table expression, and use the number that comes back
 * to put each answer in its pair's slot; the forms for one pair ask with a list of one. Writes and
 * reads must fold terms and countries alike, or a stored row is not found.
 */
#include "QuorvelCore/Database/QuorvelDatabase.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/StorageError.h"

#include <algorithm>
#include <functional>
#include <string>

namespace quorvel {

namespace {

constexpr std::string_view readingSQL =
    "SELECT popularity, week, source, fetched_at FROM popularity WHERE term = ? AND country = ?\n"
    "ORDER BY week DESC LIMIT 1";

// Leaves out source, so a replaced imported row goes back to the column's default, "appleads".
constexpr std::string_view saveSQL =
    "INSERT OR REPLACE INTO popularity (week, country, term, popularity, in_genre, rank_in_genre, "
    "fetched_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?)";

// An imported figure only fills a week that has none yet.
constexpr std::string_view saveImportedSQL =
    "INSERT OR IGNORE INTO popularity (week, country, term, popularity, fetched_at, source)\n"
    "VALUES (?, ?, ?, ?, ?, ?)";

// Pairs asked at once go into one statement as a list of bound values, this many pairs a statement
// (three values each, well inside SQLite's limit on parameters).
constexpr size_t pairsPerStatement = 1000;

// Calls run with consecutive ranges: a total of 2500 gives (0, 1000), (1000, 1000) and (2000,
// 500). A total of zero never calls it, so count is at least 1, which askedPairsSQL needs: an
// empty VALUES list does not parse.
void forEachBatch(size_t total, const std::function<void(size_t first, size_t count)>& run) {
    for (size_t first = 0; first < total; first += pairsPerStatement)
        run(first, std::min(pairsPerStatement, total - first));
}

// "WITH asked(i, term, country) AS (VALUES (?, ?, ?), ...) " for `count` pairs.
std::string askedPairsSQL(size_t count) {
    std::string sql = "WITH asked(i, term, country) AS (VALUES ";
    // A pair adds at most eight characters, so ten for each and four more hold the list and its
    // closing without growing the string again.
    sql.reserve(sql.size() + count * 10 + 4);
    for (size_t i = 0; i < count; ++i)
        sql += i == 0 ? "(?,?,?)" : ",(?,?,?)";
    sql += ")\n";
    return sql;
}

// Binds each pair's place in `asked`, its term as `key` makes it and its lower-cased country.
template <typename Key>
void bindAskedPairs(SQLiteStatement& statement, const std::vector<QuorvelDatabase::TermIn>& asked, size_t first,
                    size_t count, Key key) {
    // SQLite numbers parameters from 1, hence the increment before each bind. The pairs end up
    // using 1 to 3 * count, so a caller's further parameters start after that.
    int index = 0;
    for (size_t i = first; i < first + count; ++i) {
        // The place is counted over the whole list, not the batch: the second batch starts at
        // 1000, so its answers land in their own slots.
        statement.bind(++index, static_cast<int64_t>(i));
        statement.bind(++index, key(asked[i].term));
        statement.bind(++index, lowercased(asked[i].country));
    }
}

}  // namespace

std::optional<int64_t> QuorvelDatabase::popularity(std::string_view term, std::string_view country) const {
    // The answer has one slot for each asked pair, found or not, so front() exists here.
    return popularities({TermIn{term, country}}).front();
}

// Slot i answers asked[i], and a pair with no stored figure stays nullopt. A pair asked twice is
// answered twice, since each has its own number.
std::vector<std::optional<int64_t>> QuorvelDatabase::popularities(const std::vector<TermIn>& asked) const {
    std::vector<std::optional<int64_t>> figures(asked.size());
    if (asked.empty())
        return figures;
    // One read encloses all batches, so a list of more than 1000 pairs is still answered from a
    // single snapshot.
    return read([&](SQLiteConnection& connection) {
        // Each asked pair looks up its own greatest week through popularity_term, as one read would.
        forEachBatch(asked.size(), [&](size_t first, size_t count) {
            SQLiteStatement statement = connection.prepare(
                askedPairsSQL(count) +
                "SELECT asked.i, (SELECT p.popularity FROM popularity p WHERE p.term = asked.term\n"
                "AND p.country = asked.country ORDER BY p.week DESC LIMIT 1) FROM asked");
            bindAskedPairs(statement, asked, first, count, [](std::string_view term) { return lowercased(term); });
            while (statement.step()) {
                const SQLiteRow row = statement.row();
                // The query sets no order for its rows, so the slot comes from the returned
                // number. A pair without a figure still gives a row, with NULL from the inner
                // SELECT, which becomes nullopt.
                figures.at(static_cast<size_t>(row.int64(0))) = row.optionalInt64(1);
            }
        });
        return figures;
    });
}

// Picks the same row as popularity() does, the greatest week, but keeps the week, source and fetch
// time with the figure.
std::optional<PopularityReading> QuorvelDatabase::popularityReading(std::string_view term,
                                                                    std::string_view country) const {
    return read([&](SQLiteConnection& connection) -> std::optional<PopularityReading> {
        SQLiteStatement rows = connection.query(readingSQL, lowercased(term), lowercased(country));
        if (!rows.step())
            return std::nullopt;
        const SQLiteRow row = rows.row();
        return PopularityReading{
            RowDecoding::required<int64_t>(row, "popularity"),
            RowDecoding::required<std::string>(row, "week"),
            parsePopularitySource(RowDecoding::required<std::string>(row, "source")),
            RowDecoding::required<Instant>(row, "fetched_at"),
        };
    });
}

// The rows share one transaction, so a failure part way stores none of them. An empty list opens
// no write at all.
void QuorvelDatabase::savePopularity(const std::vector<PopularityRow>& rows, Instant fetchedAt) const {
    if (rows.empty())
        return;
    // Made once, before the loop, so that the rows of one fetch carry the same fetched_at.
    const std::string stamp = databaseStamp(fetchedAt);
    write([&](SQLiteConnection& connection) {
        SQLiteStatement insert = connection.prepare(saveSQL);
        for (const PopularityRow& row : rows) {
            // SQLite refuses new values on a statement that has run until it is reset; on the
            // first round the reset changes nothing.
            insert.reset();
            insert.bindAll(row.week, lowercased(row.country), lowercased(row.term), row.popularity,
                           row.inGenre, row.rankInGenre, stamp);
            insert.run();
        }
    });
}

void QuorvelDatabase::saveImportedPopularity(const std::vector<ImportedPopularity>& figures,
                                             PopularitySource source) const {
    if (figures.empty())
        return;
    write([&](SQLiteConnection& connection) { saveImportedPopularity(connection, figures, source); });
}

// Runs in the caller's transaction, so an import can commit its figures together with its other
// writes. When two figures in the list clash on the table's key, the first stays, because the
// insert ignores the second.
void QuorvelDatabase::saveImportedPopularity(SQLiteConnection& connection,
                                             const std::vector<ImportedPopularity>& figures,
                                             PopularitySource source) {
    SQLiteStatement insert = connection.prepare(saveImportedSQL);
    for (const ImportedPopularity& figure : figures) {
        insert.reset();
        // Each figure brings its own reading time, unlike savePopularity, where one stamp serves
        // the whole list.
        insert.bindAll(figure.week, lowercased(figure.country), lowercased(figure.term), figure.popularity,
                       databaseStamp(figure.readAt), storedValue(source));
        insert.run();
    }
}

}  // namespace quorvel

namespace quorvel {

std::optional<PopularityEstimate> QuorvelDatabase::popularityEstimate(std::string_view term, Store store,
                                                                      std::string_view country) const {
    return popularityEstimates(store, {TermIn{term, country}}).front();
}

// Slots work as in popularities(), but terms are matched by PopularityEstimates::termKey, the key
// savePopularityEstimate stores, and not by plain lower-casing.
std::vector<std::optional<PopularityEstimate>> QuorvelDatabase::popularityEstimates(
    Store store, const std::vector<TermIn>& asked) const {
    std::vector<std::optional<PopularityEstimate>> estimates(asked.size());
    if (asked.empty())
        return estimates;
    return read([&](SQLiteConnection& connection) {
        // Each asked pair finds the row of its newest day through the primary key, then reads that row.
        forEachBatch(asked.size(), [&](size_t first, size_t count) {
            // For a pair with no estimate the inner SELECT is NULL, which equals no rowid, so the
            // join drops the pair and its slot keeps the nullopt it started with.
            SQLiteStatement statement = connection.prepare(
                askedPairsSQL(count) +
                "SELECT asked.i, e.day AS day, e.value AS value, e.letters AS letters, e.place AS place,\n"
                "e.typed AS typed FROM asked JOIN popularity_estimate e ON e.rowid = (\n"
                "SELECT n.rowid FROM popularity_estimate n WHERE n.store = ? AND n.country = asked.country\n"
                "AND n.term = asked.term ORDER BY n.day DESC LIMIT 1)");
            bindAskedPairs(statement, asked, first, count,
                           [](std::string_view term) { return PopularityEstimates::termKey(term); });
            // The store's placeholder stands after those of the pairs in the text, so its number
            // follows theirs: 4 for one pair, 3001 for a full batch. It is bound once a batch, as
            // all pairs share the store.
            statement.bind(static_cast<int>(3 * count + 1), storedValue(store));
            while (statement.step()) {
                const SQLiteRow row = statement.row();
                std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
                // An unreadable day fails the whole read; leaving the slot empty would pass for a
                // pair that has no estimate.
                if (!day)
                    throw StorageError::corrupt("popularity_estimate day");
                estimates.at(static_cast<size_t>(row.int64(0))) =
                    PopularityEstimate{RowDecoding::required<int64_t>(row, "value"),
                                       RowDecoding::optional<int64_t>(row, "letters"),
                                       RowDecoding::optional<int64_t>(row, "place"),
                                       RowDecoding::optional<std::string>(row, "typed"), *day};
            }
        });
        return estimates;
    });
}

// The day comes from the estimate, while `at` only fills estimated_at. Saving again under the same
// key replaces the row, including letters, place and typed.
void QuorvelDatabase::savePopularityEstimate(const PopularityEstimate& estimate, std::string_view term, Store store,
                                             std::string_view country, Instant at) const {
    write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT OR REPLACE INTO popularity_estimate (store, country, term, day, value, letters, place, typed, "
            "estimated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            std::string(storedValue(store)), lowercased(country), PopularityEstimates::termKey(term),
            estimate.day.string(), estimate.value, estimate.letters, estimate.place, estimate.typed,
            databaseStamp(at));
    });
}

}  // namespace quorvel
