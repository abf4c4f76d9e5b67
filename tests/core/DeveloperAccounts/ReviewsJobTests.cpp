// The App Store reviews client and the reviews job, against scripted App Store Connect answers.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreReviewsClient.h"
#include "QuorvelCore/DeveloperAccounts/ReviewsJob.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/AccountRigs.h"
#include "support/Fixtures.h"
#include "support/TestKeys.h"
#include "support/Values.h"

namespace quorvel {
namespace ReviewsJobTests {

using testing::ScriptedReply;
using testing::ScriptedTransport;
using testvalues::at;
using testvalues::thrown;

// Apple's scripted answers are registered under this name. The transport keeps a script for each
// host, so the Google Play test can add its own two hosts next to it.
const std::string host = "api.appstoreconnect.apple.com";
// Compared whole with the URL that was sent, so the order of the query parameters counts as well
// as their values. The paging tests append a cursor to it, or hand it back unchanged as a next
// link that loops.
const std::string firstPage =
    "https://api.appstoreconnect.apple.com/v1/apps/123/"
    "customerReviews?include=response&limit=200&sort=-createdDate";

// The id is worked into the title, body and nickname, so a mixed-up field shows in a comparison:
// "r1" gives "Tr1", "Br1" and "Nr1". The default date carries an offset on purpose: 10:20:30 at
// -08:00 has to be read as 18:20:30 UTC.
JSON reviewResource(const std::string& id, const std::string& created = "2024-03-05T10:20:30-08:00") {
    return {{"id", id},
            {"type", "customerReviews"},
            {"attributes",
             {{"rating", 5},
              {"createdDate", created},
              {"title", "T" + id},
              {"body", "B" + id},
              {"reviewerNickname", "N" + id},
              {"territory", "USA"}}}};
}

// The "included" and "links" members are left out altogether when there is nothing to put in them,
// so a page built without a next link is the last one of a read.
std::string reviewsPage(const std::vector<JSON>& reviews, std::optional<std::string> next = {},
                        const std::vector<JSON>& included = {}) {
    JSON document = {{"data", reviews}};
    if (!included.empty())
        document["included"] = included;
    if (next)
        document["links"] = {{"next", *next}};
    return writeJSON(document);
}

// Each call of client() builds a new client from the current members, so a test may change the key
// or the sleeper first. What has to last between calls, such as the sent requests and the recorded
// waits, lives in the shared transport and sleeper.
struct ReviewsRig {
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>(at("2025-03-01 10:00:00.000"));
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    ASCCredentials key{"issuer", "KEY1", testing::p256KeyPEM()};

    AppStoreReviewsClient client() const {
        // The sleeper is also the clock, so waits and timestamps share one virtual time. The
        // lambda copies the shared pointer, which keeps the clock alive for as long as the client
        // needs it.
        return AppStoreReviewsClient(key, transport, sleeper, [s = sleeper] { return s->now(); });
    }
};

TEST(AppStoreReviews, TheFirstRequestAsksForTheNewestReviewsWithTheirResponses) {
    ReviewsRig rig;
    // The response names its review through its own relationship to "r2", while the review
    // resource says nothing of it. The client has to join the two from this side; the landed-post
    // test further down links them from the review's side instead.
    const JSON response = {{"id", "resp1"},
                           {"type", "customerReviewResponses"},
                           {"attributes",
                            {{"responseBody", "Thanks"},
                             {"state", "PENDING_PUBLISH"},
                             {"lastModifiedDate", "2024-03-06T00:00:00.5Z"}}},
                           {"relationships", {{"review", {{"data", {{"id", "r2"}}}}}}}};
    // Of the five resources on the page three come back: one without a rating or with a date that
    // cannot be parsed is skipped, and the rest of the page is still used.
    JSON noRating = reviewResource("bad");
    noRating["attributes"].erase("rating");
    JSON wordDate = reviewResource("bad2", "yesterday");
    // A territory the client cannot map is kept as its lower-case code, "QQQ" to "qqq", whereas
    // "USA" becomes "us". The date covers the form with milliseconds and a Z.
    JSON unknownTerritory = reviewResource("r3", "2024-03-05T18:20:30.123Z");
    unknownTerritory["attributes"]["territory"] = "QQQ";
    rig.transport->script(
        host,
        {{200, reviewsPage({reviewResource("r1"), reviewResource("r2"), noRating, wordDate, unknownTerritory},
                           std::nullopt, {response})}});

    const std::vector<StoreReview> reviews = rig.client().reviews("123", {});
    // An ASSERT, because the next line indexes the first sent request, which must exist. The size
    // check on the reviews guards the indexes below it in the same way.
    ASSERT_EQ(rig.transport->sends(), 1u);
    const HTTPRequest sent = rig.transport->sent()[0];
    EXPECT_EQ(sent.url, firstPage);
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.headers.at("Accept"), "application/json");
    ASSERT_EQ(reviews.size(), 3u);
    EXPECT_EQ(reviews[0], (StoreReview{"r1", 5, "Tr1", "Br1", "Nr1", at("2024-03-05 18:20:30.000"), "us"}));
    // The state PENDING_PUBLISH turns into the final true, and the fraction ".5" into 500
    // milliseconds.
    EXPECT_EQ(reviews[1].reply, (ReviewReply{"resp1", "Thanks", at("2024-03-06 00:00:00.500"), true}));
    EXPECT_EQ(reviews[2].country, "qqq");
    EXPECT_EQ(reviews[2].date, at("2024-03-05 18:20:30.123"));
}

TEST(AppStoreReviews, AReadStopsAtTheKnownReviewsOrAfterFivePages) {
    ReviewsRig rig;
    rig.transport->script(
        host, {{200, reviewsPage({reviewResource("a"), reviewResource("b")}, firstPage + "&cursor=2")}});
    // "b" is already known, so the next link is not followed. The known review is still returned
    // with its page, which makes two reviews and not one.
    EXPECT_EQ(rig.client().reviews("123", {"b"}).size(), 2u);
    EXPECT_EQ(rig.transport->sends(), 1u);

    ReviewsRig endless;
    int page = 0;
    // The answer is made afresh for each request, with a new cursor each time. No link repeats, so
    // the loop check stays quiet and only the page limit can end this read.
    auto counting = std::make_shared<testing::HandlerTransport>([&](const HTTPRequest&) {
        ++page;
        return ScriptedReply{200,
                             reviewsPage({reviewResource("p" + std::to_string(page)), reviewResource("same")},
                                         firstPage + "&cursor=" + std::to_string(page))};
    });
    const std::vector<StoreReview> read = AppStoreReviewsClient(endless.key, counting, endless.sleeper, [] {
                                              return Instant{};
                                          }).reviews("123", {});
    // Page n brings "p" plus n and "same" again. Five pages hold ten resources, and dropping the
    // repeated id leaves p1 to p5 and one "same", which is six.
    EXPECT_EQ(page, 5);
    EXPECT_EQ(read.size(), 6u);  // five pages of one new review, and "same" once
}

TEST(AppStoreReviews, ALoopingOrForeignNextLinkIsAnUnreadableAnswer) {
    // Three links that must not be followed: the page just read, another host, and the right host
    // over plain http. Each ends the whole read with a failure after one request, so the review
    // already read is not returned as a partial result.
    for (const std::string& next :
         {firstPage, std::string("https://elsewhere.example/v1/apps/123/customerReviews"),
          std::string("http://api.appstoreconnect.apple.com/v1/apps/123/customerReviews")}) {
        ReviewsRig rig;
        rig.transport->script(host, {{200, reviewsPage({reviewResource("a")}, next)}});
        EXPECT_EQ(thrown<ReviewsFailure>([&] { rig.client().reviews("123", {}); }),
                  ReviewsFailure::unreadable())
            << next;
        EXPECT_EQ(rig.transport->sends(), 1u);
    }
    ReviewsRig rig;
    // An app id goes into the URL path, and one with a letter in it is refused before any request
    // is made.
    EXPECT_EQ(thrown<ReviewsFailure>([&] { rig.client().reviews("12a", {}); }), ReviewsFailure::unreadable());
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(AppStoreReviews, ReadsAreRetriedWithOneTokenAndWritesAreNot) {
    ReviewsRig rig;
    // Two failures and a success use up three attempts, with waits of 2 and 5 seconds between
    // them. The virtual sleeper records these, so the test does not really wait.
    rig.transport->script(host, {{503, ""}, {503, ""}, {200, reviewsPage({})}});
    EXPECT_TRUE(rig.client().reviews("123", {}).empty());
    EXPECT_EQ(rig.sleeper->sleeps(), (std::vector<double>{2, 5}));
    const auto sent = rig.transport->sent();
    // The first and third attempts are compared, which spans both waits: the token belongs to the
    // read and not to the single attempt.
    EXPECT_EQ(sent[0].headers.at("Authorization"), sent[2].headers.at("Authorization"));

    // A 503 does not tell whether the reply was stored, so sending it again could post twice. The
    // client reports the failure at once and leaves it to the job to find out what happened.
    ReviewsRig post;
    post.transport->script(host, {{503, ""}});
    EXPECT_EQ(thrown<ReviewsFailure>([&] { post.client().reply("Hi", "r1"); }), ReviewsFailure::server(503));
    EXPECT_EQ(post.transport->sends(), 1u);
    EXPECT_TRUE(post.sleeper->sleeps().empty());
}

TEST(AppStoreReviews, AnswersBecomeTheirFailures) {
    // The same status means different things by method. A 404 is notAllowed for a read, a refusal
    // with Apple's own text for a post, and no failure for a delete, since the reply is gone
    // either way. An empty expected value stands for a call that throws nothing.
    const struct {
        std::string method;
        ScriptedReply reply;
        std::optional<ReviewsFailure> expected;
    } cases[] = {
        {"GET", {401, ""}, ReviewsFailure::badCredentials()},
        {"GET", {403, ""}, ReviewsFailure::notAllowed()},
        {"GET", {404, ""}, ReviewsFailure::notAllowed()},
        {"POST", {404, R"({"errors":[{"title":"gone"}]})"}, ReviewsFailure::refused("gone")},
        {"POST", {409, R"({"errors":[{"detail":"exists"}]})"}, ReviewsFailure::refused("exists")},
        {"DELETE", {404, ""}, std::nullopt},
        {"DELETE", {204, ""}, std::nullopt},
        {"GET", testing::replyFailure(TransportError::Code::timedOut), ReviewsFailure::server(0)},
        {"GET", testing::replyFailure(TransportError::Code::notConnectedToInternet),
         ReviewsFailure::offline()},
        {"GET", {418, ""}, ReviewsFailure::server(418)},
    };
    for (const auto& c : cases) {
        ReviewsRig rig;
        rig.transport->script(host, {c.reply});
        auto error = thrown<ReviewsFailure>([&] {
            if (c.method == "GET")
                rig.client().reviews("123", {});
            else if (c.method == "POST")
                rig.client().reply("Hi", "r1");
            else
                rig.client().deleteReply("resp-1");
        });
        EXPECT_EQ(error, c.expected) << c.method << " " << c.reply.status;
    }
    // A key that cannot sign gives the same failure as a 401 from Apple, but without a request
    // being sent.
    ReviewsRig badKey;
    badKey.key.privateKeyPEM = "not a key";
    EXPECT_EQ(thrown<ReviewsFailure>([&] { badKey.client().reviews("123", {}); }),
              ReviewsFailure::badCredentials());
    EXPECT_EQ(badKey.transport->sends(), 0u);
}

TEST(AppStoreReviews, APostSendsTheResponseDocumentAndReadsTheAnswer) {
    ReviewsRig rig;
    // The two answers are used up in order by the two reply calls below: first a full document,
    // then a 201 with no body.
    rig.transport->script(
        host,
        {{201, R"({"data":{"id":"n1","attributes":{"responseBody":"Hi / there","state":"PUBLISHED"}}})"},
         {201, ""}});
    // The answer has no lastModifiedDate, so the date stays empty and is not filled in from the
    // clock.
    EXPECT_EQ(rig.client().reply("Hi / there", "r1"), (ReviewReply{"n1", "Hi / there", std::nullopt, false}));
    // The body is compared as text, which fixes the alphabetical order of the keys and the
    // unescaped slash in "Hi / there".
    EXPECT_EQ(
        rig.transport->sent()[0].body,
        R"({"data":{"attributes":{"responseBody":"Hi / there"},"relationships":{"review":{"data":{"id":"r1","type":"customerReviews"}}},"type":"customerReviewResponses"}})");
    EXPECT_EQ(rig.transport->sent()[0].url,
              "https://api.appstoreconnect.apple.com/v1/customerReviewResponses");
    // A 201 without a readable body still counts as posted. The reply is then built from the text
    // that was sent and the current time, marked as pending, and has no id.
    EXPECT_EQ(rig.client().reply("Hello", "r1"),
              (ReviewReply{std::nullopt, "Hello", rig.sleeper->now(), true}));
}

// --- The job ------------------------------------------------------------------------------------

struct JobRig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    ReviewsRig asc;
    // Copied from the key in asc, so asc has to be declared above it: members are initialised in
    // the order of their declaration.
    std::optional<ASCCredentials> appleKey = asc.key;
    std::optional<PlayServiceAccount> play;
    // Runs inside the credentials lookup. A test makes it throw to play an account store that
    // fails before any request is made.
    std::function<void()> beforeKey;

    // The two account lambdas hold a pointer to the rig and read its members when they are called,
    // so a job must not outlive its rig. Transport and sleeper are taken over when the job is
    // built, so a test that swaps the sleeper has to do so before calling job().
    ReviewsJob job() {
        ReviewsJob job;
        job.db = db;
        job.transport = asc.transport;
        job.sleeper = asc.sleeper;
        job.calendar = Calendar{"Europe/Paris"};
        job.appleCredentials = [this](const std::string&) {
            if (beforeKey)
                beforeKey();
            return appleKey;
        };
        job.playAccount = [this] { return play; };
        return job;
    }
    // The app goes in without an id and comes back with the one the database gave it. Tests need
    // the returned value, since the review calls take that id.
    TrackedApp add(Store store, const std::string& id, bool mine = true) {
        return db->upsert(TrackedApp{std::nullopt, store, id, "App " + id, mine});
    }
    // Reads the column as raw text, without going through ReviewStore, so the tests fix the stored
    // JSON itself. The app must have been saved, because its id is dereferenced.
    std::optional<std::string> storedStatus(const TrackedApp& app) {
        return db->read([&](SQLiteConnection& connection) {
            return connection.scalar<std::string>("SELECT status FROM review_status WHERE app_id = ?",
                                                  *app.id);
        });
    }
};

TEST(ReviewsJobs, TheDailyRunReadsEachOwnAppOnceADay) {
    JobRig rig;
    // Only "123" and "321" lead to requests. The iPad entry shares the iPhone app's id and causes
    // no second read, "456" is not an own app, and "789" was already read today.
    const TrackedApp iphone = rig.add(Store::appStore, "123");
    rig.add(Store::iPad, "123");
    rig.add(Store::appStore, "456", false);
    const TrackedApp readToday = rig.add(Store::mac, "789");
    const TrackedApp readYesterday = rig.add(Store::appStore, "321");
    const Calendar paris{"Europe/Paris"};
    // It is 00:10 in Paris on 1 March. The read at 00:05 counts as today and the one at 23:50 as
    // yesterday, though only twenty minutes have passed. In UTC all three times fall on 28
    // February, so this also proves that the day is taken from the job's calendar.
    rig.asc.sleeper = std::make_shared<VirtualSleeper>(testvalues::localTime(paris, 2025, 3, 1, 0, 10));
    ReviewStore::setReviewsStatus(
        *rig.db, ReviewsStatus::read(testvalues::localTime(paris, 2025, 3, 1, 0, 5)), *readToday.id, {});
    ReviewStore::setReviewsStatus(*rig.db,
                                  ReviewsStatus::read(testvalues::localTime(paris, 2025, 2, 28, 23, 50)),
                                  *readYesterday.id, {});
    // One scripted answer serves both requests, so each of the two apps gets "a" and "b". That
    // makes the four reviews in the report.
    rig.asc.transport->script(host, {{200, reviewsPage({reviewResource("a"), reviewResource("b")})}});

    const ReviewsReport report = rig.job().run();
    EXPECT_EQ(report, (ReviewsReport{2, 4}));
    const auto sent = rig.asc.transport->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url, firstPage);
    EXPECT_NE(sent[1].url.find("/v1/apps/321/"), std::string::npos);
    EXPECT_EQ(ReviewStore::reviews(*rig.db, *iphone.id).size(), 2u);
    EXPECT_EQ(rig.storedStatus(iphone),
              writeJSON(JSON(ReviewsStatus::read(testvalues::localTime(paris, 2025, 3, 1, 0, 10)))));
}

TEST(ReviewsJobs, EachFailureIsStoredAsItsStatus) {
    // The statuses are the exact stored text. Rows containing server(...) need the raw string
    // delimiter j, because the characters )" inside them would otherwise end the literal early.
    const struct {
        std::string name;
        std::vector<ScriptedReply> replies;
        bool noKey;
        std::string status;
    } cases[] = {
        {"no key", {}, true, R"({"notConnected":{}})"},
        {"refused key", {{401, ""}}, false, R"({"failed":{"_0":"badCredentials"}})"},
        {"no role", {{403, ""}}, false, R"({"roleMissing":{}})"},
        {"three 503", {{503, ""}}, false, R"j({"failed":{"_0":"server(503)"}})j"},
        {"time-out",
         {testing::replyFailure(TransportError::Code::timedOut)},
         false,
         R"j({"failed":{"_0":"server(0)"}})j"},
        {"offline",
         {testing::replyFailure(TransportError::Code::notConnectedToInternet)},
         false,
         R"({"failed":{"_0":"offline"}})"},
    };
    for (const auto& c : cases) {
        JobRig rig;
        const TrackedApp app = rig.add(Store::appStore, "123");
        if (c.noKey)
            rig.appleKey.reset();
        rig.asc.transport->script(host, c.replies);
        // A failing app does not make the run throw, and it adds nothing to either count; the
        // stored status is where the failure shows.
        EXPECT_EQ(rig.job().run(), ReviewsReport{}) << c.name;
        EXPECT_EQ(rig.storedStatus(app), c.status) << c.name;
    }
    // The store decides how a refusal is named: the App Store row above gives roleMissing for it,
    // Google Play gives permissionMissing. A failure that belongs to replies, such as tooLong,
    // becomes "unreadable" as a read status.
    EXPECT_EQ(ReviewsJob::status(ReviewsFailure::notAllowed(), Store::googlePlay),
              ReviewsStatus::permissionMissing());
    EXPECT_EQ(ReviewsJob::status(ReviewsFailure::tooLong(350), Store::googlePlay),
              ReviewsStatus::failed("unreadable"));
}

TEST(ReviewsJobs, BeingOfflineNeverHidesTheLastGoodRead) {
    JobRig rig;
    const TrackedApp app = rig.add(Store::appStore, "123");
    const Instant earlier = at("2025-02-01 08:00:00.000");
    ReviewStore::setReviewsStatus(*rig.db, ReviewsStatus::read(earlier), *app.id, earlier);
    rig.beforeKey = [] { throw ASCAccounts::Unanswered("offline"); };
    // The caller is told about the failure, but the stored row keeps both its status and its time.
    EXPECT_EQ(rig.job().refresh(app), ReviewsStatus::failed("offline"));
    EXPECT_EQ(ReviewStore::reviewsStatus(*rig.db, *app.id),
              (ReviewsCheck{ReviewsStatus::read(earlier), earlier}));

    // Any answer from a server is different from being offline: "server(502)" does replace the
    // last good read in the database.
    rig.beforeKey = [] { throw ASCAccounts::Unanswered("server(502)"); };
    EXPECT_EQ(rig.job().refresh(app), ReviewsStatus::failed("server(502)"));
    EXPECT_EQ(ReviewStore::reviewsStatus(*rig.db, *app.id)->status, ReviewsStatus::failed("server(502)"));
}

TEST(ReviewsJobs, ADatabaseFailureIsNotASecretStoreFailure) {
    JobRig rig;
    const TrackedApp app = rig.add(Store::appStore, "123");
    // The read itself has to succeed, so that the refresh gets as far as saving.
    rig.asc.transport->script(host, {{200, reviewsPage({reviewResource("a")})}});
    // Reviews of an app that is gone cannot be saved: the foreign key refuses them.
    TrackedApp gone = app;
    gone.id = 999;
    EXPECT_EQ(rig.job().refresh(gone), ReviewsStatus::failed("database"));

    rig.beforeKey = [] { throw Keychain::Failure(74); };
    EXPECT_EQ(rig.job().refresh(app), ReviewsStatus::failed("keychain"));
    TrackedApp unsaved = app;
    // The hook still throws the keychain failure here, yet the result is "unreadable". An app
    // without an id is therefore turned away before its credentials are looked up.
    unsaved.id.reset();
    EXPECT_EQ(rig.job().refresh(unsaved), ReviewsStatus::failed("unreadable"));
}

TEST(ReviewsJobs, RepliesAreCheckedBeforeAnythingIsSent) {
    JobRig rig;
    const TrackedApp play = rig.add(Store::googlePlay, "com.example.notes");
    const TrackedApp apple = rig.add(Store::appStore, "123");
    const StoreReview review{"r1", 5, "", "Nice", "N", at("2025-01-01 00:00:00.000")};
    auto failure = [&](const std::string& text, const TrackedApp& app) {
        return thrown<ReviewsFailure>([&] { rig.job().reply(text, review, app); });
    };
    // Both sides of the limit: 351 characters are too long, while 350 pass the length check and
    // stop only at the missing Play account. The length is thus checked before the account, and a
    // user without one still learns of a text that is too long.
    EXPECT_EQ(failure(std::string(351, 'a'), play), ReviewsFailure::tooLong(350));
    EXPECT_EQ(failure(std::string(350, 'a'), play), ReviewsFailure::notConnected());
    EXPECT_EQ(failure(" \n\t ", apple), ReviewsFailure::empty());
    EXPECT_EQ(failure(std::string(5971, 'a'), apple), ReviewsFailure::tooLong(5970));
    EXPECT_EQ(thrown<ReviewsFailure>([&] { rig.job().deleteReply(review, play); }),
              ReviewsFailure::cannotDelete());
    EXPECT_EQ(rig.asc.transport->sends(), 0u);

    // A reply of the longest length, wrapped in line breaks, is sent trimmed.
    ReviewStore::saveReviews(*rig.db, {review}, *apple.id, at("2025-01-01 00:00:00.000"));
    rig.asc.transport->script(host, {{201, ""}});
    // With its line breaks the text has 5972 characters, over the limit of 5970. It is accepted
    // because trimming comes before the length check.
    const ReviewReply sent = rig.job().reply("\n" + std::string(5970, 'a') + "\n", review, apple);
    EXPECT_EQ(sent.body, std::string(5970, 'a'));
    // The 201 had no body, so what is stored is the reply built from the trimmed text, equal to
    // the one returned.
    EXPECT_EQ(ReviewStore::reviews(*rig.db, *apple.id)[0].reply, sent);
}

TEST(ReviewsJobs, ReplacingAReplyDeletesTheOldOneFirst) {
    JobRig rig;
    const TrackedApp app = rig.add(Store::appStore, "123");
    StoreReview review{"r1", 5, "", "Nice", "N", at("2025-01-01 00:00:00.000")};
    // The id of the old reply is what the DELETE below is addressed to.
    review.reply = ReviewReply{"old-1", "Old", std::nullopt, false};
    ReviewStore::saveReviews(*rig.db, {review}, *app.id, at("2025-01-01 00:00:00.000"));
    // The delete succeeds and the post after it finds no connection, which leaves the review with
    // neither reply.
    rig.asc.transport->script(
        host, {{204, ""}, testing::replyFailure(TransportError::Code::notConnectedToInternet)});

    // The failure wraps the cause of the failed post, so a caller can tell that the old reply is
    // gone as well as why the new one was not sent.
    EXPECT_EQ(thrown<ReviewsFailure>([&] { rig.job().reply("New", review, app); }),
              ReviewsFailure::oldReplyDeleted(ReviewsFailure::offline()));
    EXPECT_EQ(rig.asc.transport->sent()[0].method, "DELETE");
    EXPECT_EQ(rig.asc.transport->sent()[0].url,
              "https://api.appstoreconnect.apple.com/v1/customerReviewResponses/old-1");
    // The stored reply is cleared although the call as a whole failed, so the database agrees with
    // the store.
    EXPECT_EQ(ReviewStore::reviews(*rig.db, *app.id)[0].reply, std::nullopt);
}

TEST(ReviewsJobs, APostThatFailedButLandedIsASuccess) {
    // Here the review points at its response by id, and the text is found among the included
    // resources. The lambda is called on the spot so that the finished resource can be const.
    const JSON answered = [] {
        JSON resource = reviewResource("r1");
        resource["relationships"] = {{"response", {{"data", {{"id", "n1"}}}}}};
        return resource;
    }();
    auto included = [](const std::string& body) {
        return JSON{
            {"id", "n1"}, {"type", "customerReviewResponses"}, {"attributes", {{"responseBody", body}}}};
    };
    // Both rounds post "Thanks" and get a 503. Only the text found by the read that follows
    // differs, and it decides between success and failure.
    for (const std::string landedText : {"Thanks", "Other"}) {
        JobRig rig;
        const TrackedApp app = rig.add(Store::appStore, "123");
        const StoreReview review{"r1", 5, "", "Nice", "N", at("2025-01-01 00:00:00.000")};
        ReviewStore::saveReviews(*rig.db, {review}, *app.id, at("2025-01-01 00:00:00.000"));
        rig.asc.transport->script(
            host, {{503, ""}, {200, reviewsPage({answered}, std::nullopt, {included(landedText)})}});
        if (landedText == "Thanks") {
            // The trimmed text is what gets compared, so " Thanks " matches "Thanks". The id "n1"
            // and the empty date show that the result comes from the review read back, not from
            // the text that was sent.
            EXPECT_EQ(rig.job().reply(" Thanks ", review, app),
                      (ReviewReply{"n1", "Thanks", std::nullopt, false}));
            EXPECT_EQ(ReviewStore::reviews(*rig.db, *app.id)[0].reply->id, "n1");
        } else {
            // A different text under the review does not prove that this post landed. The first
            // failure, the 503, is thrown, and the foreign text is not stored as the reply.
            EXPECT_EQ(thrown<ReviewsFailure>([&] { rig.job().reply("Thanks", review, app); }),
                      ReviewsFailure::server(503));
            EXPECT_EQ(ReviewStore::reviews(*rig.db, *app.id)[0].reply, std::nullopt);
        }
    }
}

TEST(ReviewsJobs, GooglePlayReviewsAreReadWithTheServiceAccount) {
    JobRig rig;
    const TrackedApp app = rig.add(Store::googlePlay, "com.example.notes");
    rig.play = PlayServiceAccount{"reviews@project.iam.gserviceaccount.com", testkeys::rsaKeyPEM()};
    // Reading Google Play takes two hosts: the service account is first exchanged for an access
    // token, then the reviews are requested.
    rig.asc.transport->script("oauth2.googleapis.com", {testing::replyWith(R"({"access_token":"t"})")});
    rig.asc.transport->script("androidpublisher.googleapis.com",
                              {testing::replyWith(fixtures::handMade("play-reviews", "page-last.json"))});
    const ReviewsReport report = rig.job().run();
    EXPECT_EQ(report.apps, 1);
    // The count is checked against the database and not a fixed number, so the fixture may change.
    // The check for more than zero keeps an empty read from passing.
    EXPECT_EQ(report.reviews, static_cast<int64_t>(ReviewStore::reviews(*rig.db, *app.id).size()));
    EXPECT_GT(report.reviews, 0);

    ReviewStore::setReviewsStatus(*rig.db, ReviewsStatus::failed("offline"), *app.id, {});
    rig.asc.transport->script("androidpublisher.googleapis.com", {{403, ""}});
    EXPECT_EQ(rig.job().refresh(app), ReviewsStatus::permissionMissing());
    // Without an account the refresh ends as notConnected, although the 403 was the last answer
    // scripted for Google Play.
    rig.play.reset();
    EXPECT_EQ(rig.job().refresh(app), ReviewsStatus::notConnected());
}

}  // namespace ReviewsJobTests
}  // namespace quorvel
