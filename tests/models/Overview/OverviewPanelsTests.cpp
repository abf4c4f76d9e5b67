// The overview's set-up, next-steps, moves, competitors and countries sections, on hand-built read
// models.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Panels.h"

using namespace quorvel;

namespace {

// Checks the sections OverviewPresenter builds from an OverviewModel, a TodayModel and a few loose
// arguments, comparing texts, counts, glyph code points and the JSON a section turns into. The
// builders below give each test a plain starting input, and the test then sets the few fields its
// case turns on. No state is shared between tests, so they can run in any order. A section that
// isn't due comes back as an empty optional, and an unset field inside a section is a missing JSON
// key rather than a null.
OverviewModel overviewOf(Store store, int64_t keywords, std::optional<Day> firstDay = std::nullopt,
                         Day today = Day{2025, 3, 20}) {
    OverviewModel overview;
    overview.app = TrackedApp{7, store, "123", "Tide", true, std::nullopt};
    overview.day = today;
    overview.keywords = keywords;
    overview.firstDay = firstDay;
    // Keeps rows.size() equal to the keyword count. Ids start at 1 and words at 0, so two keywords
    // give {1, "word 0"} and {2, "word 1"}. All rows are in "us" and carry no popularity from
    // here; a test that needs one sets it on the row.
    for (int64_t i = 0; i < keywords; ++i)
        overview.rows.push_back(KeywordRow{i + 1, "word " + std::to_string(i), "us"});
    return overview;
}

// One followed id is enough to complete the set-up step about competitors: the tests pass {"9"}
// for a finished step and {} for an open one.
TodayModel todayWith(std::set<std::string> followed) {
    TodayModel today;
    today.followed = std::move(followed);
    return today;
}

// The rating 4.56 tells rounding from cutting off: the card must read 4.6, not 4.5. The two counts
// differ, 2 and 3, so a card that took the wrong one for its "ahead" text would fail.
Rival rival(std::string storeID, std::vector<std::string> countries = {"fr"}) {
    return Rival{storeID, "App " + storeID, AppFace{std::nullopt, 4.56, 1234}, 2, 3, std::move(countries)};
}

// A step whose texts come from its kind and readings: a hurt subtitle change for undoChange.
NextStep step(int n, NextStep::Kind kind = NextStep::Kind::nearTop10) {
    NextStep made("step" + std::to_string(n), kind, TrackedApp{}, "word " + std::to_string(n), {});
    // The other kinds get no verdict. A default VerdictReading already reads as hurt, which is
    // where the legend "Verdict: Hurt" comes from, and the field supplies the word "subtitle" in
    // the title.
    if (kind == NextStep::Kind::undoChange) {
        made.verdict = VerdictReading{};
        made.verdict->field = ListingField::subtitle;
    }
    return made;
}

}  // namespace

TEST(OverviewSetup, NothingDoneListsEveryStepInChecklistOrder) {
    // Four keywords is the highest count that still leaves the first step open: the tests below
    // pass five and find it done.
    const auto setup =
        OverviewPresenter::setup(overviewOf(Store::appStore, 4), todayWith({}), StoreFigures::notConnected);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->appKey, "123");
    EXPECT_EQ(setup->progress, "0 of 5 done");
    EXPECT_EQ(setup->fraction, 0.0);
    EXPECT_TRUE(setup->done.empty());
    std::vector<std::string> titles;
    for (const auto& left : setup->left)
        titles.push_back(left.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Track the words people search",
                                                "Follow the apps ahead of you", "Connect App Store Connect",
                                                "Connect Apple Ads", "A week of measurements"}));
    EXPECT_EQ(setup->left[0].way, "findKeywords");
    EXPECT_EQ(setup->left[0].action, "Find Keywords");
    EXPECT_EQ(setup->left[1].way, "competitors");
    EXPECT_EQ(setup->left[2].way, "settings");
    // Without a first day no date can be named, so the detail stays general. Once a first day is
    // known the same step names the day the changes show.
    EXPECT_EQ(setup->left[4].detail, "Each day is measured by itself, from the first measurement.");
    // Waiting out the week is nothing the user can press, so this step has neither a button text
    // nor a target, and both keys have to be absent.
    const JSON json = JSON(*setup);
    EXPECT_FALSE(json["left"][4].contains("action"));
    EXPECT_FALSE(json["left"][4].contains("way"));
    EXPECT_EQ(json["check"], 0xE184);
    EXPECT_EQ(json["circle"], 0xE18A);
}

TEST(OverviewSetup, CompleteChecklistLeavesTheSectionOut) {
    OverviewModel overview = overviewOf(Store::appStore, 5, Day{2025, 3, 1});
    // A popularity on one of the five rows completes the Apple Ads step; the other four rows stay
    // without.
    overview.rows[0].popularity = 40;
    // StoreFigures::waiting counts as connected although no figures have come yet. With all five
    // steps done the result is an empty optional, not a section reading "5 of 5 done".
    EXPECT_FALSE(OverviewPresenter::setup(overview, todayWith({"9"}), StoreFigures::waiting));
}

TEST(OverviewSetup, StoresWithoutAppleAdsHaveFourSteps) {
    for (Store store : {Store::mac, Store::googlePlay}) {
        const auto setup =
            OverviewPresenter::setup(overviewOf(store, 5), todayWith({"9"}), StoreFigures::failed);
        ASSERT_TRUE(setup);
        // 3 / 4 is exact in binary, so plain equality holds. A fraction such as 2 / 5 would call
        // for a tolerant comparison.
        EXPECT_EQ(setup->fraction, 0.75);
        EXPECT_EQ(setup->progress, "3 of 4 done");
        ASSERT_EQ(setup->left.size(), 1u);
        EXPECT_EQ(setup->left[0].title, "A week of measurements");
    }
}

TEST(OverviewSetup, StoreConnectionTextsFollowTheFigures) {
    struct Case {
        StoreFigures figures;
        Store store;
        std::string title;
        std::string way;
    } cases[] = {
        {StoreFigures::permissionMissing, Store::googlePlay, "Let Keldra Read Google's Reports", "traffic"},
        {StoreFigures::roleMissing, Store::appStore, "Give Your Key the Admin Role", "settings"},
        {StoreFigures::notConnected, Store::googlePlay, "Connect the Play Console", "settings"},
    };
    for (const Case& c : cases) {
        // Five keywords and one followed app finish the two steps ahead of the store connection,
        // which puts that step at left[0] whichever store the case uses.
        const auto setup = OverviewPresenter::setup(overviewOf(c.store, 5), todayWith({"9"}), c.figures);
        ASSERT_TRUE(setup);
        // Has to stop the test here, since indexing an empty vector on the next lines would be
        // undefined behaviour.
        ASSERT_FALSE(setup->left.empty());
        EXPECT_EQ(setup->left[0].title, c.title);
        EXPECT_EQ(setup->left[0].way, c.way);
    }
}

TEST(OverviewSetup, FirstWeekIsLeftThroughTheSeventhDayAndNamesTheEighth) {
    const Day first{2025, 3, 1};
    // The first day counts as day one, so 7 March is the seventh and the step is still open; first
    // day + 7 gives the 8 March named in the detail. Store::mac has no Apple Ads step, which
    // leaves the week as the only open one.
    const auto left = OverviewPresenter::setup(overviewOf(Store::mac, 5, first, Day{2025, 3, 7}),
                                               todayWith({"9"}), StoreFigures::known);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->left[0].detail, "Each day is measured by itself. The week's changes show from 8 Mar.");
    // One day later the week is complete, and as it was the last open step the whole section goes.
    EXPECT_FALSE(OverviewPresenter::setup(overviewOf(Store::mac, 5, first, Day{2025, 3, 8}), todayWith({"9"}),
                                          StoreFigures::known));
}

TEST(OverviewSteps, ShowsThreeRowsAndSeeAllFromFour) {
    // Leaving out the second argument means the report has been computed, so an empty list can be
    // worded as nothing to change.
    const auto none = OverviewPresenter::steps({});
    EXPECT_EQ(none.empty,
              "Nothing to change for now: Keldra suggests changes as soon as your measurements show one.");
    EXPECT_FALSE(none.detail);
    EXPECT_TRUE(none.rows.empty());
    // Before the first report is computed no step is not yet nothing to change.
    const auto unknown = OverviewPresenter::steps({}, false);
    EXPECT_EQ(unknown.title, "What to Do Next");
    EXPECT_FALSE(unknown.empty);
    EXPECT_FALSE(unknown.detail);
    EXPECT_TRUE(unknown.rows.empty());

    const auto three = OverviewPresenter::steps({step(1), step(2), step(3)});
    EXPECT_EQ(three.rows.size(), 3u);
    EXPECT_FALSE(three.seeAll);
    EXPECT_EQ(three.detail, "read from your measurements");
    EXPECT_FALSE(three.empty);

    // The rows are cut to three while the button counts every step given, so it reads 4 and not
    // the 1 that is hidden.
    const auto four =
        OverviewPresenter::steps({step(1, NextStep::Kind::undoChange), step(2), step(3), step(4)});
    EXPECT_EQ(four.rows.size(), 3u);
    EXPECT_EQ(four.seeAll, "See All (4)");
    EXPECT_EQ(four.rows[0].glyph, Ph::arrowCounterClockwise);
    // Comparing the dumped text also fixes the order of the keys and that no further key is
    // written. The glyph goes out as a decimal number: 57400 is 0xE038.
    EXPECT_EQ(
        JSON(four.rows[0]).dump(),
        R"({"id":"step1","glyph":57400,"legend":"Verdict: Hurt","title":"Put back your old subtitle"})");
}

TEST(OverviewMoves, RowCarriesMoveTextChangeAndGainTrace) {
    OverviewModel overview = overviewOf(Store::appStore, 1);
    // Traces are found by keyword id. Only id 5 has one, so the move of keyword 6 must come out
    // without a "trace" key.
    overview.traces[5] = {SeriesPoint{Day{2025, 3, 19}, ObservationStatus::measured(12)},
                          SeriesPoint{Day{2025, 3, 20}, std::nullopt}};
    const std::vector<Move> ups = {Move{5, "tide chart", "fr", Store::appStore, 12, 4},
                                   Move{6, "surf", "us", Store::appStore, 9, 3}};
    const auto section =
        OverviewPresenter::moves("Going Up", ups, "Nothing went up this week.", TodayModel{}, overview);
    ASSERT_EQ(section.rows.size(), 2u);
    EXPECT_EQ(section.rows[0].move, "#12 \u2192 #4");
    // A lower rank is better, so the change is old minus new: 12 - 4 = +8, a gain.
    EXPECT_EQ(section.rows[0].change.text, "+8");
    EXPECT_EQ(section.rows[0].change.hue, Hue::gain);
    ASSERT_TRUE(section.rows[0].trace);
    EXPECT_EQ(section.rows[0].trace->hue, Hue::gain);
    EXPECT_EQ(section.rows[0].country, "France");
    EXPECT_FALSE(section.empty);
    const JSON json = JSON(section);
    EXPECT_FALSE(json["rows"][1].contains("trace"));
    // A day without a status stays in the list as null. Dropping it would shift later ranks onto
    // the wrong days.
    EXPECT_TRUE(json["rows"][0]["trace"]["ranks"][1].is_null());
    EXPECT_EQ(json["emptyGlyph"], 0xE6B8);
}

TEST(OverviewMoves, EmptyTextDependsOnOtherMovesAndTheDaysRun) {
    const OverviewModel overview = overviewOf(Store::appStore, 1);
    TodayModel moved;
    // A fall from 3 to 9 proves that days have been compared, so the caller's own text is right
    // for the empty list even though today had no run.
    moved.moves.push_back(MoveRow{Move{5, "tide", "us", Store::appStore, 3, 9}, {}});
    moved.seal = SealState::noRunToday;
    EXPECT_EQ(OverviewPresenter::moves("Going Up", {}, "Nothing went up this week.", moved, overview).empty,
              "Nothing went up this week.");
    TodayModel never;
    never.seal = SealState::noRunToday;
    // The caller's "x" must not show: with no move at all and no run today, the text speaks of the
    // first measurements instead.
    EXPECT_EQ(OverviewPresenter::moves("Going Up", {}, "x", never, overview).empty,
              "Moves will show after the first measurements.");
    TodayModel ranToday;
    // A run today, even a partial one, with no move yet means there is only one side of the
    // comparison, hence the promise for tomorrow.
    ranToday.seal = SealState(SealState::Partial{1, 0});
    EXPECT_EQ(OverviewPresenter::moves("Going Up", {}, "x", ranToday, overview).empty,
              "Two measured days are needed to compare: the first comparison comes tomorrow.");
}

TEST(OverviewRivals, NoCompetitorGivesTheTrophyLineAndAnEmptyHelpObject) {
    const auto section = OverviewPresenter::rivals(TodayModel{}, Store::appStore, FollowState{});
    const JSON json = JSON(section);
    EXPECT_FALSE(json.contains("detail"));
    EXPECT_FALSE(json.contains("showAll"));
    EXPECT_EQ(json["empty"]["text"], "No one ahead of you");
    EXPECT_EQ(json["empty"]["glyph"], 0xE67E);
    EXPECT_EQ(json["empty"]["medium"], true);
    EXPECT_EQ(json["emptyDetail"], "Your app leads every top 10 measured, or no top 10 is kept yet.");
    // With no cards the helps still have to be an empty object, not null or an array, so that a
    // lookup by store id keeps working.
    EXPECT_TRUE(json["followHelps"].is_object());
    EXPECT_TRUE(json["followHelps"].empty());
}

TEST(OverviewRivals, CardsCarryFollowStateAndShowAllFromFour) {
    TodayModel today = todayWith({"1"});
    today.rivals = {rival("1"), rival("2"), rival("3")};
    // The three cards differ by where their id stands: "1" is followed in the read model, "2" only
    // in this state's second set, and both read as following. "3" is in the first set, so it is
    // being added and not yet following.
    const FollowState follow{{"3"}, {"2"}, true};
    const auto three = OverviewPresenter::rivals(today, Store::appStore, follow);
    EXPECT_FALSE(three.showAll);
    EXPECT_EQ(three.detail, "on your keywords, today\u2019s top 10");
    EXPECT_TRUE(three.cards[0].following);
    EXPECT_TRUE(three.cards[1].following);
    EXPECT_FALSE(three.cards[2].following);
    EXPECT_TRUE(three.cards[2].adding);
    for (const auto& card : three.cards)
        EXPECT_TRUE(card.waiting);
    EXPECT_EQ(three.cards[0].stars, "\u2605 4.6");
    EXPECT_EQ(three.cards[0].ahead, "2");
    EXPECT_EQ(three.cards[0].store, "ios");

    // Repeats the id "1" under another name. The button counts four cards, but the helps are keyed
    // by id, so they hold three entries and "1" keeps the text of the first card, "App 1".
    today.rivals.push_back(rival("1"));
    today.rivals.back().name = "Second";
    const auto four = OverviewPresenter::rivals(today, Store::appStore, follow);
    EXPECT_EQ(four.showAll, "Show All 4");
    const JSON helps = JSON(four)["followHelps"];
    EXPECT_EQ(helps.size(), 3u);
    EXPECT_EQ(helps["1"],
              "Follow App 1 as a competitor: measured in your keywords\u2019 searches, with no search more.");
}

TEST(OverviewRivals, StorePagesUseTheFirstCountryAndEncodeTheStoreID) {
    // Only the first of the rival's countries is used, and "us" stands in when there is none.
    // Google Play takes it in capitals as gl, the App Store in lower case in the path.
    EXPECT_EQ(OverviewPresenter::page(rival("com.tide.app", {"fr", "de"}), Store::googlePlay),
              "https://play.google.com/store/apps/details?id=com.tide.app&gl=FR");
    EXPECT_EQ(OverviewPresenter::page(rival("com.tide.app", {}), Store::googlePlay),
              "https://play.google.com/store/apps/details?id=com.tide.app&gl=US");
    EXPECT_EQ(OverviewPresenter::page(rival("123", {}), Store::appStore),
              "https://apps.apple.com/us/app/id123");
    // Unencoded, the & would end the id parameter and the # would start the fragment, cutting the
    // id down to "a".
    EXPECT_EQ(OverviewPresenter::page(rival("a&b#c d", {"fr"}), Store::googlePlay),
              "https://play.google.com/store/apps/details?id=a%26b%23c%20d&gl=FR");
}

TEST(OverviewCountries, OneCountryHasNoSectionAndBandsSumToTheTotal) {
    TodayModel today;
    Bands bands;
    bands.top10 = 3;
    bands.top50 = 2;
    bands.noMeasure = 1;
    today.countries = {CountryBands{"fr", bands}};
    EXPECT_FALSE(OverviewPresenter::countries(today));
    // A second country brings the section out even with all its bands at zero, and it still gets a
    // row of its own.
    today.countries.push_back(CountryBands{"us", Bands{}});
    const auto section = OverviewPresenter::countries(today);
    ASSERT_TRUE(section);
    ASSERT_EQ(section->rows.size(), 2u);
    // The order is fixed, from the top 10 to the keywords without a measurement. Those count in
    // the total too: 3 + 2 + 1 = 6, which is the 6 in the help text.
    EXPECT_EQ(section->rows[0].bands, (std::vector<int64_t>{3, 2, 0, 0, 0, 1}));
    EXPECT_EQ(section->rows[0].top10, 3);
    EXPECT_EQ(section->rows[0].total, 6);
    EXPECT_EQ(section->rows[0].help, "France: 3 of 6 keywords in the top 10");
    EXPECT_EQ(section->title, "By Country");
}
