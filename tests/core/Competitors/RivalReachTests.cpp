// Which competitors' listings are read in which markets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "QuorvelCore/Competitors/RivalReach.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// The store id is derived from the row id, so app 4 has "id4". The last field, the label, stays
// empty.
TrackedApp app(int64_t id, Store store, bool isMine, std::string name = "App") {
    return TrackedApp{id, store, "id" + std::to_string(id), std::move(name), isMine, std::nullopt};
}

TrackingRow row(const TrackedApp& app, const Market& market, const std::string& since = "2025-03-01") {
    // Phrase and concept are the same in each row, so the cases differ just in app, market and
    // start day.
    return TrackingRow{app, Phrase{1, 1, market, "notes"}, Concept{1, "notes"}, day(since)};
}

// (app id, country, language) of each pair, in order.
using Seen = std::vector<std::tuple<int64_t, std::string, std::string>>;

// Reduces pairs to comparable tuples. It dereferences the app's id, so it relies on pairs()
// leaving out apps that have none.
Seen seen(const std::vector<RivalReach::Pair>& pairs) {
    Seen out;
    for (const auto& pair : pairs)
        out.emplace_back(*pair.app.id, pair.market.country, pair.market.language);
    return out;
}

const Market us = Market::appStore("us", "en");
const Market fr = Market::appStore("fr", "fr");
const Market playDE = Market::googlePlay("de", "de");

// The own app is in us and fr, competitor 9 is tracked in us and 4 in fr. Each is paired with both
// countries, which makes four pairs. App 7 gives none until an own Google Play app is present.
TEST(RivalReach, EveryCompetitorInEveryOwnCountryByIdThenCountry) {
    const TrackedApp mine = app(1, Store::appStore, true);
    const TrackedApp nine = app(9, Store::appStore, false);
    const TrackedApp four = app(4, Store::appStore, false);
    const TrackedApp play = app(7, Store::googlePlay, false);
    // Competitors are tracked in one country only: they are still read wherever the own app is.
    std::vector<TrackingRow> rows = {row(mine, us), row(nine, us), row(mine, fr), row(four, fr),
                                     row(play, playDE)};

    EXPECT_EQ(seen(RivalReach::pairs(rows, day("2025-03-10"))),
              (Seen{{4, "fr", "fr"}, {4, "us", "en"}, {9, "fr", "fr"}, {9, "us", "en"}}));

    // An own app on Google Play in de is added, and app 7 gains its single pair there; the App
    // Store pairs stay as they were.
    rows.push_back(row(app(2, Store::googlePlay, true), playDE));
    EXPECT_EQ(seen(RivalReach::pairs(rows, day("2025-03-10"))),
              (Seen{{4, "fr", "fr"}, {4, "us", "en"}, {7, "de", "de"}, {9, "fr", "fr"}, {9, "us", "en"}}));
}

// For own apps the first row of a country sets the market, while for a competitor the last row
// sets the app. That gives English for France and "New name". The competitor's own gb row adds no
// pair, as no own app is tracked there.
TEST(RivalReach, PairsCarryTheOwnAppsMarketAndTheCompetitorsLastRow) {
    const Market frEnglish = Market::appStore("fr", "en");
    const Market gb = Market::appStore("gb", "en");
    std::vector<TrackingRow> rows = {
        row(app(1, Store::appStore, true), frEnglish),
        row(app(2, Store::appStore, true), fr),  // same country, another language: the first row won
        row(app(5, Store::appStore, false, "Old name"), gb),
        row(app(5, Store::appStore, false, "New name"), gb),
    };
    const std::vector<RivalReach::Pair> pairs = RivalReach::pairs(rows, day("2025-03-10"));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].app.name, "New name");
    EXPECT_EQ(pairs[0].market, frEnglish);
    // The whole market is carried over, including its storefront id, and not just country and
    // language.
    EXPECT_EQ(pairs[0].market.storefrontID, std::optional<std::string>("143442"));
}

// The reading day is March 10 in each case. A row since March 11 is ignored and a row since March
// 10 counts, so the start day is inclusive. The store of the app must also match that of the
// market.
TEST(RivalReach, RowsThatDoNotCountAddNothing) {
    const TrackedApp mine = app(1, Store::appStore, true);
    const TrackedApp rival = app(3, Store::appStore, false);
    struct Case {
        const char* what;
        std::vector<TrackingRow> rows;
        Seen expected;
    } cases[] = {
        {"the own app alone is never a pair", {row(mine, us)}, {}},
        {"own row starting after the day", {row(mine, us, "2025-03-11"), row(rival, us)}, {}},
        {"competitor row starting after the day", {row(mine, us), row(rival, us, "2025-03-11")}, {}},
        {"both starting on the day count",
         {row(mine, us, "2025-03-10"), row(rival, us, "2025-03-10")},
         {{3, "us", "en"}}},
        {"own app on another store's market", {row(mine, playDE), row(rival, us)}, {}},
        {"competitor on another store's market", {row(mine, us), row(rival, playDE)}, {}},
        {"iPad competitor without an own iPad app",
         {row(mine, us), row(app(6, Store::iPad, false), Market::on(Store::iPad, "us", "en"))},
         {}},
        {"competitor without id",
         {row(mine, us), row(TrackedApp{std::nullopt, Store::appStore, "x", "X", false, {}}, us)},
         {}},
    };
    // The case text is printed on failure, since the tuples alone would not tell which rule broke.
    for (const Case& c : cases)
        EXPECT_EQ(seen(RivalReach::pairs(c.rows, day("2025-03-10"))), c.expected) << c.what;
}

}  // namespace
}  // namespace quorvel
