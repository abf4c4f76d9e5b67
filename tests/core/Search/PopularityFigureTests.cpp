// The popularity figure a screen shows for a term: Apple's stored figure on App Store and iPad
// markets, else the newest estimate of the market's store; read one by one or many at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

TEST(PopularityFigure, ManyAtOnceAnswerAsOneByOne) {
    auto db = QuorvelDatabase::inMemory();
    const Instant at = testvalues::at("2025-03-01 06:00:00.000");
    PopularityStore::savePopularity(
        *db,
        {{"notes", "us", "2025-W08", 40}, {"notes", "us", "2025-W09", 45}, {"memo", "fr", "2025-W09", 30}},
        at);
    const PopularityEstimate older{60, 2, 1, "no", day("2025-02-01")};
    const PopularityEstimate newer{71, 1, 2, "n", day("2025-02-20")};
    PopularityStore::savePopularityEstimate(*db, older, "Notes", Store::appStore, "de", at);
    PopularityStore::savePopularityEstimate(*db, newer, "Notes", Store::appStore, "de", at);
    PopularityStore::savePopularityEstimate(*db, older, "notes", Store::googlePlay, "us", at);
    PopularityStore::savePopularityEstimate(*db, newer, "memo", Store::appStore, "fr", at);

    struct Case {
        const char* term;
        Market market;
        std::optional<PopularityFigure> expected;
    };
    const std::vector<Case> cases = {
        {"Notes", Market::appStore("us", "en"), PopularityFigure{int64_t{45}}},  // the greatest week
        {"memo", Market::appStore("fr", "fr"), PopularityFigure{int64_t{30}}},   // Apple's before an estimate
        {"notes", Market::appStore("de", "de"), PopularityFigure{newer}},        // the newest estimate
        {"notes", Market::googlePlay("us", "en"), PopularityFigure{older}},  // Apple's never on Google Play
        {"notes", Market::googlePlay("fr", "fr"), std::nullopt},
        {"todo", Market::appStore("us", "en"), std::nullopt},
    };
    std::vector<PopularityEstimates::FigureAsked> asked;
    for (const Case& c : cases)
        asked.push_back({c.term, &c.market});
    const std::vector<std::optional<PopularityFigure>> all = PopularityEstimates::figures(asked, *db);
    ASSERT_EQ(all.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(all[i], cases[i].expected) << cases[i].term << " " << cases[i].market.country;
        EXPECT_EQ(PopularityEstimates::figure(cases[i].term, cases[i].market, *db), cases[i].expected) << i;
    }
    EXPECT_TRUE(PopularityEstimates::figures({}, *db).empty());
}

}  // namespace
}  // namespace quorvel
