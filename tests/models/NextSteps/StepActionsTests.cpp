// A step's trackings written and removed through the application model: each target in order up to
// the first that fails, written off the main thread, and only the trackings made since yesterday
// removed again.
#include "QuorvelModels/NextSteps/StepActions.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/ProposerRig.h"

namespace quorvel {
namespace {

using testing::AppModelRig;

// Runs the step actions against a real model and database from plain synchronous tests. Each
// helper starts a main-thread coroutine, waits for it on the rig's queue and hands back what it
// left in a local. What an action says and what it stored are read separately: the outcome comes
// from the coroutine, while tracked() goes back to the database, so a message and its effect can
// disagree and be caught.
struct ActionsRig : AppModelRig {
    TrackedApp app = follow(Store::appStore, "4242", "Panda", true);

    // Only the targets vary. The step keeps the id "s1", which later tests look up among the
    // marked steps, and its own word and country stay "timer" and "us" even when a target says
    // "fr", so a stored "fr:timer" can only have come from the target.
    NextStep stepWith(std::vector<TrackTarget> targets) {
        NextStep step("s1", NextStep::Kind::storeCorrects, app, "timer", {"us"});
        step.track = std::move(targets);
        return step;
    }
    // An empty result is the action's own answer for a step without targets, so it must be told
    // apart from an outcome whose success flag is false.
    std::optional<ActionOutcome> written(const NextStep& step) {
        std::optional<ActionOutcome> outcome;
        // The lambda captures nothing on purpose: a coroutine's captures live in the closure
        // object, not in its frame. The step is taken by value so the frame owns it, while the
        // model and the result are references that must outlive the task.
        auto run = [](AppModel& model, NextStep one, std::optional<ActionOutcome>& out) -> MainTask<void> {
            out = co_await StepActions::writeTrack(model, std::move(one));
        };
        // The task writes into the local outcome by reference, so it has to be finished before
        // this function returns.
        EXPECT_TRUE(testing::awaitOnMain(queue, run(*model, step, outcome)));
        return outcome;
    }
    // Unlike writing, removing yields a plain outcome, with no empty case to handle.
    ActionOutcome removed(const NextStep& step) {
        ActionOutcome outcome;
        auto run = [](AppModel& model, NextStep one, ActionOutcome& out) -> MainTask<void> {
            out = co_await StepActions::untrack(model, std::move(one));
        };
        EXPECT_TRUE(testing::awaitOnMain(queue, run(*model, step, outcome)));
        return outcome;
    }
    // Gives "country:word" for this rig's app alone. The language is left out, so rows differing
    // only in language would look the same here.
    std::vector<std::string> tracked() {
        std::vector<std::string> texts;
        for (const TrackingRow& row : db().trackings())
            if (row.app.id == app.id)
                texts.push_back(row.phrase.market.country + ":" + row.phrase.text);
        return texts;
    }
};

// Word and country are passed on exactly as given, spaces and capitals included, so that cleaning
// them is left to the action under test. An empty language is a legal argument here and is used
// below.
TrackTarget target(std::string text, std::string country, std::string language = "en") {
    return TrackTarget{std::move(text), "timer",
                       Market{Store::appStore, std::move(country), std::move(language), std::nullopt}};
}

TEST(StepActions, NoTargetNoOutcome) {
    ActionsRig rig;
    EXPECT_FALSE(rig.written(rig.stepWith({})));
}

TEST(StepActions, TargetsAreWrittenInOrderUpToTheFirstThatFails) {
    ActionsRig rig;
    // The second target fails on its three-letter country. The third is well formed, so its
    // absence from the database shows that writing stopped rather than that it was refused too.
    const auto outcome =
        rig.written(rig.stepWith({target(" timer ", " Fr "), target("minuteur", "usa"), target("x", "de")}));
    ASSERT_TRUE(outcome);
    // The failing target's message is the whole outcome; the success of the first target is not
    // mentioned in it.
    EXPECT_EQ(*outcome, (ActionOutcome{"A meaning, a country (2 letters) and a word are needed.", false}));
    EXPECT_EQ(rig.tracked(), (std::vector<std::string>{"fr:timer"}));  // the first stays, the third not tried
}

TEST(StepActions, AWrittenTargetNamesTheCleanedWordAndCountry) {
    ActionsRig rig;
    // " Fr " is stored as "fr" but shown as "FR", and the empty language does not stop the write.
    const auto outcome = rig.written(rig.stepWith({target(" timer ", " Fr ", "")}));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (ActionOutcome{"Tracked: “timer” (FR). First measurement at the next run.", true}));
    // A second write of the same keyword adds no second row and still succeeds.
    EXPECT_TRUE(rig.written(rig.stepWith({target("timer", "fr", "")}))->succeeded);
    EXPECT_EQ(rig.tracked(), (std::vector<std::string>{"fr:timer"}));
}

TEST(StepActions, UndoRemovesWhatTheStepWroteWhateverTheCaseOfItsText) {
    ActionsRig rig;
    ASSERT_TRUE(rig.written(rig.stepWith({target("timer", "us")}))->succeeded);
    // The row was written as "timer" today, so it falls inside the undo window, and the upper-case
    // text must still find it. The message names it in lower case.
    const ActionOutcome outcome = rig.removed(rig.stepWith({target("TIMER", "us")}));
    EXPECT_EQ(outcome, (ActionOutcome{"“timer” is no longer tracked.", true}));
    EXPECT_TRUE(rig.tracked().empty());
}

TEST(StepActions, UndoLeavesATrackingOlderThanYesterday) {
    ActionsRig rig;
    const Concept idea = rig.db().addConcept("timer");
    const Phrase phrase = rig.db().addPhrase(*idea.id, Market::appStore("us", "en"), "timer");
    // Tracked straight through the database because the action would date it today. The date is
    // counted from the runtime's own day and calendar: two days back is the first day outside a
    // window that reaches to yesterday.
    rig.db().track(*rig.app.id, *phrase.id,
                   rig.handle().runtime()->today().adding(-2, rig.handle().runtime()->calendar));
    // Undo reports success even though it removes nothing, so only the row that is still there
    // proves the rule.
    EXPECT_TRUE(rig.removed(rig.stepWith({target("timer", "us")})).succeeded);
    EXPECT_EQ(rig.tracked(), (std::vector<std::string>{"us:timer"}));
}

TEST(StepActions, ARowTrackedTwiceAtOnceIsWrittenOnceAndMarkedTracked) {
    ActionsRig rig;
    const NextStep step = rig.stepWith({target("timer", "us")});
    // Both calls are started before the queue is settled, so the second does not wait for the
    // first to have finished.
    startOnMain(rig.queue, StepActions::track(*rig.model, step));
    startOnMain(rig.queue, StepActions::track(*rig.model, step));
    rig.settle();
    // Once both calls have run, no step may remain listed as being tracked, whichever of them did
    // the writing.
    EXPECT_TRUE(rig.handle().trackingSteps.untracked().empty());
    EXPECT_TRUE(rig.handle().nextSteps().tracked.untracked().contains("s1"));
    EXPECT_EQ(rig.handle().notice.untracked(), "Tracked: “timer” (US). First measurement at the next run.");
    EXPECT_EQ(rig.tracked(), (std::vector<std::string>{"us:timer"}));
}

TEST(StepActions, AFailedRowTrackingIsTheWindowsFailureAndNothingIsMarked) {
    ActionsRig rig;
    // "zz" has the two letters the form check wants, so it gets past the message seen for "usa"
    // and fails later, as a country the App Store does not have.
    startOnMain(rig.queue, StepActions::track(*rig.model, rig.stepWith({target("timer", "zz")})));
    rig.settle();
    EXPECT_FALSE(rig.handle().nextSteps().tracked.untracked().contains("s1"));
    EXPECT_EQ(rig.handle().failure.untracked(), "Unknown App Store country: “zz”.");
}

// The to-do page's "prepare": the step's draft reaches the proposer, which opens on the step's app with
// the proposal built from the draft, on the product and store of that app.
struct PreparingRig {
    // Must stay the first member: the model handle and the Google Play app below are both
    // initialised from it, and members are built in declaration order.
    testing::ProposerRig proposer;
    testing::ModelHandle model = proposer.rig.handle();
    TrackedApp play = proposer.rig.follow(Store::googlePlay, "com.snap", "Snap", true);

    PreparingRig() {
        model.proposer().services = proposer.services();
        // One product holds both apps, so the step's App Store app can be reached while the window
        // shows Google Play.
        model.products = {testing::product("Snap", true, {proposer.app, play})};
        // Starts on the other store than the step's app, so a store that reads App Store
        // afterwards was switched by the action, and one that still reads Google Play was left
        // alone.
        model.store = Store::googlePlay;
    }
    NextStep step(bool withDraft) const {
        NextStep made("near|1|photo", NextStep::Kind::nearTop10, proposer.app, std::string("photo"), {"fr"});
        if (withDraft) {
            ListingDraft draft;
            draft.appID = *proposer.app.id;
            draft.language = ProposalLanguage("fr", "fr-FR");
            // The old text, then the proposed one, then the word gained and the word given up:
            // "Photo" is only in the second text, "filtres" only in the first.
            draft.fields = {ListingDraft::Field{
                ListingSlot::subtitle, "Retouche et filtres", "Photo, retouche", {"Photo"}, {"filtres"}}};
            made.drafts = {draft};
        }
        return made;
    }
};

TEST(StepActionsPrepare, TheDraftOpensTheProposerOnTheStepsAppProductAndStore) {
    PreparingRig rig;
    rig.model.page = Page::nextSteps();
    // Lets the work started by the page change finish first, so that what follows is the action's
    // doing.
    rig.proposer.rig.settle();
    StepActions::prepare(rig.model.model, rig.step(true));
    // Page, store and product are checked before the queue is settled: they must change within the
    // call itself. The proposal is read only after settling.
    EXPECT_EQ(rig.model.page.untracked(), Page::proposer());
    EXPECT_EQ(rig.model.store.untracked(), Store::appStore);
    EXPECT_EQ(rig.model.lastProductID.untracked(), "mine|Snap");
    rig.proposer.rig.settle();
    const ProposerModel& shown = rig.model.proposer();
    ASSERT_TRUE(shown.app.untracked());
    EXPECT_EQ(shown.app.untracked()->id, rig.proposer.app.id);
    EXPECT_FALSE(shown.notOut.untracked());
    EXPECT_EQ(shown.selected.untracked(), ProposalLanguage("fr", "fr-FR"));
    ASSERT_TRUE(shown.proposal.untracked());
    // The proposal carries this fixed name where a model's name goes, which marks it as built from
    // the step.
    EXPECT_EQ(shown.proposal.untracked()->model, "next-steps");
    EXPECT_EQ(shown.proposal.untracked()->text.text(ListingSlot::subtitle), "Photo, retouche");
    EXPECT_EQ(rig.proposer.ai->requests().size(), 0u);  // the step's edit, the AI not asked
}

TEST(StepActionsPrepare, WithoutADraftOrAProductNothingChanges) {
    // Each case is a function of the rig because the app ids exist only once a rig has been built,
    // and each run gets a new one.
    const std::vector<std::pair<std::string, std::function<NextStep(PreparingRig&)>>> cases = {
        {"no draft", [](PreparingRig& rig) { return rig.step(false); }},
        {"no product",
         [](PreparingRig& rig) {
             NextStep stray = rig.step(true);
             // The draft is kept and only the app id is moved, to one that neither app of the
             // product has, so the lack of a product is the only thing that can stop the action.
             stray.app.id = *stray.app.id + 100;
             return stray;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        PreparingRig rig;
        rig.model.page = Page::nextSteps();
        rig.proposer.rig.settle();
        StepActions::prepare(rig.model.model, make(rig));
        // Settled again before checking, so that a change made late on the queue would show up as
        // well.
        rig.proposer.rig.settle();
        EXPECT_EQ(rig.model.page.untracked(), Page::nextSteps());
        EXPECT_EQ(rig.model.store.untracked(), Store::googlePlay);
        EXPECT_FALSE(rig.model.proposer().pending);
        EXPECT_FALSE(rig.model.proposer().proposal.untracked());
    }
}

}  // namespace
}  // namespace quorvel
