// The niche page's staging switch: its grammar, that only a copied data folder reads it, what each
// stage sets over the stored reading, and the phrases a live stage has revealed so far, until the
// page's state goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePageState.h"
#include "QuorvelModels/Niche/NicheStage.h"
#include "models/Niche/NicheRig.h"

namespace quorvel {
namespace {

using End = NicheFinder::Run::End;
using Phase = NicheFinder::Phase;
using testing::NicheRig;
using testing::PhraseSeed;
using testing::planner;

NicheStage running(Phase phase, int64_t done, int64_t total) {
    return NicheStage{NicheStage::Running{{phase, done, total}}};
}

TEST(NicheStage, TheValueGrammarGivesOneStageOrNone) {
    // A bare "running", or one with too few or too many parts, falls back to this fixed progress
    // of 13 out of 30.
    const NicheStage frozen = running(Phase::estimating, 13, 30);
    struct Case {
        std::string text;
        std::optional<NicheStage> stage;
    };
    // Empty parts are dropped before the parts are counted, so "running::searching:4:12" reads
    // like the form with one colon, and "::" has no parts left and gives no stage. With the right
    // number of parts, an unknown phase, a word for a number or a number beyond 64 bits gives
    // none, while signs are accepted. "live" is more lenient: an unreadable number becomes 400 and
    // further parts are ignored.
    for (const Case& c : std::vector<Case>{
             {"running", frozen},
             {"running:searching:4", frozen},
             {"running:searching:4:12:9", frozen},
             {"running:searching:4:12", running(Phase::searching, 4, 12)},
             {"running::searching:4:12", running(Phase::searching, 4, 12)},
             {"running:readingCharts:+1:-2", running(Phase::readingCharts, 1, -2)},
             {"running:writing:4:12", std::nullopt},
             {"running:searching:four:12", std::nullopt},
             {"running:searching:4:99999999999999999999", std::nullopt},
             {"asking", NicheStage{NicheStage::Asking{}}},
             {"asking:anything", NicheStage{NicheStage::Asking{}}},
             {"live", NicheStage{NicheStage::Live{400}}},
             {"live:250:more", NicheStage{NicheStage::Live{250}}},
             {"live:fast", NicheStage{NicheStage::Live{400}}},
             {"live:-5", NicheStage{NicheStage::Live{-5}}},
             {"Live", std::nullopt},
             {"", std::nullopt},
             {"::", std::nullopt},
         }) {
        // The trace puts the tested text into a failure's message, since the rows share one
        // EXPECT.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NicheStage::parse(c.text), c.stage);
    }
}

TEST(NicheStage, OnlyACopiedDataFolderReadsTheSwitch) {
    using Environment = std::map<std::string, std::string>;
    // The variables are passed in as a map, so the test neither reads nor changes the environment
    // of its own process.
    EXPECT_FALSE(NicheStage::fromEnvironment(Environment{{"QUORVEL_NICHE_STAGE", "asking"}}));
    EXPECT_FALSE(NicheStage::fromEnvironment(
        Environment{{"QUORVEL_NICHE_STAGE", "asking"}, {"QUORVEL_DATA_DIR", ""}}));
    EXPECT_FALSE(NicheStage::fromEnvironment(Environment{{"QUORVEL_DATA_DIR", "/tmp/copy"}}));
    EXPECT_EQ(NicheStage::fromEnvironment(
                  Environment{{"QUORVEL_NICHE_STAGE", "asking"}, {"QUORVEL_DATA_DIR", "/tmp/copy"}}),
              NicheStage{NicheStage::Asking{}});
}

TEST(NicheStage, RevealingKeepsTheEasiestMeasuredPhrasesInTheirPlaces) {
    // Difficulties: 300 ratings 49, 50 ratings 33, 20 ratings 26, 90000 ratings 99, 900 ratings 59.
    const std::vector<NicheFinder::Phrase> phrases = testing::phrasesOf(planner());
    // No count means that nothing is being revealed, so the phrases come back unchanged.
    EXPECT_EQ(NicheStage::revealing(phrases, std::nullopt), phrases);
    // The two lowest difficulties are 26 (mood diary, ordinal 2) and 33 (habit tracker, ordinal
    // 1). The other three stay in the list but lose popularity, its estimate flag and score, and
    // keep their facts.
    const std::vector<NicheFinder::Phrase> two = NicheStage::revealing(phrases, 2);
    // The loop reads both vectors by the same index, so the sizes have to agree before it starts.
    ASSERT_EQ(two.size(), phrases.size());
    for (size_t i = 0; i < phrases.size(); ++i) {
        SCOPED_TRACE(phrases[i].term);
        EXPECT_EQ(two[i].ordinal, phrases[i].ordinal);
        const bool shown = phrases[i].ordinal == 1 || phrases[i].ordinal == 2;
        EXPECT_EQ(two[i].popularity.has_value(), shown);
        EXPECT_EQ(two[i].score.has_value(), shown && phrases[i].score.has_value());
        EXPECT_EQ(two[i].popularityIsEstimate.has_value(), shown);
        EXPECT_EQ(two[i].facts, phrases[i].facts);
    }
    // A count above the five phrases shows them all.
    EXPECT_EQ(NicheStage::revealing(phrases, 50), phrases);
    EXPECT_TRUE(NicheStage::revealing({}, 3).empty());
    // A phrase not measured is never changed.
    const NicheFinder::Phrase waiting = testing::phraseOf(9, PhraseSeed{"waiting", std::nullopt, 40, 12});
    // Measured here means having a popularity. This phrase has facts and a score of 12 but no
    // popularity, so even a count of 0 leaves its score in place.
    EXPECT_EQ(NicheStage::revealing({waiting}, 0), std::vector<NicheFinder::Phrase>{waiting});
}

TEST(NicheStage, EachStageSetsTheModelOverTheStoredReading) {
    {
        // Each block has a rig of its own, so no stage or stored run carries over into the next.
        NicheRig rig;
        rig.seed("us", 6014, rig.today, End::finished, planner());
        // The stage is laid over a reading the model already holds, so the load has to end before
        // the stage is applied.
        rig.await(rig.model->load());
        NichePageState state;
        rig.await(running(Phase::searching, 4, 12).apply(*rig.model, state));
        EXPECT_EQ(rig.model->running.untracked(), NicheRig::niche("us", 6014));
        EXPECT_EQ(rig.model->progress.untracked(), (NicheFinder::Progress{Phase::searching, 4, 12}));
        EXPECT_FALSE(rig.model->selected.untracked());
        EXPECT_TRUE(rig.model->chosen.untracked().empty());
        // A frozen running stage hides no phrases: the revealed count stays unset, unlike under a
        // live stage.
        EXPECT_FALSE(state.revealed);
    }
    {
        NicheRig rig;
        rig.seed("us", 6014, rig.today, End::finished, planner());
        rig.await(rig.model->load());
        NichePageState state;
        rig.await(NicheStage{NicheStage::Asking{}}.apply(*rig.model, state));
        EXPECT_TRUE(rig.model->askingIdeas.untracked());
        EXPECT_FALSE(rig.model->running.untracked());
    }
    {
        // Nothing stored: nothing changes.
        NicheRig rig;
        // No run was seeded, so the load finds no reading for the live stage to work on.
        rig.await(rig.model->load());
        NichePageState state;
        rig.await(NicheStage{NicheStage::Live{0}}.apply(*rig.model, state));
        EXPECT_FALSE(rig.model->running.untracked());
        EXPECT_FALSE(state.revealed);
    }
}

TEST(NicheStage, ALiveStageRevealsOnePhrasePerStep) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today, End::finished, planner());
    NichePageState state;
    // The stage has to be set before load, which applies it once the model has its reading.
    state.stage = NicheStage{NicheStage::Live{1}};
    std::vector<int64_t> seen;
    rig.await(state.load(*rig.model));
    EXPECT_TRUE(rig.model->loaded.untracked());
    EXPECT_EQ(rig.model->running.untracked(), NicheRig::niche("us", 6014));
    ASSERT_TRUE(state.revealed);
    // The first value is stored here because the condition below calls seen.back(), which is
    // undefined on an empty vector. Load ends before the first step, so this value is 0.
    seen.push_back(*state.revealed);
    // The condition notes each new count it sees. Two steps may pass between two looks, so the
    // test asks for a rising order and not for every number from 0 to 5.
    ASSERT_TRUE(rig.until([&] {
        if (state.revealed != seen.back())
            seen.push_back(*state.revealed);
        return state.revealed == 5;
    }));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(rig.model->progress.untracked(), (NicheFinder::Progress{Phase::estimating, 5, 5}));
    EXPECT_TRUE(rig.model->chosen.untracked().empty());
}

// The session holds the page's state; when it goes (the window closed) the steps still to come stop,
// and touch neither the state nor the model.
TEST(NicheStage, ALiveStageStopsOnceThePagesStateHasGone) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today, End::finished, planner());
    // The test is the only owner it knows of, so the reset below stands for the session letting go
    // of the state.
    auto state = std::make_shared<NichePageState>();
    state->stage = NicheStage{NicheStage::Live{0}};
    rig.await(state->load(*rig.model));
    // Even with a wait of 0 no step has run when load ends, so there are steps left to stop.
    ASSERT_EQ(state->revealed, std::optional<int64_t>(0));
    const std::weak_ptr<NichePageState> seen = state;
    state.reset();
    // If a waiting step held a strong reference, the state would live on and the rest of the test
    // would prove nothing.
    ASSERT_TRUE(seen.expired());
    // The queue gets its chance to run whatever is left; checking straight after the reset would
    // pass even if a step was still to come.
    testing::settleOnMain(rig.queue);
    // Still 0 of 5: a step that ran after the reset would have raised the count.
    EXPECT_EQ(rig.model->progress.untracked(), (NicheFinder::Progress{Phase::estimating, 0, 5}));
}

}  // namespace
}  // namespace quorvel
