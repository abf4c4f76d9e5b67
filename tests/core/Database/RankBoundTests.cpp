// Every reader of a stored rank, result cap or chart length holds the one bound: a value past it is a
// damaged row in each of them, with the text that reader gives any damaged row, and a value at it
// reads.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ChartStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RankHistoryStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/ReadModels/DataTables+Screens.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"

namespace RankBoundTests {

using namespace quorvel;

Day day(const char* text) {
    return Day::parse(text).value();
}

// The stored values a reader may read; a case puts one of them past the bound.
enum class Stored { measuredRank, spread, otherRank, cap };

// One final of an app on a tracked phrase, as its status columns (SQL values), on the day below. The
// same reading is stored as the app's chart rank: the measured rank as its place, the cap as the
// chart's length.
struct Case {
    const char* what;
    const char *kind, *rank, *rankMin, *rankMax, *detail;
    std::optional<Stored> past;  // the value past the bound, if any
};

const char* const stored = "2024-03-01";

class RankBound : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = 0, phrase = 0;

    void SetUp() override {
        db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', '1', 'Notes')");
            app = c.lastInsertRowID();
            c.execute("INSERT INTO market (store, country, language) VALUES ('ios', 'us', 'en')");
            c.execute("INSERT INTO concept (label) VALUES ('notes')");
            c.execute(
                "INSERT INTO phrase (concept_id, market_id, text) VALUES ((SELECT id FROM concept), "
                "(SELECT id FROM market), 'notes')");
            phrase = c.lastInsertRowID();
            c.execute("INSERT INTO tracking (app_id, phrase_id, since) VALUES (?, ?, '2024-01-01')", app,
                      phrase);
        });
    }

    void store(const Case& c) {
        const std::string kind = c.kind;
        const std::string chartRank = kind == "'measured'" ? c.rank : "NULL";
        const std::string listed = kind == "'notRanked'" ? c.detail : "200";
        db->write([&](SQLiteConnection& connection) {
            connection.execute("DELETE FROM observation");
            connection.execute("DELETE FROM chart_rank");
            connection.execute(
                std::string("INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, "
                            "rank, rank_min, rank_max, detail, measured_at, source) VALUES (?, ?, "
                            "?, -1, ") +
                    c.kind + ", " + c.rank + ", " + c.rankMin + ", " + c.rankMax + ", " + c.detail +
                    ", '2024-03-01 06:00:00.000', 'ios-native')",
                stored, app, phrase);
            connection.execute(
                "INSERT INTO chart_rank (day, app_id, country, chart, genre, rank, listed, read_at) "
                "VALUES (?, ?, 'us', 'free', 6014, " +
                    chartRank + ", CAST(" + listed + " AS INTEGER), '2024-03-01 06:30:00.000')",
                stored, app);
        });
    }
};

// What a read came to: "read", or the text of the damaged row it refused.
std::string outcome(const std::function<void()>& read) {
    try {
        read();
    } catch (const StorageError& error) {
        return "damaged: " + error.text();
    }
    return "read";
}

TEST_F(RankBound, EveryReaderRefusesAValuePastTheBoundAndReadsOneAtIt) {
    using enum Stored;
    const std::vector<Case> cases = {
        {"a rank just below", "'measured'", "9999", "NULL", "NULL", "NULL", std::nullopt},
        {"a rank and spread at", "'measured'", "10000", "1", "10000", "NULL", std::nullopt},
        {"a cap at", "'notRanked'", "NULL", "NULL", "NULL", "'10000'", std::nullopt},
        {"a corrected rank at", "'corrected'", "10000", "NULL", "NULL", "'note'", std::nullopt},
        {"a rank just past", "'measured'", "10001", "NULL", "NULL", "NULL", measuredRank},
        {"a rank far past", "'measured'", "9223372036854775807", "NULL", "NULL", "NULL", measuredRank},
        {"a rank of 0", "'measured'", "0", "NULL", "NULL", "NULL", measuredRank},
        {"a rank below 0", "'measured'", "-3", "NULL", "NULL", "NULL", measuredRank},
        {"a spread's top past", "'measured'", "4", "1", "10001", "NULL", spread},
        {"a spread's bottom below", "'measured'", "4", "0", "5", "NULL", spread},
        {"a corrected rank past", "'corrected'", "10001", "NULL", "NULL", "'note'", otherRank},
        {"a suspect rank of 0", "'suspect'", "0", "NULL", "NULL", "'canary'", otherRank},
        {"a cap just past", "'notRanked'", "NULL", "NULL", "NULL", "'10001'", cap},
        {"a cap far past", "'notRanked'", "NULL", "NULL", "NULL", "'9223372036854775807'", cap},
    };

    const Day on = day(stored), from = day("2024-02-28"), to = day("2024-03-02");
    // Past dayByDayLimit days, so the history reads the range in one statement.
    const Day longAgo = day("2022-01-01");
    const auto ignore = [](auto&&...) {};
    // Each reader with the values it reads and its texts for a damaged row: of a rank, of a cap.
    struct Reader {
        const char* name;
        std::set<Stored> reads;
        const char *rankDamage, *capDamage;
        std::function<void()> read;
    };
    const std::set<Stored> statuses = {measuredRank, spread, otherRank, cap};
    const char* const outOfBounds = "rank out of bounds";
    const std::vector<Reader> readers = {
        {"the whole rows", statuses, outOfBounds, "notRanked cap",
         [&] { ObservationStore::finalObservations(*db, app, from, to); }},
        {"the history, day by day", statuses, outOfBounds, "notRanked cap",
         [&] { RankHistoryStore::forEachFinalStatus(*db, app, from, to, ignore); }},
        {"the history, in one statement", statuses, outOfBounds, "notRanked cap",
         [&] { RankHistoryStore::forEachFinalStatus(*db, app, longAgo, to, ignore); }},
        {"the history table", statuses, outOfBounds, "notRanked cap",
         [&] { DataTables::eachHistoryRow(*db, from, to, ignore); }},
        {"the day's marks",
         {measuredRank},
         outOfBounds,
         nullptr,
         [&] { TodayReadStore::forEachFinalMark(*db, app, {on}, ignore); }},
        {"the trackings' best ranks",
         {measuredRank},
         outOfBounds,
         nullptr,
         [&] { TodayReadStore::trackedBestRanks(*db, app, from, to); }},
        {"the best finals",
         {measuredRank},
         outOfBounds,
         nullptr,
         [&] { ObservationStore::bestFinals(*db, app, {phrase}, from, to); }},
        {"the chart ranks",
         {measuredRank, cap},
         "chart_rank",
         "chart_rank",
         [&] { ChartStore::chartRanks(*db, app, from, to); }},
    };

    for (const Case& c : cases) {
        store(c);
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(c.what) + " in " + reader.name);
            if (c.past && reader.reads.contains(*c.past))
                EXPECT_EQ(outcome(reader.read),
                          std::string("damaged: ") + (*c.past == cap ? reader.capDamage : reader.rankDamage));
            else
                EXPECT_EQ(outcome(reader.read), "read");
        }
    }
}

}  // namespace RankBoundTests
