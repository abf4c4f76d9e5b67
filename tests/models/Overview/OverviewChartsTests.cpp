// The overview's rating and category chart sections, on hand-built read models.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Overview/OverviewPresenter+Charts.h"

using namespace quorvel;

namespace {

// Builds a line with a full trace behind it: 28 measured days, oldest first, ending on the line's
// own day.
ChartLine chartLine(std::string country, ChartKind kind, std::optional<int64_t> rank) {
    ChartLine line;
    line.country = std::move(country);
    line.chart = kind;
    line.rank = rank;
    line.listed = 100;
    line.day = Day{2025, 3, 20};
    // Counts down from 27 to 0, so the first point is 21 February and the last 20 March. A line
    // without a rank still gets measured days, all at 30.
    for (int64_t i = 27; i >= 0; --i)
        line.trace.push_back(
            SeriesPoint{line.day.adding(-i), ObservationStatus::measured(rank.value_or(30))});
    return line;
}

// The store keeps its default here, and tests about another store set it on the card afterwards.
CategoryChartsCard cardOf(CategoryChartsCard::State state, std::vector<CountryCharts> countries = {}) {
    CategoryChartsCard card;
    card.appID = 7;
    card.state = state;
    card.genre = 6013;
    card.countries = std::move(countries);
    return card;
}

}  // namespace

TEST(OverviewRating, PointsSitAtTheCentreOfTheirDayWithTheirDecimals) {
    RatingChart chart;
    chart.appID = 7;
    chart.country = "fr";
    chart.today = Day{2025, 3, 20};
    // The window takes in both ends: 83 days back plus today makes 84 days, the 12 weeks of the
    // scope.
    chart.first = chart.today.adding(-83);
    chart.readings = {RatingReading{chart.first, 4.56, 120, true},
                      RatingReading{chart.today, 4.5, std::nullopt, false}};
    const auto section = OverviewPresenter::rating(chart, true);
    ASSERT_EQ(section.points.size(), 2u);
    // A point sits at its day's index plus a half, over 84. The first day has index 0 and gives
    // 0.5 / 84; today has index 83 and gives 83.5 / 84, so neither touches the edge of the chart.
    EXPECT_EQ(section.points[0].x, 0.5 / 84);
    EXPECT_EQ(section.points[1].x, 83.5 / 84);
    EXPECT_EQ(section.points[0].value, "4.56");
    // The decimals are those of the reading: 4.5 isn't padded to 4.50 to match the 4.56 beside it.
    EXPECT_EQ(section.points[1].value, "4.5");
    EXPECT_TRUE(section.layout);
    EXPECT_FALSE(section.empty);
    EXPECT_EQ(section.scope, "France, 12 weeks");
    EXPECT_EQ(section.newRatings, "NEW RATINGS EACH WEEK");
    EXPECT_TRUE(section.opens);
}

// With no chart there is no country to name, so the scope keeps only its weeks. In the JSON the
// absent layout has no key, while the points remain as an empty array.
TEST(OverviewRating, NoChartShowsTheEmptyStateWithTheWeeksOnly) {
    const auto section = OverviewPresenter::rating(std::nullopt, false);
    EXPECT_EQ(section.scope, "12 weeks");
    EXPECT_EQ(section.empty, "Read with the listing at the next measurement.");
    EXPECT_TRUE(section.points.empty());
    const JSON json = JSON(section);
    EXPECT_FALSE(json.contains("layout"));
    EXPECT_TRUE(json["points"].is_array());
    EXPECT_EQ(json["emptyGlyph"], 0xE46A);
}

TEST(OverviewCategory, StoresWithoutChartsSayWhy) {
    // The card keeps the same state for both stores, so the two different texts can only come from
    // the store.
    CategoryChartsCard mac = cardOf(CategoryChartsCard::State::googlePlay, {CountryCharts{"fr", {}, {}}});
    mac.store = Store::mac;
    const auto onMac = OverviewPresenter::category(mac);
    ASSERT_TRUE(onMac.quiet);
    EXPECT_EQ(onMac.quiet->text,
              "Apple doesn't publish the Mac App Store's category charts: Keldra reads them for the iPhone "
              "and the iPad.");
    EXPECT_EQ(onMac.quiet->glyph, Ph::info);
    EXPECT_FALSE(onMac.showAll);
    // The country's row is still built although the note takes the place of the chart, and there
    // is no "Show All" to go with it.
    EXPECT_EQ(onMac.rows.size(), 1u);
    CategoryChartsCard play = mac;
    play.store = Store::googlePlay;
    EXPECT_EQ(OverviewPresenter::category(play).quiet->text,
              "Google Play doesn't publish its category charts: Keldra reads them on the App Store only.");
}

// The card was read but its best line is left unset, which is what leads to the quiet note instead
// of a drawn chart. France has a main line without a rank, the US only a grossing line and Germany
// neither.
TEST(OverviewCategory, ReadWithoutBestLineIsInNoChart) {
    const auto section = OverviewPresenter::category(
        cardOf(CategoryChartsCard::State::read,
               {CountryCharts{"fr", chartLine("fr", ChartKind::topPaid, std::nullopt), std::nullopt},
                CountryCharts{"us", std::nullopt, chartLine("us", ChartKind::topGrossing, 40)},
                CountryCharts{"de", {}, {}}}));
    EXPECT_EQ(section.title, "Category Charts");
    EXPECT_FALSE(section.scope);
    ASSERT_TRUE(section.quiet);
    EXPECT_EQ(section.quiet->glyph, Ph::ranking);
    EXPECT_EQ(section.quietHelp,
              "Apple's charts list the first 100 apps of a category; a few downloads more a day are "
              "often what it takes to enter one in a smaller country.");
    // The 3 counts the countries, including the one without any line, and each of them keeps its
    // row below.
    EXPECT_EQ(section.showAll, "Show All 3");
    // The column titles come from the lines themselves: the French main line is a paid chart, so
    // the column reads "Top Paid" and not "Top Free".
    EXPECT_EQ(section.mainChart, "Top Paid");
    EXPECT_EQ(section.grossingChart, "Top Grossing");
    ASSERT_EQ(section.rows.size(), 3u);
    EXPECT_EQ(section.rows[0].country, "\U0001F1EB\U0001F1F7  France");
    EXPECT_TRUE(section.rows[0].main);
    EXPECT_FALSE(section.rows[0].grossing);
    const JSON json = JSON(section);
    EXPECT_FALSE(json["rows"][0]["main"].contains("change"));
    EXPECT_FALSE(json.contains("rank"));
}

TEST(OverviewCategory, BestLineDrawsTheChartAndItsRank) {
    CategoryChartsCard card =
        cardOf(CategoryChartsCard::State::read,
               {CountryCharts{"fr", chartLine("fr", ChartKind::topFree, 22), std::nullopt}});
    // Setting the best line is what switches the section from the note to the chart; the title and
    // the scope are then the layout's own.
    card.best = card.countries[0].main;
    const auto section = OverviewPresenter::category(card);
    ASSERT_TRUE(section.layout);
    EXPECT_EQ(section.title, section.layout->title);
    EXPECT_EQ(section.scope, section.layout->scope);
    EXPECT_FALSE(section.quiet);
    // The rank is split into its digits and its English ordinal ending, 22 and "nd".
    EXPECT_EQ(section.rank, "22");
    EXPECT_EQ(section.suffix, "nd");
    EXPECT_EQ(section.mainChart, "Top Free");

    // Only the best line's rank goes. The chart is still drawn from its trace, and the suffix must
    // go with the number it belongs to.
    card.best->rank.reset();
    const auto unlisted = OverviewPresenter::category(card);
    EXPECT_TRUE(unlisted.layout);
    EXPECT_FALSE(unlisted.rank);
    EXPECT_FALSE(unlisted.suffix);
}

// The card has no countries yet, so there is nothing to show all of, and the note stands without a
// help text.
TEST(OverviewCategory, WaitingCardHasTheHourglassNote) {
    const auto section = OverviewPresenter::category(cardOf(CategoryChartsCard::State::waiting));
    ASSERT_TRUE(section.quiet);
    EXPECT_EQ(section.quiet->text,
              "Read once a day after the measurement: the first charts come with the next one.");
    EXPECT_EQ(section.quiet->glyph, Ph::hourglassMedium);
    EXPECT_FALSE(section.quiet->medium);
    EXPECT_FALSE(section.quietHelp);
    EXPECT_FALSE(section.showAll);
}
