// The first measurement of the first-run flow: the summary of what is measured, the watch of the
// first pass with its landing on the main window, and the follow-up after it. Time is the test's:
// every pause of the model moves the clock by its length.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/AppModelRig.h"
#include "support/RecordBuilders.h"
#include "support/VirtualClock.h"

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;

namespace {

using Measuring = OnboardingModel::Measuring;
using Kind = OnboardingModel::Measuring::Kind;

// The clock of the flow: each pause moves it by the pause and `extra`, then runs `passed`.
struct TestTime {
    Instant now = testvalues::at("2026-12-19 10:00:00.000");
    // Added to each pause, so a test can cross a long time limit in a few readings.
    std::chrono::milliseconds extra{0};
    // The lengths asked for, without `extra`, so that they can be compared with the model's own
    // constants.
    std::vector<MainQueue::Duration> pauses;
    std::function<void()> passed;

    // Finishes without waiting, which lets a watch of many cycles run through at once. The
    // coroutine holds a bare pointer, so the TestTime must outlive the tasks that pause on it.
    static MainTask<void> pass(TestTime* time, MainQueue::Duration delay) {
        time->pauses.push_back(delay);
        time->now += std::chrono::duration_cast<std::chrono::milliseconds>(delay) + time->extra;
        // Called after the clock has moved: a hook that looks at the time sees the moment of the
        // coming reading.
        if (time->passed)
            time->passed();
        co_return;
    }
    int64_t count(MainQueue::Duration delay) const { return std::count(pauses.begin(), pauses.end(), delay); }
    std::chrono::milliseconds since(Instant start) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    }
};

// The clock and pause lambdas capture `this`, so the rig has to stay where it was built.
struct MeasureRig : OnboardingRig {
    TestTime time;
    // Initialised after `time`, which is declared above it, and constant from then on; the tests
    // measure elapsed time against it.
    const Instant start = time.now;
    const Day today{2026, 12, 19};
    TrackedApp mine;
    std::vector<Phrase> phrases;

    explicit MeasureRig(int64_t keywords = 2) {
        flow().clock = [this] { return time.now; };
        flow().pause = [this](MainQueue::Duration delay) { return TestTime::pass(&time, delay); };
        flow().schedule = [] { return std::optional<LaunchAgent::Schedule>(); };
        // A run of this model would measure for real; the test writes the progress itself.
        handle().measuring = true;
        // The app must exist before the loop, which tracks each phrase under its id.
        mine = follow(Store::appStore, "42", "Notes", true);
        for (int64_t i = 0; i < keywords; ++i) {
            const Concept concept_ = db().addConcept("word " + std::to_string(i));
            phrases.push_back(db().addPhrase(*concept_.id,
                                             *OnboardingCountries::market("us", Store::appStore),
                                             "word " + std::to_string(i)));
            db().track(*mine.id, *phrases.back().id, Day{2026, 12, 1});
        }
        // Puts the flow on the measure step, where the primary button starts the measurement.
        flow().flow = OnboardingFlow{OnboardingProgress::at(OnboardingStep::measure)};
    }
    // A search the agent measured: written by another process, here a thread of its own.
    void observe(size_t phrase) {
        // Joined at once, so the observation is written when observe returns, and capturing by
        // reference is sound because the locals outlive the thread.
        std::thread([&] {
            ObservationStore::record(db(), observationOf(today, *mine.id, *phrases[phrase].id, 0,
                                                         ObservationStatus::measured(3), time.now));
        }).join();
    }
    // Landing is what ends the presentation, so before a measurement has started this is true as
    // well.
    bool landed() { return !flow().presentingMeasurement.untracked(); }
};

TEST(OnboardingMeasureSummary, WhatTheSummaryShows) {
    // Two schedules: 9 and 7 must come out padded as "09:07", and no schedule must give no time
    // rather than a made-up one.
    for (const auto& [schedule, shown] :
         {std::pair<std::optional<LaunchAgent::Schedule>, std::optional<std::string>>{
              LaunchAgent::Schedule{9, 7}, "09:07"},
          {std::nullopt, std::nullopt}}) {
        OnboardingRig rig;
        // The init-capture makes a copy under the same name; before C++20 a structured binding
        // can't be captured directly.
        rig.flow().schedule = [schedule = schedule] { return schedule; };
        const TrackedApp play = rig.follow(Store::googlePlay, "com.notes", "Notes Android", true);
        const TrackedApp phone = rig.follow(Store::appStore, "42", "Notes: Quick", true);
        const TrackedApp rival = rig.follow(Store::appStore, "43", "Rival", false);
        for (const char* country : {"us", "fr", "de", "jp", "gb"})
            rig.trackKeyword(phone, std::string("notes ") + country, country);
        // Italy belongs to a rival alone, so it must not turn up among the plan's countries.
        rig.trackKeyword(rival, "rival words", "it");
        rig.run(rig.flow().prepareMeasure());
        // The daily time may arrive after prepareMeasure has finished, hence the wait.
        ASSERT_TRUE(
            rig.settleUntil([&, shown = shown] { return rig.flow().dailyTime.untracked() == shown; }));
        EXPECT_EQ(rig.handle().dailyTime.untracked(), shown);
        // The name and the icon come from the App Store app, "Notes: Quick" cut at its colon,
        // although the Android one was followed first.
        EXPECT_EQ(rig.flow().appName.untracked(), "Notes");
        EXPECT_EQ(rig.flow().iconApp.untracked(), phone);
        // Google Play is among the stores though no keyword is tracked there: the user's apps
        // decide the stores, the keywords the countries. Those come in an order of their own, with
        // gb before jp, not as they were tracked.
        EXPECT_EQ(rig.flow().plan.untracked(),
                  (OnboardingPlan{5, {"us", "fr", "de", "gb", "jp"}, {Store::appStore, Store::googlePlay}}));
        (void)play;
    }
}

TEST(OnboardingMeasureSummary, TheSameKeywordInManyCountriesCountsOnceAndNoAppGivesNothing) {
    OnboardingRig rig;
    rig.flow().schedule = [] { return std::optional<LaunchAgent::Schedule>(); };
    const TrackedApp phone = rig.follow(Store::appStore, "42", "Notes", true);
    // One concept with a phrase in each of three countries: three tracked phrases, one keyword.
    const Concept notes = rig.db().addConcept("notes");
    for (const char* country : {"us", "fr", "de"}) {
        const Phrase phrase =
            rig.db().addPhrase(*notes.id, *OnboardingCountries::market(country, Store::appStore), "notes");
        rig.db().track(*phone.id, *phrase.id, Day{2026, 12, 1});
    }
    rig.run(rig.flow().prepareMeasure());
    EXPECT_EQ(rig.flow().plan.untracked().keywords, 1);

    // With no app followed, the summary must still complete and leave its fields empty.
    OnboardingRig empty;
    empty.flow().schedule = [] { return std::optional<LaunchAgent::Schedule>(); };
    empty.run(empty.flow().prepareMeasure());
    EXPECT_EQ(empty.flow().appName.untracked(), "");
    EXPECT_EQ(empty.flow().iconApp.untracked(), std::nullopt);
    EXPECT_TRUE(empty.flow().plan.untracked().stores.empty());
}

TEST(OnboardingFirstMeasurement, ACompletePassLandsAtTheFirstReadingAfterFourSeconds) {
    MeasureRig rig;
    // The landing page is named after this product.
    rig.handle().products = {product("Notes", true, {rig.mine})};
    // Both searches are recorded before the start, so the pass is complete at the very first
    // reading and the minimum showing time alone holds back the landing.
    rig.observe(0);
    rig.observe(1);
    rig.flow().primary();
    EXPECT_EQ(rig.flow().measuring.untracked().kind, Kind::running);
    EXPECT_TRUE(rig.flow().isShown());  // finished, yet presented
    EXPECT_EQ(rig.savedProgress(), "finished");
    EXPECT_EQ(rig.flow().startedAt, rig.start);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.landed(); }));
    // Readings at 0, 0.9 ... 4.5 s: five pauses before the landing.
    EXPECT_EQ(rig.time.count(OnboardingModel::watchPause), 5);
    EXPECT_FALSE(rig.flow().isShown());
    EXPECT_EQ(rig.flow().measuring.untracked().reading.searched, 2);
    EXPECT_EQ(rig.handle().page.untracked(), Page::today("mine|Notes"));
    EXPECT_TRUE(rig.flow().following.has_value());
}

TEST(OnboardingFirstMeasurement, TheFirstSearchSeenLandsThreeAndAHalfSecondsLater) {
    // Twelve keywords, so that a single search leaves the pass incomplete and the landing can't
    // come from a complete one.
    MeasureRig rig(12);
    rig.time.passed = [&] {
        // The clock stops at 1.8, 2.7 and 3.6 s; the window takes in 2.7 alone, so the search is
        // recorded once.
        if (rig.time.since(rig.start) >= 2s && rig.time.since(rig.start) < 2900ms)
            rig.observe(0);
    };
    rig.flow().primary();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.landed(); }));
    // Seen at the reading of 2.7 s, landed at the first reading past 6.2 s.
    EXPECT_EQ(rig.time.count(OnboardingModel::watchPause), 7);
    EXPECT_EQ(rig.flow().measuring.untracked().reading.searched, 1);
    EXPECT_EQ(rig.flow().measuring.untracked().reading.searches, 12);
}

TEST(OnboardingFirstMeasurement, NoSearchForNinetySecondsStallsUntilTheUserLands) {
    MeasureRig rig;
    // With pauses of 0.9 s each step is now 20.9 s: the fourth ends at 83.6 s and the fifth, at
    // 104.5 s, is the first past ninety.
    rig.time.extra = 20s;
    bool searched = false;
    rig.time.passed = [&] {
        // First true at 167.2 s, well after the stall, so the test can see the stalled state
        // before the search arrives. The flag keeps later pauses from recording it again.
        if (rig.time.since(rig.start) > 150s && !searched) {
            searched = true;
            rig.observe(0);
        }
    };
    rig.flow().primary();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().measuring.untracked().kind == Kind::stalled; }));
    EXPECT_GT(rig.time.since(rig.start), 90s);
    EXPECT_FALSE(rig.landed());
    ASSERT_TRUE(rig.settleUntil([&] { return rig.landed(); }));
    EXPECT_EQ(rig.flow().measuring.untracked().kind, Kind::running);  // a later search runs again
}

TEST(OnboardingFirstMeasurement, APressLandsOnlyAfterTheFirstSecond) {
    MeasureRig rig;
    VirtualClock held(rig.queue);  // the watch waits until the test moves it, which it never does
    // Set before the press, since the press is what starts the watch.
    rig.flow().pause = held.pause();
    rig.flow().primary();
    rig.settle();
    // The clock is moved by hand here, as the held pause doesn't touch it. A press at half a
    // second is ignored, while one at a second and a half lands.
    rig.time.now = rig.start + 500ms;
    rig.flow().primary();
    rig.settle();
    EXPECT_FALSE(rig.landed());
    rig.time.now = rig.start + 1500ms;
    rig.flow().primary();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.landed(); }));
    // The landing ends the watch, which would otherwise still be waiting on its pause.
    EXPECT_TRUE(rig.flow().watching->isCancelled());
    EXPECT_EQ(rig.handle().page.untracked(), Page::today("mine|Notes"));  // read by the landing's refresh
}

TEST(OnboardingFirstMeasurement, LandingWithoutAProductLeavesThePage) {
    OnboardingRig rig;
    // Set by hand to have something to land from without a measurement; land must clear it even
    // when there is no page to go to.
    rig.flow().presentingMeasurement = true;
    rig.run(rig.flow().land());
    EXPECT_EQ(rig.handle().page.untracked(), std::nullopt);
    EXPECT_FALSE(rig.flow().isShown());
}

TEST(OnboardingFirstMeasurement, LandingTwiceLeavesOneFollowUp) {
    MeasureRig rig;
    rig.flow().startMeasuring();
    rig.run(rig.flow().land());
    ASSERT_TRUE(rig.flow().following);
    // A copy of the handle, because the second landing puts a new task in `following` and the
    // first could no longer be asked.
    const RunningTask first = *rig.flow().following;
    rig.run(rig.flow().land());
    EXPECT_TRUE(first.isCancelled());
    EXPECT_FALSE(rig.flow().following->isCancelled());
}

TEST(OnboardingFirstMeasurement, TheFollowUpStopsAfterTheCompletePassOrNinetyCycles) {
    for (const bool completes : {true, false}) {
        MeasureRig rig;
        VirtualClock held(rig.queue);
        // Holds the watch still while the measurement starts, so it can't land by itself before
        // the test does.
        rig.flow().pause = held.pause();
        rig.flow().startMeasuring();
        // Swapped before land, so the follow-up started there pauses on the counted time.
        rig.flow().pause = [&](MainQueue::Duration delay) { return TestTime::pass(&rig.time, delay); };
        int cycles = 0;
        rig.time.passed = [&] {
            // Both searches are written during the third pause; the follow-up finds the pass
            // complete at its next look and stops at 3 pauses. In the other round nothing is
            // written and the limit of cycles ends it.
            if (++cycles == 3 && completes) {
                rig.observe(0);
                rig.observe(1);
            }
        };
        rig.run(rig.flow().land());
        const int64_t expected = completes ? 3 : OnboardingModel::followCycles;
        ASSERT_TRUE(
            rig.settleUntil([&] { return rig.time.count(OnboardingModel::followPause) >= expected; }));
        // The wait above is content with reaching the number. Settling once more gives a follow-up
        // that failed to stop the chance to pause again, which the exact count would catch.
        rig.settle();
        EXPECT_EQ(rig.time.count(OnboardingModel::followPause), expected) << completes;
    }
}

TEST(OnboardingFirstMeasurement, SetUpLaterStopsTheWatch) {
    MeasureRig rig;
    VirtualClock held(rig.queue);
    rig.flow().pause = held.pause();
    rig.flow().primary();
    rig.settle();
    rig.flow().setUpLater();
    // Leaving must stop the watch as well as hide the flow; a live one could still land later and
    // change the page.
    EXPECT_TRUE(rig.flow().watching->isCancelled());
    EXPECT_FALSE(rig.flow().isShown());
    // The progress was saved as finished when the measurement started, and leaving from here
    // doesn't turn it into a skipped one.
    EXPECT_EQ(rig.savedProgress(), "finished");
}

}  // namespace
