// A better-keyword card of the to-do page: its two meters against the app's own keywords, the market
// it shows (the chosen one when the reading has it, else the lead), its rank line, and no card without
// a reading to show.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/NextSteps/ToDoPage.h"
#include "support/Values.h"

namespace quorvel {
namespace ToDoBetterCardTests {

using Market = BetterKeywordReading::Market;
using testvalues::day;

// Gives the bare reading that the meter and card tests fill in: without popularity, difficulty or
// rank, each test sets just the figures it is about, then compares the record's JSON or its
// fields. The depth and the date are not mere filler. The depth comes back in the rank line as
// "not in the first 250", and the date, set against the day the card is made for, decides between
// "Today" and a dated legend.
Market market(std::string country) {
    Market made;
    made.country = std::move(country);
    made.depth = 250;
    made.searchedOn = day("2025-03-10");
    return made;
}

TEST(ToDoMeter, PopularityAgainstTheMiddleOfYours) {
    struct Case {
        std::string name;
        std::optional<int64_t> value;
        bool estimated;
        std::optional<double> yours;
        JSON expected;
    };
    // The whole object is compared, so a key that should be left out is checked too. The reference
    // keeps its decimals while the text is rounded: 35.4 reads "yours: 35" and 35.5 reads "yours:
    // 36". Without a value the reference is dropped even though a middle of 20 is known, but the
    // estimated qualifier stays.
    const std::vector<Case> cases = {
        {"estimated, with a middle", 42, true, 35.4,
         JSON::parse(R"({"legend": "Popularity", "qualifier": "estimated",
            "qualifierHelp": "Estimated from the App Store’s suggestions: Apple’s own figure comes once Apple Ads is connected in Settings.", "value": 42, "valueText": "42", "reference": 35.4,
            "referenceText": "yours: 35", "accessibility": "Popularity: 42, estimated. Your keywords’ middle: 35."})")},
        {"a middle of a half rounds up", 60, false, 35.5, JSON::parse(R"({"legend": "Popularity", "value": 60,
            "valueText": "60", "reference": 35.5, "referenceText": "yours: 36",
            "accessibility": "Popularity: 60. Your keywords’ middle: 36."})")},
        {"too few of yours", 7, false, std::nullopt,
         JSON::parse(R"({"legend": "Popularity", "value": 7, "valueText": "7",
            "note": "too few of yours to compare", "accessibility": "Popularity: 7."})")},
        {"no value, estimated", std::nullopt, true, 20.0,
         JSON::parse(R"({"legend": "Popularity", "qualifier": "estimated",
            "qualifierHelp": "Estimated from the App Store’s suggestions: Apple’s own figure comes once Apple Ads is connected in Settings.", "accessibility": "Popularity: ."})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Market m = market("us");
        m.popularity = c.value;
        m.estimated = c.estimated;
        m.yourPopularity = c.yours;
        EXPECT_EQ(JSON(ToDoMeter::popularity(m, Store::appStore)), c.expected);
    }
    // The qualifier's explanation depends on the store and needs no value: this market has none.
    Market play = market("us");
    play.estimated = true;
    EXPECT_EQ(ToDoMeter::popularity(play, Store::googlePlay).qualifierHelp,
              "Estimated from Google Play’s suggestions: Google Play publishes no figure of its own.");
}

TEST(ToDoMeter, DifficultyWithoutAValueSaysWhyByStore) {
    Market m = market("us");
    // The reason takes the place of the value under "absent" and is repeated in the accessibility
    // text.
    EXPECT_EQ(JSON(ToDoMeter::difficulty(m, Store::googlePlay)), JSON::parse(R"({"legend": "Difficulty",
        "absent": "Google Play shows no review counts",
        "accessibility": "Difficulty: Google Play shows no review counts."})"));
    // The three Apple stores share one reason; only Google Play has its own.
    for (Store apple : {Store::appStore, Store::iPad, Store::mac})
        EXPECT_EQ(ToDoMeter::difficulty(m, apple).absent, "too few review counts in its top 10");
    m.difficulty = 30;
    m.yourDifficulty = 61.2;
    m.estimated = true;  // never qualifies a difficulty
    // The middle of 61.2 is rounded in the text only, and no qualifier key appears although the
    // market is marked as estimated.
    EXPECT_EQ(JSON(ToDoMeter::difficulty(m, Store::appStore)),
              JSON::parse(R"({"legend": "Difficulty", "value": 30,
        "valueText": "30", "reference": 61.2, "referenceText": "yours: 61",
        "accessibility": "Difficulty: 30. Your keywords’ middle: 61."})"));
}

// The step's own countries stay "us" and "fr" whatever markets are passed. An empty list still
// makes a reading, one with no market in it, which is not the same as having no reading.
NextStep better(std::vector<Market> markets) {
    NextStep step("better|1|money", NextStep::Kind::betterKeyword,
                  TrackedApp{1, Store::appStore, "11111", "Ledger", true}, std::string("money"),
                  {"us", "fr"});
    step.better = BetterKeywordReading{std::move(markets)};
    return step;
}

TEST(ToDoBetterCard, ShowsTheChosenMarketWhenTheReadingHasItElseTheLead) {
    Market us = market("us");
    us.popularity = 42;
    us.rank = 3;
    Market fr = market("fr");
    fr.popularity = 12;
    fr.searchedOn = day("2025-03-08");
    const NextStep step = better({us, fr});
    // Asked of the reading instead of written out, so this test does not depend on how the lead is
    // picked.
    const std::string lead = step.better->lead()->country;
    struct Case {
        std::optional<std::string> chosen;
        std::string shown;
    };
    // "de" is a chosen country that the reading lacks, so it falls back to the lead exactly as no
    // choice does.
    for (const Case& c : std::vector<Case>{{std::nullopt, lead}, {"fr", "fr"}, {"us", "us"}, {"de", lead}}) {
        SCOPED_TRACE(c.chosen.value_or("none"));
        const std::optional<ToDoBetterCard> card =
            ToDoBetterCard::make(step, c.chosen, false, day("2025-03-10"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->shown.country, c.shown);
        ASSERT_EQ(card->countries.size(), 2u);
        // The marked tab follows the market shown, not the one asked for: with "de" chosen, the
        // lead's tab is the one marked.
        for (const ToDoCountry& tab : card->countries)
            EXPECT_EQ(tab.chosen, tab.code == c.shown) << tab.code;
    }

    // The French figures date from 8 March and the card is made for 10 March, so the legend gives
    // the date. With no rank, the text falls back to "Not ranked" and the note to the depth of
    // 250.
    const ToDoBetterCard french = *ToDoBetterCard::make(step, "fr", true, day("2025-03-10"));
    EXPECT_EQ(JSON(french.shown.rank), JSON::parse(R"({"legend": "Your Rank on 8 Mar", "text": "Not ranked",
        "note": "not in the first 250"})"));
    EXPECT_EQ(french.shown.why, fr.why());
    // Read on the very day of the card, so the legend says "Today", and rank 3 is written "3rd".
    // This card is made as not tracked, the French one as tracked.
    const ToDoBetterCard american = *ToDoBetterCard::make(step, "us", false, day("2025-03-10"));
    EXPECT_EQ(JSON(american.shown.rank),
              JSON::parse(R"({"legend": "Your Rank Today", "rank": 3, "text": "3rd",
        "note": "without tracking it"})"));

    const JSON written = JSON(french);
    std::vector<std::string> keys;
    // Walking the object checks the order of the keys as well as their names, and that no further
    // key is written.
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "phrase", "countries", "shown", "tracked", "track",
                                              "trackedTitle", "notNow"}));
    EXPECT_EQ(written["phrase"], "“money”");
    EXPECT_EQ(written["tracked"], true);
    // Tabs keep the order of the reading's markets, so France comes second even while it is the
    // one shown.
    EXPECT_EQ(written["countries"][1], JSON::parse(R"({"code": "fr", "name": "France", "chosen": true,
        "help": "Shows its figures in France."})"));
    EXPECT_EQ(written["track"]["help"], JSON(french.track.help));
    EXPECT_NE(french.track.help.find("US, FR"), std::string::npos);  // the step's own countries
}

TEST(ToDoBetterCard, NoCardWithoutAReadingOrAMarket) {
    // The reading exists but holds no market; the second half of the test takes the reading away
    // altogether. Both must give no card rather than an empty one.
    NextStep unread = better({});
    EXPECT_FALSE(ToDoBetterCard::make(unread, std::nullopt, false, day("2025-03-10")));
    unread.better.reset();
    EXPECT_FALSE(ToDoBetterCard::make(unread, std::nullopt, false, day("2025-03-10")));
}

}  // namespace ToDoBetterCardTests
}  // namespace quorvel
