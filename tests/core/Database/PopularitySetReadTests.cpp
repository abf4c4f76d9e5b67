// Stored popularity and estimates read for many (term, country) pairs at once answer exactly what
// the one-pair statement answers for each pair, in the order asked, across statement batches.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// The one-pair statements the set reads must agree with.
std::optional<int64_t> popularityOfOnePair(const QuorvelDatabase& db, std::string_view term,
                                           std::string_view country) {
    // The arguments are lower-cased but the columns are compared as stored, so a row saved as
    // "Notes" is not reached by any spelling. Weeks are text with a two-digit number, so
    // descending text order puts 2025-W09 ahead of 2025-W08 and the newest week comes first.
    return db.read([&](SQLiteConnection& connection) -> std::optional<int64_t> {
        SQLiteStatement statement = connection.query(
            "SELECT popularity FROM popularity WHERE term = ? AND country = ? ORDER BY week DESC LIMIT 1",
            lowercased(term), lowercased(country));
        // No row means the pair has no stored figure, which is an empty answer and not a zero.
        if (!statement.step())
            return std::nullopt;
        return statement.row().int64(0);
    });
}

// Differs from the popularity lookup in two ways: the store is part of the match, and the term is
// compared by its termKey instead of its lower-cased text.
std::optional<PopularityEstimate> estimateOfOnePair(const QuorvelDatabase& db, Store store,
                                                    std::string_view term, std::string_view country) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<PopularityEstimate> {
        SQLiteStatement statement = connection.query(
            "SELECT day, value, letters, place, typed FROM popularity_estimate\n"
            "WHERE store = ? AND country = ? AND term = ? ORDER BY day DESC LIMIT 1",
            std::string(storedValue(store)), lowercased(country), PopularityEstimate::termKey(term));
        if (!statement.step())
            return std::nullopt;
        const SQLiteRow row = statement.row();
        // The day is selected first but is the last member, so the column numbers here run 1 to 4
        // and then 0. They must change together with the SELECT list.
        return PopularityEstimate{row.int64(1), row.optionalInt64(2), row.optionalInt64(3),
                                  row.isNull(4) ? std::nullopt : std::optional<std::string>(row.text(4)),
                                  day(std::string(row.text(0)))};
    });
}

// GoogleTest builds a new fixture for each test, so each one starts from its own database filled
// by SetUp.
class PopularitySetRead : public ::testing::Test {
  protected:
    void SetUp() override {
        // All rows share one fetch time, so it cannot be what decides which week or day is newest.
        const Instant at = testvalues::at("2025-03-01 06:00:00.000");
        // Weeks written out of order; one pair with a single week; rows stored under other cases
        // that the lower-cased comparison never reaches.
        PopularityStore::savePopularity(*db,
                                        {{"notes", "us", "2025-W07", 40},
                                         {"notes", "us", "2025-W09", 45},
                                         {"notes", "us", "2025-W08", 50},
                                         {"notes", "de", "2025-W01", 12},
                                         {"memo", "fr", "2025-W09", 30},
                                         {"café noir", "fr", "2025-W09", 22}},
                                        at);
        // Written by plain SQL so that the mixed case reaches the table exactly as typed. Both
        // rows carry a later week than their lower-case twins: a match that ignored case would
        // answer 99 instead of 45 for notes in us, and 77 instead of 30 for memo in fr.
        db->write([](SQLiteConnection& connection) {
            connection.execute(
                "INSERT INTO popularity (week, country, term, popularity, fetched_at) VALUES\n"
                "('2025-W10', 'us', 'Notes', 99, '2025-03-01 06:00:00.000'),\n"
                "('2025-W12', 'FR', 'memo', 77, '2025-03-01 06:00:00.000')");
        });
        const PopularityEstimate older{60, 2, 1, "no", day("2025-02-01")};
        const PopularityEstimate newer{71, 1, 2, "n", day("2025-02-20")};
        // An estimate made from three empty inputs; the tests below expect its value to be
        // neverSuggested, which is still a stored answer and differs from having no row.
        const PopularityEstimate never =
            PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, day("2025-02-10"));
        // The newer day is saved before the older one, so answering 71 depends on the day and not
        // on the order of writing.
        PopularityStore::savePopularityEstimate(*db, newer, "Notes", Store::appStore, "de", at);
        PopularityStore::savePopularityEstimate(*db, older, "Notes", Store::appStore, "de", at);
        PopularityStore::savePopularityEstimate(*db, older, "notes", Store::appStore, "us", at);
        // The same term and country as the App Store row above but with a different value, so
        // mixing up the stores would show.
        PopularityStore::savePopularityEstimate(*db, newer, "notes", Store::googlePlay, "us", at);
        PopularityStore::savePopularityEstimate(*db, never, "Café  Noir", Store::appStore, "fr", at);
        PopularityStore::savePopularityEstimate(*db, older, "todo", Store::mac, "us", at);
    }

    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
};

// Pairs of every kind: found, absent, duplicated, other cases and spacing of the same term.
const std::vector<PopularityStore::TermIn> pairs = {
    {"notes", "us"}, {"NOTES", "US"}, {"notes", "de"},   {"notes", "fr"},     {"memo", "fr"},
    {"memo", "FR"},  {"notes", "us"}, {" notes ", "us"}, {"café noir", "fr"}, {"Café  Noir", "fr"},
    {"todo", "us"},  {"", "us"},      {"notes", ""},     {"CAFÉ NOIR", "fr"}, {"memo", "de"},
};

// The pairs repeated past one statement's batch, so answers must land at their own place.
std::vector<PopularityStore::TermIn> manyPairs() {
    std::vector<PopularityStore::TermIn> asked;
    // 7 shares no factor with the 15 pairs, so the steps 0, 7, 14, 6 and so on visit every pair
    // before repeating. Neighbours therefore differ, and an answer shifted by one place is likely
    // to be noticed.
    for (size_t i = 0; i < 2300; ++i)
        asked.push_back(pairs[(i * 7) % pairs.size()]);
    return asked;
}

TEST_F(PopularitySetRead, StoredFiguresAnswerAsTheOnePairStatement) {
    for (const std::vector<PopularityStore::TermIn>& asked : {pairs, manyPairs()}) {
        const std::vector<std::optional<int64_t>> all = PopularityStore::popularities(*db, asked);
        // The sizes must match before the loop indexes both vectors with i.
        ASSERT_EQ(all.size(), asked.size());
        for (size_t i = 0; i < asked.size(); ++i)
            ASSERT_EQ(all[i], popularityOfOnePair(*db, asked[i].term, asked[i].country))
                << i << " " << asked[i].term << "/" << asked[i].country;
    }
    // The oracle itself sees the greatest week, lower-cased asks and nothing for other spacing.
    EXPECT_EQ(PopularityStore::popularity(*db, "NOTES", "US"), 45);
    // The asked country is lower-cased too, so this finds the fr row with 30 and not the later FR
    // row with 77.
    EXPECT_EQ(PopularityStore::popularity(*db, "memo", "FR"), 30);
    // Lower-casing leaves the spaces in place, so the padded term matches no row.
    EXPECT_EQ(PopularityStore::popularity(*db, " notes ", "us"), std::nullopt);
    EXPECT_EQ(PopularityStore::popularity(*db, "notes", "fr"), std::nullopt);
    EXPECT_TRUE(PopularityStore::popularities(*db, {}).empty());
}

TEST_F(PopularitySetRead, EstimatesAnswerAsTheOnePairStatementInEachStore) {
    // Stores for which nothing was saved are asked as well; there both ways of reading must come
    // back empty.
    for (Store store : allStores)
        for (const std::vector<PopularityStore::TermIn>& asked : {pairs, manyPairs()}) {
            const std::vector<std::optional<PopularityEstimate>> all =
                PopularityStore::popularityEstimates(*db, store, asked);
            ASSERT_EQ(all.size(), asked.size());
            for (size_t i = 0; i < asked.size(); ++i)
                ASSERT_EQ(all[i], estimateOfOnePair(*db, store, asked[i].term, asked[i].country))
                    << storedValue(store) << " " << i << " " << asked[i].term << "/" << asked[i].country;
        }
    // The newest day; terms under their folded key, so spacing and case do not matter here.
    EXPECT_EQ(PopularityStore::popularityEstimate(*db, "notes", Store::appStore, "de")->value, 71);
    // Finds the row saved as "Café  Noir": the key ignores case, accents, the leading space and
    // the doubled inner space.
    EXPECT_EQ(PopularityStore::popularityEstimate(*db, " CAFE noir", Store::appStore, "FR")->value,
              PopularityEstimate::neverSuggested);
    // The App Store holds an estimate for this term and country, but it does not stand in for
    // iPad.
    EXPECT_EQ(PopularityStore::popularityEstimate(*db, "notes", Store::iPad, "us"), std::nullopt);
    EXPECT_TRUE(PopularityStore::popularityEstimates(*db, Store::appStore, {}).empty());
}

TEST_F(PopularitySetRead, FiguresOfManyMarketsAnswerAsOneByOne) {
    // Apple's figure first on App Store and iPad, else the store's newest estimate.
    const std::vector<Market> markets = {Market::appStore("us", "en"), Market::appStore("de", "de"),
                                         Market::appStore("fr", "fr"), Market::googlePlay("us", "en")};
    // Each entry keeps a pointer into markets, so that vector must outlive asked and must not be
    // resized.
    std::vector<PopularityEstimates::FigureAsked> asked;
    // Only the term comes from the pair; the country comes from the market, which cycles every
    // four entries. At i = 3 this asks for pair 9, "Café  Noir", on Google Play.
    for (size_t i = 0; i < 2300; ++i)
        asked.push_back({pairs[(i * 3) % pairs.size()].term, &markets[i % markets.size()]});
    const std::vector<std::optional<PopularityFigure>> all = PopularityEstimates::figures(asked, *db);
    ASSERT_EQ(all.size(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i)
        ASSERT_EQ(all[i], PopularityEstimates::figure(asked[i].term, *asked[i].market, *db))
            << i << " " << asked[i].term << "/" << asked[i].market->country;
    // The App Store also holds an estimate of 60 for notes in us, so 45 shows that the stored
    // popularity goes first.
    EXPECT_EQ(PopularityEstimates::figure("notes", markets[0], *db), PopularityFigure{int64_t{45}});
    // The single-spaced spelling matches the stored popularity row, so 22 is answered although an
    // estimate exists under the same key.
    EXPECT_EQ(PopularityEstimates::figure("café noir", markets[2], *db), PopularityFigure{int64_t{22}});
    EXPECT_EQ(PopularityEstimates::figure("Café  Noir", markets[2], *db)->estimate()->value,
              PopularityEstimate::neverSuggested);
    // Notes in us has a stored popularity of 45, but on Google Play the answer is that store's own
    // estimate.
    EXPECT_EQ(PopularityEstimates::figure("notes", markets[3], *db)->estimate()->value, 71);
}

}  // namespace
}  // namespace quorvel
