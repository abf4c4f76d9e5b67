/*
 * Checks how Play listing traffic is saved month by month and summed for reading, using an
 * in-memory SQLite database. Tests write through PlayTrafficStore::savePlayListing and then look
 * at the result from one of two sides: the raw table, through the fixture's own SELECT, or the
 * store's daily totals and search terms. Raw SQL sets up the states that a save does not produce,
 * such as a refusing trigger or an unreadable day.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/PlayTrafficStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/DeveloperAccounts/PlayListingTraffic.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

using StoredRow = std::tuple<std::string, std::string, std::string, int64_t, int64_t>;

class PlayListingTable : public ::testing::Test {
  protected:
    // Must stay declared above `app`: members are initialised in declaration order, and the
    // initialiser of `app` calls addApp(), which dereferences `db`.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = addApp("com.example.recipes");

    int64_t addApp(const std::string& storeID) const {
        // The record goes in without an ID. The leading `*` unwraps the optional ID of the record
        // that upsert() returns, not the database pointer.
        return *db->upsert(TrackedApp{std::nullopt, Store::googlePlay, storeID, "Recipes", true}).id;
    }

    // Every stored row of the app as (day, traffic source, search term, visitors, acquisitions).
    std::vector<StoredRow> stored(int64_t appID) const {
        // Going round the store's read methods shows rows that those would add together or skip.
        // The expected vectors rely on the ORDER BY: the empty term comes first, and "Photo"
        // before "photo".
        return db->read([&](SQLiteConnection& connection) {
            std::vector<StoredRow> rows;
            connection
                .query(
                    "SELECT day, traffic_source, search_term, visitors, acquisitions FROM "
                    "play_listing_traffic "
                    "WHERE app_id = ? ORDER BY day, traffic_source, search_term",
                    appID)
                .forEach([&](const SQLiteRow& row) {
                    rows.emplace_back(row.text(0), row.text(1), row.text(2), row.int64(3), row.int64(4));
                });
            return rows;
        });
    }

    void sql(const std::string& text) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(text); });
    }
};

// The text must be a date that day() can read, so a malformed day has to be inserted through sql()
// instead.
PlayListingRow row(const std::string& dayText, const std::string& source, std::optional<std::string> term,
                   int64_t visitors, int64_t acquisitions) {
    return PlayListingRow{day(dayText), source, std::move(term), visitors, acquisitions};
}

TEST_F(PlayListingTable, StoresNoTermAsTheEmptyText) {
    PlayTrafficStore::savePlayListing(*db, app, "2024-03",
                                      {row("2024-03-05", "Google Play search", "crème brûlée", 240, 12),
                                       row("2024-03-05", "Google Play search", std::nullopt, 50, 4)});
    EXPECT_EQ(stored(app),
              (std::vector<StoredRow>{{"2024-03-05", "Google Play search", "", 50, 4},
                                      {"2024-03-05", "Google Play search", "crème brûlée", 240, 12}}));
}

TEST_F(PlayListingTable, SavingAMonthReplacesOnlyThatMonth) {
    // 29 February and 1 April are the days on either side of March, and 1 and 31 March are its
    // ends. A range one day off would lose a neighbour or leave a March row behind.
    PlayTrafficStore::savePlayListing(*db, app, "2024-02", {row("2024-02-29", "s", std::nullopt, 1, 0)});
    PlayTrafficStore::savePlayListing(
        *db, app, "2024-03",
        {row("2024-03-01", "s", std::nullopt, 2, 0), row("2024-03-31", "s", "photo", 3, 1)});
    PlayTrafficStore::savePlayListing(*db, app, "2024-04", {row("2024-04-01", "s", std::nullopt, 4, 0)});
    int64_t other = addApp("com.example.other");
    PlayTrafficStore::savePlayListing(*db, other, "2024-03", {row("2024-03-15", "s", std::nullopt, 9, 9)});

    // An empty list is still a save: it removes both March rows and puts nothing in their place.
    // The removal goes by app as well as by month.
    PlayTrafficStore::savePlayListing(*db, app, "2024-03", {});
    EXPECT_EQ(stored(app),
              (std::vector<StoredRow>{{"2024-02-29", "s", "", 1, 0}, {"2024-04-01", "s", "", 4, 0}}));
    EXPECT_EQ(stored(other), (std::vector<StoredRow>{{"2024-03-15", "s", "", 9, 9}}));

    // A new read of the month stands alone: nothing of the earlier read is added to it.
    PlayTrafficStore::savePlayListing(*db, app, "2024-04", {row("2024-04-01", "s", std::nullopt, 5, 1)});
    EXPECT_EQ(stored(app),
              (std::vector<StoredRow>{{"2024-02-29", "s", "", 1, 0}, {"2024-04-01", "s", "", 5, 1}}));
}

TEST_F(PlayListingTable, RowsOfOneKeyInOneCallAddUp) {
    PlayTrafficStore::savePlayListing(
        *db, app, "2024-03",
        {row("2024-03-01", "s", "photo", 3, 1), row("2024-03-01", "s", "photo", 4, 2),
         row("2024-03-01", "s", "Photo", 1, 0)});
    // The two "photo" rows share day, source and term, so they merge into 3 + 4 = 7 visitors and 1
    // + 2 = 3 acquisitions. "Photo" differs in case and keeps its own row.
    EXPECT_EQ(stored(app), (std::vector<StoredRow>{{"2024-03-01", "s", "Photo", 1, 0},
                                                   {"2024-03-01", "s", "photo", 7, 3}}));
}

TEST_F(PlayListingTable, DaysOutsideTheMonthAreLeftToTheirOwnMonth) {
    PlayTrafficStore::savePlayListing(
        *db, app, "2024-04",
        {row("2024-04-01", "s", std::nullopt, 10, 1), row("2024-04-02", "s", std::nullopt, 20, 2)});
    // The second row falls in April but is saved under March, so it must be dropped. Added to the
    // stored row it would give 17 and 8, and in its place 7 and 7, instead of 10 and 1.
    std::vector<PlayListingRow> march = {row("2024-03-31", "s", std::nullopt, 5, 0),
                                         row("2024-04-01", "s", std::nullopt, 7, 7)};
    PlayTrafficStore::savePlayListing(*db, app, "2024-03", march);
    std::vector<StoredRow> once = stored(app);
    EXPECT_EQ(once, (std::vector<StoredRow>{{"2024-03-31", "s", "", 5, 0},
                                            {"2024-04-01", "s", "", 10, 1},
                                            {"2024-04-02", "s", "", 20, 2}}));

    // Reading the same month file again gives the same figures.
    PlayTrafficStore::savePlayListing(*db, app, "2024-03", march);
    EXPECT_EQ(stored(app), once);
}

TEST_F(PlayListingTable, AFailedSaveKeepsWhatTheMonthHeld) {
    PlayTrafficStore::savePlayListing(*db, app, "2024-03", {row("2024-03-01", "s", "photo", 3, 1)});
    // Just the term "refused" fails, so the save can break off after it has made other changes.
    // RAISE(ABORT) undoes the failing statement alone; the old March row survives and "fine" stays
    // out because the save as a whole takes effect or not at all.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON play_listing_traffic WHEN NEW.search_term = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(PlayTrafficStore::savePlayListing(
                     *db, app, "2024-03",
                     {row("2024-03-02", "s", "fine", 1, 1), row("2024-03-03", "s", "refused", 1, 1)}),
                 SQLiteError);
    EXPECT_EQ(stored(app), (std::vector<StoredRow>{{"2024-03-01", "s", "photo", 3, 1}}));
}

TEST_F(PlayListingTable, DailyTotalsSumEverySourceAndTerm) {
    EXPECT_TRUE(PlayTrafficStore::playListing(*db, app).empty());
    PlayTrafficStore::savePlayListing(*db, app, "2024-03",
                                      {row("2024-03-02", "Google Play search", "photo", 3, 1),
                                       row("2024-03-01", "Google Play search", std::nullopt, 10, 2),
                                       row("2024-03-01", "Google Play explore", std::nullopt, 5, 1),
                                       row("2024-03-01", "Google Play search", "photo", 1, 0)});
    PlayTrafficStore::savePlayListing(*db, app, "2024-02",
                                      {row("2024-02-28", "Google Play search", std::nullopt, 8, 8)});
    PlayTrafficStore::savePlayListing(*db, addApp("com.example.other"), "2024-03",
                                      {row("2024-03-01", "s", std::nullopt, 99, 99)});
    // A stored day that does not read is skipped.
    sql("INSERT INTO play_listing_traffic (app_id, day, traffic_source, search_term, visitors, acquisitions) "
        "VALUES (" +
        std::to_string(app) + ", '2024-03-xx', 's', '', 1, 1);");

    // 1 March is 10 + 5 + 1 = 16 visitors and 2 + 1 + 0 = 3 acquisitions. Days come out ascending,
    // although 2 March was passed first and February was saved after March.
    EXPECT_EQ(PlayTrafficStore::playListing(*db, app),
              (std::vector<PlayListingTotal>{
                  {day("2024-02-28"), 8, 8}, {day("2024-03-01"), 16, 3}, {day("2024-03-02"), 3, 1}}));
}

TEST_F(PlayListingTable, SearchTermsMostVisitorsFirstThenByTerm) {
    PlayTrafficStore::savePlayListing(*db, app, "2024-03",
                                      {row("2024-03-01", "Google Play search", std::nullopt, 500, 50),
                                       row("2024-03-01", "Google Play search", "beta", 5, 1),
                                       row("2024-03-01", "Google Play search", "alpha", 5, 2),
                                       row("2024-03-01", "Google Play search", "Photo", 4, 0),
                                       row("2024-03-02", "Google Play search", "photo", 6, 1),
                                       row("2024-03-02", "Google Play explore", "photo", 3, 1)});
    PlayTrafficStore::savePlayListing(*db, app, "2024-04",
                                      {row("2024-04-01", "Google Play search", "Photo", 2, 1)});

    // Counts are grouped by exact term across sources, days and months: "photo" is 6 + 3 = 9
    // visitors, "Photo" is 4 in March plus 2 in April. "alpha" and "beta" tie at 5, so the term
    // decides. The 500 visitors without a term are left out.
    EXPECT_EQ(
        PlayTrafficStore::playSearchTerms(*db, app),
        (std::vector<PlaySearchTerm>{{"photo", 9, 2}, {"Photo", 6, 1}, {"alpha", 5, 2}, {"beta", 5, 1}}));
}

TEST_F(PlayListingTable, AppWithoutTermsHasNoSearchTerms) {
    // There are two ways to have no terms: no rows at all, and then a row whose term is stored as
    // the empty text.
    EXPECT_TRUE(PlayTrafficStore::playSearchTerms(*db, app).empty());
    PlayTrafficStore::savePlayListing(*db, app, "2024-03", {row("2024-03-01", "s", std::nullopt, 5, 1)});
    EXPECT_TRUE(PlayTrafficStore::playSearchTerms(*db, app).empty());
}

TEST_F(PlayListingTable, RemovingTheAppRemovesItsTraffic) {
    PlayTrafficStore::savePlayListing(*db, app, "2024-03", {row("2024-03-01", "s", "photo", 5, 1)});
    db->deleteApp(app);
    // stored() selects from the traffic table alone, without a join to the apps, so rows left
    // behind by deleteApp() would still show up here.
    EXPECT_TRUE(stored(app).empty());
}

}  // namespace
}  // namespace quorvel
