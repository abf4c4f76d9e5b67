/*
 * Records the keyword searches made for an app against a competitor, per country and day, together
 * with the run they belong to. A run is started first, its keywords are saved one by one, and
 * finishing it stamps the row that the start made. The statements on these two tables bind the
 * country in lower case, so a new one must do the same to find the rows. A separate read lists the
 * phrases whose stored results show a store app.
 */
#include "QuorvelCore/Database/TheirKeywordStore.h"

#include <array>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel::TheirKeywordStore {

namespace {

// Saving a term again replaces the whole row, so ranks or reviews absent from the new search do
// not survive from the old one.
constexpr std::string_view saveSQL =
    "INSERT OR REPLACE INTO their_keyword (app_id, competitor, country, day, term, source, their_rank, "
    "your_rank,\n"
    "                                      median_reviews, reviews_known, searched_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Grouped by phrase id, so a phrase found on several days comes once, placed by its best rank: one
// seen at 8 and later at 3 sorts as 3. Equal ranks go by text.
constexpr std::string_view showingSQL =
    "SELECT p.text FROM serp s JOIN phrase p ON p.id = s.phrase_id JOIN market m ON m.id = p.market_id\n"
    "WHERE s.store_id = ? AND m.store = ? AND m.country = ? AND s.day >= ?\n"
    "GROUP BY p.id ORDER BY MIN(s.rank), p.text";

// Takes column places, not names, so that the caller looks the names up once per statement. A
// source text that does not parse counts as suggested.
TheirKeywords::Searched searched(const SQLiteRow& row, int term, int source, int their, int yours, int median,
                                 int known) {
    TheirKeywords::Searched made;
    made.term = row.text(term);
    made.source = TheirKeywords::parseSource(row.textView(source)).value_or(TheirKeywords::Source::suggested);
    made.theirRank = row.optionalInt64(their);
    made.yourRank = row.optionalInt64(yours);
    // The median decides whether there is any competition; a missing known count then becomes 0.
    // The level is not stored but worked out again from the median.
    if (const std::optional<int64_t> reviews = row.optionalInt64(median))
        made.competition =
            Competition{*reviews, row.optionalInt64(known).value_or(0), Competition::levelOf(*reviews)};
    return made;
}

}  // namespace

std::optional<bool> theirKeywordsRunFinished(const QuorvelDatabase& db, int64_t appID,
                                             const std::string& competitor, const std::string& country,
                                             Day day) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<bool> {
        SQLiteStatement rows = connection.query(
            "SELECT finished_at FROM their_keyword_run WHERE app_id = ? AND competitor = ? AND country = ? "
            "AND day = ?",
            appID, competitor, lowercased(country), day.string());
        if (!rows.step())
            return std::nullopt;
        // Three answers: absent when no run was started, false while finished_at is NULL, true
        // once it is stamped.
        return !rows.row().isNull(0);
    });
}

std::optional<Day> lastTheirKeywordsDay(const QuorvelDatabase& db, int64_t appID,
                                        const std::string& competitor, const std::string& country) {
    const std::optional<std::string> last =
        db.read([&](SQLiteConnection& connection) -> std::optional<std::string> {
            // MAX without grouping gives one row even when nothing matches, holding NULL, so the
            // text is read as optional. Unfinished runs count as well.
            SQLiteStatement rows = connection.query(
                "SELECT MAX(day) FROM their_keyword_run WHERE app_id = ? AND competitor = ? AND country = ?",
                appID, competitor, lowercased(country));
            return rows.step() ? rows.row().optionalText(0) : std::nullopt;
        });
    return last ? Day::parse(*last) : std::nullopt;
}

void startTheirKeywordsRun(const QuorvelDatabase& db, int64_t appID, const std::string& competitor,
                           const std::string& country, Day day, Instant at) {
    db.write([&](SQLiteConnection& connection) {
        // A run already stored for the day stays untouched, so starting again neither moves
        // started_at nor reopens a finished run.
        connection.execute(
            "INSERT OR IGNORE INTO their_keyword_run (app_id, competitor, country, day, started_at) VALUES "
            "(?, ?, ?, ?, ?)",
            appID, competitor, lowercased(country), day.string(), databaseStamp(at));
    });
}

void finishTheirKeywordsRun(const QuorvelDatabase& db, int64_t appID, const std::string& competitor,
                            const std::string& country, Day day, Instant at) {
    db.write([&](SQLiteConnection& connection) {
        // Only updates: without an earlier start no row matches and nothing is recorded.
        connection.execute(
            "UPDATE their_keyword_run SET finished_at = ? WHERE app_id = ? AND competitor = ? AND country = "
            "? AND day = ?",
            databaseStamp(at), appID, competitor, lowercased(country), day.string());
    });
}

void saveTheirKeyword(const QuorvelDatabase& db, const TheirKeywords::Searched& searched, int64_t appID,
                      const std::string& competitor, const std::string& country, Day day, Instant at) {
    // Both stay empty without a competition and are stored as NULL, which the read turns back into
    // no competition.
    std::optional<int64_t> median;
    std::optional<int64_t> known;
    if (searched.competition) {
        median = searched.competition->medianReviews;
        known = searched.competition->known;
    }
    db.write([&](SQLiteConnection& connection) {
        connection.execute(saveSQL, appID, competitor, lowercased(country), day.string(), searched.term,
                           storedValue(searched.source), searched.theirRank, searched.yourRank, median, known,
                           databaseStamp(at));
    });
}

std::vector<TheirKeywords::Searched> theirKeywords(const QuorvelDatabase& db, int64_t appID,
                                                   const std::string& competitor, const std::string& country,
                                                   Day day) {
    return db.read([&](SQLiteConnection& connection) {
        // Gives the terms in the order they were searched; rowid decides between equal stamps.
        SQLiteStatement rows = connection.query(
            "SELECT * FROM their_keyword WHERE app_id = ? AND competitor = ? AND country = ? AND day = ? "
            "ORDER BY searched_at, rowid",
            appID, competitor, lowercased(country), day.string());
        std::vector<TheirKeywords::Searched> found;
        std::optional<std::array<int, 6>> columns;
        rows.forEach([&](const SQLiteRow& row) {
            // The places are the same for all rows of a statement, so they are looked up at the
            // first row and reused.
            if (!columns)
                columns =
                    std::array<int, 6>{row.columnIndex("term"),           row.columnIndex("source"),
                                       row.columnIndex("their_rank"),     row.columnIndex("your_rank"),
                                       row.columnIndex("median_reviews"), row.columnIndex("reviews_known")};
            const auto& c = *columns;
            found.push_back(searched(row, c[0], c[1], c[2], c[3], c[4], c[5]));
        });
        return found;
    });
}

std::vector<std::string> searchesShowing(const QuorvelDatabase& db, const std::string& storeID,
                                         const Market& market, Day since) {
    return db.read([&](SQLiteConnection& connection) {
        // The market's country is bound as it stands here, without the lower-casing used for the
        // other tables.
        SQLiteStatement rows =
            connection.query(showingSQL, storeID, storedValue(market.store), market.country, since.string());
        std::vector<std::string> texts;
        rows.forEach([&](const SQLiteRow& row) { texts.push_back(row.text(0)); });
        return texts;
    });
}

}  // namespace quorvel::TheirKeywordStore
