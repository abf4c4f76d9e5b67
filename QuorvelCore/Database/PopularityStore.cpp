/*
 * Keeps two kinds of search popularity: weekly figures in table popularity and daily estimates in
 * popularity_estimate. Reads answer with the newest week or day stored for a term and country, and
 * the forms for a single pair mostly go through the batch forms. Weekly figures are written in two
 * ways: savePopularity replaces what a week holds, while the imported form yields to it. Both
 * sides fold term and country before touching the database, so a change to the folding on one side
 * would make stored rows unfindable from the other.
 */
#include "QuorvelCore/Database/PopularityStore.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

#include <algorithm>
#include <functional>
#include <string>

namespace quorvel {

namespace {

// Newest means the greatest week as the database orders the column, not the row fetched last.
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

}  // namespace

std::optional<int64_t> PopularityStore::popularity(const QuorvelDatabase& db, std::string_view term,
                                                   std::string_view country) {
    // front() has an element here because popularities returns one slot for each pair asked, found
    // or not.
    return popularities(db, {TermIn{term, country}}).front();
}

std::vector<std::optional<int64_t>> PopularityStore::popularities(const QuorvelDatabase& db,
                                                                  const std::vector<TermIn>& asked) {
    // Slot i answers asked[i], so the caller can match results by position and repeated pairs each
    // get their own answer. A pair with nothing stored keeps its empty slot.
    std::vector<std::optional<int64_t>> figures(asked.size());
    if (asked.empty())
        return figures;
    return db.read([&](SQLiteConnection& connection) {
        // Each asked pair looks up its own greatest week through popularity_term, all in one read: one
        // small statement stepped once a pair costs less than compiling the pairs into a statement.
        SQLiteStatement statement = connection.prepare(
            "SELECT popularity FROM popularity WHERE term = ? AND country = ? ORDER BY week DESC LIMIT 1");
        for (size_t i = 0; i < asked.size(); ++i) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this comes first in each round.
            statement.reset();
            statement.bindAll(lowercased(asked[i].term), lowercased(asked[i].country));
            if (statement.step())
                figures[i] = statement.row().optionalInt64(0);
        }
        return figures;
    });
}

std::optional<PopularityReading> PopularityStore::popularityReading(const QuorvelDatabase& db,
                                                                    std::string_view term,
                                                                    std::string_view country) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<PopularityReading> {
        // Folds the pair as popularities does, so both pick the same row; this one also brings the
        // week, source and fetch time.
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

void PopularityStore::savePopularity(const QuorvelDatabase& db, const std::vector<PopularityRow>& rows,
                                     Instant fetchedAt) {
    if (rows.empty())
        return;
    // Made once, so all rows of one call carry the same fetch time.
    const std::string stamp = databaseStamp(fetchedAt);
    db.write([&](SQLiteConnection& connection) {
        SQLiteStatement insert = connection.prepare(saveSQL);
        for (const PopularityRow& row : rows) {
            insert.reset();
            // Rows that differ only in letter case share a key: with "Chess" and then "chess" for
            // one week and country, the later row is the one that stays.
            insert.bindAll(row.week, lowercased(row.country), lowercased(row.term), row.popularity,
                           row.inGenre, row.rankInGenre, stamp);
            insert.run();
        }
    });
}

void PopularityStore::saveImportedPopularity(const QuorvelDatabase& db,
                                             const std::vector<ImportedPopularity>& figures,
                                             PopularitySource source) {
    if (figures.empty())
        return;
    // Passing the connection selects the overload below, which opens no write of its own; the
    // whole list lands in this one.
    db.write([&](SQLiteConnection& connection) { saveImportedPopularity(connection, figures, source); });
}

void PopularityStore::saveImportedPopularity(SQLiteConnection& connection,
                                             const std::vector<ImportedPopularity>& figures,
                                             PopularitySource source) {
    // With OR IGNORE the first figure for a week, country and term wins, also within the list: 40
    // followed by 55 leaves 40. SQLite skips rows that break a NOT NULL or CHECK rule just as
    // silently, so a finished call does not prove that each figure was stored.
    SQLiteStatement insert = connection.prepare(saveImportedSQL);
    for (const ImportedPopularity& figure : figures) {
        insert.reset();
        // The read time is each figure's own, while the source is one for the whole list.
        insert.bindAll(figure.week, lowercased(figure.country), lowercased(figure.term), figure.popularity,
                       databaseStamp(figure.readAt), storedValue(source));
        insert.run();
    }
}

}  // namespace quorvel

namespace quorvel {

std::optional<PopularityEstimate> PopularityStore::popularityEstimate(const QuorvelDatabase& db,
                                                                      std::string_view term, Store store,
                                                                      std::string_view country) {
    return popularityEstimates(db, store, {TermIn{term, country}}).front();
}

std::vector<std::optional<PopularityEstimate>> PopularityStore::popularityEstimates(
    const QuorvelDatabase& db, Store store, const std::vector<TermIn>& asked) {
    // Filled by position like the slots of popularities; a pair without an estimate stays empty.
    std::vector<std::optional<PopularityEstimate>> estimates(asked.size());
    if (asked.empty())
        return estimates;
    return db.read([&](SQLiteConnection& connection) {
        // Each asked pair finds the row of its newest day through the primary key, all in one read,
        // one small statement stepped once a pair.
        SQLiteStatement statement = connection.prepare(
            "SELECT day, value, letters, place, typed FROM popularity_estimate\n"
            "WHERE store = ? AND country = ? AND term = ? ORDER BY day DESC LIMIT 1");
        // The store is the same for all pairs, so its stored form is made once, outside the loop.
        const std::string stored(storedValue(store));
        for (size_t i = 0; i < asked.size(); ++i) {
            statement.reset();
            // The term goes through termKey here, not lowercased as in table popularity.
            // savePopularityEstimate uses the same key, and the two have to change together.
            statement.bindAll(stored, lowercased(asked[i].country),
                              PopularityEstimate::termKey(asked[i].term));
            if (!statement.step())
                continue;
            const SQLiteRow row = statement.row();
            std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
            // One unreadable day fails the whole batch: the exception leaves the read and no
            // estimates are returned, not even those already found.
            if (!day)
                throw StorageError::corrupt("popularity_estimate day");
            // Only the value and the day have to be present; letters, place and typed may be null
            // in the row and then stay empty.
            estimates[i] = PopularityEstimate{RowDecoding::required<int64_t>(row, "value"),
                                              RowDecoding::optional<int64_t>(row, "letters"),
                                              RowDecoding::optional<int64_t>(row, "place"),
                                              RowDecoding::optional<std::string>(row, "typed"), *day};
        }
        return estimates;
    });
}

void PopularityStore::savePopularityEstimate(const QuorvelDatabase& db, const PopularityEstimate& estimate,
                                             std::string_view term, Store store, std::string_view country,
                                             Instant at) {
    db.write([&](SQLiteConnection& connection) {
        // Replaces the estimate of the same store, country, term and day, while other days keep
        // their rows. Saving 30 for 2024-03-01 and 35 for 2024-03-02 leaves both, and
        // popularityEstimates answers 35. The saving time does not decide which is newest: an
        // estimate saved later for an earlier day is not the one read back.
        connection.execute(
            "INSERT OR REPLACE INTO popularity_estimate (store, country, term, day, value, letters, place, "
            "typed, "
            "estimated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            std::string(storedValue(store)), lowercased(country), PopularityEstimate::termKey(term),
            estimate.day.string(), estimate.value, estimate.letters, estimate.place, estimate.typed,
            databaseStamp(at));
    });
}

}  // namespace quorvel
