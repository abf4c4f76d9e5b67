/*
 * Checks how weekly popularity figures are written to the popularity table and read back, on an
 * in-memory database built anew for each table test. Figures come in by two roads: savePopularity
 * overwrites what a week already holds, while saveImportedPopularity fills only weeks that have no
 * row yet. Tests then look either through PopularityStore, which answers with the greatest week,
 * or through the fixture's own SELECT, which shows whole rows with their source. The order of the
 * saves matters wherever two writes meet on the same week, since the second is judged against the
 * first one's row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "support/Values.h"

using namespace quorvel;
using testvalues::at;

namespace quorvel {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// PopularityReading; in the unnamed namespace below, a failed comparison would print raw bytes
// instead of the fields.
static void PrintTo(const PopularityReading& reading, std::ostream* out) {
    *out << "{" << reading.value << ", " << reading.week << ", " << storedValue(reading.source) << ", "
         << databaseStamp(reading.readAt) << "}";
}
}  // namespace quorvel

namespace {

TEST(PopularitySource, StoredValuesAndTheirReading) {
    EXPECT_EQ(storedValue(PopularitySource::appleAds), "appleads");
    EXPECT_EQ(storedValue(PopularitySource::astro), "astro");
    struct Case {
        std::string stored;
        PopularitySource expected;
    };
    // Only the exact text "astro" reads as astro. Another case, a trailing space or an unknown
    // word all fall back to appleAds, so reading a source never fails.
    const std::vector<Case> cases = {
        {"astro", PopularitySource::astro},    {"appleads", PopularitySource::appleAds},
        {"ASTRO", PopularitySource::appleAds}, {"astro ", PopularitySource::appleAds},
        {"", PopularitySource::appleAds},      {"csv", PopularitySource::appleAds},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePopularitySource(c.stored), c.expected) << "\"" << c.stored << "\"";
}

// The genre figures default to nullopt, which stored() shows as NULL columns; a test passes them
// only where it checks that they are kept.
PopularityRow appleRow(std::string term, std::string country, std::string week, int64_t popularity,
                       std::optional<int64_t> inGenre = std::nullopt,
                       std::optional<int64_t> rankInGenre = std::nullopt) {
    return PopularityRow{std::move(term), std::move(country), std::move(week), popularity,
                         inGenre,         rankInGenre,        std::nullopt};
}

// Each imported row carries its own reading time, whereas savePopularity takes one instant for all
// the rows of a call.
ImportedPopularity imported(std::string term, std::string country, std::string week, int64_t popularity,
                            const std::string& readAt) {
    return ImportedPopularity{std::move(term), std::move(country), std::move(week), popularity, at(readAt)};
}

// GoogleTest builds a new fixture object for each test, so neither rows nor the trigger from
// refuseTerm reach the next one.
class PopularityTable : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // Rows are filled by position, so the members must stay in the column order of the SELECT in
    // stored(). The reading time is left out here and is checked through popularityReading
    // instead.
    struct StoredRow {
        std::string week, country, term;
        int64_t popularity;
        std::optional<int64_t> inGenre, rankInGenre;
        std::string source;
        bool operator==(const StoredRow&) const = default;
    };

    // Sorting by week, country and term makes the result independent of the order of the writes,
    // so expected lists must be written in that order too.
    std::vector<StoredRow> stored() const {
        return db->read([](SQLiteConnection& connection) {
            std::vector<StoredRow> rows;
            connection
                .query(
                    "SELECT week, country, term, popularity, in_genre, rank_in_genre, source FROM popularity "
                    "ORDER BY week, country, term")
                .forEach([&](const SQLiteRow& row) {
                    rows.push_back({row.text(0), row.text(1), row.text(2), row.int64(3), row.optionalInt64(4),
                                    row.optionalInt64(5), row.text(6)});
                });
            return rows;
        });
    }

    // Makes every write of the term fail, to see that a failing statement undoes the whole write.
    void refuseTerm(const std::string& term) const {
        // The term is pasted into the SQL, so it must hold no single quote, and it should be given
        // in lower case, as the store writes it. ABORT undoes only the failing statement, not the
        // rows written before it in the same transaction; those vanish only if the whole write is
        // rolled back, which is what the test needs to see. The trigger's name is fixed, so one
        // test can call this once.
        db->write([&](SQLiteConnection& connection) {
            connection.executeScript("CREATE TRIGGER refuse BEFORE INSERT ON popularity WHEN NEW.term = '" +
                                     term + "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        });
    }
};

TEST_F(PopularityTable, TermsAndCountriesAreKeptAndFoundInLowerCase) {
    PopularityStore::savePopularity(*db, {appleRow("Moon Notes", "US", "2024-W18", 42, 310, 7)},
                                    at("2024-05-06 03:00:00.000"));
    EXPECT_EQ(stored(), (std::vector<StoredRow>{{"2024-W18", "us", "moon notes", 42, 310, 7, "appleads"}}));
    // Lookups fold their arguments as saves do: "MOON notes" with "Us" reaches the row kept as
    // "moon notes" and "us".
    EXPECT_EQ(PopularityStore::popularity(*db, "MOON notes", "Us"), std::optional<int64_t>(42));
    EXPECT_EQ(PopularityStore::popularity(*db, "moon notes", "us"), std::optional<int64_t>(42));
    EXPECT_EQ(PopularityStore::popularityReading(*db, "Moon Notes", "US"),
              (std::optional<PopularityReading>{
                  {42, "2024-W18", PopularitySource::appleAds, at("2024-05-06 03:00:00.000")}}));
    // No row gives nullopt rather than 0, so a missing figure can't be taken for a low one.
    EXPECT_EQ(PopularityStore::popularity(*db, "moon notes", "gb"), std::nullopt);
    EXPECT_EQ(PopularityStore::popularityReading(*db, "sun diary", "us"), std::nullopt);
}

TEST_F(PopularityTable, TheGreatestWeekWinsWhateverItsSource) {
    PopularityStore::savePopularity(
        *db, {appleRow("notes", "us", "2024-W17", 30), appleRow("notes", "us", "2024-W18", 35)},
        at("2024-05-06 03:00:00.000"));
    // Three weeks now hold 30, 35 and 50. Week 19 is the greatest, so 50 is answered although it
    // comes from an import, and the reading carries that row's own source and time.
    PopularityStore::saveImportedPopularity(
        *db, {imported("Notes", "US", "2024-W19", 50, "2024-05-13 09:30:00.000")}, PopularitySource::astro);
    EXPECT_EQ(PopularityStore::popularity(*db, "notes", "us"), std::optional<int64_t>(50));
    EXPECT_EQ(PopularityStore::popularityReading(*db, "notes", "us"),
              (std::optional<PopularityReading>{
                  {50, "2024-W19", PopularitySource::astro, at("2024-05-13 09:30:00.000")}}));
}

TEST_F(PopularityTable, AnImportOnlyFillsWeeksWithoutAFigure) {
    PopularityStore::savePopularity(*db, {appleRow("notes", "us", "2024-W18", 35, 12, 3)},
                                    at("2024-05-06 03:00:00.000"));
    // Week 18 already holds 35, so the imported 80 is dropped and the genre figures 12 and 3
    // survive; week 17 has no row, so its 20 goes in.
    PopularityStore::saveImportedPopularity(
        *db,
        {imported("notes", "us", "2024-W18", 80, "2024-05-13 09:30:00.000"),
         imported("notes", "us", "2024-W17", 20, "2024-05-13 09:30:00.000")},
        PopularitySource::astro);
    EXPECT_EQ(stored(), (std::vector<StoredRow>{
                            {"2024-W17", "us", "notes", 20, std::nullopt, std::nullopt, "astro"},
                            {"2024-W18", "us", "notes", 35, 12, 3, "appleads"},
                        }));
}

TEST_F(PopularityTable, AnAppleAdsFigureReplacesAnImportedOne) {
    PopularityStore::saveImportedPopularity(
        *db, {imported("notes", "us", "2024-W18", 80, "2024-05-13 09:30:00.000")}, PopularitySource::astro);
    // Here the newcomer wins: 35 replaces the higher 80, and the source and the reading time
    // change along with the figure.
    PopularityStore::savePopularity(*db, {appleRow("notes", "us", "2024-W18", 35)},
                                    at("2024-05-14 03:00:00.000"));
    EXPECT_EQ(
        stored(),
        (std::vector<StoredRow>{{"2024-W18", "us", "notes", 35, std::nullopt, std::nullopt, "appleads"}}));
    EXPECT_EQ(PopularityStore::popularityReading(*db, "notes", "us"),
              (std::optional<PopularityReading>{
                  {35, "2024-W18", PopularitySource::appleAds, at("2024-05-14 03:00:00.000")}}));
}

TEST_F(PopularityTable, AnUnknownStoredSourceReadsAsAppleAds) {
    db->write([](SQLiteConnection& connection) {
        // Plain SQL is needed because storedValue has no way to produce "somewhere". The row must
        // still be readable, with its source taken as appleAds.
        connection.execute(
            "INSERT INTO popularity (week, country, term, popularity, fetched_at, source) VALUES (?, ?, ?, "
            "?, ?, ?)",
            "2024-W18", "us", "notes", 12, "2024-05-06 03:00:00.000", "somewhere");
    });
    EXPECT_EQ(PopularityStore::popularityReading(*db, "notes", "us").value().source,
              PopularitySource::appleAds);
}

TEST_F(PopularityTable, AFailingRowUndoesTheWholeWrite) {
    refuseTerm("boom");
    // The good row comes first and the refused one second, so an empty table afterwards proves
    // that the row already inserted was rolled back with the rest.
    EXPECT_THROW(PopularityStore::savePopularity(
                     *db, {appleRow("notes", "us", "2024-W18", 35), appleRow("boom", "us", "2024-W18", 1)},
                     at("2024-05-06 03:00:00.000")),
                 SQLiteError);
    EXPECT_THROW(PopularityStore::saveImportedPopularity(
                     *db,
                     {imported("notes", "us", "2024-W18", 80, "2024-05-13 09:30:00.000"),
                      imported("boom", "us", "2024-W18", 1, "2024-05-13 09:30:00.000")},
                     PopularitySource::astro),
                 SQLiteError);
    EXPECT_TRUE(stored().empty());

    // Empty lists write nothing and do not fail.
    PopularityStore::savePopularity(*db, {}, at("2024-05-06 03:00:00.000"));
    PopularityStore::saveImportedPopularity(*db, {}, PopularitySource::astro);
    EXPECT_TRUE(stored().empty());
}

TEST_F(PopularityTable, TheConnectionFormWritesInsideTheCallersTransaction) {
    // A type of its own makes sure the expected exception is the one thrown below, after the save
    // has succeeded, and not an SQLiteError from the save itself.
    struct Abandoned {};
    EXPECT_THROW(db->write([](SQLiteConnection& connection) {
        PopularityStore::saveImportedPopularity(
            connection, {imported("notes", "fr", "2024-W18", 60, "2024-05-13 09:30:00.000")},
            PopularitySource::astro);
        throw Abandoned{};
    }),
                 Abandoned);
    EXPECT_TRUE(stored().empty());

    // The same save without the throw does stay, and the connection form folds "Notes" and "FR" to
    // lower case just as the database form does.
    db->write([](SQLiteConnection& connection) {
        PopularityStore::saveImportedPopularity(
            connection, {imported("Notes", "FR", "2024-W18", 60, "2024-05-13 09:30:00.000")},
            PopularitySource::astro);
    });
    EXPECT_EQ(stored(),
              (std::vector<StoredRow>{{"2024-W18", "fr", "notes", 60, std::nullopt, std::nullopt, "astro"}}));
}

}  // namespace
