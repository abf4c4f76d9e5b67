// The better-keyword advice: judging a find against the app's own keywords, the order of readings,
// their explanation in both languages, and the rule over a real database.
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/NextSteps/NextSteps+BetterKeywords.h"
#include "QuorvelCore/NextSteps/NextStepsContext.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Strings/BetterKeywords.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/RecordBuilders.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace BetterKeywordsAdviceTests {

using BetterKeywords::Baseline;
using BetterKeywords::Found;
using Reading = BetterKeywordReading::Market;
using testvalues::day;

// The dates below are offsets from this fixed day, so the 14-day window of the rule and the
// expected search days do not depend on the real clock.
const Day today = day("2026-03-20");
const Instant now = testvalues::at("2026-03-20 10:00:00.000");

// The three optionals share one type, so a swapped popularity, difficulty or rank still compiles:
// keep the order. The day is two days before today, which the full reading below expects back as
// its search day. The fields left alone keep their defaults, which judge takes as an answered
// search for an uncorrected term.
Found found(std::optional<int64_t> popularity, std::optional<int64_t> difficulty, std::optional<int64_t> rank,
            bool estimated = false) {
    Found made;
    made.term = "white noise";
    made.rank = rank;
    made.depth = 250;
    made.difficulty = difficulty;
    made.popularity = popularity;
    made.estimated = estimated;
    made.day = today.adding(-2);
    return made;
}

// Apple figures with median 25, estimates with median 50, difficulties with median 45.
const Baseline yours{{20, 25, 30}, {40, 50, 60}, {40, 45, 50}};

// judge gives a reading when at least one of its two flags holds, and nothing otherwise. The rows
// sit on both sides of each limit: popularity must exceed the median (25 against 25 fails),
// difficulty may equal it (45 against 45 passes), and an existing rank counts up to 30 with a
// popularity of at least 6.
TEST(BetterKeywordsJudge, MorePopularAndNoHarderOrAlreadyRanking) {
    struct Case {
        const char* what;
        Found found;
        Baseline baseline;
        // An empty value means that judge must return no reading at all, which is not the same as
        // a reading with both flags false.
        std::optional<std::pair<bool, bool>> flags;  // popularAndEasier, alreadyRanks
    };
    // Both altered finds keep the figures 40, 30 and rank 3, which would earn a reading by
    // themselves. The one changed field is therefore what makes judge refuse them.
    Found corrected = found(40, 30, 3);
    corrected.corrected = "white noises";
    Found unanswered = found(40, 30, 3);
    unanswered.answered = false;
    // In the estimate row, 40 is above the Apple median of 25 but below the estimate median of 50,
    // so choosing the wrong list would show. In the row with two Apple figures the missing median
    // blocks the first flag, while rank 12 still earns the second.
    const std::vector<Case> cases = {
        {"popular and easier", found(40, 30, std::nullopt), yours, std::pair{true, false}},
        {"popularity equal to the median", found(25, 30, std::nullopt), yours, std::nullopt},
        {"difficulty equal to the median", found(40, 45, std::nullopt), yours, std::pair{true, false}},
        {"estimates compare with estimates", found(40, 30, std::nullopt, true), yours, std::nullopt},
        {"two Apple figures have no median", found(40, 30, 12), Baseline{{20, 25}, {}, {40, 45, 50}},
         std::pair{false, true}},
        {"popularity 5 at rank 3", found(5, 90, 3), yours, std::nullopt},
        {"popularity 6 at rank 30", found(6, 90, 30), yours, std::pair{false, true}},
        {"rank 31", found(6, 90, 31), yours, std::nullopt},
        {"both", found(40, 30, 7), yours, std::pair{true, true}},
        {"corrected", corrected, yours, std::nullopt},
        {"unanswered", unanswered, yours, std::nullopt},
        {"no popularity", found(std::nullopt, 30, 3), yours, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Reading> reading = BetterKeywords::judge(c.found, "us", c.baseline);
        // A mismatch ends the test here. Past the skip below, both the reading and the expected
        // flags therefore hold a value and can be dereferenced.
        ASSERT_EQ(reading.has_value(), c.flags.has_value()) << c.what;
        if (!reading)
            continue;
        EXPECT_EQ(std::pair(reading->popularAndEasier, reading->alreadyRanks), *c.flags) << c.what;
        EXPECT_EQ(reading->searchedOn, c.found.day) << c.what;
    }
    // The same find as the row named both, now compared whole. The fields are filled by position:
    // after the popularity of 40 comes its median 25, after the difficulty of 30 its median 45,
    // then rank and depth, so a new or moved field in Market must be followed here.
    const Reading full = *BetterKeywords::judge(found(40, 30, 7), "us", yours);
    EXPECT_EQ(full, (Reading{"us", 40, false, 25.0, 30, 45.0, 7, 250, true, true, today.adding(-2)}));
}

TEST(BetterKeywordsOrder, FlagsThenRankThenPopularity) {
    // Smaller keys come first, so what should rank high is negated: two flags give -2 and
    // popularity 40 gives -40, while rank 7 stays as it is. A missing rank counts as 1000, behind
    // the real ranks used here, and a missing popularity as 0.
    EXPECT_EQ(BetterKeywords::order(Reading{"us", 40, false, {}, {}, {}, 7, 250, true, true, today}),
              (std::vector<double>{-2, 7, -40}));
    EXPECT_EQ(BetterKeywords::order(Reading{"us", {}, false, {}, {}, {}, {}, 250, false, false, today}),
              (std::vector<double>{0, 1000, 0}));

    // The three readings tie on flags and popularity, so rank decides: 3 beats the 12 of the
    // market listed first. The us and gb keys are then identical, and the earlier in the list
    // leads.
    BetterKeywordReading reading;
    reading.markets = {Reading{"fr", 30, false, {}, {}, {}, 12, 250, false, true, today},
                       Reading{"us", 30, false, {}, {}, {}, 3, 250, false, true, today},
                       Reading{"gb", 30, false, {}, {}, {}, 3, 250, false, true, today}};
    EXPECT_EQ(reading.lead()->country, "us");
    // With no markets there is nothing to lead, so callers get an empty optional.
    EXPECT_EQ(BetterKeywordReading{}.lead(), std::nullopt);
}

TEST(BetterKeywordsTexts, WholeNumbersAndTheExplanationOfAMarket) {
    // Halves round away from zero, on the negative side too: 2.5 becomes 3 and -2.5 becomes -3.
    const std::vector<std::pair<double, std::string>> wholes = {
        {2.5, "3"}, {-2.5, "-3"}, {45.4, "45"}, {0, "0"}};
    for (const auto& [value, text] : wholes)
        EXPECT_EQ(NextStep::whole(value), text) << value;

    using textcases::TextCase;
    // The median difficulty of 45.4 has a fraction on purpose: the sentences must print 45. The
    // missing rank is what selects the wording about the first 250 results, and that number is the
    // depth of this reading.
    const Reading easier{"us", 40, true, 25.0, 30, 45.4, std::nullopt, 250, true, false, today};
    // Without medians the sentence can quote just the keyword's own figures, 30 and 55, with
    // nothing to compare them to.
    const Reading ranking{"us", 30, false, std::nullopt, 55, std::nullopt, 12, 250, false, true, today};
    // Rank 31 is just past the limit for the already-ranking flag, yet the sentence still states
    // it instead of saying that the app is absent from the results.
    const Reading easierRanked{"us", 40, false, 25.0, 30, 45.4, 31, 250, true, false, today};
    // Each text is wrapped in a lambda so that why() runs when the helper asks for it and not
    // while the table is built, since its wording follows the language in force at that moment.
    // The lambdas capture by reference, so the readings must outlive the table.
    const std::vector<textcases::TextCase> cases = {
        {"popular and easier, not ranked", [&] { return easier.why(); },
         "Searched more than most of your keywords (estimated popularity 40, yours: 25), its top 10 is "
         "easier "
         "(difficulty 30, yours: 45) and your app is not in its first 250 results yet.",
         "Plus cherché que la plupart de tes mots-clés (popularité estimée 40, les tiens : 25), son top 10 "
         "est plus "
         "facile (difficulté 30, les tiens : 45) et ton app n'est pas encore dans ses 250 premiers "
         "résultats."},
        {"popular and easier, ranked 31st", [&] { return easierRanked.why(); },
         "Searched more than most of your keywords (popularity 40, yours: 25), its top 10 is easier "
         "(difficulty "
         "30, yours: 45) and your app is 31st.",
         "Plus cherché que la plupart de tes mots-clés (popularité 40, les tiens : 25), son top 10 est plus "
         "facile (difficulté 30, les tiens : 45) et ton app y est 31e."},
        {"already ranking", [&] { return ranking.why(); },
         "Your app is already 12th on it and you don’t track it (popularity 30; difficulty 55).",
         "Ton app y est déjà 12e et tu ne le suis pas (popularité 30 ; difficulté 55)."},
    };
    textcases::expectBothLanguages(cases);
}

// The database is declared before the app because members are initialised in that order and
// following the app writes to it.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp app = testing::followApp(*db, Store::appStore, "900", "Dreamy", true);
    int64_t concepts = 0;

    // A phrase needs the id of its concept and a tracking needs the id of the phrase, hence the
    // order. The counter keeps concept names distinct when one text is tracked in two markets:
    // sleep becomes "sleep 1" for us and "sleep 4" for fr in the first rule test.
    void track(const Market& market, const std::string& text, std::optional<int64_t> apple) {
        const Phrase phrase =
            db->addPhrase(db->addConcept(text + " " + std::to_string(++concepts)).id.value(), market, text);
        db->track(*app.id, *phrase.id, today.adding(-30));
        if (apple)
            PopularityStore::savePopularity(*db, {{text, market.country, "2026-W10", *apple}}, now);
    }
    // No difficulty is stored, and the tests save no results to derive one for the tracked
    // keywords either. These finds can therefore earn the already-ranking flag but not the
    // popular-and-easier one.
    void find(const Market& market, const std::string& term, int64_t popularity, std::optional<int64_t> rank,
              Day on) {
        Found made;
        made.term = term;
        made.rank = rank;
        made.depth = 250;
        made.popularity = popularity;
        made.day = on;
        OpportunityStore::saveOpportunity(*db, made, *app.id, market, on.adding(-7), now);
    }
    // The context is built from what the database holds at the time of the call, so tracks and
    // finds must be saved first.
    std::vector<NextStep> steps() const {
        return NextSteps::betterKeywords(NextStepsContext(db, app, db->apps(), db->trackings(), today));
    }
};

TEST(BetterKeywordsRule, OneStepPerTermWithOneReadingPerMarketInDisplayOrder) {
    Rig rig;
    const Market us = Market::appStore("us", "en");
    const Market fr = Market::appStore("fr", "fr");
    for (const Market& market : {us, fr}) {
        rig.track(market, "sleep", 20);
        rig.track(market, "rain", 25);
        rig.track(market, "storm", 30);
    }
    // The two spellings differ in case and still have to merge into one step. The newer French
    // find lends its spelling to the step, although us comes first when the markets are listed.
    rig.find(fr, "white noise", 40, 3, today.adding(-2));
    rig.find(us, "White Noise", 50, 9, today.adding(-4));
    // This find and the four after it have popularity 90 at rank 1, so any of them that slipped
    // past its filter would sort ahead of white noise. Here the filter must also ignore case,
    // since the tracked text is "sleep".
    rig.find(us, "Sleep", 90, 1, today.adding(-1));                 // tracked there
    rig.find(us, "calm", 90, 1, today.adding(-14));                 // before the 14 days
    rig.find(us, "focus", 90, 1, today.adding(-13));                // the first of the 14 days
    rig.find(Market::appStore("de", "de"), "ruhe", 90, 1, today);   // no tracked keyword in that market
    rig.find(Market::googlePlay("us", "en"), "nap", 90, 1, today);  // another store

    const std::vector<NextStep> steps = rig.steps();
    ASSERT_EQ(steps.size(), 2u);
    // Both steps carry one flag, so rank decides: 1 for focus against 3 for the best market of
    // white noise.
    EXPECT_EQ(steps[0].id, "better|1|focus");
    const NextStep& noise = steps[1];
    EXPECT_EQ(noise.id, "better|1|white noise");
    EXPECT_EQ(noise.kind, NextStep::Kind::betterKeyword);
    EXPECT_EQ(noise.word, "white noise");  // the newest find came first
    EXPECT_EQ(noise.countries, (std::vector<std::string>{"us", "fr"}));
    ASSERT_TRUE(noise.better);
    ASSERT_EQ(noise.better->markets.size(), 2u);
    EXPECT_EQ(noise.better->markets[0].country, "us");
    EXPECT_EQ(noise.better->markets[0].rank, 9);
    EXPECT_EQ(noise.better->markets[1].rank, 3);
    // The step sorts by its best market, not by the first one displayed: fr at rank 3 gives this
    // key, where us at rank 9 and popularity 50 would give {-1, 9, -50}.
    EXPECT_EQ(noise.order, (std::vector<double>{-1, 3, -40}));
    EXPECT_EQ(noise.track.size(), 2u);
    EXPECT_EQ(noise.track[0].market, us);

    // One line per market, then the latest search day.
    const std::vector<StepLine> lines = noise.evidence(today);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].countries, std::vector<std::string>{"us"});
    EXPECT_EQ(lines[0].text, noise.better->markets[0].why());
    // The last line takes the newest search day among the markets, two days ago from fr, and not
    // the four days of us.
    EXPECT_EQ(lines[2].text, Strings::BetterKeywords::searchedOn(Strings::shortDay(today.adding(-2))));
}

TEST(BetterKeywordsRule, AtMostFiveStepsPerApp) {
    Rig rig;
    const Market us = Market::appStore("us", "en");
    rig.track(us, "sleep", 20);
    // Ranks run against insertion order: term 1 gets rank 7 and term 7 gets rank 1. The five kept
    // must then be the best ranked, terms 7 to 3, which taking the first five saved would not
    // give.
    for (int64_t i = 1; i <= 7; ++i)
        rig.find(us, "term " + std::to_string(i), 40, 8 - i, today);
    const std::vector<NextStep> steps = rig.steps();
    std::vector<std::string> ids;
    for (const NextStep& step : steps)
        ids.push_back(step.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"better|1|term 7", "better|1|term 6", "better|1|term 5",
                                             "better|1|term 4", "better|1|term 3"}));
}

}  // namespace BetterKeywordsAdviceTests
}  // namespace quorvel
