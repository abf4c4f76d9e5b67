// The first-run flow as a whole: when it is shown and at which step, how it moves, set-up-later and
// show-again, the progress kept in the setting "onboarding", and the footer under each step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelModels/Screens/Screens.h"
#include "models/Onboarding/OnboardingRig.h"
#include "support/AppModelRig.h"
#include "support/MainThreadStatements.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Step = OnboardingStep;
using Note = OnboardingModel::Note;
using Direction = OnboardingModel::Direction;

// Builds a flow that stands at the given step in memory only. Assigning it to a model writes no
// setting and leaves the loaded flag alone, so a test using it starts with no saved progress
// unless it saves some.
OnboardingFlow at(Step step) {
    return OnboardingFlow{OnboardingProgress::at(step)};
}

// The expected step is checked in the hidden rows too, because hiding does not move the flow:
// "at:app" with a move offered stays at the app step. Set up later and finished both report the
// measure step, whichever step was skipped, and an unknown text such as "at:nowhere" counts as no
// progress.
TEST(OnboardingLaunch, WhetherTheFlowIsShownAndAtWhichStep) {
    struct Case {
        const char* what;
        int apps;
        std::optional<std::string> saved;
        bool offersMove;
        BuildKind build;
        bool shown;
        Step step;
    } cases[] = {
        {"a new database", 0, std::nullopt, false, BuildKind::release, true, Step::welcome},
        {"apps already tracked", 1, std::nullopt, false, BuildKind::release, false, Step::welcome},
        {"apps tracked and an open flow", 1, "at:keywords", false, BuildKind::release, true, Step::keywords},
        {"set up later", 0, "skipped:app", false, BuildKind::release, false, Step::measure},
        {"finished", 0, "finished", false, BuildKind::release, false, Step::measure},
        {"an unknown saved text", 0, "at:nowhere", false, BuildKind::release, true, Step::welcome},
        {"a move is offered", 0, std::nullopt, true, BuildKind::release, false, Step::welcome},
        {"an open flow while a move is offered", 0, "at:app", true, BuildKind::release, false, Step::app},
        {"the owner build", 0, "at:app", false, BuildKind::owner, false, Step::app},
    };
    for (const Case& test : cases) {
        OnboardingRig rig(std::nullopt, test.build);
        // The apps are followed before noteData, which counts them only once. The store ids start
        // at 100 and rise by one, so several apps in one row would stay distinct.
        for (int i = 0; i < test.apps; ++i)
            rig.follow(Store::appStore, std::to_string(100 + i), "App", true);
        // A row without a saved text writes no setting at all, which is the state of a new
        // database.
        if (test.saved)
            rig.saveProgress(*test.saved);
        // The offer hides the flow without touching its progress, so it is set on the handle and
        // not in the database.
        rig.handle().offersMove = test.offersMove;
        rig.run(rig.flow().noteData(rig.database()));
        EXPECT_EQ(rig.flow().appsTracked.untracked(), test.apps) << test.what;
        EXPECT_EQ(rig.flow().isShown(), test.shown) << test.what;
        EXPECT_EQ(rig.flow().step(), test.step) << test.what;
    }
}

// A call without a database must not use up the one load, or the real one that follows would be
// ignored. After a load that succeeded, later calls must change nothing, so that a flow in use is
// not overwritten from the database.
TEST(OnboardingLaunch, TheLaunchLoadRunsOnceAndNeedsADatabase) {
    OnboardingRig rig;
    rig.run(rig.flow().noteData(nullptr));
    EXPECT_FALSE(rig.flow().loaded);
    // The count is absent here, not zero. Zero would mean a database that was read and holds no
    // apps, and that would show the flow.
    EXPECT_EQ(rig.flow().appsTracked.untracked(), std::nullopt);
    EXPECT_FALSE(rig.flow().isShown());

    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.flow().appsTracked.untracked(), 0);
    // Both facts the load reads are now changed in the database. A second load would give a count
    // of 1 and a finished flow, while the expectations below still want 0 and not started.
    rig.follow(Store::appStore, "1", "Later", true);
    rig.saveProgress("finished");
    rig.run(rig.flow().noteData(rig.database()));
    EXPECT_EQ(rig.flow().appsTracked.untracked(), 0);
    EXPECT_EQ(rig.flow().flow.untracked().progress, OnboardingProgress::notStarted());
}

// When the apps cannot be read, it is unknown whether this is a first run. The flow then stays
// hidden unless a saved progress says it was open, as "at:countries" does.
TEST(OnboardingLaunch, AppsThatCannotBeReadLeaveTheCountAbsent) {
    for (const std::optional<std::string>& saved :
         {std::optional<std::string>(), std::optional<std::string>("at:countries")}) {
        OnboardingRig rig;
        // The row goes in as raw SQL because follow takes a Store value, and no such value stands
        // for 'zz'. Reading the apps then fails on that row.
        rig.db().write([](SQLiteConnection& connection) {
            connection.executeScript(
                "INSERT INTO app (store, store_id, name, is_mine) VALUES ('zz', '1', 'Odd', 1)");
        });
        if (saved)
            rig.saveProgress(*saved);
        rig.run(rig.flow().noteData(rig.database()));
        EXPECT_EQ(rig.flow().appsTracked.untracked(), std::nullopt);
        // Whether a progress was saved is also the expected answer: hidden for the empty case,
        // shown for "at:countries".
        EXPECT_EQ(rig.flow().isShown(), saved.has_value()) << saved.value_or("no progress");
    }
}

// The model refers to its owner weakly, so it can outlive the owner. Its calls must then do
// nothing rather than reach for a handle that is gone.
TEST(OnboardingLaunch, TheFlowIsHiddenOnceTheOwnerIsGone) {
    auto rig = std::make_unique<OnboardingRig>();
    rig->run(rig->flow().noteData(rig->database()));
    // This shared pointer keeps the onboarding model alive after the app model is released on the
    // next line.
    const std::shared_ptr<OnboardingModel> flow = rig->handle().onboardingModel();
    rig->model.reset();
    EXPECT_FALSE(flow->isShown());
    rig->run(flow->appeared());
    flow->setUpLater();
    flow->showAgain();
    // Still not started: with the owner gone, appearing did not open the welcome step, and neither
    // skipping nor restarting changed the progress.
    EXPECT_EQ(flow->flow.untracked().progress, OnboardingProgress::notStarted());
}

// On appearing, the flow goes back to the earliest step whose result is needed and not there.
// Without an own app, "at:measure" becomes "at:app"; with an app but no keyword, "at:competitors"
// becomes "at:keywords". A flow that was skipped is left as it is.
TEST(OnboardingAppearance, TheProgressFollowsWhatIsSetUp) {
    struct Case {
        const char* what;
        std::optional<std::string> saved;
        bool ownApp;
        bool keywords;
        std::string after;
    } cases[] = {
        {"a first appearance", std::nullopt, false, false, "at:welcome"},
        {"keywords without an own app", "at:keywords", false, false, "at:app"},
        {"countries without an own app", "at:countries", false, false, "at:app"},
        {"countries with an own app", "at:countries", true, false, "at:countries"},
        {"competitors without keywords", "at:competitors", true, false, "at:keywords"},
        {"measure without an own app", "at:measure", false, false, "at:app"},
        {"measure with both", "at:measure", true, true, "at:measure"},
        {"set up later stays so", "skipped:keywords", false, false, "skipped:keywords"},
    };
    for (const Case& test : cases) {
        OnboardingRig rig;
        if (test.ownApp) {
            // On Google Play only, so that the countries step reads no storefront.
            const TrackedApp app = rig.follow(Store::googlePlay, "com.notes", "Notes", true);
            // A keyword is tracked for an app, so this column only has an effect in rows that also
            // have an own app.
            if (test.keywords)
                rig.trackKeyword(app, "notes", "us");
        }
        if (test.saved)
            rig.saveProgress(*test.saved);
        // The order matters: noteData takes over the saved progress, and appeared then corrects it
        // against what is set up.
        rig.run(rig.flow().noteData(rig.database()));
        rig.run(rig.flow().appeared());
        EXPECT_EQ(rig.flow().flow.untracked().progress.stored(), test.after) << test.what;
        // The corrected progress must also be written back, or the next launch would start from
        // the outdated step again.
        EXPECT_EQ(rig.savedProgress(), test.after) << test.what;
    }
}

// The only tracked keyword belongs to a rival. The own app satisfies the app step, so the flow
// falls back from measure to keywords and no further.
TEST(OnboardingAppearance, ACompetitorsKeywordsAreNoKeywordsOfTheUser) {
    OnboardingRig rig;
    rig.follow(Store::googlePlay, "com.notes", "Notes", true);
    const TrackedApp other = rig.follow(Store::googlePlay, "com.rival", "Rival", false);
    rig.trackKeyword(other, "notes", "us");
    rig.saveProgress("at:measure");
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    EXPECT_EQ(rig.flow().step(), Step::keywords);
}

TEST(OnboardingAppearance, WhatIsSetUpIsReadOffTheMainThread) {
    // Installs the watch before the rig opens its database.
    quorvel::testing::MainThreadStatements::watch();
    // Nothing is checked here. The pair of calls only puts the watch in place, and the statements
    // that count are gathered by the second watch inside the loop.
    quorvel::testing::MainThreadStatements::stop();
    for (const char* saved : {"at:app", "at:measure"}) {
        OnboardingRig rig;
        const TrackedApp mine = rig.follow(Store::appStore, "42", "Notes: Write Fast", true);
        rig.trackKeyword(mine, "notes", "us");
        rig.saveProgress(saved);
        // The model is told that no schedule exists, so the measure step does not depend on the
        // machine the test runs on.
        rig.flow().schedule = [] { return std::optional<LaunchAgent::Schedule>(); };
        // The watch starts after the app, keyword and progress are stored, so the statements of
        // the set-up are not counted against the model.
        quorvel::testing::MainThreadStatements::watch();
        rig.run(rig.flow().noteData(rig.database()));
        rig.run(rig.flow().appeared());
        // Work started by appeared may still be running when it returns. Settling first makes sure
        // its statements are seen before the watch stops.
        rig.settle();
        EXPECT_EQ(quorvel::testing::MainThreadStatements::stop(), std::vector<std::string>{}) << saved;
        // The two steps keep the name in different fields: measure in appName, app in query. Both
        // shorten "Notes: Write Fast" to "Notes", which also proves that the background read
        // arrived and was applied.
        EXPECT_EQ(rig.flow().step() == Step::measure ? rig.flow().appName.untracked()
                                                     : rig.flow().query.untracked(),
                  "Notes")
            << saved;
    }
}

// Each row starts at one step, performs one action, and expects no statement on the main thread.
// The check that follows confirms that the action had its effect, since an action that did nothing
// would pass the first expectation as well.
TEST(OnboardingAppearance, EveryStepReadsTheDatabaseOffTheMainThread) {
    quorvel::testing::MainThreadStatements::watch();
    quorvel::testing::MainThreadStatements::stop();
    // Each action runs as a request would, on the serving queue.
    const auto asked = [](OnboardingRig& rig, void (OnboardingModel::*action)()) {
        // The model and the action are passed as parameters, which are kept in the coroutine's
        // frame, instead of being captured by the temporary lambda. The co_return is what makes
        // the body a coroutine, and so a task that run can take.
        rig.run([](OnboardingModel& flow, void (OnboardingModel::*act)()) -> MainTask<void> {
            (flow.*act)();
            co_return;
        }(rig.flow(), action));
    };
    // The user's app is a Google Play one: its countries step reads no storefront.
    const auto onTheAppStep = [](OnboardingRig& rig, const TrackedApp& mine, const std::string& query) {
        EXPECT_EQ(rig.flow().step(), Step::app);
        // The size must hold before front is called on the list. A failed assertion leaves only
        // this lambda, so the rest of the row still runs.
        ASSERT_EQ(rig.flow().existingMine.untracked().size(), 1u);
        EXPECT_EQ(rig.flow().existingMine.untracked().front().id, mine.id);
        EXPECT_EQ(rig.flow().query.untracked(), query);
    };
    // act runs while statements are watched, and check runs after the watch has stopped, so a
    // check may read what it likes without spoiling the result.
    struct Case {
        const char* what;
        Step from;
        std::function<void(OnboardingRig&)> act;
        std::function<void(OnboardingRig&, const TrackedApp&)> check;
    } cases[] = {
        {"on from welcome", Step::welcome, [&](OnboardingRig& rig) { asked(rig, &OnboardingModel::primary); },
         [&](OnboardingRig& rig, const TrackedApp& mine) { onTheAppStep(rig, mine, "Notes"); }},
        {"back from countries", Step::countries,
         [&](OnboardingRig& rig) { asked(rig, &OnboardingModel::back); },
         [&](OnboardingRig& rig, const TrackedApp& mine) { onTheAppStep(rig, mine, "Notes"); }},
        {"a pasted link added", Step::app,
         [&](OnboardingRig& rig) {
             // The lookup answers for the same id the link below carries, and the search is
             // scripted for the short name "Notes". Both replies must be in place before the
             // action asks for them.
             rig.transport->script(lookupHost, {replyWith(lookupOf("123456789", "Notes: Write Fast"))});
             rig.search->onSearch("Notes", {namedPage({{"5", "Other"}})});
             rig.flow().query = "https://apps.apple.com/us/app/notes/id123456789";
             asked(rig, &OnboardingModel::search);
         },
         [&](OnboardingRig& rig, const TrackedApp& mine) {
             // The field must still hold the pasted link. Preparing the app step again must not
             // replace it with the name of the user's app, as it does when the field is empty.
             onTheAppStep(rig, mine, "https://apps.apple.com/us/app/notes/id123456789");
         }},
        {"back from keywords", Step::keywords,
         [&](OnboardingRig& rig) { asked(rig, &OnboardingModel::back); },
         [](OnboardingRig& rig, const TrackedApp&) {
             EXPECT_EQ(rig.flow().step(), Step::countries);
             // The own app is on Google Play alone, so that is the only store the countries step
             // may list.
             EXPECT_EQ(rig.flow().stores.untracked(), std::vector<Store>{Store::googlePlay});
             EXPECT_EQ(rig.flow().readingCountries.untracked(),
                       OnboardingModel::ReadingCountries::playOnly());
         }},
        {"on from countries", Step::countries,
         [&](OnboardingRig& rig) { asked(rig, &OnboardingModel::primary); },
         [](OnboardingRig& rig, const TrackedApp& mine) {
             EXPECT_EQ(rig.flow().step(), Step::keywords);
             EXPECT_EQ(rig.flow().appNames.untracked(), std::vector<std::string>{"Notes: Write Fast"});
             // The candidates are tied to the ids of the own apps they were made for, here the
             // single app of the rig.
             EXPECT_EQ(rig.flow().candidatesFor, std::vector<int64_t>{*mine.id});
         }},
        {"back from measure", Step::measure, [&](OnboardingRig& rig) { asked(rig, &OnboardingModel::back); },
         [](OnboardingRig& rig, const TrackedApp& mine) {
             EXPECT_EQ(rig.flow().step(), Step::competitors);
             // Going back must rebuild what the competitors step needs from the database, because
             // the flow was placed at measure directly and never passed through the earlier steps.
             ASSERT_EQ(rig.flow().ownApps.untracked().size(), 1u);
             EXPECT_EQ(rig.flow().ownApps.untracked().front().id, mine.id);
             EXPECT_EQ(rig.flow().discoveryPlan().keywords, std::vector<std::string>{"notes"});
             EXPECT_EQ(rig.flow().toAsk.untracked(), 1);
         }},
        {"a rival's link that is the user's app", Step::competitors,
         [&](OnboardingRig& rig) {
             // The flow was placed at this step directly, so the stores that the earlier steps
             // would have set are given by hand.
             rig.flow().stores = {Store::googlePlay};
             // The id in this link, com.notes, is the store id of the user's own app. The model
             // must recognise it and say so instead of offering the app as a competitor.
             rig.flow().rivalQuery = "https://play.google.com/store/apps/details?id=com.notes";
             asked(rig, &OnboardingModel::searchRival);
         },
         [](OnboardingRig& rig, const TrackedApp& mine) {
             EXPECT_EQ(rig.flow().rivalMessage.untracked(), Strings::Notice::isYours(mine.displayName()));
         }},
        {"a rival's name", Step::competitors,
         [&](OnboardingRig& rig) {
             rig.flow().stores = {Store::googlePlay};
             rig.flow().rivalQuery = "Bear";
             asked(rig, &OnboardingModel::searchRival);
         },
         [](OnboardingRig& rig, const TrackedApp& mine) {
             EXPECT_EQ(rig.flow().rivalSearching.untracked(), OnboardingModel::Searching::answered);
             ASSERT_EQ(rig.flow().ownApps.untracked().size(), 1u);
             EXPECT_EQ(rig.flow().ownApps.untracked().front().id, mine.id);
         }},
        {"the first measurement started", Step::measure,
         [&](OnboardingRig& rig) {
             // A run of this model would measure for real.
             rig.handle().measuring = true;
             asked(rig, &OnboardingModel::primary);
         },
         [](OnboardingRig& rig, const TrackedApp&) {
             // With a run already going on in the app model, primary does not need to finish one:
             // the step counts as under way and starts watching that run.
             EXPECT_TRUE(rig.flow().measuring.untracked().isUnderWay());
             EXPECT_TRUE(rig.flow().watching);
         }},
        {"the landing's follow-up", Step::measure, [](OnboardingRig& rig) { rig.run(rig.flow().land()); },
         [](OnboardingRig& rig, const TrackedApp&) {
             EXPECT_FALSE(rig.flow().presentingMeasurement.untracked());
             EXPECT_TRUE(rig.flow().following);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        OnboardingRig rig;
        // The step is set without noteData, so each row begins right at the step under test and no
        // launch load mixes in.
        rig.flow().flow = at(test.from);
        rig.flow().schedule = [] { return std::optional<LaunchAgent::Schedule>(); };
        const TrackedApp mine = rig.follow(Store::googlePlay, "com.notes", "Notes: Write Fast", true);
        rig.trackKeyword(mine, "notes", "us");
        // As the app and keyword are stored above this line, only statements caused by the action
        // and its follow-up work are recorded.
        quorvel::testing::MainThreadStatements::watch();
        test.act(rig);
        rig.settle();
        EXPECT_EQ(quorvel::testing::MainThreadStatements::stop(), std::vector<std::string>{}) << test.what;
        test.check(rig, mine);
    }
}

// An own app from before is enough for the app step: it is offered, its short name fills the
// field, and the user may go on without searching or picking.
TEST(OnboardingAppearance, TheAppsOfTheDatabaseAreNotedAndTheAppStepPrepared) {
    OnboardingRig rig;
    const TrackedApp mine = rig.follow(Store::appStore, "42", "Notes: Write Fast", true);
    const TrackedApp theirs = rig.follow(Store::appStore, "43", "Rival", false);
    rig.saveProgress("at:app");
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    // The set holds the apps of both kinds, the user's and the rival's, while existingMine below
    // holds only the user's.
    EXPECT_EQ(rig.flow().before, (std::set<int64_t>{*mine.id, *theirs.id}));
    ASSERT_EQ(rig.flow().existingMine.untracked().size(), 1u);
    EXPECT_EQ(rig.flow().query.untracked(), "Notes");  // the shown name, no search started
    EXPECT_TRUE(rig.search->calls().empty());
    EXPECT_TRUE(rig.flow().canContinue());
}

TEST(OnboardingMoves, BackAndForthWithTheirDirection) {
    struct Case {
        const char* what;
        Step from;
        bool forward;
        std::string after;
        Direction direction;
    } cases[] = {
        {"back on welcome", Step::welcome, false, "at:welcome", Direction::backward},
        {"on from welcome", Step::welcome, true, "at:app", Direction::forward},
        {"on from countries", Step::countries, true, "at:keywords", Direction::forward},
        {"back from countries", Step::countries, false, "at:app", Direction::backward},
        {"back from keywords", Step::keywords, false, "at:countries", Direction::backward},
    };
    for (const Case& test : cases) {
        OnboardingRig rig;
        rig.flow().flow = at(test.from);
        // The direction starts as the opposite of the expected one, so the check cannot pass on a
        // value that was simply left alone.
        rig.flow().direction = test.forward ? Direction::backward : Direction::forward;
        // A message belongs to the step it arose on, so a move must clear it. Going back on
        // welcome clears it too, although the step stays the same.
        rig.flow().appMessage = "an earlier failure";
        if (test.forward)
            rig.flow().primary();
        else
            rig.flow().back();
        EXPECT_EQ(rig.flow().flow.untracked().progress.stored(), test.after) << test.what;
        EXPECT_EQ(rig.flow().direction.untracked(), test.direction) << test.what;
        EXPECT_EQ(rig.flow().appMessage.untracked(), std::nullopt) << test.what;
        EXPECT_EQ(rig.savedProgress(), test.after) << test.what;
    }
}

TEST(OnboardingMoves, BackDoesNothingWhileTheFirstMeasurementIsUnderWay) {
    // A stalled measurement counts as under way just like a running one, so neither state may be
    // left with back.
    for (const auto& measuring :
         {OnboardingModel::Measuring::running({}), OnboardingModel::Measuring::stalled({})}) {
        OnboardingRig rig;
        rig.flow().flow = at(Step::measure);
        rig.flow().measuring = measuring;
        rig.flow().back();
        EXPECT_EQ(rig.flow().step(), Step::measure);
        EXPECT_EQ(rig.flow().direction.untracked(), Direction::forward);
        // Nothing was written: the step was set in memory, and a refused move must not save it.
        EXPECT_EQ(rig.savedProgress(), std::nullopt);
    }
}

// Going on from the app step without a pick fails. The text is the same one the footer shows while
// waiting for a pick, but after the attempt it is a problem and not a hint.
TEST(OnboardingMoves, AFailedCommitKeepsTheStep) {
    OnboardingRig rig;
    rig.flow().flow = at(Step::app);
    rig.flow().primary();
    rig.settle();
    EXPECT_EQ(rig.flow().step(), Step::app);
    EXPECT_EQ(rig.flow().appMessage.untracked(), Strings::Onboarding::noPickYet());
    EXPECT_EQ(rig.flow().footerNote(), Note::problem(Strings::Onboarding::noPickYet()));
}

// A failed save does not hold the user back: the flow still moves to the app step, and the failure
// is reported on the app's handle.
TEST(OnboardingMoves, AProgressThatCannotBeSavedIsToldAndKept) {
    OnboardingRig rig;
    rig.flow().flow = at(Step::welcome);
    // Without its table, the write of the progress fails while the rest of the database keeps
    // working.
    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE setting"); });
    rig.flow().primary();
    EXPECT_EQ(rig.flow().step(), Step::app);
    ASSERT_TRUE(rig.handle().failure.untracked());
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. The text after the prefix, the reason given by the database, is left open.
    EXPECT_EQ(rig.handle().failure.untracked()->rfind(Strings::Notice::saveFailed(""), 0), 0u)
        << *rig.handle().failure.untracked();
}

// Skipping keeps the step in the saved text, for example "skipped:countries", and a flow that
// never started is skipped at welcome. A finished flow stays finished, so skipping cannot undo it.
TEST(OnboardingLater, SetUpLaterSkipsAtTheStepAndOpensTheOwnProduct) {
    struct Case {
        const char* what;
        OnboardingFlow flow;
        std::string after;
    } cases[] = {
        {"not started", OnboardingFlow{}, "skipped:welcome"},
        {"at countries", at(Step::countries), "skipped:countries"},
        {"finished", OnboardingFlow{OnboardingProgress::finished()}, "finished"},
    };
    for (const Case& test : cases) {
        OnboardingRig rig;
        rig.run(rig.flow().noteData(rig.database()));
        // The flow is set after noteData, because the load would otherwise replace it with the
        // progress from the database.
        rig.flow().flow = test.flow;
        // Set beforehand so that the expectation below shows that setUpLater clears it.
        rig.flow().presentingMeasurement = true;
        rig.flow().setUpLater();
        EXPECT_EQ(rig.flow().flow.untracked().progress.stored(), test.after) << test.what;
        EXPECT_EQ(rig.savedProgress(), test.after) << test.what;
        EXPECT_FALSE(rig.flow().presentingMeasurement.untracked()) << test.what;
        EXPECT_FALSE(rig.flow().isShown()) << test.what;
        EXPECT_EQ(rig.handle().page.untracked(), std::nullopt) << test.what;  // no products: no page
    }

    OnboardingRig rig;
    const TrackedApp rival = rig.follow(Store::appStore, "7", "Rival", false);
    const TrackedApp mine = rig.follow(Store::appStore, "8", "Mine", true);
    // The rival comes first in the list, so opening simply the first product would give the wrong
    // page.
    rig.handle().products = {product("Rival", false, {rival}), product("Mine", true, {mine})};
    rig.flow().flow = at(Step::keywords);
    rig.flow().setUpLater();
    EXPECT_EQ(rig.handle().page.untracked(), Page::today("mine|Mine"));
}

// A restart clears what was typed, found, picked, ticked and measured, but keeps the chosen
// countries and the plan made from them.
TEST(OnboardingLater, ShowAgainRestartsWithTheStepStateOfAFirstVisit) {
    OnboardingRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    OnboardingModel& flow = rig.flow();
    flow.flow = at(Step::competitors);
    // The list starts with "us", so adding "de" gives the two countries expected after the
    // restart.
    flow.addCountry("de");
    flow.query = "notes";
    flow.answers = {{Store::appStore, StoreAnswer::found({found(Store::appStore, "1", "Notes")})}};
    flow.mine = {{Store::appStore, found(Store::appStore, "1", "Notes")}};
    flow.listing = {KeywordCandidate{"notes", KeywordCandidate::Source::name()}};
    flow.ticked = {"notes"};
    flow.measuring = OnboardingModel::Measuring::stalled({});
    flow.direction = Direction::backward;
    flow.countriesAnswered = {"us"};
    // The plan is copied before the restart so that it can be compared with the one that must
    // survive it.
    const OnboardingPlan plan = flow.plan.untracked();
    // Sets the counter to 3 and remembers that value in one line. The restart must not set the
    // counter back, unlike the other state of a search.
    const int64_t searches = flow.searchRun = 3;

    flow.setUpLater();
    EXPECT_FALSE(flow.isShown());
    flow.showAgain();
    EXPECT_TRUE(flow.isShown());
    EXPECT_EQ(flow.step(), Step::welcome);
    EXPECT_EQ(rig.savedProgress(), "at:welcome");
    EXPECT_EQ(flow.countries.untracked(), (std::vector<std::string>{"us", "de"}));
    EXPECT_EQ(flow.plan.untracked(), plan);
    EXPECT_TRUE(flow.query.untracked().empty());
    EXPECT_TRUE(flow.answers.untracked().empty());
    EXPECT_TRUE(flow.mine.untracked().empty());
    EXPECT_TRUE(flow.listing.untracked().empty());
    EXPECT_TRUE(flow.ticked.untracked().empty());
    EXPECT_TRUE(flow.countriesAnswered.empty());
    EXPECT_EQ(flow.measuring.untracked(), OnboardingModel::Measuring::ready());
    EXPECT_EQ(flow.direction.untracked(), Direction::forward);
    EXPECT_EQ(flow.searchRun, searches);

    // The saved progress is not loaded over the restart.
    rig.saveProgress("finished");
    rig.run(flow.noteData(rig.database()));
    EXPECT_EQ(flow.step(), Step::welcome);
}

// The progress is saved with each move, not at the end, so a new process picks up at the step
// reached last.
TEST(OnboardingProgressKept, TheProgressSurvivesARestartOfTheServer) {
    OnboardingRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    EXPECT_EQ(rig.savedProgress(), "at:welcome");
    rig.flow().primary();
    EXPECT_EQ(rig.savedProgress(), "at:app");

    // A second model over the same database, as the next server process makes: it reads the
    // launch-time state before its first request, then launches.
    const std::shared_ptr<AppModel> made = rig.another();
    const ModelHandle next(made);
    // The state is loaded before launch is called, so the first request already finds the flow at
    // its saved step.
    rig.run(next.onboarding().noteData(next.runtime()->db));
    next.launch();
    EXPECT_TRUE(next.onboarding().loaded);
    EXPECT_EQ(next.onboarding().appsTracked.untracked(), 0);
    EXPECT_EQ(next.onboarding().step(), Step::app);
    // Asking the handle twice must give the same object, or state loaded through one call would be
    // lost to the next.
    EXPECT_EQ(&next.onboarding(), &next.onboarding());
}

// The note and the permission to go on are separate answers. A problem on welcome does not block
// the step, a missing competitor is only a hint, and ticked keywords need no note, whereas work in
// progress blocks in each row that has it.
TEST(OnboardingFooter, TheNoteAndWhetherTheStepMayGoOn) {
    // The App Store is named first even though the row below picks the Google Play app first: the
    // text follows a fixed order of the stores, not the order of picking.
    const std::string mineText = Strings::Onboarding::yourApp("Notes", "App Store and Google Play");
    struct Case {
        const char* what;
        Step step;
        std::function<void(OnboardingModel&)> set;
        std::optional<Note> note;
        bool canContinue;
    } cases[] = {
        {"welcome", Step::welcome, [](OnboardingModel&) {}, std::nullopt, true},
        {"a message on welcome", Step::welcome, [](OnboardingModel& m) { m.appMessage = "Broken"; },
         Note::problem("Broken"), true},
        {"a message on measure", Step::measure, [](OnboardingModel& m) { m.appMessage = "Broken"; },
         Note::problem("Broken"), true},
        {"no pick yet", Step::app, [](OnboardingModel&) {}, Note::waiting(Strings::Onboarding::noPickYet()),
         false},
        {"picks in both stores, Google Play first", Step::app,
         [](OnboardingModel& m) {
             m.mine = {{Store::googlePlay, found(Store::googlePlay, "com.notes", "Notes")}};
             // The second pick is added to the map in place, so the Google Play pick made above is
             // kept.
             m.mine.mutate(
                 [](auto& picks) { picks[Store::appStore] = found(Store::appStore, "1", "Notes: Quick"); });
         },
         Note::picked(mineText), true},
        {"an own app of before", Step::app,
         [](OnboardingModel& m) {
             // An app that was already tracked as the user's own counts like a fresh pick, for the
             // note and for going on.
             m.existingMine = {TrackedApp{1, Store::googlePlay, "com.notes", "Notes", true, std::nullopt}};
         },
         Note::picked(Strings::Onboarding::yourApp("Notes", "Google Play")), true},
        {"adding", Step::app,
         [](OnboardingModel& m) {
             // A pick alone would allow going on. While it is being added, the working note takes
             // its place and the step is held.
             m.mine = {{Store::appStore, found(Store::appStore, "1", "Notes")}};
             m.adding = true;
         },
         Note::working(Strings::Onboarding::adding()), false},
        {"countries with a market", Step::countries, [](OnboardingModel& m) { m.refreshPlan(); },
         Note::picked(Strings::Onboarding::measuredInCount(1)), true},
        {"countries without a market", Step::countries,
         [](OnboardingModel& m) {
             // With China as the only country and Google Play as the only store, no market is left
             // to measure. refreshPlan comes last because it works out the plan from both fields.
             m.countries = {"cn"};
             m.stores = {Store::googlePlay};
             m.refreshPlan();
         },
         Note::problem(Strings::Onboarding::noPlayMarket()), false},
        {"no keyword ticked", Step::keywords, [](OnboardingModel& m) { m.refreshPlan(); },
         Note::waiting(Strings::Onboarding::noKeywordYet()), false},
        {"keywords ticked", Step::keywords,
         [](OnboardingModel& m) {
             // The ticks are set before refreshPlan, so that the plan is worked out with them.
             m.ticked = {"notes"};
             m.refreshPlan();
         },
         std::nullopt, true},
        {"keywords saving", Step::keywords,
         [](OnboardingModel& m) {
             // The same tick as in the row before, so the different result comes from committing
             // alone.
             m.ticked = {"notes"};
             m.committing = true;
             m.refreshPlan();
         },
         Note::working(Strings::Onboarding::addingKeywords()), false},
        {"no competitor", Step::competitors, [](OnboardingModel&) {},
         Note::waiting(Strings::Onboarding::noCompetitorYet()), true},
        {"competitors", Step::competitors,
         [](OnboardingModel& m) {
             // Two competitors from different stores are joined by name into one text, "Jot and
             // Memo", without naming the stores.
             m.competitors = {found(Store::appStore, "2", "Jot"),
                              found(Store::googlePlay, "com.memo", "Memo")};
         },
         Note::picked(Strings::Onboarding::competitors("Jot and Memo")), true},
        {"competitors saving", Step::competitors, [](OnboardingModel& m) { m.committing = true; },
         Note::working(Strings::Onboarding::addingCompetitors()), false},
    };
    for (const Case& test : cases) {
        OnboardingRig rig;
        rig.flow().flow = at(test.step);
        test.set(rig.flow());
        EXPECT_EQ(rig.flow().footerNote(), test.note) << test.what;
        EXPECT_EQ(rig.flow().canContinue(), test.canContinue) << test.what;
    }
}

// The summary joins the picked app and the competitors with a middle dot, in that order.
TEST(OnboardingFooter, TheSummaryNamesTheCompetitorsToo) {
    OnboardingRig rig;
    rig.flow().mine = {{Store::appStore, found(Store::appStore, "1", "Notes")}};
    rig.flow().competitors = {found(Store::appStore, "2", "Jot")};
    EXPECT_EQ(rig.flow().pickedSummary(), Strings::Onboarding::yourApp("Notes", "App Store") + " \u00B7 " +
                                              Strings::Onboarding::competitors("Jot"));
    // Pins the wording itself. The comparison above uses the same text functions on both sides and
    // would not notice a change in them.
    EXPECT_EQ(Strings::Onboarding::yourApp("Notes", "App Store"), "Your app: Notes \u00B7 App Store");
}

}  // namespace

namespace {

// The model is created on first access and handed out again afterwards. It must not hold its owner
// strongly, since the two would then keep each other alive.
TEST(OnboardingScreenModel, MadeOnceAtTheFirstReadWithAWeakOwner) {
    quorvel::testing::AppModelRig rig;
    MainQueue& queue = rig.queue;
    // The pointer is moved out of the rig, so that the reset further down lets go of the app model
    // while the rig's queue stays in use.
    std::shared_ptr<AppModel> model = std::move(rig.model);
    OnboardingModel& first = ModelHandle(model).onboarding();
    EXPECT_EQ(&ModelHandle(model).onboarding(), &first);
    EXPECT_EQ(first.owner.lock(), model);
    EXPECT_FALSE(first.loaded);  // creation reads nothing
    // Shared ownership of the onboarding model lets its owner pointer be examined after the app
    // model is gone.
    const std::shared_ptr<OnboardingModel> kept = ModelHandle(model).onboardingModel();
    model.reset();
    EXPECT_TRUE(kept->owner.expired());

    // Without a database the flow is still made, and loads nothing.
    const std::shared_ptr<AppModel> closedModel =
        makeAppModel(queue, []() -> Runtime { throw std::runtime_error("disk I/O error"); });
    const ModelHandle closed(closedModel);
    // Launch has to cope with a runtime that throws while opening. The flow then stays unloaded
    // and hidden, and appearing leaves it at welcome.
    closed.launch();
    EXPECT_FALSE(closed.onboarding().loaded);
    EXPECT_FALSE(closed.onboarding().isShown());
    ASSERT_TRUE(quorvel::testing::awaitOnMain(queue, closed.onboarding().appeared()));
    EXPECT_EQ(closed.onboarding().step(), OnboardingStep::welcome);
}

}  // namespace
