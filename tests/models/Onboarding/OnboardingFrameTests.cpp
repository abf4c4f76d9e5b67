// The first-run flow's view frame: when it is sent, the step scale and its label, the footer under
// each step and the JSON form of the records.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/JSONKeys.h"

namespace OnboardingFrameTests {

using namespace quorvel;
using namespace quorvel::testing;

using Step = OnboardingStep;
using Measuring = OnboardingModel::Measuring;

// The flow shown at `step`, as a saved progress would put it there.
struct FrameRig : OnboardingRig {
    // Progress defaults to the welcome step, so tests that need nothing chosen can write a plain
    // FrameRig.
    explicit FrameRig(OnboardingProgress progress = OnboardingProgress::at(Step::welcome)) {
        // noteData runs to its end before the flow is replaced on the next line. In the other
        // order, whatever it does to the flow would come after the step under test had been set.
        run(flow().noteData(database()));
        flow().flow = OnboardingFlow{progress};
    }
    // Built anew from the model at each call, so a change to the flow shows in the next view, not
    // in one already taken. The result is empty while the flow isn't shown; tests that dereference
    // it directly rely on a shown step.
    std::optional<OnboardingPresenter::View> view() {
        return OnboardingPresenter::present(*model, std::nullopt);
    }
    // Asks for the footer straight from the flow, without the frame around it, so the footer tests
    // don't depend on the view being present.
    OnboardingPresenter::Footer footer() { return OnboardingPresenter::footer(flow()); }
};

TEST(OnboardingFrame, NothingWhileTheFlowIsNotShown) {
    FrameRig rig(OnboardingProgress::skipped(Step::app));
    // A precondition: were the flow still shown, the empty view expected below would say nothing
    // about hiding.
    ASSERT_FALSE(rig.flow().isShown());
    EXPECT_EQ(rig.view(), std::nullopt);
    EXPECT_TRUE(orNull(rig.view()).is_null());
}

TEST(OnboardingFrame, EachStepCarriesOnlyItsOwnBlock) {
    for (const Step step : allOnboardingSteps) {
        // A fresh rig for each step, so nothing set while showing one step can leak a block into
        // the next.
        FrameRig rig(OnboardingProgress::at(step));
        const std::optional<OnboardingPresenter::View> view = rig.view();
        // Must be fatal, since the lines below dereference the view; the stored value names the
        // step that failed.
        ASSERT_TRUE(view) << storedValue(step);
        EXPECT_EQ(view->step, storedValue(step));
        const JSON json = *view;
        std::vector<std::string> blocks;
        // These names are both the JSON keys of the blocks and the stored values of the steps,
        // which is why one can be compared with the other below.
        for (const char* name : {"welcome", "app", "countries", "keywords", "competitors", "measure"})
            if (json.contains(name))
                blocks.push_back(name);
        // Comparing the whole list catches a missing block as well as one too many: on the app
        // step the list must be exactly "app".
        EXPECT_EQ(blocks, std::vector<std::string>{std::string(storedValue(step))});
    }
}

TEST(OnboardingFrame, TheScaleOnTheCountriesStep) {
    FrameRig rig(OnboardingProgress::at(Step::countries));
    const OnboardingPresenter::View view = *rig.view();
    std::vector<OnboardingPresenter::Stop> expected;
    // Countries is step 3, so the stops numbered 1 and 2 are passed, 3 is current, and 4 to 6 are
    // neither.
    for (const Step step : allOnboardingSteps)
        expected.push_back(
            {number(step), Strings::Onboarding::scaleTitle(step), number(step) < 3, step == Step::countries});
    EXPECT_EQ(view.scale, expected);
    // Spelled out by index as well, so that a mistake shared by the loop above and the presenter
    // would still show. Indexes start at 0: scale[2] is step 3.
    EXPECT_TRUE(view.scale[0].passed && view.scale[1].passed && view.scale[2].current);
    EXPECT_FALSE(view.scale[3].passed || view.scale[3].current || view.scale[5].passed);
    EXPECT_EQ(view.scaleLabel,
              Strings::Onboarding::stepOf(3, 6) + ": " + Strings::Onboarding::title(Step::countries));
    EXPECT_EQ(rawValue(view.check), 57730u);
}

TEST(OnboardingFrame, DirectionOfTheLastMove) {
    FrameRig rig(OnboardingProgress::at(Step::countries));
    // A flow that hasn't moved yet counts as going forward.
    EXPECT_TRUE(rig.view()->forward);
    rig.flow().direction = OnboardingModel::Direction::backward;
    EXPECT_FALSE(rig.view()->forward);
}

TEST(OnboardingFrame, FooterOnEachStep) {
    // Running and stalled carry a reading; an empty one will do, as the footer's expectations
    // don't depend on its figures.
    FirstMeasurement reading;
    // The rows are filled by position, and three of the flags stand side by side: presenting is
    // input, while setUpLater and back are expectations.
    struct Case {
        const char* what;
        OnboardingProgress progress;
        Measuring measuring;
        bool presenting;
        bool setUpLater;
        bool back;
        std::string primary;
        bool returnMovesOn;
    } cases[] = {
        {"welcome", OnboardingProgress::at(Step::welcome), Measuring::ready(), false, true, false,
         Strings::Onboarding::next(), true},
        {"not started", OnboardingProgress::notStarted(), Measuring::ready(), false, true, false,
         Strings::Onboarding::next(), true},
        {"app", OnboardingProgress::at(Step::app), Measuring::ready(), false, true, true,
         Strings::Onboarding::next(), false},
        {"keywords", OnboardingProgress::at(Step::keywords), Measuring::ready(), false, true, true,
         Strings::Onboarding::next(), true},
        {"measure before the start", OnboardingProgress::at(Step::measure), Measuring::ready(), false, true,
         true, Strings::Onboarding::startMeasuring(), true},
        {"measure while running", OnboardingProgress::at(Step::measure), Measuring::running(reading), false,
         false, false, Strings::Onboarding::openOverview(), true},
        {"measure while stalled", OnboardingProgress::at(Step::measure), Measuring::stalled(reading), false,
         false, false, Strings::Onboarding::openOverview(), true},
        {"finished while presented", OnboardingProgress::finished(), Measuring::ready(), true, true, false,
         Strings::Onboarding::startMeasuring(), true},
    };
    // Once the measurement is running or stalled, both ways out (set up later and back) are gone
    // and the primary button opens the overview. The app step is the one row where Return doesn't
    // move on.
    for (const Case& test : cases) {
        FrameRig rig(test.progress);
        rig.flow().measuring = test.measuring;
        // Needed for the last row: a finished flow is shown only because its measurement is still
        // being presented, and without this the assertion below would stop the test.
        rig.flow().presentingMeasurement = test.presenting;
        ASSERT_TRUE(rig.flow().isShown()) << test.what;
        const OnboardingPresenter::Footer footer = rig.view()->footer;
        EXPECT_EQ(footer.setUpLater.has_value(), test.setUpLater) << test.what;
        // The help text is sent even in the rows where the button itself is absent.
        EXPECT_EQ(footer.setUpLaterHelp, Strings::Onboarding::setUpLaterHelp()) << test.what;
        EXPECT_EQ(footer.back.has_value(), test.back) << test.what;
        EXPECT_EQ(footer.primary, test.primary) << test.what;
        EXPECT_EQ(footer.returnMovesOn, test.returnMovesOn) << test.what;
        EXPECT_EQ(rawValue(footer.checkCircle), 57732u) << test.what;
        // The presence was compared above without stopping the test, so the value is read only if
        // there is one.
        if (footer.setUpLater) {
            EXPECT_EQ(*footer.setUpLater, Strings::Onboarding::setUpLater()) << test.what;
        }
        if (footer.back) {
            EXPECT_EQ(*footer.back, Strings::Onboarding::back()) << test.what;
        }
    }
}

TEST(OnboardingFrame, FooterBusyEnabledAndNote) {
    FrameRig rig(OnboardingProgress::at(Step::keywords));
    OnboardingPresenter::Footer footer = rig.footer();
    EXPECT_FALSE(footer.busy);
    EXPECT_FALSE(footer.enabled);  // nothing ticked
    EXPECT_EQ(footer.enabled, rig.flow().canContinue());

    // Either flag alone makes the footer busy. Committing is cleared before adding is set, so the
    // second check can't pass because of the first flag.
    rig.flow().committing = true;
    EXPECT_TRUE(rig.footer().busy);
    rig.flow().committing = false;
    rig.flow().adding = true;
    EXPECT_TRUE(rig.footer().busy);

    rig.flow().appMessage = std::string("The keywords couldn’t be saved.");
    // A footer is a snapshot; the one taken at the top doesn't know of the message and has to be
    // asked for again.
    footer = rig.footer();
    ASSERT_TRUE(footer.note);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(*footer.note, (OnboardingPresenter::Note{"problem", "The keywords couldn’t be saved."}));

    // On welcome, too, a message left by a commit is the note.
    FrameRig welcome;
    EXPECT_EQ(welcome.footer().note, std::nullopt);
    // Welcome asks for no choice, so it can go on at once, unlike the keywords step above with
    // nothing ticked.
    EXPECT_TRUE(welcome.footer().enabled);
    welcome.flow().appMessage = std::string("Saving failed.");
    EXPECT_EQ(welcome.footer().note, (OnboardingPresenter::Note{"problem", "Saving failed."}));
}

TEST(OnboardingFrame, NoteKindsFollowTheModelsNote) {
    FrameRig rig(OnboardingProgress::at(Step::app));
    EXPECT_EQ(rig.footer().note, (OnboardingPresenter::Note{"waiting", Strings::Onboarding::noPickYet()}));
    // Still no app picked, yet the work in progress takes the place of the waiting note.
    rig.flow().adding = true;
    EXPECT_EQ(rig.footer().note, (OnboardingPresenter::Note{"working", Strings::Onboarding::adding()}));
    // Cleared before the pick, so that the picked note can't be hidden by the working one.
    rig.flow().adding = false;
    rig.flow().mine = std::map<Store, FoundApp>{{Store::appStore, found(Store::appStore, "1", "Habits")}};
    ASSERT_TRUE(rig.footer().note);
    EXPECT_EQ(rig.footer().note->kind, "picked");
    EXPECT_EQ(rig.footer().note->text, *rig.flow().pickedSummary());
}

TEST(OnboardingFrame, JSONKeysInFieldOrder) {
    FrameRig rig(OnboardingProgress::at(Step::app));
    // With a message there is a note, and the app step has a back button and set up later, so all
    // the footer's optional keys are present for the order check.
    rig.flow().appMessage = std::string("No.");
    const JSON view = *rig.view();
    // The lists are compared element by element, so the order of the keys counts as much as their
    // presence.
    EXPECT_EQ(keysOf(view),
              (std::vector<std::string>{"step", "forward", "scale", "scaleLabel", "check", "footer", "app"}));
    EXPECT_EQ(keysOf(view["scale"][0]), (std::vector<std::string>{"number", "title", "passed", "current"}));
    EXPECT_EQ(keysOf(view["footer"]),
              (std::vector<std::string>{"setUpLater", "setUpLaterHelp", "note", "back", "primary", "busy",
                                        "enabled", "returnMovesOn", "checkCircle"}));
    EXPECT_EQ(keysOf(view["footer"]["note"]), (std::vector<std::string>{"kind", "text"}));
    EXPECT_EQ(view["check"], 57730);
    EXPECT_EQ(view["footer"]["checkCircle"], 57732);
    EXPECT_EQ(view["step"], "app");

    // Absent optionals leave their keys out, never null.
    FrameRig welcome;
    // Welcome has neither a way back nor a message: of the nine footer keys, note and back drop
    // out and seven remain in the same order.
    const JSON footer = welcome.view()->footer;
    EXPECT_EQ(keysOf(footer), (std::vector<std::string>{"setUpLater", "setUpLaterHelp", "primary", "busy",
                                                        "enabled", "returnMovesOn", "checkCircle"}));
}

}  // namespace OnboardingFrameTests
