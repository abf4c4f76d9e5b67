/*
 * Checks the application model on a main queue of its own: how it starts with and without a
 * database, when a page change drops the return page, how phrase counts fall back to zero and how
 * long a notice stays. All tests but the one of the data folder pass a function that throws in
 * place of a runtime, so the model has to work without one. Notices are timed twice, by a virtual
 * clock moved by hand and by the queue's real one. Each test declares the queue before the model,
 * so the queue is destroyed after it.
 */
#include "QuorvelModels/AppModel/AppModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

// Stands in for the function that opens the runtime; the text it throws is the one the first test
// expects to find in the problem.
Runtime noDatabase() {
    throw std::runtime_error("disk I/O error");
}

}  // namespace

TEST(AppModel, ADatabaseThatCannotBeOpenedLeavesNoRuntimeAndOneProblem) {
    MainQueue queue;
    AppModel model(queue, noDatabase);
    EXPECT_FALSE(model.runtime());
    const std::string expected =
        Strings::Notice::databaseUnreadable(Strings::Errors::plain(std::runtime_error("disk I/O error")));
    // Comparing the whole map also proves that the failure is entered once, under "database", with
    // nothing beside it.
    EXPECT_EQ(model.problems.untracked(), (std::map<std::string, std::string>{{"database", expected}}));
    EXPECT_TRUE(expected.starts_with("The database couldn\u2019t be opened: "));
}

TEST(AppModel, OpensTheRuntimeOfTheDataFolder) {
    TempFolder folder;
    // The variable has to be set before the model is made, since the constructor opens the runtime
    // and takes its root from there.
    quorvel::testing::ScopedVariable data("QUORVEL_DATA_DIR", (folder.path() / "data").string());
    MainQueue queue;
    AppModel model(queue);
    ASSERT_TRUE(model.runtime());
    EXPECT_EQ(model.runtime()->paths.root, folder.path() / "data");
    EXPECT_TRUE(model.problems.untracked().empty());
}

TEST(AppModel, EveryPageAssignmentForgetsTheReturnPageUnlessUnderADayPage) {
    MainQueue queue;
    auto model = makeAppModel(queue, noDatabase);
    model->page = Page::keywordTable();
    int changes = 0;
    // Reading with get() is what registers the observation. The first assignment below changes
    // nothing and leaves it armed, so the second one is still counted.
    Observation::track([&] { (void)model->page.get(); }, [&] { ++changes; });

    model->keywordReturn = Page::today("mine|A");
    model->page = Page::keywordTable();  // the same page: no change, yet the return page goes
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(model->keywordReturn);

    model->keywordReturn = Page::today("mine|A");
    model->page = Page::keyword(1, 2);
    EXPECT_EQ(changes, 1);
    // A keyword page, unlike the keyword table, keeps the page to return to.
    EXPECT_EQ(model->keywordReturn, Page::today("mine|A"));
}

TEST(AppModel, PhraseCountsOfAppsWithoutAnIdOrAnEntryAreZero) {
    MainQueue queue;
    AppModel model(queue, noDatabase);
    model.appPhraseCounts = {{7, 12}};
    TrackedApp app;
    EXPECT_EQ(model.phraseCount(app), 0);
    app.id = 7;
    EXPECT_EQ(model.phraseCount(app), 12);
    app.id = 8;
    EXPECT_EQ(model.phraseCount(app), 0);
}

TEST(AppModel, ANoticeClearsItselfFourSecondsLaterUnlessReplaced) {
    MainQueue queue;
    quorvel::testing::VirtualClock clock(queue);
    auto model = makeAppModel(queue, noDatabase);
    // Replaced before the first notice is shown, so that its wait already runs on the virtual
    // clock.
    model->noticePause = clock.pause();
    model->show("first");
    clock.advance(2s);
    model->show("second");
    clock.advance(2s);  // the first notice's time is over, but it no longer shows
    EXPECT_EQ(model->notice.untracked(), "second");
    // Counted from the first notice, the second is shown at 2 s and due at 6 s: it still shows at
    // 5.999 s and is gone at 6 s.
    clock.advance(1999ms);
    EXPECT_EQ(model->notice.untracked(), "second");
    clock.advance(1ms);
    EXPECT_FALSE(model->notice.untracked());

    // The same text twice goes 4 s after the first time.
    model->show("same");
    clock.advance(3s);
    model->show("same");
    clock.advance(1s);
    EXPECT_FALSE(model->notice.untracked());
}

// Without a clock of the test's, a notice waits out its time on the main queue's own: the last one
// shown goes once its whole time has passed, never sooner.
TEST(AppModel, ANoticeClearsItselfOnTheMainQueuesClock) {
    MainQueue queue;
    auto model = makeAppModel(queue, noDatabase);
    model->show("first");
    // Taken between the two notices: the second one's wait starts no earlier than this, so the
    // measured span can't come out shorter than noticeTime.
    const auto shown = std::chrono::steady_clock::now();
    model->show("second");
    ASSERT_TRUE(queue.runUntil([&] { return !model->notice.untracked(); }, quorvel::testing::waitLimit));
    EXPECT_GE(std::chrono::steady_clock::now() - shown, AppModel::noticeTime);
}
