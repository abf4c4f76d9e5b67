/*
 * Checks how tracked rows become the list of searches given to the backup service, and how that
 * list becomes one text that can be compared later. Rows are built by hand, reduced to distinct
 * searches, and separately joined into a fingerprint. Neither step needs a database or a network.
 */
#include "QuorvelCore/Backups/BackupPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace {

// The phrase id is derived from the app, so rows 2 and 3 carry phrase ids 200 and 300 although
// their market and text are equal. They must still merge into one search.
TrackingRow row(int64_t app, Market market, std::string text) {
    TrackingRow r;
    r.app.id = app;
    r.app.store = market.store;
    r.app.storeID = std::to_string(app);
    r.phrase.id = app * 100;
    r.phrase.market = std::move(market);
    r.phrase.text = std::move(text);
    r.since = testvalues::day("2024-05-01");
    return r;
}

using quorvel::testing::rawMarket;

TEST(BackupPlan, DistinctShareableSearchesInOrder) {
    const std::vector<TrackingRow> rows = {
        row(1, Market::googlePlay("us", "en"), "photo"),
        row(2, Market::appStore("us", "en"), "photo"),
        row(3, Market::appStore("us", "en"), "photo"),  // another app on the same phrase
        row(4, Market::on(Store::iPad, "us", "en"), "ipad only"),
        row(5, Market::on(Store::mac, "us", "en"), "mac only"),
        row(6, rawMarket(Store::appStore, "US", "en"), "upper country"),
        row(7, Market::appStore("us", "english"), "bad language"),
        row(8, Market::appStore("us", "en"), "tab\tinside"),
        row(9, Market::appStore("fr", "fr"), "album"),
    };
    // Nine rows leave three searches: rows 2 and 3 merge, and rows 4 to 8 drop out for their
    // store, country, language or tab.
    const std::vector<BackupSearch> expected = {
        {"appStore", "album", "fr", "fr"},
        {"appStore", "photo", "us", "en"},
        {"googlePlay", "photo", "us", "en"},
    };
    EXPECT_EQ(BackupPlan::searches(rows), expected);
    EXPECT_TRUE(BackupPlan::searches({}).empty());
}

TEST(BackupPlan, FingerprintIsTheSortedLinesWhateverTheOrder) {
    const BackupSearch a{"appStore", "photo editor", "us", "en"};
    const BackupSearch b{"googlePlay", "album", "fr", "fr"};
    const std::string expected = "appStore|us|en|photo editor\ngooglePlay|fr|fr|album";
    EXPECT_EQ(BackupPlan::fingerprint({a, b}), expected);
    EXPECT_EQ(BackupPlan::fingerprint({b, a}), expected);
    // Joining removes no duplicates; distinct searches come from the step before.
    EXPECT_EQ(BackupPlan::fingerprint({a, a}), "appStore|us|en|photo editor\nappStore|us|en|photo editor");
    EXPECT_EQ(BackupPlan::fingerprint({}), "");
}

}  // namespace
}  // namespace quorvel
