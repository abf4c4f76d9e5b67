// The reviews model inside the application model: its notices become the window's notice for 4 s,
// and every refresh reads the rating trends.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "support/AccountRigs.h"
#include "support/AppModelRig.h"
#include "support/KeychainHomes.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/ScriptedTransport.h"
#include "support/Values.h"
#include "support/VirtualClock.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Drives the reviews model through the handle of a rigged application model, with rows written
// straight to the rig's database and model work awaited on its main queue. One test puts a
// scripted transport, a virtual sleeper and a virtual clock in place of network and waiting, sends
// a reply, then moves the clock by hand. The other stores a rating and looks for it after a
// refresh.
class ReviewsWiring : public testing::KeychainHomes {
  protected:
    testing::AppModelRig rig;
};

TEST_F(ReviewsWiring, ASentReplysNoticeShowsInTheWindowForFourSeconds) {
    testing::VirtualClock clock(rig.queue);
    // Set before the first notice, so that its time passes only through clock.advance.
    rig.handle().noticePause = clock.pause();
    const TrackedApp app = rig.follow(Store::appStore, "100", "Mine", true);
    StoreReview review;
    review.id = "r1";
    review.rating = 5;
    review.date = testvalues::at("2025-01-01 00:00:00.000");
    ReviewStore::saveReviews(rig.db(), {review}, *app.id, {});

    auto transport = std::make_shared<testing::ScriptedTransport>();
    transport->script("api.appstoreconnect.apple.com", {testing::ScriptedReply(201, "")});
    ReviewsModel& reviews = rig.handle().reviews();
    // Database and calendar come from the runtime handed in, the rest is scripted. The captured
    // pointer keeps the transport alive as long as the factory.
    reviews.jobs = [transport](const Runtime& runtime) {
        ReviewsJob job;
        job.db = runtime.db;
        job.transport = transport;
        job.sleeper = std::make_shared<VirtualSleeper>(testvalues::at("2025-03-01 10:00:00.000"));
        job.calendar = runtime.calendar;
        job.appleCredentials = [](const std::string&) {
            return std::optional(ASCCredentials{"issuer", "KEY1", testing::p256KeyPEM()});
        };
        job.playAccount = [] { return std::optional<PlayServiceAccount>(); };
        return job;
    };
    ASSERT_TRUE(testing::awaitOnMain(rig.queue, reviews.load(app)));
    // send is given only the review, so the reply's text has to be set as its draft first.
    reviews.setDraft(review, "Thanks");
    ASSERT_TRUE(testing::awaitOnMain(rig.queue, reviews.send(review)));
    EXPECT_EQ(rig.handle().notice.untracked(), "Reply sent: Apple checks it before it shows.");
    // 3999 ms and then 1 ms test both sides of the limit: still shown just before 4000 ms, gone at
    // 4000 ms.
    clock.advance(3999ms);
    EXPECT_EQ(rig.handle().notice.untracked(), "Reply sent: Apple checks it before it shows.");
    clock.advance(1ms);
    EXPECT_FALSE(rig.handle().notice.untracked());

    // Another notice within the 4 s keeps showing for its own 4 s.
    reviews.notify("Reply deleted.");
    clock.advance(2s);
    rig.handle().show("Copied.");
    // This reaches 4 s, when the first notice's time ends; "Copied." came at 2 s and has until 6
    // s, so the earlier ending must not clear it.
    clock.advance(2s);
    EXPECT_EQ(rig.handle().notice.untracked(), "Copied.");
}

TEST_F(ReviewsWiring, EveryRefreshReadsTheRatingTrends) {
    const TrackedApp app = rig.follow(Store::appStore, "100", "Mine", true);
    RatingStore::keepRating(rig.db(), *app.id, "us",
                            RatingReading{rig.handle().runtime()->today(), 4.5, 120, true});
    // The row is already stored, so an empty map here shows that the refresh below is what brings
    // it in.
    EXPECT_TRUE(rig.handle().reviews().ratings.untracked().empty());
    ASSERT_TRUE(testing::awaitOnMain(rig.queue, rig.handle().refresh()));
    const std::map<int64_t, RatingTrend>& ratings = rig.handle().reviews().ratings.untracked();
    ASSERT_TRUE(ratings.contains(*app.id));
    EXPECT_EQ(ratings.at(*app.id).country, "us");
}

}  // namespace
}  // namespace quorvel
