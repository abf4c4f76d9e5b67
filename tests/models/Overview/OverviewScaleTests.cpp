// The overview's rank scale and daily sections, on hand-built read models.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"

namespace OverviewScaleTests {

using namespace quorvel;

// Checks the rank scale, the note on the average position and the daily section that
// OverviewPresenter makes from hand-built models. All dates are worked out against this one fixed
// day, which is handed to the presenter through the overview, the daily tallies or an argument.
// overviewIn gives one ranked keyword for each country passed, so the list of countries decides
// both the country menu and the keyword count. The tests then vary the chosen country, the average
// or the measured days.
const Day today{2025, 3, 20};

OverviewModel overviewIn(const std::vector<std::string>& countries) {
    OverviewModel overview;
    overview.app = TrackedApp{7, Store::appStore, "123", "Tide", true, std::nullopt};
    overview.day = today;
    overview.firstDay = Day{2025, 1, 1};
    int64_t id = 1;
    for (const std::string& country : countries) {
        KeywordRow row{id, "word " + std::to_string(id), country};
        // Status and rank hold the same number so that the row doesn't contradict itself. Ids
        // start at 1, so three countries get the ranks 3, 4 and 5.
        row.status = ObservationStatus::measured(id + 2);
        row.rank = id + 2;
        overview.rows.push_back(row);
        ++id;
    }
    overview.keywords = static_cast<int64_t>(countries.size());
    return overview;
}

TEST(OverviewScale, OneCountryHasNoMenuAndNamesTheCountry) {
    // The same country twice is still one country: two keywords are counted, but there is nothing
    // to choose from, so the scope line names France instead.
    const auto scale = OverviewPresenter::scale(overviewIn({"fr", "fr"}), std::nullopt);
    EXPECT_FALSE(scale.menu);
    EXPECT_EQ(scale.scope, "France, today. Rank 1 on the left; each line is one keyword.");
    EXPECT_EQ(scale.title, "Where your 2 keywords stand");
    EXPECT_TRUE(scale.layout);
    EXPECT_FALSE(scale.empty);
    EXPECT_EQ(scale.topTen, "TOP 10");
    EXPECT_EQ(scale.logarithmic, "RANK, LOGARITHMIC SCALE");
}

TEST(OverviewScale, MenuListsTheFixedCountriesFirstThenByCode) {
    const auto scale = OverviewPresenter::scale(overviewIn({"jp", "us", "ar"}), std::nullopt);
    ASSERT_TRUE(scale.menu);
    std::vector<std::string> codes;
    for (const auto& choice : scale.menu->choices)
        codes.push_back(choice.code);
    // The input order is jp, us, ar and the order by code would be ar, jp, us. Neither matches, so
    // us and jp must come from the fixed order, with ar after them.
    EXPECT_EQ(codes, (std::vector<std::string>{"us", "jp", "ar"}));
    // A choice has two spaces after the flag, while the label of the closed menu below has one.
    EXPECT_EQ(scale.menu->choices[0].title, "\U0001F1FA\U0001F1F8  United States");
    EXPECT_EQ(scale.menu->label, "All Countries");
    EXPECT_EQ(scale.scope, "Today. Rank 1 on the left; each line is one keyword.");

    // Choosing jp keeps one of the three keywords, which also brings out the singular title.
    const auto chosen = OverviewPresenter::scale(overviewIn({"jp", "us", "ar"}), "jp");
    EXPECT_EQ(chosen.menu->label, "\U0001F1EF\U0001F1F5 Japan");
    EXPECT_EQ(chosen.menu->chosen, "jp");
    EXPECT_EQ(chosen.country, "jp");
    EXPECT_EQ(chosen.title, "Where your keyword stands");
}

TEST(OverviewScale, CountryNoLongerTrackedShowsAllCountries) {
    // No row is in "de", so the choice is dropped and not answered with an empty scale. The menu
    // stays, since two countries are still there to choose from.
    const auto scale = OverviewPresenter::scale(overviewIn({"us", "fr"}), "de");
    EXPECT_FALSE(scale.country);
    ASSERT_TRUE(scale.menu);
    EXPECT_FALSE(scale.menu->chosen);
    EXPECT_EQ(scale.menu->label, "All Countries");
    const JSON json = JSON(scale);
    EXPECT_FALSE(json.contains("country"));
    EXPECT_FALSE(json["menu"].contains("chosen"));
}

TEST(OverviewScale, NoKeywordShowsTheEmptyStateWithoutLayout) {
    // No rows means no country to name, so the scope falls back to the general wording, and zero
    // takes the plural.
    const auto scale = OverviewPresenter::scale(overviewIn({}), std::nullopt);
    EXPECT_EQ(scale.title, "Where your 0 keywords stand");
    EXPECT_EQ(scale.empty, "No keyword measured yet: the scale fills in with the first measurement.");
    EXPECT_FALSE(scale.layout);
    EXPECT_FALSE(scale.menu);
    EXPECT_EQ(scale.scope, "Today. Rank 1 on the left; each line is one keyword.");
    const JSON json = JSON(scale);
    EXPECT_FALSE(json.contains("layout"));
    EXPECT_EQ(json["emptyGlyph"], 0xE6B8);
}

TEST(OverviewAverageNote, WordsTheWeeksChangeOrWhyThereIsNone) {
    struct Case {
        // Holds the average now, then a week ago. The change is old minus new, so {9, 12} gives
        // +3, a gain, and {10, 9} gives -1, a loss with "place" in the singular.
        KeyFigure figure;
        // Decides why a change is missing. From 17 March the week ends on 24 March, still ahead,
        // so that date is named. From 13 March it ends today, so the missing older average means
        // nothing was ranked then.
        std::optional<Day> firstDay;
        std::string text;
        Hue hue;
        std::optional<Ph> glyph;
        bool bold;
        // Set only when there is no average now although measuring began over a week ago. With no
        // first day either, the text speaks of a week of measuring instead.
        bool noneRanked;
    } cases[] = {
        {{9, 12, true}, Day{2025, 1, 1}, "+3 places this week", Hue::gain, Ph::trendUp, true, false},
        {{10, 9, true}, Day{2025, 1, 1}, "-1 place this week", Hue::loss, Ph::trendDown, true, false},
        {{9, 9, true}, Day{2025, 1, 1}, "same as a week ago", Hue::graphite, std::nullopt, false, false},
        {{9, std::nullopt, true},
         Day{2025, 3, 17},
         "week's change from 24 Mar",
         Hue::graphite,
         std::nullopt,
         false,
         false},
        {{std::nullopt, std::nullopt, true},
         Day{2025, 1, 1},
         "No average position: none of your keywords is ranked today",
         Hue::graphite,
         std::nullopt,
         false,
         true},
        {{std::nullopt, std::nullopt, true},
         std::nullopt,
         "week's change after a week of measuring",
         Hue::graphite,
         std::nullopt,
         false,
         false},
        {{9, std::nullopt, true},
         Day{2025, 3, 13},
         "nothing ranked a week ago to compare with",
         Hue::graphite,
         std::nullopt,
         false,
         false},
    };
    for (const Case& c : cases) {
        // The cases share one loop, so the expected text is added to most checks to tell which
        // case failed.
        const auto lines = OverviewPresenter::averageNote(c.figure, c.firstDay, today);
        EXPECT_EQ(lines.change.text, c.text);
        EXPECT_EQ(lines.change.hue, c.hue) << c.text;
        EXPECT_EQ(lines.change.glyph, c.glyph) << c.text;
        EXPECT_EQ(lines.change.bold, c.bold) << c.text;
        EXPECT_TRUE(lines.change.medium);
        EXPECT_EQ(lines.noneRanked.has_value(), c.noneRanked) << c.text;
    }
}

TEST(OverviewDaily, SpansMarkTheChosenOneAndTheAverageReadsItsRank) {
    OverviewModel overview = overviewIn({"us"});
    overview.averageRank = KeyFigure{12, std::nullopt, true};
    TopTenDays days;
    days.appID = 7;
    days.today = today;
    // Asking for 90 days must mark the second of the two spans only.
    const auto section = OverviewPresenter::daily(days, overview, std::nullopt, 90);
    ASSERT_EQ(section.spans.size(), 2u);
    EXPECT_EQ(section.spans[0].days, 30);
    EXPECT_EQ(section.spans[0].title, "30 Days");
    EXPECT_FALSE(section.spans[0].chosen);
    EXPECT_TRUE(section.spans[1].chosen);
    EXPECT_EQ(section.average, "#12");
    // Each column needs its own reading, as the two lists are matched by position.
    EXPECT_EQ(section.readings.size(), section.layout.columns.size());
    EXPECT_FALSE(section.right);

    // Without an average the figure becomes a dash, and the note says why, because the first day,
    // 1 January, is more than a week back.
    overview.averageRank = KeyFigure{std::nullopt, std::nullopt, true};
    const auto none = OverviewPresenter::daily(days, overview, std::nullopt, 30);
    EXPECT_EQ(none.average, "\u2014");
    EXPECT_EQ(none.noneRanked, "No average position: none of your keywords is ranked today");
}

TEST(OverviewDaily, LeftLegendJoinsTheSinceNoteAndTheHatchingInCapitals) {
    OverviewModel overview = overviewIn({"us"});
    overview.firstDay = Day{2025, 3, 1};
    TopTenDays days;
    days.appID = 7;
    days.today = today;
    days.firstMeasured = Day{2025, 3, 1};
    // Measured on the first day and today, with a missed day between.
    days.tallies[Day{2025, 3, 1}]["us"] = DayTally{1, 0, 1, 3, 1, 1};
    // Only the two ends have tallies, so 2 to 19 March are the days without a measurement that
    // bring the hatching into the legend.
    days.tallies[Day{2025, 3, 20}]["us"] = DayTally{1, 0, 1, 3, 1, 1};
    const auto section = OverviewPresenter::daily(days, overview, std::nullopt, 90);
    // Both optionals are dereferenced below, so the test has to end here if either is empty.
    ASSERT_TRUE(section.layout.since);
    ASSERT_TRUE(section.left);
    // Built from the layout's own note, so this fixes the joining and the capitals but not the
    // wording of the since note.
    EXPECT_EQ(*section.left, uppercased(*section.layout.since + " \u00B7 Hatched: no measurement that day"));
}

}  // namespace OverviewScaleTests
