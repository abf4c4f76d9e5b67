/*
 * Builds small read models by hand, turns them into text tables through DataTables and compares
 * titles, headings and cells. The today, keywords, market, keyword and ideas tables need only the
 * values passed in, whereas the history tests first store observations in the database of a
 * ReadModelRig. There, history returns a whole table, while eachHistoryRow hands rows to a
 * callback and returns their count. Cells are text, so a missing value appears either as an empty
 * string or as a word such as "measuring", and the expected rows fix which one applies.
 */
#include "QuorvelCore/ReadModels/DataTables+Screens.h"

#include <gtest/gtest.h>

#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "support/ReadModelRig.h"

using namespace quorvel;
using quorvel::testing::ReadModelRig;
using testvalues::day;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The long name is shortened at its colon, which is why the titles expected below start with just
// "Panda".
TrackedApp panda() {
    return TrackedApp{7, Store::appStore, "7", "Panda: Photo Collage", true, std::nullopt};
}

// The level comes from levelOf rather than from the caller, so median and level cannot disagree:
// 1000 reads "high" and 50 reads "low" in the rows below.
Competition competition(int64_t median) {
    return Competition{median, 5, Competition::levelOf(median)};
}

TEST(DataTablesPosition, WritesEachStatus) {
    struct Case {
        std::optional<ObservationStatus> status;
        std::string text;
    };
    // A missing status means the phrase is still being measured, which reads differently from a
    // failed or skipped one. Of measured(4, 3, 5) only the 4 is written. Corrected and suspect
    // statuses may lack a rank, and then the parentheses disappear with it.
    const std::vector<Case> cases{
        {std::nullopt, "measuring"},
        {ObservationStatus::measured(4, 3, 5), "4"},
        {ObservationStatus::notRanked(250), ">250"},
        {ObservationStatus::corrected("collage", 7), "corrected to “collage” (7)"},
        {ObservationStatus::corrected("collage"), "corrected to “collage”"},
        {ObservationStatus::suspect("canary", 3), "suspect (3)"},
        {ObservationStatus::suspect("canary"), "suspect"},
        {ObservationStatus::failed(FailureReason::transient), "no measurement"},
        {ObservationStatus::skipped(SkipReason::noRunThatDay), "no measurement"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataTables::position(c.status), c.text) << c.text;
}

TEST(DataTablesToday, OneRowPerConceptWithAPositionPerCountry) {
    TodayModel model;
    model.app = panda();
    model.day = day("2025-03-10");
    // This list sets both the headings and the order of the cells, and each row is looked up by
    // these country codes.
    model.grid.columns = {"us", "fr"};
    GridRow photo{1, "Photo", {}};
    photo.cells["us"] = GridCell{1, "photo", ObservationStatus::measured(3), day("2025-03-10"), std::nullopt};
    // A cell that exists without a status reads "measuring". Album has no cell for "us" at all,
    // and that place stays empty instead.
    photo.cells["fr"] = GridCell{2, "photo", std::nullopt, day("2025-03-09"), std::nullopt};
    GridRow album{2, "Album", {}};
    album.cells["fr"] =
        GridCell{3, "album", ObservationStatus::notRanked(250), day("2025-03-10"), std::nullopt};
    model.grid.rows = {photo, album};

    const DataTable table = DataTables::today(model);
    EXPECT_EQ(table.name, "Panda · App Store · 2025-03-10");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Keyword", "United States", "France"}));
    EXPECT_EQ(table.rows, (Rows{{"Photo", "3", "measuring"}, {"Album", "", ">250"}}));
}

TEST(DataTablesKeywords, WritesNumbersAndLeavesMissingCompetitionEmpty) {
    OverviewModel model;
    model.app = panda();
    model.day = day("2025-03-10");
    KeywordRow measured;
    measured.keyword = "photo";
    measured.country = "us";
    measured.status = ObservationStatus::measured(12);
    measured.change = -3;
    measured.best = 4;
    measured.popularity = 35;
    measured.competition = competition(1000);
    // Only keyword and country are set, so the row shows the defaults: the rank reads "measuring"
    // and the other six cells are empty, not zero.
    KeywordRow bare;
    bare.keyword = "album";
    bare.country = "fr";
    model.rows = {measured, bare};

    const DataTable table = DataTables::keywords(model);
    EXPECT_EQ(table.name, "Panda · App Store · Keywords · 2025-03-10");
    ASSERT_EQ(table.columns.size(), 9u);
    EXPECT_EQ(table.columns.front(), "Keyword");
    // One competition fills three cells, here "60", "high" and "1000", so a row without it needs
    // three empty cells to stay nine wide.
    EXPECT_EQ(table.rows, (Rows{{"photo", "United States", "12", "-3", "4", "35", "60", "high", "1000"},
                                {"album", "France", "measuring", "", "", "", "", "", ""}}));
}

TEST(DataTablesMarket, FillsFivePlacesWithNamesOrStoreIDs) {
    MarketModel model;
    model.app = panda();
    model.country = "fr";
    model.day = day("2025-03-10");
    MarketRow row;
    row.phrase = "collage";
    row.concept_ = "Collage";
    row.cell.status = ObservationStatus::measured(2);
    row.delta7 = 5;
    // The second app has no name, so its store ID "12" stands in. With two apps given, the third
    // to fifth places are padded with empty cells, which keeps the row at twelve.
    row.top = {TopApp{"11", "Rival", false}, TopApp{"12", "", false}};
    model.rows = {row};

    const DataTable table = DataTables::market(model);
    EXPECT_EQ(table.name, "Panda · App Store · France · 2025-03-10");
    ASSERT_EQ(table.columns.size(), 12u);
    EXPECT_EQ(table.columns[7], "1st");
    EXPECT_EQ(table.columns[11], "5th");
    EXPECT_EQ(table.rows, (Rows{{"collage", "Collage", "2", "5", "", "", "", "Rival", "12", "", "", ""}}));
}

TEST(DataTablesKeyword, LeavesOutDaysWithoutStatus) {
    KeywordDetailModel model;
    model.app = panda();
    model.phrase.text = "photo";
    model.phrase.market = Market::make(Store::appStore, "us", "en", "143441");
    // The middle day has no status and gets no row, unlike the today table, where a cell without
    // status is written as "measuring".
    model.series = {{day("2025-03-08"), ObservationStatus::measured(5)},
                    {day("2025-03-09"), std::nullopt},
                    {day("2025-03-10"), ObservationStatus::notRanked(250)}};
    const DataTable table = DataTables::keyword(model);
    EXPECT_EQ(table.name, "Panda · App Store · photo · United States");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Day", "Rank"}));
    EXPECT_EQ(table.rows, (Rows{{"2025-03-08", "5"}, {"2025-03-10", ">250"}}));
}

TEST(DataTablesHistory, RunsByDayThenZeroPaddedAppIDThenCountryThenPhrase) {
    ReadModelRig rig;
    const Market us = Market::make(Store::appStore, "us", "en", "143441");
    const Market fr = Market::make(Store::appStore, "fr", "fr", "143442");
    // Apps 1 to 12: 7 is "Zebra", 12 is "Alpha", so names and unpadded ids would both sort wrongly.
    std::vector<TrackedApp> apps;
    // Twelve apps are needed so that an ID with two digits exists: as text "12" sorts before "7",
    // but padded to equal width "07" comes first. The assertions below check that the rig really
    // gave out these IDs.
    for (int n = 1; n <= 12; ++n) {
        const std::string name = n == 7 ? "Zebra" : n == 12 ? "Alpha" : "App " + std::to_string(n);
        apps.push_back(rig.app(n == 12 ? Store::iPad : Store::appStore, std::to_string(100 + n), name, false,
                               n == 12 ? std::optional<std::string>("Mine") : std::nullopt));
    }
    // These references point into the vector, so they are taken only after the loop, since a later
    // push_back could move the elements.
    const TrackedApp& seven = apps[6];
    const TrackedApp& twelve = apps[11];
    ASSERT_EQ(seven.id, 7);
    ASSERT_EQ(twelve.id, 12);
    const Phrase photo = rig.phraseOf("Photo", us, "photo");
    const Phrase album = rig.phraseOf("Photo", fr, "album");
    // Stored in an order that differs from the expected one, so the rows cannot come out right by
    // insertion order alone.
    rig.observe(twelve, photo, "2025-03-02", ObservationStatus::measured(12, 12, 12));
    rig.observe(seven, photo, "2025-03-02", ObservationStatus::measured(12, 12, 15));
    rig.observe(seven, album, "2025-03-02", ObservationStatus::notRanked(250));
    rig.observe(seven, photo, "2025-03-01", ObservationStatus::measured(3), 0);  // a sample, not a final

    const DataTable table = DataTables::history(*rig.db, day("2025-03-01"), day("2025-03-31"));
    EXPECT_EQ(table.name, "Keldra · history · 2025-03-01 to 2025-03-31");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Day", "App", "Store", "Country", "Keyword", "Meaning",
                                                       "Rank", "Day’s Spread"}));
    // App 12 appears under its own label "Mine" instead of "Alpha". The spread is written only
    // when its ends differ: 12 to 15 is shown, 12 to 12 is left empty. The sample of 2025-03-01
    // yields no row although its day is in range.
    EXPECT_EQ(
        table.rows,
        (Rows{{"2025-03-02", "Zebra", "App Store", "France", "album", "Photo", ">250", ""},
              {"2025-03-02", "Zebra", "App Store", "United States", "photo", "Photo", "12", "12 to 15"},
              {"2025-03-02", "Mine", "App Store · iPad", "United States", "photo", "Photo", "12", ""}}));
}

// Each app's finals are read on their own and met day by day: apps measured on different days, and two
// phrases of one text and country (in two languages), which come in the order of their ids.
TEST(DataTablesHistory, MeetsTheAppsDayByDayAndKeepsEqualKeysInTheirOrder) {
    ReadModelRig rig;
    // Both markets share the country "ca" and differ in language, so the two "photo" phrases tie
    // on day, app, country and text. Their concept names tell them apart in the result.
    const Market english = Market::make(Store::appStore, "ca", "en", "143455");
    const Market french = Market::make(Store::appStore, "ca", "fr", "143455");
    const TrackedApp one = rig.app(Store::appStore, "1", "One");
    const TrackedApp two = rig.app(Store::appStore, "2", "Two");
    const TrackedApp three = rig.app(Store::appStore, "3", "Three");
    const Phrase photoEn = rig.phraseOf("Photo", english, "photo");
    const Phrase photoFr = rig.phraseOf("Photo (fr)", french, "photo");
    // The French phrase is observed first but was created second, so the expected "Photo" before
    // "Photo (fr)" follows the phrase IDs and not the order of storing.
    rig.observe(three, photoFr, "2025-03-01", ObservationStatus::measured(1));
    rig.observe(three, photoEn, "2025-03-01", ObservationStatus::measured(2));
    rig.observe(one, photoEn, "2025-03-02", ObservationStatus::measured(3));
    rig.observe(two, photoEn, "2025-03-01", ObservationStatus::measured(4));
    rig.observe(one, photoFr, "2025-03-03", ObservationStatus::measured(5));
    rig.observe(three, photoEn, "2025-03-03", ObservationStatus::measured(6));

    std::vector<std::string> order;
    // The cells are views that do not own their text, so the callback copies what it keeps.
    // Indexes 0, 1, 5 and 6 are the day, app, meaning and rank columns.
    const int64_t count = DataTables::eachHistoryRow(
        *rig.db, day("2025-03-01"), day("2025-03-31"), [&](std::span<const std::string_view> cells) {
            order.push_back(std::string(cells[0]) + " " + std::string(cells[1]) + " " +
                            std::string(cells[5]) + " " + std::string(cells[6]));
        });
    EXPECT_EQ(count, 6);
    EXPECT_EQ(order, (std::vector<std::string>{"2025-03-01 Two Photo 4", "2025-03-01 Three Photo 2",
                                               "2025-03-01 Three Photo (fr) 1", "2025-03-02 One Photo 3",
                                               "2025-03-03 One Photo (fr) 5", "2025-03-03 Three Photo 6"}));
    // Both ends of the range are inclusive: the same day as start and end still returns that day's
    // row.
    EXPECT_EQ(DataTables::history(*rig.db, day("2025-03-02"), day("2025-03-02")).rows,
              (Rows{{"2025-03-02", "One", "App Store", "Canada", "photo", "Photo", "3", ""}}));
}

TEST(DataTablesIdeas, FindsChecksByComposedLowerCaseText) {
    // The first idea spells its accent as a separate combining character and uses capitals, yet it
    // must find the check stored under the composed, lower-case key. The table keeps the idea's
    // own spelling.
    const std::vector<WordIdea> ideas{{"Cafe\u0301 Photo", false}, {"collage", true}, {"album", false}};
    const std::map<std::string, Ideas::Checked> checks{
        {"café photo", Ideas::Checked::of(ObservationStatus::measured(8), competition(50))},
        {"collage", Ideas::Checked::unavailable()},
    };
    const DataTable table = DataTables::ideas("photo", Store::appStore, "us", ideas, checks);
    EXPECT_EQ(table.name, "Ideas · App Store · United States · photo");
    ASSERT_EQ(table.columns.size(), 6u);
    // An unavailable check leaves the same four empty cells as an idea with no check, as "collage"
    // and "album" show. Here the level comes before the number, "low" then "33", the reverse of
    // the keywords table.
    EXPECT_EQ(table.rows, (Rows{{"Cafe\u0301 Photo", "no", "8", "low", "33", "50"},
                                {"collage", "yes", "", "", "", ""},
                                {"album", "no", "", "", "", ""}}));
}

}  // namespace
