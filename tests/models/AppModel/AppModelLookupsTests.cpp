// Lookups, the shown product and the problem to show.
#include <gtest/gtest.h>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "support/AppModelRig.h"

using namespace quorvel;
using namespace quorvel::testing;

// The five follows reuse two ids across stores, so a bare number is ambiguous: "111111" is
// followed on the iPad and the App Store, "222222" on the Mac and on Google Play. The cases settle
// which entry wins and when there is none.
TEST(AppModelLookups, ExistingFindsTheFollowedAppOfAStoreReference) {
    AppModelRig rig;
    // The iPad entry is followed before the App Store one, so the first case can't pass by
    // returning whichever row was added first.
    const TrackedApp ipad = rig.follow(Store::iPad, "111111", "Alpha", true);
    const TrackedApp phone = rig.follow(Store::appStore, "111111", "Alpha", true);
    const TrackedApp mac = rig.follow(Store::mac, "222222", "Beta", false);
    // A Google Play entry with a numeric id is there to collide with the Mac one. A lookup that
    // compared ids alone could return it for an App Store reference.
    const TrackedApp play = rig.follow(Store::googlePlay, "222222", "Beta", false);
    const TrackedApp package = rig.follow(Store::googlePlay, "com.beta.app", "Beta", false);
    struct Case {
        AppReference reference;
        // The store narrows an App Store reference: "111111" with iPad gives the iPad entry, and
        // "222222" with iPad gives nothing, although the Mac entry has that id. A Google Play
        // reference still finds its entry when appStore is passed.
        std::optional<Store> store;
        std::optional<TrackedApp> expected;
    };
    const std::vector<Case> cases = {
        {AppReference::appStore("111111"), std::nullopt, phone},  // the App Store over the iPad
        {AppReference::appStore("111111"), Store::iPad, ipad},
        {AppReference::appStore("222222"), std::nullopt, mac},  // never the Google Play entry
        {AppReference::appStore("222222"), Store::iPad, std::nullopt},
        {AppReference::googlePlay("com.beta.app"), Store::appStore, package},
        {AppReference::googlePlay("com.other"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppModel::existing(c.reference, c.store, rig.db()), c.expected) << c.reference.id;
    (void)play;
}

// Both texts occur twice here and "b" wins because it comes first. Alphabetical order would give
// "a", and so would taking the text that reaches two first.
TEST(AppModelLookups, MostFrequentKeepsTheFirstOfEquallyFrequentTexts) {
    EXPECT_EQ(AppModel::mostFrequent({"b", "a", "a", "b"}), "b");
    // Position only breaks ties: "a" comes second but occurs twice against once.
    EXPECT_EQ(AppModel::mostFrequent({"b", "a", "a"}), "a");
    // An empty list gives no value rather than an empty text.
    EXPECT_EQ(AppModel::mostFrequent({}), std::nullopt);
}

// The expected ids run 2, 1, 3, so neither the order of the ids nor the order in which product A
// was given its apps decides: the App Store app comes before the Google Play one, and product B
// follows after all of A.
TEST(AppModelLookups, AllAppsFollowProductsThenStoreOrder) {
    AppModelRig rig;
    const TrackedApp a1{1, Store::googlePlay, "com.a", "A", true};
    const TrackedApp a2{2, Store::appStore, "11111", "A", true};
    const TrackedApp b{3, Store::mac, "22222", "B", false};
    rig.model->products = {product("A", true, {a1, a2}), product("B", false, {b})};
    EXPECT_EQ(rig.model->allApps(), (std::vector<TrackedApp>{a2, a1, b}));
}

// currentProduct answers for the page alone and can be empty, while shownProduct goes on to fall
// back. The steps below change one input at a time, so their order matters: later ones rely on the
// lastProductID set earlier.
TEST(AppModelShownProduct, FallsBackToTheChosenThenTheFirstOwnThenTheFirstProduct) {
    AppModelRig rig;
    AppModel& model = *rig.model;
    // Without products there is nothing to fall back to, so even shownProduct is empty.
    EXPECT_FALSE(model.shownProduct());
    EXPECT_FALSE(model.appOnScreen());
    EXPECT_FALSE(model.shownProductApps());

    const TrackedApp phone{1, Store::appStore, "11111", "Mine", true};
    const TrackedApp play{2, Store::googlePlay, "com.mine", "Mine", true};
    const TrackedApp rival{3, Store::appStore, "33333", "Rival", false};
    const Product mine = product("Mine", true, {phone, play});
    const Product theirs = product("Rival", false, {rival});
    // The rival stands first in the list, so getting "Mine" below shows that an own product goes
    // before list order.
    model.products = {theirs, mine};

    model.page = Page::settings();
    EXPECT_FALSE(model.currentProduct());
    EXPECT_EQ(model.shownProduct(), mine);
    // A remembered id that matches no product counts as no choice, and the first own product is
    // shown again.
    model.lastProductID = "gone";
    EXPECT_EQ(model.shownProduct(), mine);
    // A remembered id that does match wins over the own products, even when it is a rival's.
    model.lastProductID = theirs.id;
    EXPECT_EQ(model.shownProduct(), theirs);

    model.page = Page::keyword(99, 1);  // an app of no product
    EXPECT_FALSE(model.currentProduct());
    EXPECT_EQ(model.shownProduct(), theirs);
    // The first argument is an app id: 2 is the Google Play app of "Mine", so the page decides
    // although the rival was chosen last.
    model.page = Page::keyword(2, 1);
    EXPECT_EQ(model.currentProduct(), mine);

    model.page = Page::today(mine.id);
    // "Mine" has no iPad app, so no app is on screen. The product's app ids don't depend on the
    // store and still hold both.
    model.store = Store::iPad;
    EXPECT_FALSE(model.appOnScreen());
    EXPECT_EQ(model.shownProductApps(), (std::set<int64_t>{1, 2}));
    // The page still names "Mine" after it left the list. currentProduct must not return a product
    // that is gone, and shownProduct falls back to the one that remains.
    rig.model->products = {theirs};
    EXPECT_FALSE(model.currentProduct());
    EXPECT_EQ(model.shownProduct(), theirs);
}

// An own key goes before a smaller one: "keyword" beats "apps" on the keyword page. Problems of
// other pages stay hidden, so "today" gives nothing on the keyword page. Among the rest the
// smallest key wins, as "apps" does over "schedule" on the settings page.
TEST(AppModelProblems, TheDatabaseFirstThenThePagesOwnThenTheSmallestOtherKey) {
    struct Case {
        std::map<std::string, std::string> problems;
        std::optional<Page> page;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{{"apps", "A"}, {"schedule", "S"}}, Page::settings(), "A"},
        {{{"today", "T"}}, Page::keyword(1, 2), std::nullopt},
        {{{"database", "D"}, {"today", "T"}}, Page::today("mine|X"), "D"},
        {{{"keyword", "K"}, {"apps", "A"}}, Page::keyword(1, 2), "K"},
        {{{"market", "M"}, {"launchPlan", "L"}}, Page::today("mine|X"), std::nullopt},
        {{{"today", "T"}, {"schedule", "S"}}, Page::reviews(), "S"},
        {{{"storeHistory", "H"}}, Page::storeHistory(), "H"},
    };
    for (const Case& c : cases) {
        AppModelRig rig;
        rig.model->page = c.page;
        // The problems are set after the page because a move to another app drops the ones that
        // belong to pages.
        rig.model->problems = c.problems;
        EXPECT_EQ(rig.model->problem(), c.expected) << (c.expected ? *c.expected : "none");
    }
}

// A failure follows the user from page to page, and store to store, until it is closed or another
// one replaces it.
TEST(AppModelProblems, AFailureStaysUntilClosedOrReplaced) {
    AppModelRig rig;
    AppModel& model = *rig.model;
    model.page = Page::keywordTable();
    model.fail("No connection: the measurement stopped.");
    // The last stop is no page at all, which must not clear the failure either.
    for (const std::optional<Page>& next :
         {std::optional<Page>(Page::keywordTable()), std::optional<Page>(Page::settings()),
          std::optional<Page>(Page::apps()), std::optional<Page>()}) {
        model.page = next;
        EXPECT_EQ(model.failure.untracked(), "No connection: the measurement stopped.");
    }
    model.store = Store::googlePlay;
    EXPECT_EQ(model.failure.untracked(), "No connection: the measurement stopped.");

    model.fail("Couldn’t follow.");
    model.page = Page::settings();
    EXPECT_EQ(model.failure.untracked(), "Couldn’t follow.");
    // Closing it is final: the page change that follows doesn't bring the text back.
    model.dismissFailure();
    model.page = Page::apps();
    EXPECT_FALSE(model.failure.untracked());
}

TEST(AppModelProblems, AFailureNotifiesOnlyWhenItsTextChanges) {
    AppModelRig rig;
    int changes = 0;
    // A tracking reports one change at most and is then used up, so it has to be set again after
    // it fires. If the first one stayed armed, the last dismissal would count to 3 instead of 2.
    auto watch = [&] { Observation::track([&] { (void)rig.model->failure.get(); }, [&] { ++changes; }); };
    watch();
    // Dismissing without a failure puts nothing over nothing. It doesn't notify, and the tracking
    // stays armed for the failure below.
    rig.model->dismissFailure();
    EXPECT_EQ(changes, 0);
    rig.model->fail("Couldn’t follow.");
    EXPECT_EQ(changes, 1);
    watch();
    // The same text again is no change, so the second tracking is still armed when the dismissal
    // comes.
    rig.model->fail("Couldn’t follow.");
    EXPECT_EQ(changes, 1);
    rig.model->dismissFailure();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(rig.model->failure.untracked());
}
