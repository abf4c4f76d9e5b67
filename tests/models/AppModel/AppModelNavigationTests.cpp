// Moving between products and pages.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "support/AppModelRig.h"
#include "support/WaitLimit.h"

#include <climits>
#include <functional>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Three own products and a rival, listed as P1, R, P2, P3. The rival sits between own ones so that
// moving through the list has something to skip. Product ids are a prefix and the name, such as
// "mine|P1" and "watched|R".
struct ThreeOwn {
    AppModelRig rig;
    std::vector<Product> mine;
    Product rival;
    ThreeOwn() {
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "P" + std::to_string(i);
            mine.push_back(
                product(name, true, {rig.follow(Store::appStore, std::to_string(10000 + i), name, true)}));
        }
        rival = product("R", false, {rig.follow(Store::appStore, "20000", "R", false)});
        rig.model->products = {mine[0], rival, mine[1], mine[2]};
    }
};

}  // namespace

// The offset wraps around the three own products. From P3, index 2, an offset of 5 gives 7, which
// leaves 1 and so P2; -4 gives -2, which wraps to 1 as well. From the rival, 1 enters at the first
// own product and -1 at the last. The extreme offsets must not overflow: from P1, INT64_MAX leaves
// a remainder of 1 and INT64_MIN one of -2, and both end at P2.
TEST(AppModelNavigation, ShowAppCyclesThroughTheOwnProducts) {
    struct Case {
        std::string shown;
        int64_t offset;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"mine|P3", 1, "mine|P1"},         {"mine|P3", -1, "mine|P2"},        {"mine|P3", 5, "mine|P2"},
        {"mine|P3", -4, "mine|P2"},        {"watched|R", 1, "mine|P1"},       {"watched|R", -1, "mine|P3"},
        {"mine|P1", INT64_MIN, "mine|P2"}, {"mine|P1", INT64_MAX, "mine|P2"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so the product left by one move isn't the start of the
        // next.
        ThreeOwn fixture;
        AppModel& model = *fixture.rig.model;
        model.selectProduct(c.shown);
        model.showApp(c.offset);
        EXPECT_EQ(model.page.untracked(), Page::today(c.expected)) << c.shown << " " << c.offset;
    }
}

TEST(AppModelNavigation, ShowAppKeepsAProductPageAndDoesNothingWhileTheMoveIsOffered) {
    ThreeOwn fixture;
    AppModel& model = *fixture.rig.model;
    model.selectProduct("mine|P1");
    // The reviews page names no product, so it can stay open while the product under it changes. A
    // today page carries the product's id and has to be replaced.
    model.page = Page::reviews();
    model.showApp(1);
    EXPECT_EQ(model.page.untracked(), Page::reviews());
    EXPECT_EQ(model.lastProductID.untracked(), "mine|P2");
    // Without this the second move would go on from P2 to P3.
    model.offersMove = true;
    model.showApp(1);
    EXPECT_EQ(model.lastProductID.untracked(), "mine|P2");
}

// The sheets are tried one at a time, since either alone must block the move. showApp checks this
// itself, so a caller that didn't ask canShowOtherApps first still changes nothing.
TEST(AppModelNavigation, ShowAppDoesNothingWhileASheetIsOpen) {
    const std::vector<std::function<void(AppModel&)>> sheets = {
        [](AppModel& model) {
            model.theirKeywords = TheirKeywords::Target{Store::appStore, "20000", "R"};
        },
        [](AppModel& model) {
            // The sheet counts as open as soon as the pointer is set, even for a model made
            // without any values.
            model.localWords =
                std::make_shared<LocalWordsModel>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        },
    };
    for (size_t i = 0; i < sheets.size(); ++i) {
        ThreeOwn fixture;
        AppModel& model = *fixture.rig.model;
        model.selectProduct("mine|P1");
        sheets[i](model);
        EXPECT_FALSE(model.canShowOtherApps()) << i;
        model.showApp(1);
        EXPECT_EQ(model.page.untracked(), Page::today("mine|P1")) << i;
    }
}

TEST(AppModelNavigation, SelectingAProductWhoseAppsAreAllUnreleasedOpensItsLaunchPlan) {
    AppModelRig rig;
    const TrackedApp a = rig.follow(Store::appStore, "draft-a", "Plan", true);
    const TrackedApp b = rig.follow(Store::googlePlay, "draft-b", "Plan", true);
    rig.model->products = {product("Plan", true, {a, b})};
    // The set holds app ids, and both of the product's apps are in it.
    rig.model->unreleased = {*a.id, *b.id};
    rig.model->selectProduct("mine|Plan");
    EXPECT_EQ(rig.model->page.untracked(), Page::launchPlan());
    // One released app is enough to open the today page instead.
    rig.model->unreleased = {*a.id};
    rig.model->selectProduct("mine|Plan");
    EXPECT_EQ(rig.model->page.untracked(), Page::today("mine|Plan"));
    // An id that matches no product opens its today page. It has no apps at all, and that must not
    // pass for having all of them unreleased.
    rig.model->selectProduct("mine|None");
    EXPECT_EQ(rig.model->page.untracked(), Page::today("mine|None"));
}

// A keyword page returns to where it was opened from, with the name watch as a stop of its own.
// From there the first step back leads to the name watch and the second to today.
TEST(AppModelNavigation, DaySubPagesRememberWhereToGoBack) {
    ThreeOwn fixture;
    AppModel& model = *fixture.rig.model;
    const int64_t app = *fixture.mine[0].ios->id;
    model.selectProduct("mine|P1");
    model.openKeyword(4);
    EXPECT_EQ(model.page.untracked(), Page::keyword(app, 4));
    model.openCountry("fr");
    model.openKeyword(5);
    // The keyword was opened after openCountry, yet the way back is still the today page.
    EXPECT_EQ(model.keywordReturn, Page::today("mine|P1"));
    model.openNameWatch("999");
    model.openKeyword(6);
    EXPECT_EQ(model.keywordReturn, Page::nameWatch(app, "999"));
    model.backToToday();
    EXPECT_EQ(model.page.untracked(), Page::nameWatch(app, "999"));
    model.backToToday();
    EXPECT_EQ(model.page.untracked(), Page::today("mine|P1"));

    // Another store leaves a keyword page for the product's today page.
    model.openKeyword(4);
    model.store = Store::googlePlay;
    EXPECT_EQ(model.page.untracked(), Page::today("mine|P1"));
    // The way back is cleared with the page, so a later keyword can't return to a place from
    // before the store changed.
    EXPECT_FALSE(model.keywordReturn);
}

TEST(AppModelNavigation, ANewAppOnScreenDropsThePageProblemsAndOverridesEarlierLoads) {
    ThreeOwn fixture;
    AppModel& model = *fixture.rig.model;
    model.selectProduct("mine|P1");
    // "today" belongs to a page of the product and goes with it. "apps" doesn't depend on the app
    // on screen and has to survive.
    model.problems = {{"today", "T"}, {"apps", "A"}};
    const int64_t run = model.loadRun();
    model.selectProduct("mine|P2");
    // A higher run marks the earlier loads as overridden. The check is for greater, not for one
    // more, so the move may start more than one load.
    EXPECT_GT(model.loadRun(), run);
    EXPECT_EQ(model.problems.untracked(), (std::map<std::string, std::string>{{"apps", "A"}}));
}

TEST(AppModelNavigation, OpenKeywordByTextFindsTheTrackedPhraseOfTheAppOnScreen) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "80808", "Mine", true);
    const Concept idea = rig.db().addConcept("budget");
    const Phrase phrase = rig.db().addPhrase(*idea.id, Market::make(Store::appStore, "fr", "fr"), "Budget");
    rig.db().track(*app.id, *phrase.id, Day{2026, 12, 1});
    rig.model->products = {product("Mine", true, {app})};
    rig.model->page = Page::today("mine|Mine");

    struct Case {
        std::string text, country;
        std::optional<Page> expected;
    };
    // The cases share one model and run in order. The two without a match leave the today page
    // open for the next, so the one that matches has to stay last.
    const std::vector<Case> cases = {
        {"budget", "fr", Page::today("mine|Mine")},  // no case folding
        {"Budget", "FR", Page::today("mine|Mine")},
        {"Budget", "fr", Page::keyword(*app.id, *phrase.id)},
    };
    for (const Case& c : cases) {
        bool over = false;
        // The coroutine takes the text and the country by value, so its frame owns them while it
        // waits on the main queue. The flag is a reference because the loop below watches it.
        auto open = [](AppModel& model, std::string text, std::string country, bool& over) -> MainTask<void> {
            co_await model.openKeyword(std::move(text), std::move(country));
            over = true;
        };
        startOnMain(rig.queue, open(*rig.model, c.text, c.country, over));
        // The wait is bounded, so a lookup that never ends fails the test instead of hanging it.
        ASSERT_TRUE(rig.queue.runUntil([&] { return over; }, quorvel::testing::waitLimit)) << c.text;
        EXPECT_EQ(rig.model->page.untracked(), c.expected) << c.text << " " << c.country;
    }
    // Opening by text remembers the way back just as opening by id does.
    EXPECT_EQ(rig.model->keywordReturn, Page::today("mine|Mine"));
    rig.settle();  // the keyword page's read ends before the data folder goes
}
