/*
 * Keeps the weekly scan's findings in SQLite and gathers material for new candidates from the
 * saved autocomplete lists and the competitors' rankings. saveOpportunity files a finding under a
 * key made from its term, and setOpportunityPopularity reaches that row later only with the same
 * app, market and week and a term of the same key. Rows become findings again through one decoder,
 * opportunity. Days are bound as text, so each comparison or ordering by day rests on that text
 * sorting as the dates do.
 */
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"

#include <set>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Search/Demand.h"

namespace quorvel::OpportunityStore {

namespace {

// REPLACE deletes the old row and inserts a new one, so nothing of the earlier finding survives,
// its popularity included. The column order must match the order of the values bound in
// saveOpportunity.
constexpr std::string_view saveSQL =
    "INSERT OR REPLACE INTO keyword_opportunity (app_id, store, country, language, week, term_key, term, "
    "source,\n"
    "    answered, rank, depth, corrected, difficulty, popularity, estimated, found_on, searched_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr std::string_view popularitySQL =
    "UPDATE keyword_opportunity SET popularity = ?, estimated = ?\n"
    "WHERE app_id = ? AND store = ? AND country = ? AND language = ? AND week = ? AND term_key = ?";

// rowid settles findings with the same stamp, so these too come back in the order they were
// inserted.
constexpr std::string_view weekSQL =
    "SELECT * FROM keyword_opportunity\n"
    "WHERE app_id = ? AND store = ? AND country = ? AND language = ? AND week = ? ORDER BY searched_at, "
    "rowid";

// marketFinds keeps the first row it meets for a market and term key, so it depends on this
// newest-first order.
constexpr std::string_view recentSQL =
    "SELECT * FROM keyword_opportunity WHERE app_id = ? AND found_on >= ? "
    "ORDER BY found_on DESC, searched_at DESC, rowid DESC";

constexpr std::string_view scanSQL =
    "SELECT * FROM keyword_opportunity WHERE app_id = ? AND week = ? ORDER BY searched_at, rowid";

// Spellings that differ in case form one group, and a competitor counts once in it however many
// days or spellings it has. With "Timer" ranked by competitor 1 and "timer" by 1 and 2, the group
// counts 2 apps.
constexpr std::string_view competitorSQL =
    "SELECT MIN(term) AS term, COUNT(DISTINCT competitor) AS apps FROM their_keyword\n"
    "WHERE app_id = ? AND country = ? AND day >= ? AND their_rank IS NOT NULL\n"
    "GROUP BY LOWER(term) ORDER BY apps DESC, term";

Market rowMarket(const SQLiteRow& row) {
    const std::optional<Store> store = parseStore(row.textView(row.columnIndex("store")));
    // An unknown store name fails the whole read as corrupt data; the row is not skipped.
    if (!store)
        throw StorageError::corrupt("opportunity store");
    return Market::on(*store, row.textView(row.columnIndex("country")),
                      row.textView(row.columnIndex("language")));
}

std::vector<MarketFound> marketFinds(const QuorvelDatabase& db, std::string_view sql, int64_t appID, Day day,
                                     bool newestOnly) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<MarketFound> finds;
        std::set<std::string> seen;
        SQLiteStatement rows = connection.query(sql, appID, day.string());
        while (rows.step()) {
            const SQLiteRow row = rows.row();
            Market market = rowMarket(row);
            // The check comes before the decoding, so an older duplicate is passed over even if
            // its found_on does not read. The market is part of the key: "timer" found in two
            // markets stays as two findings.
            if (newestOnly &&
                !seen.insert(Demand::cacheKey(market) + "|" + row.text(row.columnIndex("term_key"))).second)
                continue;
            finds.push_back({std::move(market), opportunity(row)});
        }
        return finds;
    });
}

}  // namespace

void saveOpportunity(const QuorvelDatabase& db, const BetterKeywords::Found& found, int64_t appID,
                     const Market& market, Day week, Instant at) {
    // Without a popularity the flag is null too, so a row tells "not known yet" apart from a given
    // figure (0) and an estimate (1).
    const std::optional<int64_t> estimated =
        found.popularity ? std::optional<int64_t>(found.estimated ? 1 : 0) : std::nullopt;
    db.write([&](SQLiteConnection& connection) {
        connection.execute(saveSQL, appID, std::string(storedValue(market.store)), market.country,
                           market.language, week.string(), BetterKeywords::key(found.term), found.term,
                           std::string(BetterKeywords::storedValue(found.source)), found.answered ? 1 : 0,
                           found.rank, found.depth, found.corrected, found.difficulty, found.popularity,
                           estimated, found.day.string(), databaseStamp(at));
    });
}

void setOpportunityPopularity(const QuorvelDatabase& db, int64_t popularity, bool estimated,
                              const std::string& term, int64_t appID, const Market& market, Day week) {
    // Touches the popularity and its flag alone, so searched_at, and with it the saving order,
    // stays as it was.
    db.write([&](SQLiteConnection& connection) {
        connection.execute(popularitySQL, popularity, estimated ? 1 : 0, appID,
                           std::string(storedValue(market.store)), market.country, market.language,
                           week.string(), BetterKeywords::key(term));
    });
}

std::vector<BetterKeywords::Found> opportunities(const QuorvelDatabase& db, int64_t appID,
                                                 const Market& market, Day week) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<BetterKeywords::Found> finds;
        SQLiteStatement rows = connection.query(weekSQL, appID, std::string(storedValue(market.store)),
                                                market.country, market.language, week.string());
        while (rows.step())
            finds.push_back(opportunity(rows.row()));
        return finds;
    });
}

std::vector<MarketFound> recentOpportunities(const QuorvelDatabase& db, int64_t appID, Day since) {
    return marketFinds(db, recentSQL, appID, since, true);
}

// Nothing needs dropping here, since a week holds one row per market and term key.
std::vector<MarketFound> scanRows(const QuorvelDatabase& db, int64_t appID, Day week) {
    return marketFinds(db, scanSQL, appID, week, false);
}

void pruneOpportunities(const QuorvelDatabase& db, Day before) {
    db.write([&](SQLiteConnection& connection) {
        // Goes by the scan week, not by found_on; the week `before` itself stays.
        connection.execute("DELETE FROM keyword_opportunity WHERE week < ?", before.string());
    });
}

std::map<std::string, std::vector<std::string>> suggestionLists(const QuorvelDatabase& db,
                                                                const std::string& market, Day since) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<std::string, std::vector<std::string>> lists;
        // Oldest first, so a later list overwrites an earlier one of the same prefix. Lists for
        // "ti" saved on day 1 and day 3 leave the one of day 3, even if that one decodes to an
        // empty list.
        SQLiteStatement rows = connection.query(
            "SELECT prefix, terms FROM suggestion WHERE market = ? AND day >= ? ORDER BY day", market,
            since.string());
        while (rows.step()) {
            const SQLiteRow row = rows.row();
            // A value that is no array of texts is an empty list.
            lists[row.text(0)] = decoded<std::vector<std::string>>(row.text(1), "A stored suggestion list")
                                     .value_or(std::vector<std::string>{});
        }
        return lists;
    });
}

std::vector<BetterKeywords::CompetitorTerm> competitorSearches(const QuorvelDatabase& db, int64_t appID,
                                                               const std::string& country, Day since) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<BetterKeywords::CompetitorTerm> terms;
        SQLiteStatement rows = connection.query(competitorSQL, appID, lowercased(country), since.string());
        while (rows.step())
            terms.push_back({rows.row().text(0), rows.row().int64(1)});
        return terms;
    });
}

BetterKeywords::Found opportunity(const SQLiteRow& row) {
    BetterKeywords::Found found;
    const std::optional<Day> day = Day::parse(row.textView(row.columnIndex("found_on")));
    if (!day)
        throw StorageError::corrupt("opportunity day");
    // The null flag of a finding without a popularity reads as false, while the popularity itself
    // stays without a value.
    found.estimated = row.optionalInt64(row.columnIndex("estimated")).value_or(0) != 0;
    found.term = row.text(row.columnIndex("term"));
    found.source = BetterKeywords::parseSource(row.textView(row.columnIndex("source")));
    found.answered = row.int64(row.columnIndex("answered")) != 0;
    found.rank = row.optionalInt64(row.columnIndex("rank"));
    found.depth = row.int64(row.columnIndex("depth"));
    found.corrected = row.optionalText(row.columnIndex("corrected"));
    found.difficulty = row.optionalInt64(row.columnIndex("difficulty"));
    found.popularity = row.optionalInt64(row.columnIndex("popularity"));
    found.day = *day;
    return found;
}

}  // namespace quorvel::OpportunityStore
