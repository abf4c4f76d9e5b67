// The Google Play reviews client on a scripted transport (one script for the token endpoint, one for
// the API) and a virtual sleeper, so each test pins the exact requests sent and the pauses between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/GooglePlay/PlayReviewsClient.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"
#include "support/TestKeys.h"
#include "support/Values.h"

namespace quorvel {
namespace PlayReviewsTests {

using namespace std::chrono_literals;
using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;
using testing::ScriptedReply;
using testvalues::at;
using testvalues::thrown;

// --- Fixtures -------------------------------------------------------------------------------------

using testkeys::rsaKeyPEM;

// Reads a fixture from the "play-reviews" folder, so the tests below name just the file.
std::string handMade(const std::string& name) {
    return fixtures::handMade("play-reviews", name);
}

const std::string tokenHost(StoreHosts::googleOAuthToken);
const std::string apiHost(StoreHosts::googleAndroidPublisher);
// This value is put into tokenAnswer and expected back in the Authorization header. One test also
// searches failure texts for it, so it has to be distinctive enough not to turn up by chance.
const std::string token = "ya29.reviews-secret-token";
// Built from `token`, so it must stay below it: constants in one file are initialised from top to
// bottom.
const std::string tokenAnswer =
    R"({"access_token":")" + token + R"(","expires_in":3599,"token_type":"Bearer"})";
const std::string tokenLine = "POST https://oauth2.googleapis.com/token";

const std::string package = "com.example.notes";
// The whole first request, query included. Later pages are this line with "&token=" and the
// encoded page token added.
const std::string readLine =
    "GET https://androidpublisher.googleapis.com/androidpublisher/v3/applications/com.example.notes/reviews"
    "?maxResults=100";
// The colon inside the review id and the one before "reply" both stay unescaped in the URL.
const std::string replyLine =
    "POST https://androidpublisher.googleapis.com/androidpublisher/v3/applications/com.example.notes/reviews/"
    "gp:AOqpTOFirst:reply";

// 2024-05-03T08:00:00Z.
const Instant clockReading = Instant(1714723200000ms);

// A page of `count` minimal reviews numbered from `first` ("r1", "r2" ...), with the next token.
std::string pageOf(int first, int count, const std::string& next = "") {
    // The time stamps rise with the number: r1 gets 1714557601 and r250 gets 1714557850.
    // pageOf(101, 100) holds r101 to r200.
    std::string reviews;
    for (int n = first; n < first + count; ++n) {
        if (!reviews.empty())
            reviews += ",";
        reviews += R"({"reviewId":"r)" + std::to_string(n) +
                   R"(","comments":[{"userComment":{"text":"ok","starRating":5,"lastModified":{"seconds":")" +
                   std::to_string(1714557600 + n) + R"("}}}]})";
    }
    std::string body = R"({"reviews":[)" + reviews + "]";
    // An empty `next` leaves the whole "tokenPagination" member out, which is how a last page
    // looks here. The token goes in unescaped, so it must not hold a quote or a backslash.
    if (!next.empty())
        body += R"(,"tokenPagination":{"nextPageToken":")" + next + R"("})";
    return body + "}";
}

// The message is pasted into the JSON as it stands, so keep quotes and backslashes out of it.
std::string googleError(int64_t status, const std::string& message) {
    return R"({"error":{"code":)" + std::to_string(status) + R"(,"message":")" + message + R"("}})";
}

// Adds a body to a plain status reply, for the cases where the client has to read the store's
// error text or cope with having none.
ScriptedReply answered(int64_t status, std::string body) {
    ScriptedReply reply = replyStatus(status);
    reply.body = std::move(body);
    return reply;
}

std::vector<std::string> idsOf(const std::vector<StoreReview>& reviews) {
    std::vector<std::string> ids;
    for (const auto& review : reviews)
        ids.push_back(review.id);
    return ids;
}

// Both ends are included, unlike pageOf, which takes a count: numbered(1, 250) matches the pages
// (1, 100), (101, 100) and (201, 50).
std::vector<std::string> numbered(int first, int last) {
    std::vector<std::string> ids;
    for (int n = first; n <= last; ++n)
        ids.push_back("r" + std::to_string(n));
    return ids;
}

std::optional<Instant> stamp(const std::string& json) {
    std::optional<AnswerJSON::Value> value = AnswerJSON::parse(json);
    // EXPECT does not stop the test, so a text that fails to parse goes on as a null pointer below
    // instead of dereferencing an empty optional. A JSON null is a parsed value, not a failed
    // parse.
    EXPECT_TRUE(value) << json;
    return PlayReviewsClient::timestamp(value ? &*value : nullptr);
}

// Made on first use: the key is generated then, not when the program starts.
PlayServiceAccount serviceAccount() {
    return {"reviews@project.iam.gserviceaccount.com", rsaKeyPEM()};
}

class PlayReviews : public ::testing::Test {
  protected:
    // Each test starts from fresh objects. Tests that loop over cases call reset() again, so that
    // requests and pauses of one case do not count in the next.
    void SetUp() override { reset(); }

    // A new transport whose token endpoint grants a token, a new clock, and a client over both.
    void reset(PlayServiceAccount account = serviceAccount()) {
        // The API host gets no script here. A test that expects a request to reach it must call
        // api() first.
        transport = std::make_shared<testing::ScriptedTransport>();
        transport->script(tokenHost, {replyWith(tokenAnswer)});
        sleeper = std::make_shared<VirtualSleeper>(clockReading);
        // The clock and the pauses share one sleeper, so both run on the same virtual time. The
        // lambda holds its own copy of the pointer: it keeps that sleeper alive, and does not
        // switch to the new one when reset() replaces the member.
        client = PlayReviewsClient(std::move(account), transport, sleeper,
                                   [sleeper = sleeper] { return sleeper->now(); });
    }

    // Replies are used up in order by whatever goes to the API host, reads and replies to reviews
    // alike.
    void api(std::vector<ScriptedReply> replies) { transport->script(apiHost, std::move(replies)); }

    // "METHOD url" of every request, in the order sent.
    std::vector<std::string> sequence() const {
        // Requests to both hosts are listed together, which is what lets the tests pin that the
        // token request comes first.
        std::vector<std::string> lines;
        for (const auto& request : transport->sent())
            lines.push_back(request.method + " " + request.url);
        return lines;
    }

    std::shared_ptr<testing::ScriptedTransport> transport;
    std::shared_ptr<VirtualSleeper> sleeper;
    // Has no transport or sleeper until SetUp() puts a working client in its place, so it must not
    // be used before that.
    PlayReviewsClient client{serviceAccount(), nullptr, nullptr, [] { return clockReading; }};
};

// --- Reading one page -----------------------------------------------------------------------------

TEST(PlayReviewsPage, ReadsEachUsableReviewAndSkipsTheRest) {
    PlayReviewsPage page = PlayReviewsClient::page(handMade("page-mixed.json"));

    // The order of the reviews counts too, as vectors compare element by element. The last entry
    // shows that a reply with a text but no readable time is kept, with an empty date. The clock
    // does not fill it in as it does after sending a reply.
    std::vector<StoreReview> expected = {
        {"gp:AOqpTOFirst", 5, "Great app", "Works well", "Jeanne Martin", at("2024-05-01 10:00:00.500"),
         std::nullopt, "fr_FR",
         ReviewReply{std::nullopt, "Merci / thanks!", at("2024-05-02 10:00:00.000"), false}},
        {"gp:AOqpTOSecond", 4, "", "Works well", "Sam", at("2024-05-01 10:40:00.000"), std::nullopt, "en",
         std::nullopt},
        // "nanos" as a text is not a number: no fraction.
        {"gp:AOqpTOThird", 3, "", "Works well", "", at("2024-05-01 11:40:00.000"), std::nullopt, std::nullopt,
         std::nullopt},
        // The first developer comment has no text: no reply, whatever a later one says.
        {"gp:AOqpTOSilent", 1, "", "", "Ana", at("2024-05-01 13:40:00.000"), std::nullopt, std::nullopt,
         std::nullopt},
        {"gp:AOqpTOLast", 1, "Crashes", "on start", "Lee", at("2024-05-01 14:40:00.000"), std::nullopt,
         "en_GB", ReviewReply{std::nullopt, "Fixed in 1.3", std::nullopt, false}},
    };
    EXPECT_EQ(page.reviews, expected);
    EXPECT_EQ(page.next, "page-2-token");
}

TEST(PlayReviewsPage, AnEmptyNextTokenEndsTheRead) {
    PlayReviewsPage page = PlayReviewsClient::page(handMade("page-last.json"));
    EXPECT_EQ(idsOf(page.reviews), std::vector<std::string>{"gp:AOqpTOOnly"});
    // An optional holding "" does not equal nullopt, so the empty token must have been turned into
    // "no next page" and not just passed on.
    EXPECT_EQ(page.next, std::nullopt);
}

TEST(PlayReviewsPage, ShapesWithoutReviewsReadAsAnEmptyPage) {
    // Once the root is an object, a wrong type inside it counts as absent. In the last body the
    // number 1 is no review, the entry "x" has no comments, and the token 7 is no text, so nothing
    // is left and nothing is thrown.
    for (std::string body : {R"({})", R"({"reviews":{}})", R"({"reviews":"none","tokenPagination":[]})",
                             R"({"reviews":[1,{"reviewId":"x"}],"tokenPagination":{"nextPageToken":7}})"}) {
        EXPECT_EQ(PlayReviewsClient::page(body), PlayReviewsPage{}) << body;
    }
}

TEST(PlayReviewsPage, AnAnswerThatIsNoJSONObjectIsUnreadable) {
    // The root decides: a valid array, string or null fails just like HTML or a cut-off object. An
    // unreadable page must not pass for an empty one, or a failed read would look like an app
    // without reviews.
    for (std::string body : {"", "[]", "\"reviews\"", "null", "<html>503</html>", R"({"reviews":[)"}) {
        EXPECT_EQ(thrown<ReviewsFailure>([&] { PlayReviewsClient::page(body); }),
                  ReviewsFailure::unreadable())
            << body;
    }
}

TEST(PlayReviewsPage, SplitsTitleAndBodyAtTheFirstTab) {
    struct Case {
        std::string text, title, body;
    };
    // Just the first tab divides, so "One\tTwo\tThree" keeps its second tab in the body. Without a
    // tab the whole text is the body. Both parts are trimmed after the split: " Great app " and
    // "\n Works well \n" lose their outer blanks. The trimming also covers the no-break space and
    // the ideographic space, not just ASCII blanks.
    for (const Case& c : std::vector<Case>{
             {"Great app\tWorks well", "Great app", "Works well"},
             {"Works well", "", "Works well"},
             {" Great app \t\n Works well \n", "Great app", "Works well"},
             {"One\tTwo\tThree", "One", "Two\tThree"},
             {"\tOnly a body", "", "Only a body"},
             {"Only a title\t", "Only a title", ""},
             {"\u00a0Café\u3000", "", "Café"},
             {"", "", ""},
         }) {
        EXPECT_EQ(PlayReviewsClient::split(c.text), std::make_pair(c.title, c.body)) << c.text;
    }
}

TEST(PlayReviewsPage, ReadsTimeStamps) {
    const Instant base = at("2024-05-01 10:00:00.000");
    // The seconds are read as a text or as a number, but "nanos" count as a number only: 500000000
    // of them add 500 ms, while the same digits as a text add nothing and do not spoil the
    // seconds.
    EXPECT_EQ(stamp(R"({"seconds":"1714557600"})"), base);
    EXPECT_EQ(stamp(R"({"seconds":1714557600})"), base);
    EXPECT_EQ(stamp(R"({"seconds":"1714557600","nanos":500000000})"), base + 500ms);
    EXPECT_EQ(stamp(R"({"seconds":1714557600,"nanos":"500000000"})"), base);
    EXPECT_EQ(stamp(R"({"seconds":"0"})"), Instant(0ms));
    // Times before 1970 are valid: -86400 seconds is one day before the epoch, or -86400000 ms.
    EXPECT_EQ(stamp(R"({"seconds":"-86400"})"), Instant(-86400000ms));

    // A text must be a whole integer from first to last character, so a leading blank, an
    // exponent, a trailing point and an empty text all fail. The last two are too large for a
    // 64-bit count of seconds. Each gives no time at all, never a clipped or partly read one.
    for (std::string unreadable :
         {R"(null)", R"("1714557600")", R"([1714557600])", R"({})", R"({"seconds":true})",
          R"({"seconds":"soon"})", R"({"seconds":" 1"})", R"({"seconds":"1e9"})", R"({"seconds":""})",
          R"({"seconds":"1."})", R"({"seconds":"99999999999999999999"})", R"({"seconds":1e300})"}) {
        EXPECT_EQ(stamp(unreadable), std::nullopt) << unreadable;
    }
}

TEST(PlayReviewsPage, AllowsOnlyAReviewsReadAndAReply) {
    struct Case {
        std::string method, path;
        bool allowed;
    };
    const std::string base = "/androidpublisher/v3/applications/";
    // The match must cover the whole path and the method is case-sensitive. Package names may hold
    // dots, though ".." is refused; review ids may hold colons but no dots. "a:reply:reply" passes
    // because its id is "a:reply". Queries do not belong in the path given here: "?x=1" is refused
    // although a real read sends "?maxResults=100".
    for (const Case& c : std::vector<Case>{
             {"GET", base + "com.example_app.v2/reviews", true},
             {"POST", base + "com.example/reviews/gp:AOqp-T_O1:reply", true},
             {"POST", base + "com.example/reviews/a:reply:reply", true},
             {"GET", base + "com.example/reviews/gp:1:reply", false},
             {"POST", base + "com.example/reviews", false},
             {"DELETE", base + "com.example/reviews", false},
             {"get", base + "com.example/reviews", false},
             {"GET", base + "com example/reviews", false},
             {"GET", base + "com/example/reviews", false},
             {"GET", base + "/reviews", false},
             {"GET", base + "../reviews", false},
             {"GET", base + "com.example/reviews/", false},
             {"GET", base + "com.example/reviews\n", false},
             {"GET", base + "com.example/reviews?x=1", false},
             {"GET", "/androidpublisher/v3/applications/com.example/edits", false},
             {"POST", base + "com.example/reviews/:reply", false},
             {"POST", base + "com.example/reviews/gp/1:reply", false},
             {"POST", base + "com.example/reviews/gp 1:reply", false},
             {"POST", base + "com.example/reviews/gp.1:reply", false},
             {"POST", base + "com.example/reviews/gp:1:reply/", false},
             {"POST", base + "com.example/reviewsgp:1:reply", false},
         }) {
        EXPECT_EQ(PlayReviewsClient::allowed(c.method, c.path), c.allowed) << c.method << " " << c.path;
    }
}

// --- Reading all pages ----------------------------------------------------------------------------

TEST_F(PlayReviews, ReadsTwoHundredFiftyReviewsInThreeGETs) {
    // The first token holds "/" and "+" on purpose. They must arrive as %2F and %2B, since a bare
    // "+" in a query is commonly read as a space.
    api({replyWith(pageOf(1, 100, "tok/2+a")), replyWith(pageOf(101, 100, "tok3")),
         replyWith(pageOf(201, 50))});

    std::vector<StoreReview> reviews = client.reviews(package);

    EXPECT_EQ(idsOf(reviews), numbered(1, 250));
    // One access token serves all three pages. The third page names no next token, so no fourth
    // GET follows.
    EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, readLine, readLine + "&token=tok%2F2%2Ba",
                                                    readLine + "&token=tok3"}));
    for (const auto& request : transport->sent()) {
        // The token request has headers and a body of its own; the checks below concern the API
        // reads alone.
        if (request.host() != apiHost)
            continue;
        EXPECT_EQ(request.headers, (std::map<std::string, std::string>{{"Authorization", "Bearer " + token},
                                                                       {"Accept", "application/json"}}));
        EXPECT_EQ(request.body, std::nullopt);
    }
    // Pauses belong to retries; going from one page to the next takes none.
    EXPECT_TRUE(sleeper->sleeps().empty());
}

TEST_F(PlayReviews, StopsAfterTenPagesWithoutAnError) {
    std::vector<ScriptedReply> pages;
    // Eleven pages are ready and each names a next one, so it is the client that has to stop and
    // not the script. The loop's first page holds r1 to r100 and names "after-1".
    for (int n = 0; n < 11; ++n)
        pages.push_back(replyWith(pageOf(n * 100 + 1, 100, "after-" + std::to_string(n + 1))));
    api(pages);

    std::vector<StoreReview> reviews = client.reviews(package);

    // Ten pages of 100 make 1000. The cut is silent: the caller gets these reviews and no sign
    // that more exist.
    EXPECT_EQ(idsOf(reviews), numbered(1, 1000));
    std::vector<std::string> expected = {tokenLine, readLine};
    // The first GET carries no token, so tokens 1 to 9 complete the ten requests. "after-10" is
    // received but never sent.
    for (int n = 1; n < 10; ++n)
        expected.push_back(readLine + "&token=after-" + std::to_string(n));
    EXPECT_EQ(sequence(), expected);
}

TEST_F(PlayReviews, ATokenThatComesBackFailsAsUnreadable) {
    // The third page names "A" again, which was already followed. Going on would read the same
    // pages in a circle, so the client throws before a fourth GET, and the 300 reviews read so far
    // are not returned.
    api({replyWith(pageOf(1, 100, "A")), replyWith(pageOf(101, 100, "B")), replyWith(pageOf(201, 100, "A"))});

    EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reviews(package); }), ReviewsFailure::unreadable());
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, readLine, readLine + "&token=A", readLine + "&token=B"}));
}

TEST_F(PlayReviews, RetriesAReadAfterTwoAndFiveSeconds) {
    api({replyStatus(503), replyStatus(503), replyWith(pageOf(1, 3))});

    EXPECT_EQ(idsOf(client.reviews(package)), numbered(1, 3));
    // Virtual seconds: the sleeper records the pauses, so the test does not really wait. The
    // retries reuse the access token, as the single token line below shows.
    EXPECT_EQ(sleeper->sleeps(), (std::vector<double>{2.0, 5.0}));
    EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, readLine, readLine, readLine}));
}

TEST_F(PlayReviews, GivesUpAReadAfterThreeTries) {
    // Retries cover 429 and the 5xx range up to 599. The next test shows that 600 is outside it.
    for (int64_t status : {429, 500, 503, 599}) {
        reset();
        // One scripted reply has to answer all three tries, so this relies on the transport
        // repeating its last reply.
        api({replyStatus(status)});

        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reviews(package); }), ReviewsFailure::server(status));
        // Three tries have two pauses between them. No pause follows the last try, as nothing
        // comes after it.
        EXPECT_EQ(sleeper->sleeps(), (std::vector<double>{2.0, 5.0})) << status;
        EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, readLine, readLine, readLine})) << status;
    }
}

TEST_F(PlayReviews, MapsEveryOtherStatusOfARead) {
    struct Case {
        int64_t status;
        std::string body;
        ReviewsFailure failure;
    };
    // 400, 409 and 412 pass on the store's message, or a fixed text when the body holds none, as
    // with the HTML one. 403 and 404 both become notAllowed, unlike for a reply, where a 404 is
    // refused with its message. Whatever has no meaning of its own keeps its number in server().
    for (const Case& c : std::vector<Case>{
             {400, googleError(400, "Invalid token"), ReviewsFailure::refused("Invalid token")},
             {409, googleError(409, "Conflict"), ReviewsFailure::refused("Conflict")},
             {412, "<html>precondition</html>", ReviewsFailure::refused(Strings::noDetail())},
             {401, googleError(401, "Bad bearer"), ReviewsFailure::badCredentials()},
             {403, googleError(403, "No permission"), ReviewsFailure::notAllowed()},
             {404, googleError(404, "No such app"), ReviewsFailure::notAllowed()},
             {302, "", ReviewsFailure::server(302)},
             {418, "", ReviewsFailure::server(418)},
             {600, "", ReviewsFailure::server(600)},
         }) {
        reset();
        api({answered(c.status, c.body)});

        std::optional<ReviewsFailure> failure = thrown<ReviewsFailure>([&] { client.reviews(package); });
        EXPECT_EQ(failure, c.failure) << c.status;
        // Two sends are the token request and a single GET, which rules out a retry in each case.
        EXPECT_EQ(transport->sends(), 2u) << c.status;
        // Stops here if nothing was thrown, because the next line dereferences the optional.
        ASSERT_TRUE(failure);
        // what() may end up in logs, so the access token must not appear in it.
        EXPECT_EQ(std::string(failure->what()).find(token), std::string::npos);
    }
    EXPECT_TRUE(sleeper->sleeps().empty());
}

TEST_F(PlayReviews, MapsTransportErrorsOfARead) {
    using Code = TransportError::Code;
    struct Case {
        Code code;
        ReviewsFailure failure;
    };
    // The three offline codes mean that the device has no usable connection. Other transport
    // errors become server(0), where 0 stands for a request that got no HTTP status.
    for (const Case& c : std::vector<Case>{
             {Code::notConnectedToInternet, ReviewsFailure::offline()},
             {Code::internationalRoamingOff, ReviewsFailure::offline()},
             {Code::dataNotAllowed, ReviewsFailure::offline()},
             {Code::timedOut, ReviewsFailure::server(0)},
             {Code::networkConnectionLost, ReviewsFailure::server(0)},
             {Code::serverCertificateUntrusted, ReviewsFailure::server(0)},
         }) {
        // There is no reset() in this loop, so all cases share one sleeper and the check after the
        // loop covers every one of them.
        transport->script(tokenHost, {replyWith(tokenAnswer)});
        api({replyFailure(c.code)});
        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reviews(package); }), c.failure) << c.code;
    }
    // Neither kind is retried.
    EXPECT_TRUE(sleeper->sleeps().empty());
}

TEST_F(PlayReviews, CancellationPassesThrough) {
    // A cancelled request must come out as the TransportError itself. Mapped to a ReviewsFailure,
    // a read that the caller stopped would be reported as a fault.
    api({replyFailure(TransportError::Code::cancelled)});
    std::optional<TransportError> transportError = thrown<TransportError>([&] { client.reviews(package); });
    ASSERT_TRUE(transportError);
    EXPECT_EQ(transportError->code(), TransportError::Code::cancelled);

    // A wait in a cancelled task ends the read with the sleeper's own error.
    TaskContext::Scope task{TaskContext()};
    Task::cancelCurrent();
    transport->script(tokenHost, {replyWith(tokenAnswer)});
    // The 503 is what makes the client want to pause before its retry. The task is already
    // cancelled, so that pause throws.
    api({replyStatus(503)});
    EXPECT_TRUE(thrown<CancellationError>([&] { client.reviews(package); }).has_value());
    // A token request and a GET for each of the two reads. The second read ended in its pause, so
    // its retry was never sent.
    EXPECT_EQ(sequence().size(), 4u);
}

TEST_F(PlayReviews, AsksForAFreshTokenForEveryOperation) {
    api({replyWith(pageOf(1, 1)), replyWith(pageOf(2, 1)), replyWith(handMade("reply-answer.json"))});

    client.reviews(package);
    client.reviews(package);
    client.reply("Thanks / merci", "gp:AOqpTOFirst", package);

    // Tokens are not kept between operations, even though the answer says that this one lasts 3599
    // seconds. Within one operation a token is shared by all pages and tries.
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, readLine, tokenLine, readLine, tokenLine, replyLine}));
}

TEST_F(PlayReviews, MapsTokenFailures) {
    using Code = TransportError::Code;
    struct Case {
        ScriptedReply answer;
        ReviewsFailure failure;
    };
    // From the token endpoint a 400 means bad credentials, whereas from the API it is a refusal
    // with a message. A good status without a textual "access_token" is unreadable: 42 is not
    // taken as a token.
    for (const Case& c : std::vector<Case>{
             {answered(400, R"({"error":"invalid_grant"})"), ReviewsFailure::badCredentials()},
             {answered(401, ""), ReviewsFailure::badCredentials()},
             {answered(500, ""), ReviewsFailure::server(500)},
             {replyWith(R"({"token_type":"Bearer"})"), ReviewsFailure::unreadable()},
             {replyWith(R"({"access_token":42})"), ReviewsFailure::unreadable()},
             {replyWith("not json"), ReviewsFailure::unreadable()},
             {replyFailure(Code::notConnectedToInternet), ReviewsFailure::offline()},
             {replyFailure(Code::cannotFindHost), ReviewsFailure::server(0)},
         }) {
        reset();
        // Takes the place of the grant that reset() scripted, so both operations below get the
        // failing answer.
        transport->script(tokenHost, {c.answer});

        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reviews(package); }), c.failure) << c.failure;
        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reply("Thanks", "gp:1", package); }), c.failure)
            << c.failure;
        // Nothing reaches the API without a token.
        EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, tokenLine})) << c.failure;
    }
}

TEST_F(PlayReviews, AKeyThatCannotSignSendsNothing) {
    reset(PlayServiceAccount{"reviews@project.iam.gserviceaccount.com", "not a key"});
    EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reviews(package); }), ReviewsFailure::badCredentials());
    EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reply("Thanks", "gp:1", package); }),
              ReviewsFailure::badCredentials());
    // The token request must be signed with the key, so a key that cannot sign fails before there
    // is anything to send.
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(PlayReviews, RefusesOddNamesBeforeAnyRequest) {
    // The name becomes part of the URL path, where a slash, "..", or "?" would point the request
    // elsewhere. Letters outside ASCII are refused as well, not encoded.
    for (std::string name :
         {"com.example notes", "com/example", "..", "", "com.example?x=1", "com.exämple"}) {
        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reviews(name); }), ReviewsFailure::unreadable())
            << name;
        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reply("Thanks", "gp:1", name); }),
                  ReviewsFailure::unreadable())
            << name;
    }
    for (std::string id : {"gp 1", "gp/1", "gp.1", "", "gp:1?x", "../edits"}) {
        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reply("Thanks", id, package); }),
                  ReviewsFailure::unreadable())
            << id;
    }
    // Not even a token is asked for: the names are checked first, for reads and replies alike.
    EXPECT_EQ(transport->sends(), 0u);
}

// --- Replying -------------------------------------------------------------------------------------

TEST_F(PlayReviews, PostsAReplyOnceAndAnswersItAsConfirmed) {
    api({replyWith(handMade("reply-answer.json"))});

    ReviewReply reply = client.reply("Thanks / merci", "gp:AOqpTOFirst", package);

    // The date is the one in the store's answer and not the clock's, which stands at 2024-05-03
    // 08:00. The final false marks the reply as already confirmed.
    EXPECT_EQ(reply, (ReviewReply{std::nullopt, "Thanks / merci", at("2024-05-02 10:00:00.250"), false}));
    EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, replyLine}));
    // The POST is the last request, after the token request. This is a copy, so it does not depend
    // on the transport's list.
    const HTTPRequest sent = transport->sent().back();
    // A reply carries a Content-Type because it has a body; the reads above send just the other
    // two headers.
    EXPECT_EQ(sent.headers, (std::map<std::string, std::string>{{"Authorization", "Bearer " + token},
                                                                {"Accept", "application/json"},
                                                                {"Content-Type", "application/json"}}));
    EXPECT_EQ(sent.body, R"({"replyText":"Thanks / merci"})");
}

TEST_F(PlayReviews, DatesAReplyByTheClockWhenTheAnswerDoesNot) {
    struct Case {
        std::string answer;
        std::string body;
    };
    // The good status already means that the reply was accepted, so an odd answer must not turn
    // into a failure and tempt the user to send it again. Text and date fall back separately: the
    // first case takes its text from the answer and its date from the clock, while the second has
    // neither (7 is no text, "soon" is no time) and uses the sent text.
    for (const Case& c : std::vector<Case>{
             {handMade("reply-undated.json"), "Thanks / merci"},
             {R"({"result":{"replyText":7,"lastEdited":{"seconds":"soon"}}})", "Sent text"},
             {R"({"result":"done"})", "Sent text"},
             {"", "Sent text"},
             {"<html>ok</html>", "Sent text"},
         }) {
        transport->script(tokenHost, {replyWith(tokenAnswer)});
        api({replyWith(c.answer)});
        EXPECT_EQ(client.reply("Sent text", "gp:1", package),
                  (ReviewReply{std::nullopt, c.body, clockReading, false}))
            << c.answer;
    }
}

TEST_F(PlayReviews, NeverRetriesAReply) {
    struct Case {
        ScriptedReply answer;
        ReviewsFailure failure;
    };
    // 429, 500 and 503 are retried for a read but not here: the store may have taken the reply
    // before the error, and a second POST could send it twice.
    for (const Case& c : std::vector<Case>{
             {replyStatus(503), ReviewsFailure::server(503)},
             {replyStatus(429), ReviewsFailure::server(429)},
             {replyStatus(500), ReviewsFailure::server(500)},
             {answered(404, googleError(404, "Review not found")),
              ReviewsFailure::refused("Review not found")},
             {answered(400, googleError(400, "Reply too long")), ReviewsFailure::refused("Reply too long")},
             {answered(403, googleError(403, "Denied")), ReviewsFailure::notAllowed()},
             {answered(401, ""), ReviewsFailure::badCredentials()},
             {replyFailure(TransportError::Code::timedOut), ReviewsFailure::server(0)},
         }) {
        reset();
        // The second answer is a success, so a client that tried again would return a reply
        // instead of throwing and this test would catch it.
        api({c.answer, replyWith(handMade("reply-answer.json"))});

        EXPECT_EQ(thrown<ReviewsFailure>([&] { client.reply("Thanks", "gp:AOqpTOFirst", package); }),
                  c.failure)
            << c.failure;
        EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, replyLine})) << c.failure;
    }
    EXPECT_TRUE(sleeper->sleeps().empty());
}

// --- The failure record ---------------------------------------------------------------------------

TEST(ReviewsFailureRecord, ComparesCasesAndPayloads) {
    EXPECT_EQ(ReviewsFailure::server(503), ReviewsFailure::server(503));
    EXPECT_NE(ReviewsFailure::server(503), ReviewsFailure::server(0));
    // The same number in two different cases: the case is compared as well as the payload.
    EXPECT_NE(ReviewsFailure::server(350), ReviewsFailure::tooLong(350));
    EXPECT_NE(ReviewsFailure::refused("a"), ReviewsFailure::refused("b"));
    EXPECT_EQ(ReviewsFailure::oldReplyDeleted(ReviewsFailure::server(500)),
              ReviewsFailure::oldReplyDeleted(ReviewsFailure::server(500)));
    // The inner failure takes part in the comparison at its full depth, so two records that differ
    // just in the cause are different.
    EXPECT_NE(ReviewsFailure::oldReplyDeleted(ReviewsFailure::server(500)),
              ReviewsFailure::oldReplyDeleted(ReviewsFailure::server(502)));
    EXPECT_NE(ReviewsFailure::oldReplyDeleted(ReviewsFailure::offline()), ReviewsFailure::offline());
}

TEST(ReviewsFailureRecord, DescribesItselfWithoutTheStoresMessage) {
    EXPECT_STREQ(ReviewsFailure::server(503).what(), "ReviewsFailure.server(503)");
    // The store's message is free text that could hold a secret, as this one does, so what() names
    // the case alone. storeMessage() is the way to get the text.
    EXPECT_STREQ(ReviewsFailure::refused("token ya29.x").what(), "ReviewsFailure.refused");
    // Only the outermost case carries the "ReviewsFailure." prefix; nested causes are written
    // without it.
    EXPECT_STREQ(
        ReviewsFailure::oldReplyDeleted(ReviewsFailure::oldReplyDeleted(ReviewsFailure::tooLong(350))).what(),
        "ReviewsFailure.oldReplyDeleted(oldReplyDeleted(tooLong(350)))");
    EXPECT_EQ(ReviewsFailure::refused("Too long").storeMessage(), "Too long");
    // A status is not a limit: limit() answers 0 for a case that has none, rather than handing out
    // the 503.
    EXPECT_EQ(ReviewsFailure::server(503).limit(), 0);
}

}  // namespace PlayReviewsTests
}  // namespace quorvel
