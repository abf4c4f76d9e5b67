// The screen models the application model keeps, and the next steps of the app on screen.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/ReadModels/NextStepDismissals.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Sets just the id and the app, which is what the step filter test below relies on; the other
// fields keep their defaults.
NextStep stepOf(const std::string& id, const TrackedApp& app) {
    NextStep step;
    step.id = id;
    step.app = app;
    return step;
}

}  // namespace

// The reference taken first stays in use after the products change, so the scope has to follow the
// products without another call to nextSteps().
TEST(AppModelScreenModels, TheToDoModelIsMadeOnceAndScopedToTheShownProduct) {
    AppModelRig rig;
    NextStepsModel& first = rig.model->nextSteps();
    EXPECT_EQ(&first, &rig.model->nextSteps());
    EXPECT_FALSE(first.scope());  // no product shown

    const TrackedApp app = rig.follow(Store::appStore, "21212", "Mine", true);
    // No product id is chosen here: the single product becomes the shown one by itself, and the
    // scope turns from no value into the ids of its apps.
    rig.model->products = {product("Mine", true, {app})};
    EXPECT_EQ(first.scope(), (std::set<int64_t>{*app.id}));
}

TEST(AppModelScreenModels, TheToDoDismissalsAreReadFromTheDatabaseSetting) {
    AppModelRig rig;
    // Stored before the second model is made, because that model's readKept() is what has to pick
    // the value up.
    SettingStore::setSetting(rig.db(), NextStepDismissals::storageKey, R"({"s1":"2025-03-14"})");
    rig.model.reset();  // the first process ends before the next starts
    auto model = rig.another();
    // The kept dismissals arrive through the queue, so they are looked at only once the read has
    // finished.
    ASSERT_TRUE(awaitOnMain(rig.queue, model->nextSteps().readKept()));
    // A step dismissed on 14 March comes back 14 days later, on 28 March.
    EXPECT_EQ(model->nextSteps().dismissals.untracked().back("s1"), (Day{2025, 3, 28}));
    // Written through the model's store and looked up through its runtime's database, which shows
    // that both use the same setting key.
    model->nextSteps().store().write("{}");
    EXPECT_EQ(SettingStore::setting(*model->runtime()->db, NextStepDismissals::storageKey), "{}");
}

TEST(AppModelScreenModels, StepsForAnAppAreThoseOfEveryAppOfItsProduct) {
    AppModelRig rig;
    const TrackedApp phone = rig.follow(Store::appStore, "31313", "Mine", true);
    const TrackedApp tablet = rig.follow(Store::iPad, "31313", "Mine", true);
    const TrackedApp play = rig.follow(Store::googlePlay, "com.mine", "Mine", true);
    const TrackedApp other = rig.follow(Store::appStore, "41414", "Other", true);
    rig.model->products = {product("Mine", true, {phone, tablet, play}), product("Other", true, {other})};
    // With two products the shown one is picked by id, here "mine|" followed by the product's
    // name.
    rig.model->lastProductID = "mine|Mine";
    NextStepsModel& steps = rig.model->nextSteps();
    // The report mixes both products on purpose. Asking for the tablet gives p, t and g in the
    // report's order: o belongs to the other product and hidden is dismissed.
    steps.report = NextStepsReport{Day{2025, 3, 10},
                                   {stepOf("p", phone), stepOf("o", other), stepOf("t", tablet),
                                    stepOf("g", play), stepOf("hidden", phone)}};
    // Dismissed one day before the report's day, so the 14 days are still running and the step
    // stays away.
    steps.dismissals.mutate([](NextStepDismissals& all) { all.dismiss("hidden", Day{2025, 3, 9}); });

    std::vector<std::string> found;
    for (const NextStep& step : rig.model->steps(tablet))
        found.push_back(step.id);
    EXPECT_EQ(found, (std::vector<std::string>{"p", "t", "g"}));

    // An id that no product holds gives an empty list, not the steps of the shown product.
    TrackedApp stranger;
    stranger.id = 999999;
    EXPECT_TRUE(rig.model->steps(stranger).empty());
}

// The two models reach different fields of the application model: a failed proposal ends up in
// failure, a message of the reviews in notice, each with its text unchanged.
TEST(AppModelScreenModels, TheProposerAndReviewsModelsReportThroughTheModel) {
    AppModelRig rig;
    ProposerModel& proposer = rig.model->proposer();
    EXPECT_EQ(&proposer, &rig.model->proposer());
    proposer.fail("The proposal couldn’t be made.");
    EXPECT_EQ(rig.model->failure.untracked(), "The proposal couldn’t be made.");

    ReviewsModel& reviews = rig.model->reviews();
    EXPECT_EQ(&reviews, &rig.model->reviews());
    reviews.notify("Reply sent.");
    EXPECT_EQ(rig.model->notice.untracked(), "Reply sent.");
}

TEST(AppModelScreenModels, TheAppOnScreenMovesTheProposerAndTheReviewsPage) {
    AppModelRig rig;
    const TrackedApp phone = rig.follow(Store::appStore, "51515", "Mine", true);
    const TrackedApp tablet = rig.follow(Store::iPad, "51515", "Mine", true);
    const TrackedApp other = rig.follow(Store::appStore, "61616", "Other", true);
    StoreReview review;
    review.id = "r1";
    review.rating = 4;
    review.title = "Good";
    // The review is kept under the phone's id alone, so finding it while the iPad entry is shown
    // proves that the page reads the App Store entry.
    ReviewStore::saveReviews(rig.db(), {review}, *phone.id, now());
    rig.model->products = {product("Mine", true, {phone, tablet}), product("Other", true, {other})};
    rig.model->lastProductID = "mine|Mine";
    rig.model->store = Store::iPad;
    rig.model->page = Page::reviews();
    rig.settle();
    // The proposer stays with the iPad entry itself, unlike the reviews page checked next.
    EXPECT_EQ(rig.model->proposer().app.untracked(), tablet);
    // The iPad entry shows the reviews its App Store entry holds.
    ASSERT_TRUE(rig.model->reviews().app.untracked());
    EXPECT_EQ(rig.model->reviews().app.untracked()->id, phone.id);
    ASSERT_EQ(rig.model->reviews().reviews.untracked().size(), 1u);
    EXPECT_EQ(rig.model->reviews().reviews.untracked()[0].id, "r1");

    // Both sheets are set by hand so that the assignments below have something to close or to
    // leave open.
    rig.model->localWords = std::make_shared<LocalWordsModel>(std::nullopt, std::nullopt,
                                                              rig.model->shownProductApps(), std::nullopt);
    rig.model->theirKeywords = TheirKeywords::Target{Store::iPad, "71717", "Rival"};
    rig.model->store = Store::iPad;  // the same app: the sheet stays open
    EXPECT_TRUE(rig.model->theirKeywords.untracked());
    EXPECT_TRUE(rig.model->localWords.untracked());
    rig.model->lastProductID = "mine|Other";
    rig.model->store = Store::appStore;
    // Checked before the queue settles: the assignments alone close both sheets and empty the
    // reviews page.
    EXPECT_FALSE(rig.model->theirKeywords.untracked());
    EXPECT_FALSE(rig.model->localWords.untracked());
    EXPECT_EQ(rig.model->proposer().app.untracked(), other);
    EXPECT_FALSE(rig.model->reviews().app.untracked());  // the other app's page state is gone
    EXPECT_TRUE(rig.model->reviews().reviews.untracked().empty());
    rig.settle();
}
