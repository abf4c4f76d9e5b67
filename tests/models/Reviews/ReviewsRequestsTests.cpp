// The reviews page's requests through the session: the filter's parameters, the composer and draft
// requests, and the review methods' question for an id that names no loaded review.
#include <gtest/gtest.h>

#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "support/ModelHandle.h"
#include "support/ServerRig.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testing::ServerRig;

// Four stars by default, which lets a filter on one star hide every review made here.
StoreReview reviewOf(const std::string& id, std::optional<ReviewReply> reply = std::nullopt) {
    StoreReview review;
    review.id = id;
    review.rating = 4;
    review.body = "Body " + id;
    review.date = testvalues::at("2025-01-01 00:00:00.000");
    review.reply = std::move(reply);
    return review;
}

TEST(ReviewsRequests, TheFilterChangesOnlyTheGivenParts) {
    // Place and stars are both set, so a part that gets cleared can be told from one left alone.
    const ReviewFilter start{"us", 3, false};
    // An empty place clears the place. Stars outside 1 to 5, such as 0, 6 or -2, clear the stars,
    // and 4.9 is cut to 4. A value of the wrong type, such as "5" or "yes", changes nothing.
    const struct {
        std::string params;
        ReviewFilter expected;
    } cases[] = {
        {R"({"place":""})", {std::nullopt, 3, false}},
        {R"({"place":"fr"})", {"fr", 3, false}},
        {R"({"stars":0})", {"us", std::nullopt, false}},
        {R"({"stars":6})", {"us", std::nullopt, false}},
        {R"({"stars":-2})", {"us", std::nullopt, false}},
        {R"({"stars":4.9})", {"us", 4, false}},
        {R"({"stars":1e300})", {"us", 3, false}},  // no integer: left as it was
        {R"({"stars":"5"})", {"us", 3, false}},
        {R"({"place":7,"unansweredOnly":"yes"})", {"us", 3, false}},
        {R"({"unansweredOnly":true})", {"us", 3, true}},
        {R"({"place":"de","stars":5,"unansweredOnly":false})", {"de", 5, false}},
        {R"({})", {"us", 3, false}},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so one case's filter can't leak into the next.
        ServerRig rig;
        rig.start();
        rig.handle().reviews().filter = start;
        rig.handle(R"({"id":1,"method":"reviewsFilter","params":)" + c.params + "}");
        // The answer is the same for ignored values: a part that can't be used is skipped silently
        // and never turns into an error.
        EXPECT_EQ(rig.lines(), std::vector<std::string>{"{\"id\":1,\"result\":{\"done\":true}}\n"})
            << c.params;
        EXPECT_EQ(rig.handle().reviews().filter.untracked(), c.expected) << c.params;
    }
}

TEST(ReviewsRequests, ComposerAndDraftRequests) {
    ServerRig rig;
    rig.start();
    ReviewsModel& reviews = rig.handle().reviews();
    // r1 has a posted reply and r2 has none, so composing r1 has a text to start from.
    reviews.reviews = {reviewOf("r1", ReviewReply{"x", "Thanks"}), reviewOf("r2")};
    reviews.filter = ReviewFilter{std::nullopt, 1, false};  // the requests find filtered-out reviews too

    rig.handle(R"({"id":1,"method":"reviewCompose","params":{"id":"r1"}})");
    EXPECT_EQ(reviews.composing.untracked(), "r1");
    // Opening the composer on an answered review fills the draft with the posted reply, ready for
    // editing.
    EXPECT_EQ(reviews.drafts.untracked().at("r1"), "Thanks");
    rig.handle(R"({"id":2,"method":"reviewDraft","params":{"id":"r1","text":"Thanks a lot"}})");
    rig.handle(R"({"id":3,"method":"reviewCompose","params":{"id":"r1"}})");
    // Opening it again keeps what was typed; the posted "Thanks" must not overwrite "Thanks a
    // lot".
    EXPECT_EQ(reviews.drafts.untracked().at("r1"), "Thanks a lot");
    // A draft without a text is an empty one, for a closed composer too.
    rig.handle(R"({"id":4,"method":"reviewDraft","params":{"id":"r2"}})");
    EXPECT_EQ(reviews.drafts.untracked().at("r2"), "");
    rig.handle(R"({"id":5,"method":"reviewDraft","params":{"id":"r2","text":3}})");
    // A text that is a number counts as no text, so the draft is empty and not "3".
    EXPECT_EQ(reviews.drafts.untracked().at("r2"), "");
    rig.handle(R"({"id":6,"method":"reviewCancel","params":{"id":"r1"}})");
    // Cancel closes the composer and drops the draft of r1 only; the one of r2 is still there at
    // the end of the test.
    EXPECT_FALSE(reviews.composing.untracked());
    EXPECT_FALSE(reviews.drafts.untracked().contains("r1"));
    // Without a runtime the store actions answer and do nothing.
    rig.handle(R"({"id":7,"method":"reviewSend","params":{"id":"r2"}})");
    rig.handle(R"({"id":8,"method":"reviewDelete","params":{"id":"r2"}})");
    rig.handle(R"({"id":9,"method":"reviewsRefresh"})");
    rig.serve();
    EXPECT_TRUE(reviews.sending.untracked().empty());
    EXPECT_TRUE(reviews.errors.untracked().empty());
    EXPECT_EQ(reviews.drafts.untracked().at("r2"), "");

    const std::vector<JSON> messages = rig.messages();
    // Nine requests, one answer each: an extra message or an unanswered request would change the
    // count.
    ASSERT_EQ(messages.size(), 9u);
    for (const JSON& message : messages)
        EXPECT_EQ(message["result"], JSON({{"done", true}})) << writeJSON(message);
}

TEST(ReviewsRequests, AnIdThatNamesNoLoadedReviewIsAskedAbout) {
    const std::vector<std::string> methods = {"reviewCompose", "reviewDraft", "reviewCancel", "reviewSend",
                                              "reviewDelete"};
    // No id, an id of the wrong type and an id that isn't loaded must all end alike. With five
    // methods that makes 15 combinations.
    const std::vector<std::string> params = {R"({})", R"({"id":7})", R"({"id":"r9"})"};
    for (const std::string& method : methods) {
        for (const std::string& given : params) {
            ServerRig rig;
            rig.start();
            ReviewsModel& reviews = rig.handle().reviews();
            // One review is loaded, so "r9" fails because it doesn't match and not because the
            // list is empty.
            reviews.reviews = {reviewOf("r1")};
            rig.handle(R"({"id":1,"method":")" + method + R"(","params":)" + given + "}");
            const std::vector<JSON> messages = rig.messages();
            // Guards messages[0] below. A failed ASSERT leaves the whole test, so the remaining
            // combinations don't run; the method and params printed here tell which one stopped
            // it.
            ASSERT_EQ(messages.size(), 1u) << method << given;
            // The error repeats the method's name, for example "reviewSend: which?".
            EXPECT_EQ(messages[0]["error"], method + ": which?") << given;
            // A refused request leaves no trace: no composer opens, and reviewDraft creates no
            // entry for the unknown id.
            EXPECT_FALSE(reviews.composing.untracked());
            EXPECT_TRUE(reviews.drafts.untracked().empty());
        }
    }
}

}  // namespace
}  // namespace quorvel
