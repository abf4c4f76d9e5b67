// The to-do model's folding, undo and choices on a virtual clock: a tracked card stays in place for
// 0.9 s, a notice for 6 s, and every late effect (a fold, a write that answers, a notice timer) acts
// only on the state its own action recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/MainAwait.h"
#include "support/Values.h"
#include "support/VirtualClock.h"

namespace quorvel {
namespace NextStepsFoldingTests {

using namespace std::chrono_literals;
using testing::VirtualClock;
using testvalues::day;
using Why = NextStepsModel::Why;

// Runs NextStepsModel on a VirtualClock, so that folds, notices and slow writes happen at exact
// times without real waiting. A Rig holds the queue, the clock, a model with steps a and b of app
// 1 and c of app 2, and fake writes with a set delay and answer. A test presses, hides or undoes,
// lets time pass, and looks at the departures, the tracked set, the notice and what is visible.
// The later tests need no clock and check the fourteen-day hiding, the list cut and the user's
// choices directly on a model.
NextStep stepOf(const std::string& id, std::optional<int64_t> appID,
                std::optional<std::string> word = "timer") {
    NextStep step(id, NextStep::Kind::nearTop10, TrackedApp{}, std::move(word), {"us", "fr"});
    step.app.id = appID;
    return step;
}

// Writes that answer after a set time on the virtual clock, counting their calls.
struct Writes {
    VirtualClock& clock;
    // Read when a write begins, so a change reaches later writes and leaves one already waiting at
    // its old delay.
    MainQueue::Duration after = 100ms;
    std::optional<ActionOutcome> trackAnswer = ActionOutcome{"written", true};
    ActionOutcome untrackAnswer{"removed", true};
    int tracks = 0;
    int untracks = 0;

    StepWrites writes() {
        // These lambdas are coroutines that use their captured pointer after the pause, so the
        // closures in the returned StepWrites must live until the write ends.
        return {[this](NextStep) -> MainTask<std::optional<ActionOutcome>> {
                    // Counted before the pause, so a write that has begun shows at once, even if
                    // it has not answered.
                    ++tracks;
                    co_await clock.pause()(after);
                    co_return trackAnswer;
                },
                [this](NextStep) -> MainTask<ActionOutcome> {
                    ++untracks;
                    co_await clock.pause()(after);
                    co_return untrackAnswer;
                }};
    }
};

// The order of the members matters. The clock needs the queue, the model's store reaches into
// stored, and fake refers to the clock, so each comes after what it uses and is destroyed before
// it.
struct Rig {
    MainQueue queue;
    VirtualClock clock{queue};
    std::optional<std::string> stored;
    NextStepsModel model{
        NextStepsReport{day("2025-03-10"), {stepOf("a", 1), stepOf("b", 1), stepOf("c", 2)}},
        NextStepDismissals{},
        DismissalStore{[this] { return stored; }, [this](const std::string& text) { stored = text; }}};
    Writes fake{clock};
    std::optional<ActionOutcome> answered;
    bool ended = false;

    // Gives the model the virtual clock before any action runs; a timer begun earlier would not
    // follow pass().
    Rig() { model.pause = clock.pause(); }

    // Time passes in steps of 50 ms: a wait begun during a step counts from that step's end.
    void pass(MainQueue::Duration total) {
        // The last step is cut to what remains, so the total is exact. With a 100 ms write, the
        // answer comes on the second step and the notice timer counts from there, ending at 6.1 s
        // after the press.
        for (MainQueue::Duration gone{}; gone < total; gone += 50ms)
            clock.advance(std::min<MainQueue::Duration>(50ms, total - gone));
    }
    // An action of the page, run on the main thread as the server runs it.
    void onMain(const std::function<void()>& action) {
        queue.post(action);
        testing::settleOnMain(queue);
    }
    void notNow(const std::string& id) {
        // The step is looked up when the task runs, so an id the report does not list throws
        // inside the queue's task.
        onMain([this, id] { model.notNow(step(id)); });
    }

    const NextStep& step(const std::string& id) {
        // Returns a reference into the current report, which a newly installed report makes stale.
        // Callers that go on to install one take a copy first.
        for (const NextStep& one : model.report.untracked()->steps)
            if (one.id == id)
                return one;
        throw std::logic_error("no step " + id);
    }
    void press(const std::string& id) {
        // Cleared so that a true value later comes from this press. It is needed beside answered,
        // which keeps its earlier value while the track runs and may rightly be empty at the end.
        ended = false;
        // Captures nothing: the rig comes in by reference and the step by value, so the coroutine
        // does not depend on this function's locals after it returns.
        auto run = [](Rig& rig, NextStep step) -> MainTask<void> {
            rig.answered =
                co_await rig.model.track(std::move(step), rig.fake.writes(), NextStepsModel::foldDelay);
            rig.ended = true;
        };
        startOnMain(queue, run(*this, step(id)));
        testing::settleOnMain(queue);
    }
    void undo() {
        ended = false;
        auto run = [](Rig& rig) -> MainTask<void> {
            rig.answered = co_await rig.model.undo(rig.fake.writes());
            rig.ended = true;
        };
        startOnMain(queue, run(*this));
        testing::settleOnMain(queue);
    }
    std::optional<NextStepsModel::Departure> departure(const std::string& id) {
        // Gives back a copy, so a result kept by a test does not change when the model moves on.
        const auto& all = model.departures.untracked();
        const auto found = all.find(id);
        return found == all.end() ? std::nullopt : std::optional(found->second);
    }
    bool visible(const std::string& id, int64_t app = 1) {
        // The default app 1 fits steps a and b. To ask for c, pass 2.
        for (const NextStep& one : model.visible(app))
            if (one.id == id)
                return true;
        return false;
    }
};

// A track press, the write answering at `writeAt`, looked at just after `lookAt` from the press.
struct FoldCase {
    const char* name;
    // Counted from the press, as is lookAt, so whichever of this and the 0.9 s fold is smaller
    // happens first.
    MainQueue::Duration writeAt;
    std::optional<ActionOutcome> answer;
    MainQueue::Duration lookAt;
    bool leaving;  // departure in place, not folded
    bool folded;   // departure folded
    bool tracked;
    bool notice;
    // Differs from badge on purpose: a leaving card is still drawn but no longer counted, so the
    // first row expects true here and a badge of 1.
    bool drawn;     // in visible()
    int64_t badge;  // pageCount of app 1 (a and b)
};

// The rows put the write's answer and the fold in both orders. A good answer fills the tracked set
// and raises the notice; a failed or empty one removes the departure, even a folded one, so the
// badge goes back from 1 to 2. In the third row the write answers at 0.1 s and its notice ends at
// 6.1 s, just before the look at 6.2 s.
TEST(NextStepsFolding, ATrackedCardStaysInPlaceThenFoldsAndAFailedWriteBringsItBack) {
    const ActionOutcome good{"written", true};
    const ActionOutcome bad{"Couldn’t track it: disk full", false};
    const FoldCase cases[] = {
        {"written, before the fold", 100ms, good, 500ms, true, false, true, true, true, 1},
        {"written, after the fold", 100ms, good, 1s, false, true, true, true, false, 1},
        {"written, notice over", 100ms, good, 6200ms, false, true, true, false, false, 1},
        {"fails before the fold", 100ms, bad, 500ms, false, false, false, false, true, 2},
        {"fails after the fold", 2s, bad, 2100ms, false, false, false, false, true, 2},
        {"still writing after the fold", 2s, bad, 1s, false, true, false, false, false, 1},
        {"nothing to write", 100ms, std::nullopt, 500ms, false, false, false, false, true, 2},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.fake.after = c.writeAt;
        rig.fake.trackAnswer = c.answer;
        rig.press("a");
        rig.pass(c.lookAt);
        const std::optional<NextStepsModel::Departure> gone = rig.departure("a");
        // A missing departure makes both this and the next check false, which is how the rows for
        // a returned card read.
        EXPECT_EQ(gone && !gone->folded, c.leaving);
        EXPECT_EQ(gone && gone->folded, c.folded);
        EXPECT_EQ(rig.model.tracked.untracked().contains("a"), c.tracked);
        EXPECT_EQ(rig.model.undoable.untracked().has_value(), c.notice);
        EXPECT_EQ(rig.visible("a"), c.drawn);
        EXPECT_EQ(rig.model.pageCount(1), c.badge);
    }
}

TEST(NextStepsFolding, TheTrackNoticeNamesTheWordAndTheCountriesInCapitals) {
    Rig rig;
    rig.press("a");
    // Exactly the fake's default delay, so the write has just answered and the notice is new.
    rig.pass(100ms);
    ASSERT_TRUE(rig.model.undoable.untracked());
    EXPECT_EQ(rig.model.undoable.untracked()->text,
              "Tracked: \u201Ctimer\u201D (US, FR). First measurement at the next run.");
    EXPECT_EQ(rig.model.undoable.untracked()->appID, 1);
    EXPECT_TRUE(rig.ended);
    EXPECT_EQ(rig.answered, (ActionOutcome{"written", true}));
}

TEST(NextStepsFolding, ASecondPressWhileTheCardLeavesWritesNothing) {
    Rig rig;
    // Keeps the first write waiting through both presses. The ended flag can then have been set
    // only by the second, whose empty answer means it wrote nothing.
    rig.fake.after = 2s;
    rig.press("a");
    rig.press("a");
    EXPECT_TRUE(rig.ended);  // the second press answered at once
    EXPECT_FALSE(rig.answered);
    EXPECT_EQ(rig.fake.tracks, 1);
}

// Both departures belong to step "a", so the step id cannot tell them apart; the timer has to
// recognise the press that started it. If it went by id, the second card would fold at 0.9 s, 700
// ms after its press.
TEST(NextStepsFolding, AnEarlierPressesFoldTimerLeavesALaterPressAlone) {
    Rig rig;
    rig.fake.trackAnswer = ActionOutcome{"no", false};
    rig.press("a");  // fails at 100 ms: the card is back
    rig.pass(200ms);
    // Long enough that the second write cannot answer, and so remove the departure, before the
    // last check at 1.15 s.
    rig.fake.after = 5s;
    rig.press("a");   // a new press at 200 ms folds at 1.1 s
    rig.pass(750ms);  // 950 ms: the first press's timer has fired
    ASSERT_TRUE(rig.departure("a"));
    EXPECT_FALSE(rig.departure("a")->folded);
    rig.pass(200ms);  // 1.15 s
    EXPECT_TRUE(rig.departure("a")->folded);
}

// The press at 0 and the hiding at 0.5 s use the same step id. When the write fails at 3 s it must
// not bring the card back, since the departure it made is no longer there. The look at 3.5 s comes
// before the hiding's notice ends at 6.5 s, so that departure has not been pruned yet.
TEST(NextStepsFolding, ALateFailedWriteLeavesTheHidingThatReplacedItsDeparture) {
    Rig rig;
    rig.fake.after = 3s;
    rig.fake.trackAnswer = ActionOutcome{"no", false};
    rig.press("a");
    rig.pass(500ms);
    rig.notNow("a");  // replaces the leaving card with a hidden one
    rig.pass(3s);     // the write fails now
    ASSERT_TRUE(rig.departure("a"));
    EXPECT_EQ(rig.departure("a")->why, Why::notNow);
    EXPECT_FALSE(rig.visible("a"));
}

// The model has one place for a notice. Hiding b replaces a's notice, and from then on a's
// tracking can no longer be undone.
TEST(NextStepsFolding, OnlyTheLatestActionIsUndoneAndEachNoticeKeepsItsOwnSixSeconds) {
    Rig rig;
    rig.press("a");
    rig.pass(1s);  // a tracked at 100 ms, folded at 900 ms; its notice ends at 6.1 s
    rig.pass(2s);
    rig.notNow("b");  // at 3 s: b's notice, ending at 9 s
    ASSERT_EQ(rig.model.undoable.untracked()->id, "b");
    EXPECT_EQ(rig.model.undoable.untracked()->text, "Hidden for 14 days.");
    rig.pass(3200ms);  // 6.2 s: a's timer fired and left b's notice
    ASSERT_TRUE(rig.model.undoable.untracked());
    EXPECT_EQ(rig.model.undoable.untracked()->id, "b");
    rig.undo();
    // The press had left "written" in answered, so finding it empty shows that this undo returned
    // and gave no outcome.
    EXPECT_FALSE(rig.answered);  // undoing a hiding writes nothing
    EXPECT_EQ(rig.fake.untracks, 0);
    EXPECT_TRUE(rig.visible("b"));
    EXPECT_TRUE(rig.model.tracked.untracked().contains("a"));  // a stays tracked
    EXPECT_FALSE(rig.visible("a"));
    // The second undo must not fall back to a's older tracking: b took its place and has now been
    // used up.
    rig.undo();  // nothing left to undo
    EXPECT_FALSE(rig.answered);
    EXPECT_EQ(rig.fake.untracks, 0);
}

// Looks on both sides of the six seconds, at 5.9 s and 6.1 s. Once the notice is gone, undo has
// nothing to act on, and the step stays hidden by its dismissal alone.
TEST(NextStepsFolding, AHiddenNoticeExpiresAfterSixSecondsAndAnUndoThenDoesNothing) {
    Rig rig;
    rig.notNow("b");
    rig.pass(5900ms);
    EXPECT_TRUE(rig.model.undoable.untracked());
    rig.pass(200ms);
    EXPECT_FALSE(rig.model.undoable.untracked());
    EXPECT_FALSE(rig.departure("b"));  // pruned: the dismissal hides it from now on
    rig.undo();
    EXPECT_FALSE(rig.visible("b"));
    EXPECT_TRUE(rig.model.dismissals.untracked().dismissedOn.contains("b"));
}

TEST(NextStepsFolding, HidingWritesTheDismissalBeforeTheNoticeAndUndoRestoresIt) {
    Rig rig;
    rig.notNow("b");
    EXPECT_EQ(rig.stored, R"({"b":"2025-03-10"})");
    EXPECT_FALSE(rig.visible("b"));
    rig.undo();
    // Undoing writes the set without the step, so the store ends with an empty object and not with
    // no text.
    EXPECT_EQ(rig.stored, "{}");
    EXPECT_TRUE(rig.visible("b"));
    EXPECT_FALSE(rig.model.undoable.untracked());
}

// The expected state after an undone tracking has answered. A removal that worked leaves a settled
// return; one that failed leaves none and puts back the tracked mark and the folded departure.
struct UndoCase {
    const char* name;
    ActionOutcome untrack;
    bool returning;
    bool settled;
    bool tracked;
    bool departureFolded;
};

TEST(NextStepsFolding, UndoingATrackingBringsTheCardBackOrKeepsItAwayWhenTheRemovalFails) {
    const UndoCase cases[] = {
        {"removed", {"“timer” is no longer tracked.", true}, true, true, false, false},
        {"removal fails", {"Couldn’t undo it: locked", false}, false, false, true, true},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.press("a");
        // Long enough for the write at 0.1 s and the fold at 0.9 s, so the undo starts from a
        // tracked and folded card with its notice still up.
        rig.pass(1s);
        rig.fake.untrackAnswer = c.untrack;
        rig.undo();
        // While the removal runs the card is drawn again and counts.
        EXPECT_TRUE(rig.visible("a"));
        // The mark is taken off before the removal answers. If the removal then fails, the model
        // has to put it back.
        EXPECT_FALSE(rig.model.tracked.untracked().contains("a"));
        // The removal takes the fake's default 100 ms, so it answers at the end of this pass.
        rig.pass(100ms);
        EXPECT_EQ(rig.answered, c.untrack);
        const auto& back = rig.model.returning.untracked();
        EXPECT_EQ(back.contains("a"), c.returning);
        EXPECT_EQ(back.contains("a") && back.at("a").settled, c.settled);
        EXPECT_EQ(rig.model.tracked.untracked().contains("a"), c.tracked);
        EXPECT_EQ(rig.departure("a") && rig.departure("a")->folded, c.departureFolded);
        // The notice is used up in both rows, so a failed removal cannot be undone again from it.
        EXPECT_FALSE(rig.model.undoable.untracked());
    }
}

// A returning card stands in for a step the report does not list. A new report drops it when the
// step is listed again, which would otherwise show it twice, or when its return has settled. One
// still under way stays, so "x" is drawn although no report has it.
TEST(NextStepsFolding, ANewReportDropsTheReturnsItListsOrThatSettled) {
    Rig rig;
    // Copies, because step() refers into the report that install replaces.
    const NextStep a = rig.step("a"), b = rig.step("b"), x = stepOf("x", 1);
    rig.model.returning = {{"a", {a, false}}, {"x", {x, false}}, {"s", {stepOf("s", 1), true}}};
    rig.model.install(NextStepsReport{day("2025-03-11"), {a, b}});
    const auto& back = rig.model.returning.untracked();
    EXPECT_FALSE(back.contains("a"));  // listed again
    EXPECT_TRUE(back.contains("x"));   // not listed, not settled
    EXPECT_FALSE(back.contains("s"));  // settled
    EXPECT_TRUE(rig.visible("x"));
}

TEST(NextStepsFolding, PruningKeepsWhatStillServes) {
    Rig rig;
    // One departure for each reason to keep or drop. A folded tracking stays while the report
    // lists its step, or the card would come back. A folded hiding stays only while the notice can
    // undo it, as the dismissal hides it otherwise. A card still leaving stays until it folds.
    const NextStep a = rig.step("a"), b = rig.step("b"), c = stepOf("gone", 1), n = stepOf("n", 1);
    rig.model.departures = {{"a", {a, Why::track, true, 1}},                // folded, listed: kept
                            {"gone", {c, Why::track, true, 2}},             // folded, no longer listed
                            {"b", {b, Why::notNow, true, 3}},               // folded hiding, the notice's
                            {"n", {n, Why::notNow, true, 4}},               // folded hiding
                            {"c", {rig.step("c"), Why::track, false, 5}}};  // still leaving
    rig.model.undoable = NextStepsModel::Undoable{"b", 1, "Hidden for 14 days.", 6};
    rig.model.prune();
    std::vector<std::string> kept;
    for (const auto& [id, departure] : rig.model.departures.untracked())
        kept.push_back(id);
    // The comparison counts on the departures being walked in id order.
    EXPECT_EQ(kept, (std::vector<std::string>{"a", "b", "c"}));
}

struct HiddenCase {
    const char* reportDay;
    bool hidden;
};

// The dismissal day counts as the first of the fourteen: 7 March to 20 March are hidden and 21
// March is the first day back. The day compared is the report's, not the clock's.
TEST(NextStepsFolding, ADismissalHidesItsStepForFourteenDays) {
    const HiddenCase cases[] = {
        {"2025-03-07", true}, {"2025-03-20", true}, {"2025-03-21", false}, {"2025-04-30", false}};
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.reportDay);
        NextStepsModel model(NextStepsReport{day(c.reportDay), {stepOf("a", 1), stepOf("b", 1)}},
                             NextStepDismissals{{{"a", day("2025-03-07")}}}, DismissalStore::memory());
        EXPECT_EQ(model.hidden().size(), c.hidden ? 1u : 0u);
        EXPECT_EQ(model.count(), c.hidden ? 1 : 2);
        EXPECT_EQ(model.firstBack(), c.hidden ? std::optional(day("2025-03-21")) : std::nullopt);
    }
}

TEST(NextStepsFolding, StepsHiddenOnTheDayOfTheReportComeBackTwoWeeksLater) {
    Rig rig;
    rig.notNow("a");
    // The steps are copied into the new report before install replaces the one they come from.
    rig.model.install(NextStepsReport{day("2025-03-23"), rig.model.report.untracked()->steps});
    // The hiding was recorded with the report's day, 10 March, so 23 March is the last hidden day
    // and 24 March brings the step back.
    EXPECT_EQ(rig.model.count(), 3 - 1);
    rig.model.install(NextStepsReport{day("2025-03-24"), rig.model.report.untracked()->steps});
    EXPECT_EQ(rig.model.count(), 3);
    // The earliest of two hidden steps names the first day back.
    NextStepsModel two(NextStepsReport{day("2025-03-05"), {stepOf("a", 1), stepOf("b", 1)}},
                       NextStepDismissals{{{"a", day("2025-03-01")}, {"b", day("2025-03-03")}}},
                       DismissalStore::memory());
    // Dismissed on 1 and 3 March, the steps are due on 15 and 17 March, and the earlier day is
    // given.
    EXPECT_EQ(two.firstBack(), day("2025-03-15"));
}

TEST(NextStepsFolding, ShowingHiddenStepsAgainRestoresOnlyThatAppsSteps) {
    NextStepsModel model(
        NextStepsReport{day("2025-03-05"), {stepOf("a", 1), stepOf("b", 2), stepOf("c", std::nullopt)}},
        NextStepDismissals{{{"a", day("2025-03-01")}, {"b", day("2025-03-01")}, {"c", day("2025-03-01")}}},
        DismissalStore::memory());
    // An empty id and no argument are different requests: this one matches steps without an app
    // id, while the call without arguments below clears the rest. The set goes from 3 to 2, 1 and
    // 0.
    model.showHiddenAgain(std::nullopt);  // only the step whose app has no id
    EXPECT_EQ(model.dismissals.untracked().dismissedOn.size(), 2u);
    EXPECT_FALSE(model.dismissals.untracked().dismissedOn.contains("c"));
    model.showHiddenAgain(2);
    EXPECT_EQ(model.dismissals.untracked().dismissedOn.size(), 1u);
    model.showHiddenAgain();
    EXPECT_TRUE(model.dismissals.untracked().dismissedOn.empty());
    EXPECT_EQ(model.store().read(), "{}");
}

TEST(NextStepsFolding, TheListCutsAtTenUntilTheUserAsksForAll) {
    // Ten is the largest list shown whole and eleven the smallest that is cut. The count does not
    // follow the cut and gives 11 even while 10 are shown.
    for (const size_t n : {10u, 11u}) {
        SCOPED_TRACE(n);
        NextStepsReport report{day("2025-03-05"), {}};
        for (size_t i = 0; i < n; ++i)
            report.steps.push_back(stepOf("s" + std::to_string(i), 1));
        NextStepsModel model(report, NextStepDismissals{}, DismissalStore::memory());
        EXPECT_EQ(model.shown().size(), std::min<size_t>(n, 10));
        model.showsAll = true;
        EXPECT_EQ(model.shown().size(), n);
        EXPECT_EQ(model.count(), static_cast<int64_t>(n));
    }
}

TEST(NextStepsFolding, ToggleTwiceAndTheLastCountryChosenStand) {
    NextStepsModel model(NextStepsReport{}, NextStepDismissals{}, DismissalStore::memory());
    model.toggle("r");
    EXPECT_TRUE(model.expanded.untracked().contains("r"));
    model.toggle("r");
    EXPECT_TRUE(model.expanded.untracked().empty());
    // The country comes first and the card second. Both are strings, so swapping them would
    // compile and store the choice under the wrong key.
    model.choose("fr", "card");
    model.choose("de", "card");
    EXPECT_EQ(model.chosen.untracked(), (std::map<std::string, std::string>{{"card", "de"}}));
}

// The queue and the clock are declared outside the inner scope because they hold the waiting timer
// after the model is destroyed.
TEST(NextStepsFolding, ATimerThatFiresAfterTheModelIsGoneDoesNothing) {
    MainQueue queue;
    VirtualClock clock(queue);
    {
        NextStepsModel model(NextStepsReport{day("2025-03-05"), {stepOf("a", 1)}}, NextStepDismissals{},
                             DismissalStore::memory());
        model.pause = clock.pause();
        queue.post([&] { model.notNow(model.report.untracked()->steps.front()); });
        // Runs the posted task while the model is still in scope; the task refers to it and would
        // otherwise be left with a dangling reference.
        testing::settleOnMain(queue);
        EXPECT_TRUE(model.undoable.untracked());
    }
    clock.advance(7s);  // the notice timer resumes with no model behind it
    // There is nothing left to inspect, so the test passes by getting here: a timer that touched
    // the destroyed model could crash or be caught by a memory checker.
    SUCCEED();
}

}  // namespace NextStepsFoldingTests
}  // namespace quorvel
