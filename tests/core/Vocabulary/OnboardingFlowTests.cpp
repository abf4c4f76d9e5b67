// The first-run flow's steps, its progress with the stored text, the moves over it and whether the
// flow is shown at launch.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Runtime/BuildKind.h"
#include "QuorvelCore/Vocabulary/OnboardingFeature.h"
#include "QuorvelCore/Vocabulary/OnboardingFlow.h"
#include "QuorvelCore/Vocabulary/OnboardingProgress.h"
#include "QuorvelCore/Vocabulary/OnboardingRule.h"
#include "QuorvelCore/Vocabulary/OnboardingStep.h"

namespace quorvel {
namespace {

using Step = OnboardingStep;
using Progress = OnboardingProgress;

// Short forms for the two kinds of progress that carry a step, to keep the case tables below
// readable.
Progress at(Step step) {
    return Progress::at(step);
}
Progress skipped(Step step) {
    return Progress::skipped(step);
}
// These two kinds carry no step, so a single value of each serves all the tables.
const Progress notStarted = Progress::notStarted();
const Progress finished = Progress::finished();

// The rows stand in flow order, so row i describes entry i of allOnboardingSteps and numbers start
// at 1. The ends have no neighbour: welcome has no previous step and measure no next.
TEST(OnboardingStep, OrderNumbersNeighboursAndNames) {
    struct Case {
        Step step;
        int64_t number;
        std::optional<Step> next, previous;
        std::string name;
    };
    const std::vector<Case> cases = {
        {Step::welcome, 1, Step::app, std::nullopt, "welcome"},
        {Step::app, 2, Step::countries, Step::welcome, "app"},
        {Step::countries, 3, Step::keywords, Step::app, "countries"},
        {Step::keywords, 4, Step::competitors, Step::countries, "keywords"},
        {Step::competitors, 5, Step::measure, Step::keywords, "competitors"},
        {Step::measure, 6, std::nullopt, Step::competitors, "measure"},
    };
    // The loop indexes allOnboardingSteps by the row count, so unequal sizes must stop the test
    // before it reads past the end.
    ASSERT_EQ(allOnboardingSteps.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.name);
        EXPECT_EQ(allOnboardingSteps[i], test.step);
        EXPECT_EQ(number(test.step), test.number);
        EXPECT_EQ(next(test.step), test.next);
        EXPECT_EQ(previous(test.step), test.previous);
        // These names are part of the stored progress text, as in at:keywords. Renaming one would
        // make a text saved under the old name read back as not started.
        EXPECT_EQ(storedValue(test.step), test.name);
        EXPECT_EQ(parseOnboardingStep(test.name), test.step);
    }
    // Steps compare by their place in the flow, not by name: countries comes before keywords.
    EXPECT_LT(Step::countries, Step::keywords);
    EXPECT_GE(Step::measure, Step::competitors);
    // Parsing is exact: neither case nor spaces are forgiven, and an unknown name gives nullopt,
    // not a default step.
    EXPECT_EQ(parseOnboardingStep("Keywords"), std::nullopt);
    EXPECT_EQ(parseOnboardingStep(" app"), std::nullopt);
    EXPECT_EQ(parseOnboardingStep(""), std::nullopt);
}

TEST(OnboardingFeature, FiveFeaturesInOrder) {
    // Five entries are needed before positions 1 to 3 are read. With the size fixed, front, back
    // and those three pin the whole order.
    ASSERT_EQ(allOnboardingFeatures.size(), 5u);
    EXPECT_EQ(allOnboardingFeatures.front(), OnboardingFeature::realRank);
    EXPECT_EQ(allOnboardingFeatures[1], OnboardingFeature::gapsExplained);
    EXPECT_EQ(allOnboardingFeatures[2], OnboardingFeature::verdict);
    EXPECT_EQ(allOnboardingFeatures[3], OnboardingFeature::proposals);
    EXPECT_EQ(allOnboardingFeatures.back(), OnboardingFeature::onYourMac);
}

// step() answers only while the flow is open at a step. A skipped flow counts as done and gives
// nullopt there, though its stored text still names the step where it was left.
TEST(OnboardingProgress, StoredTextsAndMembers) {
    struct Case {
        Progress progress;
        std::string stored;
        std::optional<Step> step;
        bool isDone;
    };
    const std::vector<Case> cases = {
        {at(Step::keywords), "at:keywords", Step::keywords, false},
        {at(Step::measure), "at:measure", Step::measure, false},
        {skipped(Step::countries), "skipped:countries", std::nullopt, true},
        {notStarted, "not-started", std::nullopt, false},
        {finished, "finished", std::nullopt, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored);
        EXPECT_EQ(test.progress.stored(), test.stored);
        EXPECT_EQ(test.progress.step(), test.step);
        EXPECT_EQ(test.progress.isDone(), test.isDone);
        // Reading the text back must give the same progress, so stored() and fromStored() have to
        // change together.
        EXPECT_EQ(Progress::fromStored(test.stored), test.progress);
    }
    // Every progress reads back as itself.
    for (Step step : allOnboardingSteps) {
        // The braced list lives until the loop ends, so the reference to each temporary progress
        // stays valid. Six steps in two kinds give twelve texts.
        for (const Progress& progress : {at(step), skipped(step)})
            EXPECT_EQ(Progress::fromStored(progress.stored()), progress) << progress.stored();
    }
    // carriedStep() keeps the step of a skipped flow, for which step() gives nullopt; a finished
    // flow has none in either.
    EXPECT_EQ(skipped(Step::app).carriedStep(), Step::app);
    EXPECT_EQ(finished.carriedStep(), std::nullopt);
    // Equality covers both the kind and the step: the same step in another kind differs, and so
    // does the same kind at another step.
    EXPECT_NE(at(Step::app), skipped(Step::app));
    EXPECT_NE(at(Step::app), at(Step::countries));
    EXPECT_NE(notStarted, finished);
}

TEST(OnboardingProgress, ReadsEveryOtherTextAsNotStarted) {
    struct Case {
        std::optional<std::string> text;
        Progress progress;
    };
    // The rows fit a split at colons that ignores empty pieces: finished: and :finished leave the
    // one piece finished, while finished:x leaves two and is refused. By the same rule at: leaves
    // only at, which lacks its step.
    const std::vector<Case> cases = {
        {"skipped:app", skipped(Step::app)},
        {"finished:", finished},
        {":finished", finished},
        {std::nullopt, notStarted},
        {"", notStarted},
        {"not-started", notStarted},
        {"at:", notStarted},
        {"at", notStarted},
        {"at:Keywords", notStarted},
        {"later:app", notStarted},
        {"at:keywords:x", notStarted},
        {"finished:x", notStarted},
        {"Finished", notStarted},
        {" at:app", notStarted},
        {":", notStarted},
    };
    for (const Case& test : cases) {
        // The substitute text tells a missing value from an empty one in a failure message.
        SCOPED_TRACE(test.text.value_or("(absent)"));
        EXPECT_EQ(Progress::fromStored(test.text), test.progress);
    }
}

// Each move from each kind of progress. Moves not listed for a progress leave it unchanged.
TEST(OnboardingFlow, EveryMoveFromEveryProgress) {
    using Move = std::function<void(OnboardingFlow&)>;
    // Holding the move as a std::function lets one table pair the five different methods with
    // their starting points.
    struct Case {
        std::string name;
        Move move;
        Progress from, to;
    };
    const Move advance = [](OnboardingFlow& flow) { flow.advance(); };
    const Move back = [](OnboardingFlow& flow) { flow.back(); };
    const Move skip = [](OnboardingFlow& flow) { flow.skip(); };
    const Move finish = [](OnboardingFlow& flow) { flow.finish(); };
    const Move restart = [](OnboardingFlow& flow) { flow.restart(); };
    // Only an open flow can advance, go back or finish. Advancing from measure finishes, and going
    // back from welcome stays put. Skip also works before the start and then records welcome as
    // the step left. Restart leads to welcome from any progress, even a finished one.
    const std::vector<Case> cases = {
        {"advance at", advance, at(Step::countries), at(Step::keywords)},
        {"advance at welcome", advance, at(Step::welcome), at(Step::app)},
        {"advance at measure", advance, at(Step::measure), finished},
        {"advance skipped", advance, skipped(Step::app), skipped(Step::app)},
        {"advance not started", advance, notStarted, notStarted},
        {"advance finished", advance, finished, finished},
        {"back at", back, at(Step::keywords), at(Step::countries)},
        {"back at measure", back, at(Step::measure), at(Step::competitors)},
        {"back at welcome", back, at(Step::welcome), at(Step::welcome)},
        {"back skipped", back, skipped(Step::keywords), skipped(Step::keywords)},
        {"back not started", back, notStarted, notStarted},
        {"back finished", back, finished, finished},
        {"skip at", skip, at(Step::countries), skipped(Step::countries)},
        {"skip skipped", skip, skipped(Step::measure), skipped(Step::measure)},
        {"skip not started", skip, notStarted, skipped(Step::welcome)},
        {"skip finished", skip, finished, finished},
        {"finish at", finish, at(Step::app), finished},
        {"finish skipped", finish, skipped(Step::app), skipped(Step::app)},
        {"finish not started", finish, notStarted, notStarted},
        {"finish finished", finish, finished, finished},
        {"restart at", restart, at(Step::measure), at(Step::welcome)},
        {"restart skipped", restart, skipped(Step::keywords), at(Step::welcome)},
        {"restart not started", restart, notStarted, at(Step::welcome)},
        {"restart finished", restart, finished, at(Step::welcome)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each row gets its own flow, so no move sees what an earlier one left behind.
        OnboardingFlow flow{test.from};
        test.move(flow);
        EXPECT_EQ(flow.progress, test.to);
        // The flow's own answers must match those of its progress, so the two cannot drift apart
        // after a move.
        EXPECT_EQ(flow.step(), test.to.step());
        EXPECT_EQ(flow.isDone(), test.to.isDone());
    }
}

// An open flow may only fall back. Without an app, a step after app returns to app; with an app
// but no keywords, a step after keywords returns to keywords. The app is checked first, so measure
// with neither goes to app, not keywords. A flow not yet started opens at welcome even if both
// exist, and a skipped or finished one stays as it is.
TEST(OnboardingFlow, BeginNeverMovesForwardNorReopens) {
    struct Case {
        Progress from;
        bool hasApp, hasKeywords;
        Progress to;
    };
    const std::vector<Case> cases = {
        {notStarted, false, false, at(Step::welcome)},
        {notStarted, true, true, at(Step::welcome)},
        {at(Step::welcome), false, false, at(Step::welcome)},
        {at(Step::app), false, false, at(Step::app)},
        {at(Step::app), true, true, at(Step::app)},
        {at(Step::countries), false, true, at(Step::app)},
        {at(Step::countries), true, false, at(Step::countries)},
        {at(Step::keywords), false, true, at(Step::app)},
        {at(Step::keywords), true, false, at(Step::keywords)},
        {at(Step::competitors), false, true, at(Step::app)},
        {at(Step::competitors), true, false, at(Step::keywords)},
        {at(Step::competitors), true, true, at(Step::competitors)},
        {at(Step::measure), false, false, at(Step::app)},
        {at(Step::measure), true, false, at(Step::keywords)},
        {at(Step::measure), true, true, at(Step::measure)},
        {skipped(Step::countries), false, false, skipped(Step::countries)},
        {skipped(Step::measure), true, true, skipped(Step::measure)},
        {finished, false, false, finished},
        {finished, true, true, finished},
    };
    for (const Case& test : cases) {
        // std::to_string prints the flags as 0 or 1, which names the row in a failure message.
        SCOPED_TRACE(test.from.stored() + " app " + std::to_string(test.hasApp) + " keywords " +
                     std::to_string(test.hasKeywords));
        OnboardingFlow flow{test.from};
        flow.begin(test.hasApp, test.hasKeywords);
        EXPECT_EQ(flow.progress, test.to);
        // resume() takes a plain step, so only rows that start open at a step apply. Each of those
        // also ends at a step, so reading test.to.step() finds a value.
        if (const std::optional<Step> step = test.from.step()) {
            EXPECT_EQ(OnboardingFlow::resume(*step, test.hasApp, test.hasKeywords), *test.to.step());
        }
    }
}

// begin() has to come first, because advance() leaves a flow that has not started unchanged.
TEST(OnboardingFlow, WalksFromWelcomeToFinished) {
    OnboardingFlow flow;
    EXPECT_EQ(flow.progress, notStarted);
    flow.begin(false, false);
    // Six steps take six advances. The last one, from measure, has no next step and finishes the
    // flow.
    for (Step step : allOnboardingSteps) {
        EXPECT_EQ(flow.step(), step);
        flow.advance();
    }
    EXPECT_EQ(flow.progress, finished);
    EXPECT_TRUE(flow.isDone());
}

// A move on offer outranks an open flow, and an open flow outranks the app count. The count
// matters only for a flow that never started.
TEST(OnboardingRule, ShowsOnlyInAReleaseBuildWithoutAMoveOffered) {
    struct Case {
        std::string name;
        BuildKind build;
        bool offersMove;
        std::optional<int64_t> apps;
        Progress progress;
        bool shows;
    };
    // An unknown count is not taken as zero: a flow never started shows with 0 apps but not with
    // nullopt. An open flow shows with 12 apps and with an unknown count alike.
    const std::vector<Case> cases = {
        {"open flow, many apps", BuildKind::release, false, 12, at(Step::app), true},
        {"open flow, count unknown", BuildKind::release, false, std::nullopt, at(Step::measure), true},
        {"never started, no app", BuildKind::release, false, 0, notStarted, true},
        {"never started, count unknown", BuildKind::release, false, std::nullopt, notStarted, false},
        {"never started, one app", BuildKind::release, false, 1, notStarted, false},
        {"skipped", BuildKind::release, false, 0, skipped(Step::countries), false},
        {"finished", BuildKind::release, false, 0, finished, false},
        {"move offered, open", BuildKind::release, true, 0, at(Step::app), false},
        {"move offered, never started", BuildKind::release, true, 0, notStarted, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(OnboardingRule::shows(test.build, test.offersMove, test.apps, test.progress), test.shows);
    }
    // Any other build never shows it, whatever the progress.
    for (BuildKind build : allBuildKinds) {
        // Release is left out because the table above covers it.
        if (build == BuildKind::release)
            continue;
        // No move is offered and the count is 0, where a release build would show the flow at app
        // or not started. The build kind alone must therefore turn the answer to false.
        for (const Progress& progress : {at(Step::app), notStarted, skipped(Step::app), finished})
            EXPECT_FALSE(OnboardingRule::shows(build, false, 0, progress)) << storedValue(build);
    }
}

}  // namespace
}  // namespace quorvel
