// The opportunity store over a real database: one row per app, market, week and term key, the
// popularity added later, the recent read that keeps the newest find, and the two read-outs of
// autocomplete lists and competitors' terms.
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Records/Competitors/TheirKeywords+Searched.h"
#include "QuorvelCore/Search/Demand.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace OpportunityStoreTests {

using BetterKeywords::Found;
using BetterKeywords::Source;
using OpportunityStore::MarketFound;
using testvalues::day;

const Market usPhone = Market::appStore("us", "en");
const Market frPhone = Market::appStore("fr", "fr");
const Day week = day("2026-03-01");
const Instant now = testvalues::at("2026-03-10 10:00:00.000");

// Depth and difficulty are fixed and the popularity stays unset, so the finds of a test differ
// just by term, day and rank, and a whole find can be compared after reading it back.
Found find(std::string term, Day on, std::optional<int64_t> rank = std::nullopt) {
    Found found;
    found.term = std::move(term);
    found.source = Source::competitor;
    found.rank = rank;
    found.depth = 250;
    found.difficulty = 40;
    found.day = on;
    return found;
}

struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // Needs the database, so it has to stay declared after db: members are initialised in the
    // order of their declaration.
    int64_t app = *testing::followApp(*db, Store::appStore, "900", "Dreamy", true).id;
};

TEST(OpportunityStore, ATermIsOneRowPerKeyAndItsPopularityIsAddedLater) {
    Rig rig;
    OpportunityStore::saveOpportunity(*rig.db, find("Sleep  Sounds", day("2026-03-09"), 4), rig.app, usPhone,
                                      week, now);
    // Letter case and spacing do not count in the term key, so this save meets the row of "Sleep
    // Sounds" and replaces its text, day and rank instead of adding a second row.
    OpportunityStore::saveOpportunity(*rig.db, find("sleep sounds", day("2026-03-10"), 7), rig.app, usPhone,
                                      week, now);
    OpportunityStore::saveOpportunity(*rig.db, find("white noise", day("2026-03-10")), rig.app, usPhone, week,
                                      now);
    // A finding without popularity keeps NULL in both columns.
    EXPECT_EQ(rig.db->read([](SQLiteConnection& c) {
        SQLiteStatement rows = c.query(
            "SELECT COUNT(*) FROM keyword_opportunity WHERE popularity IS NULL AND estimated IS NULL");
        rows.step();
        return rows.row().int64(0);
    }),
              2);

    // The row is found by its term key, so "SLEEP sounds" reaches the row saved as "sleep sounds"
    // without changing its spelling.
    OpportunityStore::setOpportunityPopularity(*rig.db, 55, true, "SLEEP sounds", rig.app, usPhone, week);
    // A popularity for a term with no row is dropped quietly; the list read below must not gain an
    // entry from it.
    OpportunityStore::setOpportunityPopularity(*rig.db, 30, false, "never saved", rig.app, usPhone, week);
    Found expected = find("sleep sounds", day("2026-03-10"), 7);
    expected.popularity = 55;
    expected.estimated = true;
    EXPECT_EQ(OpportunityStore::opportunities(*rig.db, rig.app, usPhone, week),
              (std::vector<Found>{expected, find("white noise", day("2026-03-10"))}));
    EXPECT_TRUE(OpportunityStore::opportunities(*rig.db, rig.app, frPhone, week).empty());
}

TEST(OpportunityStore, RowsReadBackWhateverTheirSourceAndABadDayIsCorrupt) {
    Rig rig;
    OpportunityStore::saveOpportunity(*rig.db, find("sleep", day("2026-03-09")), rig.app, usPhone, week, now);
    // The row was saved with the source competitor. Writing an unknown word past the store shows
    // that reading falls back to suggested and does not fail.
    rig.db->write([](SQLiteConnection& c) { c.execute("UPDATE keyword_opportunity SET source = 'other'"); });
    EXPECT_EQ(OpportunityStore::opportunities(*rig.db, rig.app, usPhone, week).front().source,
              Source::suggested);

    rig.db->write(
        [](SQLiteConnection& c) { c.execute("UPDATE keyword_opportunity SET found_on = '2026-02-30'"); });
    // An impossible date, here 30 February, has no such fallback: the read throws instead of
    // returning a find with a made-up day or leaving the row out.
    EXPECT_THROW(OpportunityStore::opportunities(*rig.db, rig.app, usPhone, week), StorageError);
}

TEST(OpportunityStore, TheRecentReadKeepsTheNewestFindOfEachMarketAndTerm) {
    Rig rig;
    OpportunityStore::saveOpportunity(*rig.db, find("sleep", day("2026-03-02"), 9), rig.app, usPhone, week,
                                      now);
    OpportunityStore::saveOpportunity(*rig.db, find("Sleep", day("2026-03-09"), 3), rig.app, usPhone,
                                      week.adding(7), now);
    OpportunityStore::saveOpportunity(*rig.db, find("sleep", day("2026-03-04"), 5), rig.app, frPhone, week,
                                      now);
    OpportunityStore::saveOpportunity(*rig.db, find("nap", day("2026-02-20")), rig.app, usPhone, week, now);

    // The same term key occurs in two weeks of the American market, and the find of 9 March wins
    // over that of 2 March. The French find stays beside it, as markets are kept apart, and "nap"
    // falls before the first day asked for.
    EXPECT_EQ(OpportunityStore::recentOpportunities(*rig.db, rig.app, day("2026-03-01")),
              (std::vector<MarketFound>{{usPhone, find("Sleep", day("2026-03-09"), 3)},
                                        {frPhone, find("sleep", day("2026-03-04"), 5)}}));
    // This read goes by the scan week and not by the day of the find, so "nap" counts although it
    // was found in February, while the "Sleep" saved for the following week does not.
    EXPECT_EQ(OpportunityStore::scanRows(*rig.db, rig.app, week).size(), 3u);
}

TEST(OpportunityStore, PruningRemovesTheWeeksBeforeTheDay) {
    Rig rig;
    OpportunityStore::saveOpportunity(*rig.db, find("sleep", day("2026-03-02")), rig.app, usPhone,
                                      day("2026-02-22"), now);
    OpportunityStore::saveOpportunity(*rig.db, find("sleep", day("2026-03-09")), rig.app, usPhone, week, now);
    // The week column decides, not the day of the find: the first row was found on 2 March, after
    // the limit, but goes because its week is 22 February. A week that starts on the limit itself
    // stays.
    OpportunityStore::pruneOpportunities(*rig.db, day("2026-03-01"));
    EXPECT_TRUE(OpportunityStore::opportunities(*rig.db, rig.app, usPhone, day("2026-02-22")).empty());
    EXPECT_EQ(OpportunityStore::opportunities(*rig.db, rig.app, usPhone, week).size(), 1u);
}

TEST(OpportunityStore, TheNewestListOfEachPrefixAndUnreadableListsAreEmpty) {
    Rig rig;
    const std::string market = Demand::cacheKey(usPhone);
    SuggestionStore::saveSuggestions(*rig.db, day("2026-03-01"), market, "sle", {"sleep"}, now);
    SuggestionStore::saveSuggestions(*rig.db, day("2026-03-03"), market, "sle",
                                     {"sleep sounds", "sleep timer"}, now);
    SuggestionStore::saveSuggestions(*rig.db, day("2026-02-20"), market, "nap", {"nap"}, now);
    SuggestionStore::saveSuggestions(*rig.db, day("2026-03-03"), Demand::cacheKey(frPhone), "sle",
                                     {"sommeil"}, now);
    SuggestionStore::saveSuggestions(*rig.db, day("2026-03-02"), market, "bad", {"x"}, now);
    rig.db->write([](SQLiteConnection& c) {
        // Valid JSON of the wrong shape, an object where a list of terms belongs. The prefix must
        // come back with an empty list, neither missing nor ending the whole read.
        c.execute("UPDATE suggestion SET terms = '{\"no\":1}' WHERE prefix = 'bad'");
    });

    // For "sle" the list of 3 March replaces that of the 1st and is not merged with it. The "nap"
    // list is older than the first day asked for, and the French one belongs to another market
    // key.
    EXPECT_EQ(OpportunityStore::suggestionLists(*rig.db, market, day("2026-03-01")),
              (std::map<std::string, std::vector<std::string>>{{"bad", {}},
                                                               {"sle", {"sleep sounds", "sleep timer"}}}));
}

TEST(OpportunityStore, CompetitorTermsGroupLetterCaseAndCountOnlyWhereTheCompetitorRanks) {
    Rig rig;
    // Stores one term searched for one competitor; an empty rank means that the competitor was not
    // found in that search.
    auto save = [&](const std::string& term, const std::string& competitor, std::optional<int64_t> theirRank,
                    const std::string& country, Day on) {
        TheirKeywords::Searched searched;
        searched.term = term;
        searched.theirRank = theirRank;
        TheirKeywordStore::saveTheirKeyword(*rig.db, searched, rig.app, competitor, country, on, now);
    };
    save("Yoga", "11", 3, "us", day("2026-03-05"));
    save("yoga", "12", 8, "US", day("2026-03-06"));
    save("yoga", "11", 4, "us", day("2026-03-07"));
    save("sleep", "12", 2, "us", day("2026-03-06"));
    save("calm", "13", std::nullopt, "us", day("2026-03-06"));
    save("old", "13", 1, "us", day("2026-01-01"));
    save("sommeil", "13", 1, "fr", day("2026-03-06"));

    // Two competitors rank for "yoga": 11, whose two rows count once, and 12, whose country was
    // saved in capitals. "calm" has no rank, "old" is too early and "sommeil" belongs to France,
    // so none of the three appears.
    EXPECT_EQ(OpportunityStore::competitorSearches(*rig.db, rig.app, "US", day("2026-03-01")),
              (std::vector<BetterKeywords::CompetitorTerm>{{"Yoga", 2}, {"sleep", 1}}));
}

}  // namespace OpportunityStoreTests
}  // namespace quorvel
