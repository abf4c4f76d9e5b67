// The webhook sender: one request within a time limit, its outcome, and the status it leaves for the
// settings page.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSender.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Web/CurlTransport.h"
#include "support/LocalHTTPServer.h"
#include "support/ScriptedTransport.h"
#include "support/WebhookRig.h"

namespace WebhookSenderTests {

using namespace quorvel;
using namespace quorvel::testing;

// Must be the host of slackAddress, since replies are scripted by host.
constexpr std::string_view slackHost = "hooks.slack.com";
const std::string slackAddress = "https://hooks.slack.com/services/T0/B0/x";
const Note note{"My App", "Rank up"};

using Outcome = WebhookSender::Outcome;

// A rig with the Slack address already saved and one scripted transport. Each call to sender()
// builds a new sender over the same settings and transport, so whatever carries over between two
// sends has gone through the saved status.
struct SenderRig : WebhookRig {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();

    SenderRig() { saveSecret(slackAddress); }
    WebhookSender sender(double timeout = 5) const {
        return WebhookSender(settings(), transport, timeout, now());
    }
    // Scripts a single reply, so a test that sends several times calls this before each send.
    void answer(ScriptedReply reply) { transport->script(std::string(slackHost), {std::move(reply)}); }
};

TEST(WebhookSender, WithNoSavedWebhookNothingIsSentAndTheStatusIsLeftAlone) {
    SenderRig rig;
    // Undoes the save made by the rig's constructor.
    rig.settings().remove();
    // A status is planted first, so that leaving it alone can be told apart from never having had
    // one. The raw text is compared afterwards, which would also catch a rewrite with the same
    // meaning.
    rig.marks->set(R"({"sentAt":"2026-02-01T00:00:00Z"})", WebhookSettings::statusKey);

    // Having no webhook is an outcome of its own and not a failure, so the settings page has
    // nothing to report.
    EXPECT_EQ(rig.sender().send(note), Outcome::noAddress());
    EXPECT_EQ(rig.transport->sends(), 0u);
    EXPECT_EQ(rig.statusMark(), R"({"sentAt":"2026-02-01T00:00:00Z"})");
}

TEST(WebhookSender, ClassifiesEachAnswerAndRecordsIt) {
    using Code = TransportError::Code;
    struct AnswerCase {
        ScriptedReply reply;
        Outcome outcome;
    };
    // Success is 200 to 299, with 199 and 300 testing both edges, and a refusal carries the status
    // it got. Transport errors fall into three groups: a timeout is noAnswer, having no usable
    // connection is offline, and failing to find, reach or keep the host is unreachable.
    const std::vector<AnswerCase> cases = {
        {replyStatus(200), Outcome::sent()},
        {replyStatus(204), Outcome::sent()},
        {replyStatus(299), Outcome::sent()},
        {replyStatus(199), Outcome::failed(WebhookFailure::refused(199))},
        {replyStatus(300), Outcome::failed(WebhookFailure::refused(300))},
        {replyStatus(400), Outcome::failed(WebhookFailure::refused(400))},
        {replyStatus(404), Outcome::failed(WebhookFailure::refused(404))},
        {replyStatus(429), Outcome::failed(WebhookFailure::refused(429))},
        {replyStatus(500), Outcome::failed(WebhookFailure::refused(500))},
        {replyFailure(Code::timedOut), Outcome::failed(WebhookFailure::noAnswer())},
        {replyFailure(Code::notConnectedToInternet), Outcome::failed(WebhookFailure::offline())},
        {replyFailure(Code::internationalRoamingOff), Outcome::failed(WebhookFailure::offline())},
        {replyFailure(Code::dataNotAllowed), Outcome::failed(WebhookFailure::offline())},
        {replyFailure(Code::cannotFindHost), Outcome::failed(WebhookFailure::unreachable())},
        {replyFailure(Code::cannotConnectToHost), Outcome::failed(WebhookFailure::unreachable())},
        {replyFailure(Code::secureConnectionFailed), Outcome::failed(WebhookFailure::unreachable())},
        {replyFailure(Code::networkConnectionLost), Outcome::failed(WebhookFailure::unreachable())},
    };
    for (const AnswerCase& c : cases) {
        // A new rig for each row means the status read back comes from this answer alone.
        SenderRig rig;
        rig.answer(c.reply);
        // Holds both the status and the error code, so a failing row can be found whether it
        // scripted a reply or an error.
        const std::string what =
            std::to_string(c.reply.status) + " " + std::to_string(int(c.reply.error.value_or(Code::unknown)));

        EXPECT_EQ(rig.sender().send(note), c.outcome) << what;
        EXPECT_EQ(rig.transport->sends(), 1u) << what;
        const WebhookStatus status = rig.settings().status();
        if (c.outcome == Outcome::sent()) {
            // A first success fills just the sent time, and a first failure below fills just the
            // failed time and its reason.
            EXPECT_EQ(status, (WebhookStatus{*rig.clock, std::nullopt, std::nullopt})) << what;
        } else {
            EXPECT_EQ(status, (WebhookStatus{std::nullopt, *rig.clock, c.outcome.failure})) << what;
        }
    }
}

TEST(WebhookSender, ASuccessAndAFailureNeverClearEachOther) {
    SenderRig rig;
    // Copied before the clock moves, because the later steps write through rig.clock and the
    // checks count from this moment.
    const Instant first = *rig.clock;
    rig.answer(replyStatus(200));
    ASSERT_EQ(rig.sender().send(note), Outcome::sent());

    *rig.clock = first + std::chrono::hours(24);
    rig.answer(replyStatus(404));
    ASSERT_EQ(rig.sender().send(note), Outcome::failed(WebhookFailure::refused(404)));
    // The stored text is compared as it stands, so a change to its keys, dates or nesting shows
    // here. The first day's sentAt is still there beside the second day's failure.
    EXPECT_EQ(
        rig.statusMark(),
        R"({"sentAt":"2026-03-01T06:07:08Z","failedAt":"2026-03-02T06:07:08Z","failure":{"refused":{"_0":404}}})");
    // Failing because the failure, at 24 hours, is later than the success at 0.
    EXPECT_TRUE(rig.settings().status().failing());

    *rig.clock = first + std::chrono::hours(48);
    rig.answer(replyStatus(204));
    ASSERT_EQ(rig.sender().send(note), Outcome::sent());
    const WebhookStatus status = rig.settings().status();
    // The success at 48 hours replaces the old sentAt but keeps the failure from 24 hours and its
    // reason.
    EXPECT_EQ(status, (WebhookStatus{first + std::chrono::hours(48), first + std::chrono::hours(24),
                                     WebhookFailure::refused(404)}));
    // The kept failure no longer counts, because the last success is newer. failing() weighs the
    // two times and does not just look for a failure.
    EXPECT_FALSE(status.failing());
}

TEST(WebhookSender, AnUnreadableSavedAddressIsRecordedWithoutARequest) {
    // The address is saved with http, which parsing refuses. The second pass also makes the store
    // itself fail, and both must end in the same outcome.
    for (const bool storeFails : {false, true}) {
        SenderRig rig;
        rig.saveSecret("http://hooks.slack.com/services/T0/B0/x");
        // Set after the save, so the address is stored normally and the failure is met by what
        // follows.
        rig.store->failing = storeFails;

        EXPECT_EQ(rig.sender().send(note), Outcome::failed(WebhookFailure::unreadable())) << storeFails;
        EXPECT_EQ(rig.transport->sends(), 0u);
        // Unlike a missing webhook, one that cannot be read is recorded as a failure, although no
        // request went out.
        EXPECT_EQ(rig.settings().status(),
                  (WebhookStatus{std::nullopt, *rig.clock, WebhookFailure::unreadable()}));
    }
}

TEST(WebhookSender, AServiceThatNeverAnswersIsGivenUpAtTheTimeLimit) {
    WebhookRig rig;
    rig.saveSecret(slackAddress);
    // Never answers: holds the request until its task is asked to stop.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto stalled = std::make_shared<ScriptedTransport>();
    stalled->script(std::string(slackHost), {replyStalled(stopped)});
    const WebhookSender sender(rig.settings(), stalled, 0.3, rig.now());

    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = sender.send(note);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(outcome, Outcome::failed(WebhookFailure::noAnswer()));
    // Ten milliseconds under the 0.3-second limit allow for timer rounding, while a sender that
    // gave up at once would still be caught.
    EXPECT_GE(took, std::chrono::milliseconds(290));
    // The upper bound is loose so that a busy machine does not fail the test.
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(stalled->sends(), 1u);
    EXPECT_EQ(rig.settings().status(), (WebhookStatus{std::nullopt, *rig.clock, WebhookFailure::noAnswer()}));
    // The given-up request is asked to stop rather than left running.
    for (int i = 0; i < 400 && !*stopped; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The request can stop slightly after send() has returned, so the loop above allows it up to
    // 400 waits of 5 ms, about two seconds, before this check.
    EXPECT_TRUE(*stopped);
}

TEST(WebhookSender, PostsTheJSONBodyToARealServer) {
    // The handler runs on one of the server's threads while the test reads the strings on its own,
    // hence the lock. All of them are declared before the server, so they outlive it and the
    // handler's references stay valid.
    std::mutex lock;
    std::string body, contentType, userAgent, method;
    LocalHTTPServer server([&](httplib::Server& routes, LocalHTTPServer&) {
        routes.Post("/hook", [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard guard(lock);
            body = request.body;
            method = request.method;
            contentType = request.get_header_value("Content-Type");
            userAgent = request.get_header_value("User-Agent");
            response.status = 204;
        });
        routes.Post("/gone",
                    [](const httplib::Request&, httplib::Response& response) { response.status = 410; });
    });
    // No address is saved in this rig; the ones used are handed straight to send().
    WebhookRig rig;
    // The local server speaks plain HTTP, which the transport has to be told to allow for loopback
    // addresses.
    auto curl =
        std::make_shared<CurlTransport>(10, 15, CurlTransport::Options{.allowPlainHTTPForLoopback = true});
    const WebhookSender sender(rig.settings(), curl, 15, rig.now());
    // Parsing takes https only; a loopback address for the test is made by hand.
    const WebhookAddress local{server.url("/hook"), WebhookAddress::Service::json()};

    // This form of send() takes the address as an argument and does not look up the saved one.
    EXPECT_EQ(sender.send({"My App · App Store", "Up to 3rd in “focus”"}, local), Outcome::sent());
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(method, "POST");
        // Written as two literals that join into one body, with its keys in alphabetical order and
        // the line break as a JSON escape.
        EXPECT_EQ(body, R"({"body":"Up to 3rd in “focus”","text":"My App · App Store\nUp to 3rd in “focus”",)"
                        R"("title":"My App · App Store"})");
        EXPECT_EQ(contentType, "application/json");
        EXPECT_EQ(userAgent, Quorvel::userAgent());
    }
    // The outcome is recorded for an address passed by hand just as for a saved one.
    EXPECT_EQ(rig.settings().status(), (WebhookStatus{*rig.clock, std::nullopt, std::nullopt}));

    const WebhookAddress gone{server.url("/gone"), WebhookAddress::Service::json()};
    // Through the real transport, a 410 still counts as an answer with a status, not as a
    // transport error, so it comes back as refused with its number.
    EXPECT_EQ(sender.send(note, gone), Outcome::failed(WebhookFailure::refused(410)));
}

}  // namespace WebhookSenderTests
