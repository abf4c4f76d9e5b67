// The openings list: which phrases are openings and their order, the steady order while the user
// works in the list, moving the selection, the default choice, the chosen terms and the rows with the
// selected row's top 10.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Niche/NicheList.h"
#include "models/Niche/NicheRig.h"

namespace quorvel {
namespace {

using testing::phraseOf;
using testing::PhraseSeed;
using testing::phrasesOf;

// Popularity, median ratings and a score above zero are all required, and a correction rules a
// phrase out whatever its score. "sleep: sounds" differs from the kept phrases in nothing but its
// colon, which is enough to treat it as an app's name.
TEST(NicheList, OpeningsAreScoredKnownUncorrectedAndNoAppsName) {
    std::vector<NicheFinder::Phrase> phrases = phrasesOf({
        {"habit tracker", 60, 50, 45},
        {"zero score", 60, 50, 0},
        {"no popularity", std::nullopt, 50, 30},
        {"not searched", 60, std::nullopt, 30},
        {"corrected", 60, 50, 80, "correct"},
        {"calm", 60, 50, 90},  // one of its top apps is called Calm
        {"sleep: sounds", 60, 50, 90},
        {"mood diary", 55, 20, 30},
    });
    // Seeds carry no top apps, so the app is set by position: a seed added above "calm" shifts
    // this index. The match ignores case, "calm" against "Calm".
    phrases[5].top = {NicheFinder::TopApp{"1", "Calm"}};
    std::vector<std::string> terms;
    for (const NicheFinder::Phrase& phrase : NicheList::openings(phrases))
        terms.push_back(phrase.term);
    EXPECT_EQ(terms, (std::vector<std::string>{"habit tracker", "mood diary"}));
}

// The ids expected here are positions in the seed list. "best" has the lowest popularity and the
// highest difficulty, so nothing but its score of 31 can put it first.
TEST(NicheList, TiesGoToPopularityThenLowerDifficultyThenOrdinal) {
    // Medians 1,000 and 100 give difficulties 60 and 40; 100 and 101 both give 40.
    const std::vector<NicheFinder::Phrase> phrases = phrasesOf({
        {"hard", 50, 1000, 30},
        {"easy", 50, 100, 30},
        {"easy too", 50, 101, 30},
        {"popular", 51, 1000, 30},
        {"best", 10, 1000, 31},
    });
    // 4 wins on score and 3 on popularity 51. The other three tie on both, so difficulty 40 puts 1
    // and 2 ahead of 0, and the lower ordinal puts 1 ahead of 2.
    EXPECT_EQ(NicheList::ranked(phrases), (std::vector<int64_t>{4, 3, 1, 2, 0}));
}

// Scores run from 10 to 19 with the ordinal, so the best phrase is 9 and the cut at eight drops
// ordinals 1 and 0.
TEST(NicheList, RankedKeepsEightAndTheDefaultChoiceThree) {
    std::vector<PhraseSeed> seeds;
    for (int64_t i = 0; i < 10; ++i)
        seeds.push_back({"term " + std::to_string(i), 50, 100, 10 + i});
    const std::vector<NicheFinder::Phrase> ten = phrasesOf(seeds);
    EXPECT_EQ(NicheList::ranked(ten), (std::vector<int64_t>{9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(NicheList::defaultChosen(ten), (std::set<int64_t>{9, 8, 7}));

    // With fewer openings than three, the default choice takes what there is.
    const std::vector<NicheFinder::Phrase> two = phrasesOf({{"a", 50, 100, 5}, {"b", 50, 100, 6}});
    EXPECT_EQ(NicheList::defaultChosen(two), (std::set<int64_t>{0, 1}));

    // A score of zero and a missing score are both unranked, and the empty ranking must pass
    // through the default choice and the order without trouble.
    const std::vector<NicheFinder::Phrase> none = phrasesOf({{"a", 50, 100, 0}, {"b", 50, 100}});
    EXPECT_TRUE(NicheList::ranked(none).empty());
    EXPECT_TRUE(NicheList::defaultChosen(none).empty());
    EXPECT_TRUE(NicheList::order(NicheList::ranked(none), std::nullopt, std::nullopt).empty());
}

TEST(NicheList, TheFrozenOrderKeepsItsRowsAndTakesNewOnesAtTheBottom) {
    struct Case {
        std::optional<std::vector<int64_t>> frozen;
        std::optional<int64_t> selected;
        std::vector<int64_t> listed;
    };
    // With {4, 9, 2} frozen, those rows stay put, even 2, which is no longer ranked. The newly
    // ranked 7 goes below them, and a selected row found in neither list, 12, goes last. An empty
    // frozen order therefore gives the same list as none.
    const std::vector<int64_t> ranked{9, 7, 4};
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, {9, 7, 4}},
        {std::nullopt, 12, {9, 7, 4, 12}},
        {std::nullopt, 7, {9, 7, 4}},
        {std::vector<int64_t>{4, 9, 2}, std::nullopt, {4, 9, 2, 7}},
        {std::vector<int64_t>{4, 9, 2}, 12, {4, 9, 2, 7, 12}},
        {std::vector<int64_t>{4, 9, 2}, 9, {4, 9, 2, 7}},
        {std::vector<int64_t>{}, std::nullopt, {9, 7, 4}},
    };
    // The message prints 99 for no frozen order, to tell it from an empty one, which prints 0.
    for (const Case& c : cases)
        EXPECT_EQ(NicheList::order(ranked, c.frozen, c.selected), c.listed)
            << (c.frozen ? c.frozen->size() : 99) << " " << c.selected.value_or(-1);
}

// Steps count positions in the order, not ids: from 3, at index 1, one step down is 8.
// Overshooting stops at the end row, so 5 by -3 stays on 5.
TEST(NicheList, MoveIsHeldAtTheEndsAndStartsAtTheTop) {
    struct Case {
        std::optional<int64_t> current;
        int64_t step;
        std::vector<int64_t> order;
        std::optional<int64_t> selected;
    };
    const std::vector<int64_t> order{5, 3, 8};
    // A selection that is missing, or no longer in the order like 42, lands on the first row
    // whatever the step's sign. An empty order has nothing to select, even when a current id is
    // given.
    const std::vector<Case> cases{
        {3, 1, order, 8},
        {8, 1, order, 8},
        {3, -1, order, 5},
        {5, -3, order, 5},
        {5, 2, order, 8},
        {std::nullopt, 1, order, 5},
        {std::nullopt, -2, order, 5},
        {42, 1, order, 5},
        {3, 0, order, 3},
        {3, 1, {}, std::nullopt},
        {std::nullopt, 1, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NicheList::move(c.current, c.step, c.order), c.selected)
            << c.current.value_or(-1) << " by " << c.step;
}

// The choice comes as a set of ordinals, so it holds no order of its own. Terms come out by score,
// 30, 20, 10, with the unscored phrase last: it may be chosen though it is no opening. Ordinal 77
// has no phrase and is passed over.
TEST(NicheList, ChosenTermsFollowTheOpeningOrderNotTheList) {
    const std::vector<NicheFinder::Phrase> phrases = phrasesOf({
        {"unscored", std::nullopt, std::nullopt},
        {"second", 50, 100, 20},
        {"first", 40, 100, 30},
        {"third", 50, 100, 10},
    });
    EXPECT_EQ(NicheList::chosenTerms(phrases, {0, 1, 2, 3, 77}),
              (std::vector<std::string>{"first", "second", "third", "unscored"}));
    EXPECT_TRUE(NicheList::chosenTerms(phrases, {}).empty());
}

// A phrase searched with three results, one of them weak, and two top apps kept.
NicheFinder::Phrase fewResults() {
    NicheFinder::Phrase phrase = phraseOf(4, {"pomodoro", 55, 99, 40, std::nullopt, true});
    phrase.sharedBy = 7;
    // This replaces the seeded facts whole, so the median of 99 must be given again. Three results
    // leave seven places empty.
    phrase.facts = NicheFinder::Facts{3, 3, 1, 99, std::nullopt};
    // The counts 99 and 100 lie on either side of the bound: fewer than 100 ratings is within
    // reach, exactly 100 is not.
    phrase.top = {NicheFinder::TopApp{"11", "Tomato", std::nullopt, std::nullopt, 99},
                  NicheFinder::TopApp{"12", "Focus", std::nullopt, std::nullopt, 100}};
    return phrase;
}

TEST(NicheList, RowsSkipWhatIsNotMeasuredAndDetailTheSelectedOne) {
    std::vector<NicheFinder::Phrase> phrases = {fewResults(), phraseOf(1, {"not searched", 60}),
                                                phraseOf(2, {"known", 30, 10000, 12})};
    // A second phrase with ordinal 2 and quite different figures; the row must come from the first
    // one.
    phrases.push_back(phraseOf(2, {"repeated ordinal", 90, 10, 90}));
    // Rows follow the given order, not that of the phrases. Ordinal 1 has no facts and 66 has no
    // phrase, so both are skipped without leaving a gap.
    const std::vector<NicheList::Row> rows = NicheList::rows(phrases, 120, {2, 1, 4, 66}, 4, {2});
    ASSERT_EQ(rows.size(), 2u);

    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[0].term, "known");
    // The difficulties in these tests fit twenty times the decimal logarithm of the median,
    // rounded down: 10,000 gives 80, and 99 gives 39 rather than 40.
    EXPECT_EQ(rows[0].difficulty, "80");
    EXPECT_EQ(rows[0].withinReach, "0 of 10");
    EXPECT_FALSE(rows[0].estimated);
    EXPECT_FALSE(rows[0].openGround);
    EXPECT_TRUE(rows[0].chosen);
    EXPECT_FALSE(rows[0].selected);
    EXPECT_FALSE(rows[0].detail);

    const NicheList::Row& row = rows[1];
    EXPECT_EQ(row.id, 4);
    EXPECT_EQ(row.popularity, "55");
    EXPECT_EQ(row.difficulty, "39");
    EXPECT_EQ(row.withinReach, "8 of 10");  // 7 empty places and 1 weak app
    EXPECT_TRUE(row.estimated);
    // Popularity 55 is at least 50 and difficulty 39 at most 40, so both bounds of the open ground
    // are met.
    EXPECT_TRUE(row.openGround);
    // Being chosen and being selected are separate: row 2 is chosen but not selected, row 4 the
    // reverse.
    EXPECT_FALSE(row.chosen);
    EXPECT_TRUE(row.selected);
    EXPECT_EQ(row.label, "pomodoro: popularity 55, difficulty 39, 8 of 10 places within reach");
    ASSERT_TRUE(row.detail);
    const std::vector<NicheList::Tile>& tiles = row.detail->tiles;
    // There are ten tiles however few results came back: two kept apps, one result without a kept
    // app, then seven empty places.
    ASSERT_EQ(tiles.size(), 10u);
    EXPECT_EQ(tiles[0], (NicheList::Tile{0, "11", "Tomato", true, false,
                                         "Tomato: fewer than 100 ratings, within reach"}));
    EXPECT_EQ(tiles[1], (NicheList::Tile{1, "12", "Focus", false, false, "Focus"}));
    EXPECT_EQ(tiles[2], (NicheList::Tile{2, std::nullopt, "", false, false, ""}));  // returned, not kept
    // Empty places count as within reach. These seven and Tomato make up the 8 in the row's
    // figure.
    for (size_t place = 3; place < 10; ++place)
        EXPECT_EQ(tiles[place], (NicheList::Tile{static_cast<int64_t>(place), std::nullopt, "", true, true,
                                                 "A place no app holds"}));
    EXPECT_EQ(row.detail->lines,
              (std::vector<std::string>{"Used in 7 of the 120 names.", "Median top 10: 99 ratings.",
                                        "Popularity estimated from the store’s suggestions."}));
}

TEST(NicheList, TheDetailLeavesOutTheNamesLineWithoutAChartCount) {
    NicheFinder::Phrase phrase = fewResults();
    phrase.popularityIsEstimate = false;
    phrase.facts->medianRatings = 12345;
    phrase.top[0].ratings = std::nullopt;  // an unknown count is not within reach
    // The phrase is still shared by 7 names, but without a total there is no "of the" figure to
    // give, so that line is dropped rather than written with a gap.
    const NicheList::Detail detail = NicheList::detail(phrase, *phrase.facts, std::nullopt);
    EXPECT_EQ(detail.lines,
              (std::vector<std::string>{"Median top 10: 12,345 ratings.", "Popularity: Apple’s figure."}));
    EXPECT_FALSE(detail.tiles[0].withinReach);
    EXPECT_EQ(detail.tiles[0].help, "Tomato");
}

TEST(NicheList, RowsAreSentWithTheirKeysInOrderAndTheDetailOnlyWhenSelected) {
    const std::vector<NicheFinder::Phrase> phrases = {fewResults(), phraseOf(2, {"known", 30, 10000, 12})};
    const JSON rows = JSON(NicheList::rows(phrases, std::nullopt, {2, 4}, 4, {}));
    // The JSON type must keep insertion order: sorted keys would begin with "chosen". Row 0 is not
    // selected, and its "detail" key is absent, not null.
    std::vector<std::string> keys;
    for (const auto& [key, value] : rows[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "term", "popularity", "difficulty", "withinReach",
                                              "estimated", "openGround", "chosen", "selected", "label"}));
    EXPECT_EQ(
        rows[1]["detail"]["tiles"][0].dump(),
        R"({"id":0,"appID":"11","name":"Tomato","withinReach":true,"empty":false,"help":"Tomato: fewer than 100 ratings, within reach"})");
    // Place 5 is past the three results. It has no app, so "appID" is left out altogether, while
    // the empty name is still sent.
    EXPECT_EQ(rows[1]["detail"]["tiles"][5].dump(),
              R"({"id":5,"name":"","withinReach":true,"empty":true,"help":"A place no app holds"})");
}

}  // namespace
}  // namespace quorvel
