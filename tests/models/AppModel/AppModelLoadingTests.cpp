// Page loading: what each page reads, and which load may apply its results.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Chrome/NoticePresenter.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/FileText.h"
#include "support/RivalRig.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/UnreadablePreferences.h"

using namespace quorvel;
using namespace quorvel::testing;

// The runtime factory throws, so the model has nothing to read from. Assigning the page must
// survive that, and loadRun() stays at 0, which tells this case apart from a load that ran but
// found nothing to read.
TEST(AppModelLoading, WithoutARuntimeNothingChanges) {
    MainQueue queue;
    auto model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("no"); });
    model->page = Page::settings();
    settleOnMain(queue);
    EXPECT_EQ(model->loadRun(), 0);
}

// Compare with the model that has no runtime: here there is one, so the page change counts as run
// 1 even though the page belongs to no product.
TEST(AppModelLoading, APageOfNoProductCountsARunAndReadsNothing) {
    AppModelRig rig;
    rig.model->page = Page::niche();
    rig.settle();
    EXPECT_EQ(rig.model->loadRun(), 1);
}

// The test never sets the store. The product has a single app, on Google Play, so the load itself
// has to move the store there before its reads can be about the right app.
TEST(AppModelLoading, ATodayPageMovesToAStoreOfTheProductAndSettles) {
    AppModelRig rig;
    const TrackedApp play = rig.follow(Store::googlePlay, "com.only.play", "Only", true);
    rig.model->products = {product("Only", true, {play})};
    rig.model->page = Page::today("mine|Only");
    rig.settle();
    EXPECT_EQ(rig.model->store.untracked(), Store::googlePlay);
    ASSERT_TRUE(rig.model->categoryCharts());  // the data applied are the Google Play app's
    EXPECT_EQ(rig.model->categoryCharts()->appID, play.id);
    // The number of runs it took to get here is left open. What matters is that it stops growing:
    // a store change made by a load must not keep setting off further loads, so a second settle()
    // has to leave the count as it is.
    const int64_t run = rig.model->loadRun();
    rig.settle();
    EXPECT_EQ(rig.model->loadRun(), run);
}

// The product has neither an App Store app nor a Google Play app, so the load must fall back to
// the iPad store. Choosing a store without an app would leave the page with no app to read.
TEST(AppModelLoading, TheReviewsPageNeverChoosesAStoreTheProductLacks) {
    AppModelRig rig;
    const TrackedApp ipad = rig.follow(Store::iPad, "30303", "Tablet", true);
    rig.model->products = {product("Tablet", true, {ipad})};
    rig.model->page = Page::reviews();
    rig.settle();
    EXPECT_EQ(rig.model->store.untracked(), Store::iPad);
    const int64_t run = rig.model->loadRun();
    rig.settle();
    EXPECT_EQ(rig.model->loadRun(), run);  // one load, then quiet
}

TEST(AppModelLoading, OverlappingLoadsApplyOnlyTheNewest) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "40404", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    // This page names no product itself, unlike Page::today("mine|Mine"), so the product comes
    // from lastProductID. The ID is "mine|" followed by the product's name, and it has to match an
    // entry in products.
    rig.model->lastProductID = "mine|Mine";
    rig.model->page = Page::competitors();
    rig.settle();
    ASSERT_TRUE(rig.model->competitors());

    // Emptied, so that the load that applies notifies (an equal read is not assigned again).
    rig.model->pageReads().competitorsRead = std::nullopt;
    int changes = 0;
    // The first lambda reads the value so that it is observed, and the second counts its changes.
    // Observation has to begin after the value is emptied, or the emptying itself would be
    // counted.
    Observation::track([&] { (void)rig.model->pageReads().competitorsRead.get(); }, [&] { ++changes; });
    // Both loads are started before settle() lets them finish, so they overlap. The older one must
    // see that a newer run exists and drop its result; one change, not two, shows that it did.
    startOnMain(rig.queue, rig.model->load());
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(rig.model->competitors());
}

// A preferences file that is there but does not read is the strip's problem on every page, the
// settings page among them, with its path and what to do; once it reads again the problem goes.
TEST(AppModelLoading, APreferencesFileThatDoesNotReadIsAProblemWithItsPathUntilItReads) {
    // Both variables point into the temporary folder, so the preferences file is looked up there
    // and not in the home of whoever runs the tests. They stand before the rig because locals are
    // destroyed in reverse order: the model is gone before the environment is put back.
    TempFolder config("keldra-config");
    ScopedVariable home{"HOME", config.path().string()};
    ScopedVariable xdg{"XDG_CONFIG_HOME", config.path().string()};
    AppModelRig rig;
    const std::filesystem::path file = Linux::preferencesFile(LanguageChoice::domain());
    const std::string good = R"({"backup.enabled":"0","language":"en"})";
    testfiles::write(file, good);
    // ASSERT_TRUE inside a lambda leaves only the lambda, so after a refresh that does not finish
    // the test still goes on to the checks that follow.
    const auto refresh = [&] { ASSERT_TRUE(awaitOnMain(rig.queue, rig.model->refresh())); };
    refresh();
    EXPECT_FALSE(rig.model->problem());
    // Each case starts from a file that reads and a model without a problem, because the end of
    // the previous round restores both. A problem seen after damage() therefore belongs to this
    // case.
    for (const auto& unreadable : UnreadablePreferences::cases()) {
        SCOPED_TRACE(unreadable.what);
        unreadable.damage(file, good);
        rig.model->page = Page::settings();
        refresh();
        const std::optional<std::string> problem = rig.model->problem();
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(file.string()), std::string::npos) << *problem;
        EXPECT_EQ(problem,
                  Strings::Notice::preferencesProblem(Linux::preferencesState(LanguageChoice::domain())));
        // The strip must show the model's text unchanged, so the presenter's problem is compared
        // with the whole string and not just with the path in it.
        EXPECT_EQ(NoticePresenter::present(*rig.model).problem, problem);
        UnreadablePreferences::restore(file, good);
        refresh();
        EXPECT_FALSE(rig.model->problem());
    }
}

TEST(AppModelLoading, AFailingReadBecomesThePageProblemAndASuccessRemovesIt) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "50505", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->lastProductID = "mine|Mine";
    // The table is renamed, not dropped, so that the same table can come back later in the test.
    // This happens before the page is set, so the page's very first load fails and there is no
    // earlier history to hand out.
    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript("ALTER TABLE history_status RENAME TO history_status_gone");
    });
    rig.model->page = Page::storeHistory();
    rig.settle();
    const std::optional<std::string> problem = rig.model->problem();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->starts_with("Couldn’t read: ")) << *problem;
    EXPECT_FALSE(rig.model->storeHistory());

    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript("ALTER TABLE history_status_gone RENAME TO history_status");
    });
    // The page and the product are the same as before, so the load is started by hand. Its success
    // has to do two things: take the problem away and fill the history.
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    EXPECT_FALSE(rig.model->problem());
    ASSERT_TRUE(rig.model->storeHistory());
    EXPECT_EQ(rig.model->storeHistory()->app.id, app.id);

    // Another app on screen: the read is no longer handed out.
    const TrackedApp other = rig.follow(Store::appStore, "60606", "Other", true);
    rig.model->products = {product("Mine", true, {app}), product("Other", true, {other})};
    rig.model->lastProductID = "mine|Other";
    // The queue is not served after the product changes, so the stored read is still that of the
    // first app. The getter compares it with the app now on screen and returns nothing, which
    // keeps one app's history from appearing under another's name.
    EXPECT_TRUE(rig.model->pageReads().storeHistoryRead.untracked());
    EXPECT_FALSE(rig.model->storeHistory());
}

TEST(AppModelLoading, ACategoryChartsCardThatCannotBeReadIsLeftOutWithoutAProblem) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "70707", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->page = Page::today("mine|Mine");
    rig.settle();
    ASSERT_TRUE(rig.model->categoryCharts());

    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE chart_rank"); });
    // A problem is planted under the page's key because the load has to remove it: a failed charts
    // read must neither add a problem nor keep an old one alive.
    rig.model->problems.mutate([](auto& all) { all["today"] = "an earlier failure"; });
    // These three are emptied so that a value found later must come from this load. chartsRead
    // keeps its earlier value on purpose: finding it empty afterwards shows that the failed read
    // replaced it with nothing instead of leaving old charts on screen.
    rig.model->pageReads().todayRead = std::nullopt;
    rig.model->pageReads().overviewRead = std::nullopt;
    rig.model->pageReads().trendsRead = std::nullopt;
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    EXPECT_FALSE(rig.model->pageReads().chartsRead.untracked());
    EXPECT_FALSE(rig.model->problems.untracked().contains("today"));
    EXPECT_TRUE(rig.model->today());  // the other three are applied
    EXPECT_TRUE(rig.model->overview());
    EXPECT_TRUE(rig.model->overviewTrends());
}

TEST(AppModelLoading, TheTodayPageAppliesItsFourReadsAndTheKeywordTableTwo) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "12121", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->page = Page::keywordTable();
    rig.model->lastProductID = "mine|Mine";
    rig.settle();
    ASSERT_TRUE(rig.model->today());
    EXPECT_EQ(rig.model->today()->app.id, app.id);
    ASSERT_TRUE(rig.model->overview());
    EXPECT_EQ(rig.model->overview()->app.id, app.id);
    // These checks must come before the Today page is opened, since that page fills both values.
    // While they are empty, the keyword table is known to have applied just today and overview.
    EXPECT_FALSE(rig.model->pageReads().chartsRead.untracked());
    EXPECT_FALSE(rig.model->pageReads().trendsRead.untracked());

    rig.model->page = Page::today("mine|Mine");
    rig.settle();
    ASSERT_TRUE(rig.model->overviewTrends());
    EXPECT_EQ(rig.model->overviewTrends()->appID, app.id);
    EXPECT_TRUE(rig.model->categoryCharts());
}

// Unlike the other tests, this one never assigns products: they arrive with the refresh. The
// Google Play round also shows that the store follows the app found, so the table is not left on a
// store without one.
TEST(AppModelLoading, AKeywordTableOpenedBeforeTheFirstRefreshIsLoadedByIt) {
    // The table is opened while no product is known yet; the refresh that reads the apps loads it.
    for (const Store store : {Store::appStore, Store::googlePlay}) {
        SCOPED_TRACE(static_cast<int>(store));
        AppModelRig rig;
        const TrackedApp app = rig.follow(store, "com.early.table", "Early", true);
        rig.model->page = Page::keywordTable();
        // This load runs while no product is known and must leave the overview empty. Otherwise
        // the values checked after the refresh could have come from here.
        rig.settle();
        ASSERT_FALSE(rig.model->overview());
        startOnMain(rig.queue, rig.model->refresh());
        rig.settle();
        EXPECT_EQ(rig.model->store.untracked(), store);
        ASSERT_TRUE(rig.model->overview());
        EXPECT_EQ(rig.model->overview()->app.id, app.id);
        ASSERT_TRUE(rig.model->today());
        EXPECT_EQ(rig.model->today()->app.id, app.id);
    }
}

// A failed today read stops the whole load, whereas a failed charts read only leaves out its own
// card. The first load succeeds so that there is an earlier today value to keep.
TEST(AppModelLoading, AFailingTodayReadBecomesTheProblemAndAppliesNothing) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "13131", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->page = Page::today("mine|Mine");
    rig.settle();
    ASSERT_TRUE(rig.model->today());

    // Earlier values that a later read of this load would replace.
    OverviewTrends earlierTrends;
    // Only the app ID is set, which makes the value easy to tell from one that was read. With
    // trends marked and charts emptied, applying either read would show: trends would differ from
    // the mark, and charts would no longer be empty.
    earlierTrends.appID = *app.id;
    rig.model->pageReads().trendsRead = earlierTrends;
    rig.model->pageReads().chartsRead = std::nullopt;
    const std::optional<TodayModel> earlierToday = rig.model->pageReads().todayRead.untracked();
    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript("ALTER TABLE tracking RENAME TO tracking_gone");
    });
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    const auto& problems = rig.model->problems.untracked();
    ASSERT_TRUE(problems.contains("today"));
    EXPECT_TRUE(problems.at("today").starts_with("Couldn’t read: ")) << problems.at("today");
    // The prefix alone would tell the user nothing, so the text must be longer than it, meaning
    // that some reason follows.
    EXPECT_GT(problems.at("today").size(), std::string("Couldn’t read: ").size());
    EXPECT_EQ(rig.model->problem(), problems.at("today"));
    EXPECT_EQ(rig.model->pageReads().todayRead.untracked(), earlierToday);
    EXPECT_EQ(rig.model->pageReads().trendsRead.untracked(), earlierTrends);
    EXPECT_FALSE(rig.model->pageReads().chartsRead.untracked());
}

// A keyword page of one tracked phrase of the app, on the App Store.
struct KeywordPageRig : AppModelRig {
    TrackedApp app = follow(Store::appStore, "14141", "Mine", true);
    RivalRig seeds{model->runtime()->db};
    Phrase notes = seeds.trackedOn(app, Market::appStore("fr", "fr"), "notes", "2025-01-01");
    // A second phrase of the same app and market, so that tests can change the phrase while
    // everything else stays equal.
    Phrase other = seeds.trackedOn(app, Market::appStore("fr", "fr"), "carnet", "2025-01-01");

    KeywordPageRig() {
        model->products = {product("Mine", true, {app})};
        model->lastProductID = "mine|Mine";
    }
};

TEST(AppModelLoading, AKeywordPageReadsTheCurrentDaysAndOnlyTheNewestLoadApplies) {
    KeywordPageRig rig;
    rig.model->page = Page::keyword(*rig.app.id, *rig.notes.id);
    rig.model->keywordDays = 7;  // a second load while the first is in flight
    rig.settle();
    ASSERT_TRUE(rig.model->keyword());
    EXPECT_EQ(rig.model->keyword()->phrase.id, rig.notes.id);
    // The series has one entry per day asked for, so its length tells which setting the applied
    // load used: 7 here, and 12 after the next change.
    EXPECT_EQ(rig.model->keyword()->series.size(), 7u);
    EXPECT_FALSE(rig.model->problems.untracked().contains("keyword"));

    // The page stays as it is; changing the number of days is enough to load it again.
    rig.model->keywordDays = 12;
    rig.settle();
    ASSERT_TRUE(rig.model->keyword());
    EXPECT_EQ(rig.model->keyword()->series.size(), 12u);
}

// An app outside the current products is not an error: the load leaves the earlier read in place
// and reports nothing. An unknown phrase of a known app, in the next test, does become a problem.
TEST(AppModelLoading, AKeywordPageOfAnAppOfNoCurrentProductReadsNothing) {
    KeywordPageRig rig;
    rig.model->page = Page::keyword(*rig.app.id, *rig.notes.id);
    rig.settle();
    const std::optional<KeywordDetailModel> before = rig.model->pageReads().keywordRead.untracked();
    ASSERT_TRUE(before);
    // The ID plus 1000 belongs to no app in products. The other phrase is used as well, so a read
    // that did take place would not equal the earlier one.
    rig.model->page = Page::keyword(*rig.app.id + 1000, *rig.other.id);
    rig.settle();
    EXPECT_EQ(rig.model->pageReads().keywordRead.untracked(), before);
    EXPECT_FALSE(rig.model->problems.untracked().contains("keyword"));
}

TEST(AppModelLoading, AnUnknownPhraseIsTheKeywordProblem) {
    KeywordPageRig rig;
    rig.model->page = Page::keyword(*rig.app.id, 999999);
    rig.settle();
    const auto& problems = rig.model->problems.untracked();
    ASSERT_TRUE(problems.contains("keyword"));
    EXPECT_TRUE(problems.at("keyword").starts_with("Couldn’t read: "));
    EXPECT_FALSE(rig.model->pageReads().keywordRead.untracked());
}

TEST(AppModelLoading, AMarketPageReadsItsCountry) {
    KeywordPageRig rig;
    rig.model->page = Page::market(*rig.app.id, "fr");
    rig.settle();
    ASSERT_TRUE(rig.model->market());
    EXPECT_EQ(rig.model->market()->country, "fr");
    EXPECT_EQ(rig.model->market()->app.id, rig.app.id);
    EXPECT_FALSE(rig.model->problems.untracked().contains("market"));
}

// Which loaded read the getters hand out, by the page shown.
TEST(AppModelLoading, TheKeywordAndMarketReadsBelongToTheirPhraseAndCountry) {
    KeywordPageRig rig;
    KeywordDetailModel detail;
    detail.app = rig.app;
    detail.phrase = rig.notes;
    MarketModel market;
    market.app = rig.app;
    market.country = "fr";
    rig.model->pageReads().keywordRead = detail;
    rig.model->pageReads().marketRead = market;
    rig.model->page = Page::today("mine|Mine");
    // Each row gives a page and whether each getter should return a value there. In the second
    // row, for example, the page shows the other phrase, so keyword() is empty while market()
    // still returns the "fr" read.
    const struct {
        Page page;
        bool keyword;
        bool market;
    } cases[] = {
        {Page::keyword(*rig.app.id, *rig.notes.id), true, true},
        {Page::keyword(*rig.app.id, *rig.other.id), false, true},
        {Page::market(*rig.app.id, "fr"), true, true},
        {Page::market(*rig.app.id, "FR"), true, false},  // codes compare exactly
        {Page::market(*rig.app.id, "de"), true, false},
        {Page::today("mine|Mine"), true, true},  // other pages keep them readable for the same app
        {Page::settings(), true, true},
    };
    int row = 0;
    for (const auto& one : cases) {
        rig.model->page = one.page;  // its load runs only when the queue is served: never here
        EXPECT_EQ(rig.model->keyword().has_value(), one.keyword) << "case " << row;
        EXPECT_EQ(rig.model->market().has_value(), one.market) << "case " << row;
        ++row;
    }

    // Another app on screen, or a read of an app without id: never handed out.
    const TrackedApp other = rig.follow(Store::appStore, "15151", "Other", true);
    rig.model->products = {product("Mine", true, {rig.app}), product("Other", true, {other})};
    rig.model->page = Page::today("mine|Other");
    EXPECT_FALSE(rig.model->keyword());
    EXPECT_FALSE(rig.model->market());
    // Going back to the first product makes the app match again, so the missing ID is the one
    // reason left for keyword() to be empty. The changed detail has to be assigned again, because
    // the model holds its own copy.
    rig.model->page = Page::today("mine|Mine");
    detail.app.id.reset();
    rig.model->pageReads().keywordRead = detail;
    EXPECT_FALSE(rig.model->keyword());
}

// Between a change of product and the end of its load, the stored reads are still those of A. All
// four getters have to check whose they are, or B's page would show A's figures for that time.
TEST(AppModelLoading, TodayReadsOfAnotherProductAreNotHandedOut) {
    AppModelRig rig;
    const TrackedApp a = rig.follow(Store::appStore, "16161", "A", true);
    const TrackedApp b = rig.follow(Store::appStore, "17171", "B", true);
    rig.model->products = {product("A", true, {a}), product("B", true, {b})};
    rig.model->page = Page::today("mine|A");
    rig.settle();
    ASSERT_TRUE(rig.model->today());
    ASSERT_TRUE(rig.model->overviewTrends());
    rig.model->page = Page::today("mine|B");  // B's load has not run yet
    EXPECT_TRUE(rig.model->pageReads().todayRead.untracked());
    EXPECT_FALSE(rig.model->today());
    EXPECT_FALSE(rig.model->overview());
    EXPECT_FALSE(rig.model->categoryCharts());
    EXPECT_FALSE(rig.model->overviewTrends());
}

// The store starts on iPad, where this product has no app. Its Mac app comes first in the list,
// yet the reviews page must pass over it and settle on Google Play.
TEST(AppModelLoading, TheReviewsPageTurnsToGooglePlayForAProductWithoutAnAppStoreApp) {
    AppModelRig rig;
    const TrackedApp mac = rig.follow(Store::mac, "90909", "Desk", true);
    const TrackedApp play = rig.follow(Store::googlePlay, "com.desk", "Desk", true);
    rig.model->products = {product("Desk", true, {mac, play})};
    rig.model->store = Store::iPad;
    rig.model->page = Page::reviews();
    rig.settle();
    EXPECT_EQ(rig.model->store.untracked(), Store::googlePlay);
}
