// App ideas over a niche run: which openings are sent and in what order, the request and its
// texts, reading the answer leniently, the checks that keep only ideas built on sent searches, the
// cuts at word boundaries, and asking a scripted AI with the ideas stored for the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/NicheIdeas+Ask.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/AI.h"
#include "support/ScriptedAI.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using NicheIdeas::Answer;
using Idea = NicheIdeas::Idea;
using Phrase = NicheFinder::Phrase;
using testing::ScriptedAI;
using textcases::in;

// A searched, measured phrase; a median of 100 gives difficulty 40, of 10 difficulty 20.
Phrase opening(int64_t ordinal, std::string term, std::optional<int64_t> score, int64_t popularity = 50,
               int64_t median = 100) {
    Phrase phrase;
    phrase.ordinal = ordinal;
    phrase.term = std::move(term);
    phrase.sharedBy = 2;
    // Twelve results leave no place open, so withinReach is the 4 weak apps, the figure that
    // appears in the request below.
    phrase.facts = NicheFinder::Facts{12, 10, 4, median, std::nullopt};
    phrase.popularity = popularity;
    phrase.popularityIsEstimate = true;
    // The score is set by hand and not worked out from the facts above, so that a case can create
    // ties and gaps at will.
    phrase.score = score;
    return phrase;
}

std::vector<std::string> terms(const std::vector<Phrase>& phrases) {
    std::vector<std::string> out;
    for (const Phrase& phrase : phrases)
        out.push_back(phrase.term);
    return out;
}

TEST(NicheIdeas, OpeningsAreTheScoredMeasuredPhrasesThatAreNoAppNameBestFirst) {
    // The phrases to be refused mostly have higher scores than the best one kept, so a missing
    // check would put them at the front of the list. " - " and ":" mark a phrase as written like
    // an app name.
    std::vector<Phrase> phrases = {
        opening(0, "unscored", std::nullopt),
        opening(1, "zero", 0),
        opening(2, "sleep - sounds", 90),
        opening(3, "focus: timer", 90),
        opening(4, "Calm Café", 90),
        opening(5, "easier tie", 40, 60, 10),
        opening(6, "harder tie", 40, 60, 100),
        opening(7, "same tie later", 40, 60, 10),
        opening(8, "more popular", 40, 70, 100),
        opening(9, "best", 70),
        opening(10, "no facts", 80),
    };
    // The phrase is "Calm Café" and the app "calm cafe": the comparison ignores capitals and
    // accents, and the match removes the phrase.
    phrases[4].top = {NicheFinder::TopApp{"1", "calm cafe", std::nullopt, std::nullopt, std::nullopt}};
    // With its score of 80 this phrase would lead the list; having no facts is enough to keep it
    // out.
    phrases[10].facts.reset();
    // "best" leads with 70. Among the four with 40, popularity 70 goes before 60, then difficulty
    // 20 before 40, and the last tie goes to the lower ordinal, 5 before 7.
    EXPECT_EQ(
        terms(NicheIdeas::openings(phrases)),
        (std::vector<std::string>{"best", "more popular", "easier tie", "same tie later", "harder tie"}));

    // The scores rise from 10 to 49, so the input is in the reverse of the wanted order. The cut
    // to 30 has to follow the sort: it keeps the scores 49 down to 20.
    std::vector<Phrase> many;
    for (int64_t i = 0; i < 40; ++i)
        many.push_back(opening(i, "term " + std::to_string(i), 10 + i));
    const std::vector<Phrase> sent = NicheIdeas::openings(many);
    ASSERT_EQ(sent.size(), 30u);
    EXPECT_EQ(sent.front().term, "term 39");
    EXPECT_EQ(sent.back().term, "term 10");
}

NicheFinder::Result reading(std::vector<Phrase> phrases, std::optional<int64_t> apps = 96) {
    NicheFinder::Result result;
    result.run.id = 7;
    result.run.country = "fr";
    // This genre is the one written as "Health & Fitness" in the request.
    result.run.genre = 6013;
    result.run.apps = apps;
    result.phrases = std::move(phrases);
    return result;
}

TEST(NicheIdeas, TheRequestSendsTheOpeningsAsSortedJSONWithTheCategoryInEnglish) {
    Phrase apple = opening(0, "white noise", 60, 72, 100);
    apple.popularityIsEstimate = false;
    // Rounded to one decimal, this is sent as 4.3. The other phrase has no average, and its JSON
    // has no such key.
    apple.facts->averageRating = 4.26;
    // A median of 1 gives difficulty 0, which is still sent, unlike a value that is absent.
    Phrase unmarked = opening(1, "rain/storm", 50, 40, 1);
    // A popularity without a mark of its source is sent as an estimate, so only a figure marked as
    // no estimate is presented as Apple's.
    unmarked.popularityIsEstimate.reset();
    // French is both the surrounding language and the one passed in, and still the category below
    // reads in English: only the ideas that come back follow the user's language.
    const AIRequest request = in(UILanguage::fr, [&] {
        return NicheIdeas::request(reading({apple, unmarked}), UILanguage::fr);
    });
    const std::string prefix = "The category and its measured openings, the best first (JSON):\n";
    // The test stops here if the opening words differ, since the JSON is then cut off at the wrong
    // place and the next comparison would mean nothing.
    ASSERT_EQ(request.user.substr(0, prefix.size()), prefix);
    // The keys are sorted at each level, the country is in capitals, and the slash of "rain/storm"
    // is not escaped.
    EXPECT_EQ(request.user.substr(prefix.size()),
              R"({"appsRead":96,"category":"Health & Fitness","country":"FR","openings":[)"
              R"({"averageRating":4.3,"difficulty":40,"inNames":2,"medianRatings":100,"popularity":72,)"
              R"("popularityFrom":"apple","score":60,"search":"white noise","withinReach":4},)"
              R"({"difficulty":0,"inNames":2,"medianRatings":1,"popularity":40,"popularityFrom":"estimate",)"
              R"("score":50,"search":"rain/storm","withinReach":4}],"store":"App Store"})");
    EXPECT_EQ(request.maxTokens, 4000);
    EXPECT_EQ(request.schema, NicheIdeas::schema());
    EXPECT_EQ(request.system, NicheIdeas::system(UILanguage::fr));

    // When the number of apps read is unknown, its key is left out rather than sent as 0 or null.
    const AIRequest without = NicheIdeas::request(reading({apple}, std::nullopt), UILanguage::en);
    EXPECT_EQ(without.user.find("appsRead"), std::string::npos);
}

TEST(NicheIdeas, TheSchemaAndTheSystemTextCarryTheConstants) {
    // The schema fixes the shape only. It sets no limit on the number of ideas or searches or on
    // the length of a title, so those stand in the system text and are enforced when the answer is
    // checked.
    EXPECT_EQ(
        NicheIdeas::schema(),
        R"({"additionalProperties":false,"properties":{"ideas":{"items":{"additionalProperties":false,)"
        R"("properties":{"phrases":{"items":{"type":"string"},"type":"array"},"title":{"type":"string"},)"
        R"("why":{"type":"string"}},"required":["title","phrases","why"],"type":"object"},"type":"array"}},)"
        R"("required":["ideas"],"type":"object"})");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    const std::string english = NicheIdeas::system(UILanguage::en);
    EXPECT_EQ(
        english.rfind("You work for Keldra, a tool that measures App Store searches. Someone who hasn't", 0),
        0u);
    // The figures named here, 3 ideas, 2 to 4 searches and 70 characters, are the limits the
    // answer is held to later. If the two drifted apart, the AI would be asked for ideas that are
    // then dropped or cut.
    for (const char* piece :
         {"You are given the best of these openings.\n\nPropose exactly 3 apps someone could build",
          "\n\nRules:\n- Each idea aims at 2 to 4 of the searches given, copied exactly as written in "
          "\"search\".",
          "- \"title\": what the app is, in a few words, 70 characters at most, in English. Not a name",
          "- \"why\": one sentence in English, from the figures given only:",
          "an idea left with fewer than 2 searches is dropped, and a title over 70 characters is cut."})
        EXPECT_NE(english.find(piece), std::string::npos) << piece;
    const std::string french = NicheIdeas::system(UILanguage::fr);
    EXPECT_NE(french.find("70 characters at most, in French."), std::string::npos);
    EXPECT_NE(french.find("one sentence in French,"), std::string::npos);
    // The instructions themselves stay in English; only the language named for the answer changes,
    // and it must change in each place.
    EXPECT_EQ(french.find("English"), std::string::npos);
}

TEST(NicheIdeas, AnAnswerIsReadLenientlyInsideAStrictShape) {
    struct Failure {
        std::string text;
        std::string detail;
    };
    // "[1, 2]" parses, but it is no object and is reported like text that is no JSON at all. One
    // item that is not an object makes the whole list unreadable, unlike the odd fields inside an
    // item, which are tolerated further down.
    for (const Failure& c :
         std::vector<Failure>{{"nope", "not JSON"},
                              {"[1, 2]", "not JSON"},
                              {"{}", "list ideas unreadable"},
                              {R"({"ideas": 3})", "list ideas unreadable"},
                              {R"({"ideas": [{"title": "a"}, 4]})", "list ideas unreadable"}}) {
        SCOPED_TRACE(c.text);
        try {
            // The detail is a text in the user's language, so the answer is read in English to
            // match the literals above.
            in(UILanguage::en, [&] { return NicheIdeas::decode(c.text); });
            // Reached only when nothing was thrown; without it, an answer wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const AIError& error) {
            EXPECT_EQ(error.kind(), AIError::Kind::unreadable);
            EXPECT_EQ(error.detailText(), c.detail);
        }
    }
    // A title that is a number becomes empty, the 3 among the phrases is skipped, a plain string
    // in place of the list gives no phrases, and unknown keys are ignored. Such half-empty answers
    // are not errors here; the check that follows drops them.
    EXPECT_EQ(
        NicheIdeas::decode(R"({"ideas": [{"title": 5, "phrases": ["a", 3, "b"], "why": "w", "more": 1},)"
                           R"({"phrases": "a"}], "other": true})"),
        (std::vector<Answer>{{"", {"a", "b"}, "w"}, {"", {}, ""}}));
    // An empty list is a valid answer with no ideas, not an unreadable one.
    EXPECT_TRUE(NicheIdeas::decode(R"({"ideas": []})").empty());
}

TEST(NicheIdeas, CheckedIdeasKeepOnlySentSearchesInTheRunsForm) {
    const std::vector<Phrase> sent = {opening(0, "white noise", 50), opening(1, "sleep sounds", 40),
                                      opening(2, "rain", 30), opening(3, "baby sleep", 20),
                                      opening(4, "nap timer", 10)};
    struct Case {
        std::string what;
        std::vector<Answer> answers;
        std::vector<Idea> ideas;
        int64_t dropped;
    };
    // Searches match without regard to capitals, outer quotes or a final stop, and come back as
    // they were sent, in the answer's order, each once. An idea left with one known search, or
    // without a title, is dropped, but an empty "why" is accepted. Valid ideas beyond the third
    // count as dropped too: 5 − 3 = 2.
    const std::vector<Case> cases = {
        {"capitals, accents, stops and repeats",
         {{"  «Sleep   helper»  ",
           {"WHITE NOISE.", "Sleep Sounds", "white noise", "  \"Rain\"!  "},
           " Why\n not? "}},
         {{"Sleep helper", {"white noise", "sleep sounds", "rain"}, "Why not?"}},
         0},
        {"five matching searches keep the first four",
         {{"All", {"rain", "nap timer", "baby sleep", "white noise", "sleep sounds"}, ""}},
         {{"All", {"rain", "nap timer", "baby sleep", "white noise"}, ""}},
         0},
        {"one known search, an unknown one, no title",
         {{"One", {"rain", "thunder"}, "w"},
          {"", {"rain", "nap timer"}, "w"},
          {"’Two’", {"rain", "nap timer"}, ""}},
         {{"Two", {"rain", "nap timer"}, ""}},
         2},
        {"five valid answers: three kept",
         {{"A", {"rain", "nap timer"}, ""},
          {"B", {"rain", "nap timer"}, ""},
          {"C", {"rain", "nap timer"}, ""},
          {"D", {"rain", "nap timer"}, ""},
          {"E", {"rain", "nap timer"}, ""}},
         {{"A", {"rain", "nap timer"}, ""},
          {"B", {"rain", "nap timer"}, ""},
          {"C", {"rain", "nap timer"}, ""}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NicheIdeas::Checked checked = NicheIdeas::checked(c.answers, sent);
        EXPECT_EQ(checked.ideas, c.ideas);
        EXPECT_EQ(checked.dropped, c.dropped);
    }
    // A search of the run that was not sent is not taken.
    EXPECT_TRUE(NicheIdeas::checked({{"X", {"rain", "other"}, ""}}, {opening(2, "rain", 30)}).ideas.empty());
}

TEST(NicheIdeas, CutsFallOnWordBoundaries) {
    const std::string seventy(70, 'a');
    struct Case {
        std::string what;
        std::string text;
        int64_t limit;
        std::string cut;
    };
    // With a limit of 18, "A study timer, forward" is cut inside "forward", goes back to "A study
    // timer," and then loses the comma. In the third row the 70th character ends a word, so
    // nothing more is removed. In the last one the first six characters are "été ét", which goes
    // back to "été".
    for (const Case& c : std::vector<Case>{
             {"short", "A study timer", 70, "A study timer"},
             {"exactly the limit", seventy, 70, seventy},
             {"a space right after the head", std::string(69, 'b') + "c d" + std::string(8, 'e'), 70,
              std::string(69, 'b') + "c"},
             {"inside a word, back to the last space", "A study timer, for " + std::string(60, 'x'), 20,
              "A study timer, for"},
             {"a trailing comma goes", "A study timer, forward", 18, "A study timer"},
             {"a trailing dash goes", "Timer - and more words", 10, "Timer"},
             {"no space: a hard cut", std::string(80, 'z'), 70, std::string(70, 'z')},
             {"characters, not bytes", "\u00E9t\u00E9 \u00E9t\u00E9 \u00E9t\u00E9", 6, "\u00E9t\u00E9"},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NicheIdeas::cut(c.text, c.limit), c.cut);
    }
    // A no-break space counts as white space like a tab or a line break, and a run of mixed ones
    // becomes a single space.
    EXPECT_EQ(NicheIdeas::plain("  a \t b\n\u00A0c  "), "a b c");
    EXPECT_EQ(NicheIdeas::plain(" \n "), "");
}

// A run of the database with three openings and, when asked, ideas stored before.
struct AskRig {
    // Each rig has its own database in memory, so ideas stored in one case cannot show up in the
    // next.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    NicheFinder::Result result;
    // The time handed to the asking, distinct from the start of the run, so a test can tell which
    // of the two is stored with the ideas.
    Instant asked = testvalues::at("2026-03-10 09:00:00.000");

    AskRig() {
        const NicheFinder::Niche niche = *NicheFinder::Niche::make(Store::appStore, "us", 6013);
        // The run is started in the database and not made up, because the ideas are stored under
        // its id.
        result.run = NicheStore::startNicheRun(*db, niche, testvalues::day("2026-03-10"),
                                               testvalues::at("2026-03-10 08:00:00.000"));
        // The phrases are set on the result only and are not saved; the openings are taken from
        // the result passed in.
        result.phrases = {opening(0, "white noise", 50), opening(1, "sleep sounds", 40),
                          opening(2, "rain", 30)};
    }
    static AIReply reply(std::string text) {
        AIReply made;
        made.text = std::move(text);
        // Usage and quota get values that differ from the defaults, so that losing them on the way
        // to the outcome would show.
        made.usage = {100, 20, 0, 0};
        made.quota = AIQuota{12, std::nullopt};
        return made;
    }
    NicheIdeas::Outcome ask(ScriptedAI& ai) {
        return NicheIdeas::ask(result, ai, *db, asked, UILanguage::en);
    }
};

TEST(NicheIdeas, AskingStoresTheKeptIdeasAndReturnsUsageAndQuota) {
    AskRig rig;
    // "Rain" matches "rain", so the first idea has two searches and is kept. The second has only
    // one and is counted as dropped.
    ScriptedAI ai({AskRig::reply(
        R"({"ideas": [{"title": "Sleep helper", "phrases": ["Rain", "white noise"], "why": "Popular."},)"
        R"({"title": "Lost", "phrases": ["rain"], "why": ""}]})")});
    const NicheIdeas::Outcome outcome = rig.ask(ai);
    const std::vector<Idea> kept = {{"Sleep helper", {"rain", "white noise"}, "Popular."}};
    EXPECT_EQ(outcome, (NicheIdeas::Outcome{kept, 1, {100, 20, 0, 0}, AIQuota{12, std::nullopt}}));
    // The stored ideas carry the run's id and the time of asking, and hold just the kept idea, not
    // the dropped one.
    EXPECT_EQ(NicheStore::nicheIdeas(*rig.db, rig.result.run.id),
              (NicheIdeas::Kept{rig.result.run.id, kept, rig.asked}));
    // Stops the test before the first request is read from a list that might be empty.
    ASSERT_EQ(ai.requests().size(), 1u);
    EXPECT_EQ(ai.requests()[0], NicheIdeas::request(rig.result, UILanguage::en));
}

TEST(NicheIdeas, AnswersThatKeepNothingLeaveTheStoredIdeas) {
    // An answer that yields nothing must not wipe what an earlier one stored, whether it was
    // empty, refused by the checks, unreadable or never came.
    const std::vector<Idea> earlier = {{"Earlier", {"rain", "white noise"}, ""}};
    struct Case {
        std::string what;
        ScriptedAI::Step step;
        std::optional<AIError::Kind> error;
    };
    std::vector<Case> cases;
    cases.push_back({"no idea at all", AskRig::reply(R"({"ideas": []})"), std::nullopt});
    // This answer has the right shape and enough phrases, but neither was sent, so the asking
    // succeeds with no ideas instead of throwing.
    cases.push_back({"only unknown searches",
                     AskRig::reply(R"({"ideas": [{"title": "X", "phrases": ["a", "b"]}]})"), std::nullopt});
    // The key is "idea", not "ideas", so the list is missing and the reading itself throws.
    cases.push_back(
        {"an answer of the wrong shape", AskRig::reply(R"({"idea": []})"), AIError::Kind::unreadable});
    // A failure of the AI passes through with its own kind and is not turned into an unreadable
    // answer.
    cases.push_back({"the service's own failure", testing::failWith(AIError::busy()), AIError::Kind::busy});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that the earlier ideas are stored afresh and a case that
        // replaced them cannot affect the others.
        AskRig rig;
        NicheStore::saveNicheIdeas(*rig.db, earlier, rig.result.run.id,
                                   testvalues::at("2026-03-09 10:00:00.000"));
        ScriptedAI ai({c.step});
        try {
            const NicheIdeas::Outcome outcome = rig.ask(ai);
            // Getting this far means nothing was thrown, which is right only for the cases that
            // expect no error. The handler below makes the opposite check.
            EXPECT_FALSE(c.error);
            EXPECT_TRUE(outcome.ideas.empty());
        } catch (const AIError& error) {
            ASSERT_TRUE(c.error);
            EXPECT_EQ(error.kind(), *c.error);
        }
        // Checked after both ways out, the normal return and the exception.
        ASSERT_TRUE(NicheStore::nicheIdeas(*rig.db, rig.result.run.id));
        EXPECT_EQ(NicheStore::nicheIdeas(*rig.db, rig.result.run.id)->ideas, earlier);
    }
}

TEST(NicheIdeas, FewerThanTwoOpeningsSendNothing) {
    AskRig rig;
    // A score of 0 makes no opening, which leaves one, and an idea needs at least two searches.
    rig.result.phrases = {opening(0, "rain", 30), opening(1, "zero", 0)};
    // The script holds no reply, since no request is expected to reach the AI.
    ScriptedAI ai({});
    // The outcome equals an empty one: no ideas and nothing counted as dropped, rather than an
    // error.
    EXPECT_EQ(rig.ask(ai), NicheIdeas::Outcome{});
    EXPECT_TRUE(ai.requests().empty());
    EXPECT_FALSE(NicheStore::nicheIdeas(*rig.db, rig.result.run.id));
}

}  // namespace
}  // namespace quorvel
