// The alert e-mail relay client: the four requests as sent, every answer and status it reads, and the
// stored form of its errors.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailClient.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "support/ScriptedTransport.h"
#include "support/Values.h"

namespace AlertEmailClientTests {

using namespace quorvel;
using quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;
using testvalues::at;
using Kind = AlertEmailError::Kind;

// A well-formed machine code: 64 characters, lowercase. The same length in capitals, or one
// character fewer, is refused before anything is sent.
const std::string machine(64, 'a');
const std::string version(Quorvel::version);
// The client's clock always returns this instant, so a wait of n seconds is expected as exactly
// readAt + n.
const Instant readAt = at("2024-05-01 12:00:00.000");

// A client wired to a scripted transport, a counting token source and a fixed clock. The token
// function captures this, so a Rig must stay where it was built and not be copied or moved.
// transport is declared before client because members are initialised in that order and the client
// takes it.
struct Rig {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    int tokenAsked = 0;
    AlertEmailClient client{[this] {
                                ++tokenAsked;
                                return std::optional<std::string>("secret-token");
                            },
                            machine,
                            transport,
                            Quorvel::version,
                            Quorvel::userAgent(),
                            [] { return readAt; }};

    // Adds one reply to the queue. Replies are used up in the order they were added, one for each
    // request, so a test queues them in the order of its calls.
    void answer(ScriptedReply reply) { transport->queue({std::move(reply)}); }
};

// std::get throws when the result holds a Sent, so an unexpected success fails the test instead of
// being compared.
AlertEmailError errorOf(const AlertEmailClient::Result<AlertEmailClient::Sent>& result) {
    return std::get<AlertEmailError>(result);
}

// The plain alert for tests that care about the answer and not about what is sent.
const AlertEmail problem{AlertEmail::StoreProblem{Store::googlePlay, AlertEmail::Problem::blocked}};

TEST(AlertEmailClient, RequestsCarryTheFourHeadersAndSortedBodies) {
    Rig rig;
    // The four replies stand in the order of the calls: start, verify, send, remove.
    rig.answer(ScriptedReply(200, R"({"status":"code_sent","expires_at":900,"now":300})"));
    rig.answer(ScriptedReply(200, R"({"status":"verified"})"));
    rig.answer(ScriptedReply(200, R"({"status":"sent","sends_left":4})"));
    rig.answer(ScriptedReply(200, R"({"status":"removed"})"));
    rig.client.start("a@b.co");
    rig.client.verify("123456");
    // The field left empty here must not appear in the body at all. The mixed case of the country
    // codes and the slash in the text are there for the body check below.
    const AlertEmail change{
        AlertEmail::RivalListingChanged{"Rival", ListingField::subtitle, std::nullopt, "a/b", {"US", "fr"}}};
    rig.client.send(change, "a@b.co");
    rig.client.remove();
    const std::vector<HTTPRequest> sent = rig.transport->sent();
    // Stops the test here, because the checks below index four requests.
    ASSERT_EQ(sent.size(), 4u);
    const std::string base = "https://" + std::string("backup.keldra.app") + "/v1/alert-email/";
    EXPECT_EQ(sent[0].url, base + "start");
    EXPECT_EQ(sent[3].url, base + "remove");
    for (const HTTPRequest& request : sent) {
        EXPECT_EQ(request.method, "POST");
        // The whole map is compared, so an additional header fails as surely as a missing one.
        EXPECT_EQ(request.headers,
                  (std::map<std::string, std::string>{{"content-type", "application/json"},
                                                      {"accept", "application/json"},
                                                      {"user-agent", Quorvel::userAgent()},
                                                      {"authorization", "Bearer secret-token"}}));
    }
    // Bodies are compared as text, so the sorted order of the keys and the lack of spaces are part
    // of what is checked.
    EXPECT_EQ(sent[0].body,
              R"({"address":"a@b.co","machine":")" + machine + R"(","version":")" + version + R"("})");
    // verify is the one request of the four whose body has no version.
    EXPECT_EQ(sent[1].body, R"({"code":"123456","machine":")" + machine + R"("})");
    // "US" goes out as "us" and the order of the countries is kept. The slash in "a/b" is not
    // escaped. The nested alert has its keys sorted too.
    EXPECT_EQ(sent[2].body, R"({"address":"a@b.co","alert":{"competitor":"Rival","countries":["us","fr"],)"
                            R"("field":"subtitle","kind":"rival_listing_changed","new":"a/b"},"machine":")" +
                                machine + R"(","version":")" + version + R"("})");
    EXPECT_EQ(sent[3].body, R"({"machine":")" + machine + R"(","version":")" + version + R"("})");
}

TEST(AlertEmailClient, NothingIsSentWithoutAWellFormedMachineCodeOrAToken) {
    // No code, the right length in capitals, and one character too few: each has to be refused.
    for (const std::optional<std::string>& code :
         {std::optional<std::string>(), std::optional<std::string>(std::string(64, 'A')),
          std::optional<std::string>(std::string(63, 'a'))}) {
        Rig rig;
        rig.client.machine = code;
        EXPECT_EQ(errorOf(rig.client.send(problem, "a@b.co")).kind(), Kind::badRequest);
        // The machine code is checked before the token is asked for, so a bad code never causes a
        // needless token lookup.
        EXPECT_EQ(rig.tokenAsked, 0);
        EXPECT_EQ(rig.transport->sends(), 0u);
    }
    // An empty token counts as no token; otherwise a request would go out with a bare "Bearer ".
    for (const std::optional<std::string>& token :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        Rig rig;
        rig.client.token = [token] { return token; };
        // remove() returns an optional error, so a value here means that it failed.
        EXPECT_TRUE(rig.client.remove().has_value());
        EXPECT_EQ(rig.transport->sends(), 0u);
    }
}

TEST(AlertEmailClient, StartReadsTheExpiryOnTheLocalClock) {
    Rig rig;
    // With the relay's own time in the answer, only the difference counts: 900 - 300 = 600
    // seconds, added to the local clock. A relay clock that is wrong therefore does not shift the
    // expiry. Tries not given read as 5.
    rig.answer(ScriptedReply(200, R"({"status":"code_sent","expires_at":900,"now":300})"));
    // Without "now" there is no difference to take, so 900 is read as seconds since 1970, which is
    // 00:15 on the first day.
    rig.answer(ScriptedReply(200, R"({"status":"code_sent","expires_at":900,"tries":3})"));
    // From here on the answers cannot be read although their status is 200: a wrong status word,
    // no expiry, an array in place of an object, and text that is not JSON.
    rig.answer(ScriptedReply(200, R"({"status":"sent","expires_at":900})"));
    rig.answer(ScriptedReply(200, R"({"status":"code_sent"})"));
    rig.answer(ScriptedReply(200, R"([1,2])"));
    rig.answer(ScriptedReply(200, "not json"));
    EXPECT_EQ(std::get<AlertEmailClient::CodeSent>(rig.client.start("a@b.co")),
              (AlertEmailClient::CodeSent{readAt + std::chrono::seconds(600), 5}));
    EXPECT_EQ(std::get<AlertEmailClient::CodeSent>(rig.client.start("a@b.co")),
              (AlertEmailClient::CodeSent{at("1970-01-01 00:15:00.000"), 3}));
    // Four rounds for the four unreadable answers left in the queue.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::get<AlertEmailError>(rig.client.start("a@b.co")).kind(), Kind::unreadable);
}

TEST(AlertEmailClient, SuccessWordsCompareExactly) {
    Rig rig;
    // A duplicate counts as a success with its flag set, and a missing sends_left reads as 0.
    rig.answer(ScriptedReply(200, R"({"status":"duplicate"})"));
    // A fraction is cut off and not rounded: 2.7 gives 2.
    rig.answer(ScriptedReply(200, R"({"status":"sent","sends_left":2.7})"));
    rig.answer(ScriptedReply(200, R"({"status":"Verified"})"));
    EXPECT_EQ(std::get<AlertEmailClient::Sent>(rig.client.send(problem, "a@b.co")),
              (AlertEmailClient::Sent{true, 0}));
    EXPECT_EQ(std::get<AlertEmailClient::Sent>(rig.client.send(problem, "a@b.co")),
              (AlertEmailClient::Sent{false, 2}));
    // Only the capital letter is wrong, and that is enough to make a 200 answer unreadable.
    EXPECT_EQ(rig.client.verify("123456"), AlertEmailError::of(Kind::unreadable));
}

// The error word refines a status. Under 403, 404 and 422 an unknown word or none falls back to
// server with the status number, while under 400 it becomes badRequest. Only 200 is a success, so
// 201 with a valid body is still a server error. A negative tries_left is raised to 0.
TEST(AlertEmailClient, EveryFailureStatusReadsAsItsCase) {
    using std::chrono::seconds;
    // The first midnight UTC after readAt, twelve hours on. The start limit, the send limit and
    // the busy answer fall back to it when they give no time.
    const Instant midnight = at("2024-05-02 00:00:00.000");
    struct Case {
        const char* what;
        // Either an answer with a status or a failure of the transport itself. A lost connection
        // and a missing one both read as offline, but a timeout reads as network.
        ScriptedReply reply;
        AlertEmailError expected;
    };
    // Without a time, warming_up waits 120 seconds and mailbox_limit a day. A retry_after of 0 in
    // the body is passed over, so the header's " 30 " counts, its spaces trimmed. The plain rate
    // limit is capped at an hour: 7200 becomes 3600. A header date is measured against the
    // answer's own date, 10:01:30 - 10:00:00 = 90 seconds, and added to the local clock; one that
    // is not ahead gives no time.
    const std::vector<Case> cases = {
        {"bad email", ScriptedReply(400, R"({"error":"bad_email"})"), AlertEmailError::of(Kind::badEmail)},
        {"bad alert", ScriptedReply(400, R"({"error":"bad_alert"})"), AlertEmailError::of(Kind::badAlert)},
        {"400 other", ScriptedReply(400, R"({"error":"x"})"), AlertEmailError::of(Kind::badRequest)},
        {"not verified", ScriptedReply(403, R"({"error":"not_verified"})"),
         AlertEmailError::of(Kind::notVerified)},
        {"mismatch", ScriptedReply(403, R"({"error":"address_mismatch"})"),
         AlertEmailError::of(Kind::addressMismatch)},
        {"403 other", ScriptedReply(403, "{}"), AlertEmailError::server(403)},
        {"no code", ScriptedReply(404, R"({"error":"no_code"})"), AlertEmailError::of(Kind::noCode)},
        {"404 other", ScriptedReply(404, ""), AlertEmailError::server(404)},
        {"expired", ScriptedReply(410, R"({"error":"code_expired"})"),
         AlertEmailError::of(Kind::codeExpired)},
        {"wrong code", ScriptedReply(422, R"({"error":"wrong_code","tries_left":2})"),
         AlertEmailError::wrongCode(2)},
        {"wrong code below 0", ScriptedReply(422, R"({"error":"wrong_code","tries_left":-2})"),
         AlertEmailError::wrongCode(0)},
        {"422 other", ScriptedReply(422, R"({"error":"other"})"), AlertEmailError::server(422)},
        {"update", ScriptedReply(426, R"({"minimum":"0.2.0"})"), AlertEmailError::updateRequired("0.2.0")},
        {"update without minimum", ScriptedReply(426, "{}"), AlertEmailError::updateRequired(std::nullopt)},
        {"warming up", ScriptedReply(429, R"({"error":"warming_up"})"),
         AlertEmailError::warmingUp(readAt + seconds(120))},
        {"warming up for", ScriptedReply(429, R"({"error":"warming_up","retry_after":30})"),
         AlertEmailError::warmingUp(readAt + seconds(30))},
        {"start limit", ScriptedReply(429, R"({"error":"start_limit","resets_at":1000,"now":400})"),
         AlertEmailError::startLimit(readAt + seconds(600))},
        {"start limit at midnight", ScriptedReply(429, R"({"error":"start_limit"})"),
         AlertEmailError::startLimit(midnight)},
        {"mailbox limit", ScriptedReply(429, R"({"error":"mailbox_limit"})"),
         AlertEmailError::mailboxLimit(readAt + seconds(86400))},
        {"mailbox limit by header",
         ScriptedReply(429, R"({"error":"mailbox_limit","retry_after":0})", {{"retry-after", " 30 "}}),
         AlertEmailError::mailboxLimit(readAt + seconds(30))},
        {"send limit", ScriptedReply(429, R"({"error":"send_limit"})"), AlertEmailError::sendLimit(midnight)},
        {"rate capped", ScriptedReply(429, "{}", {{"retry-after", "7200"}}),
         AlertEmailError::rateLimited(readAt + seconds(3600))},
        {"rate without time", ScriptedReply(429, "{}"), AlertEmailError::rateLimited(std::nullopt)},
        {"rate by date",
         ScriptedReply(
             429, "{}",
             {{"retry-after", "Wed, 01 May 2024 10:01:30 GMT"}, {"date", "Wed, 01 May 2024 10:00:00 GMT"}}),
         AlertEmailError::rateLimited(readAt + seconds(90))},
        {"rate by earlier date",
         ScriptedReply(
             429, "{}",
             {{"retry-after", "Wed, 01 May 2024 09:59:00 GMT"}, {"date", "Wed, 01 May 2024 10:00:00 GMT"}}),
         AlertEmailError::rateLimited(std::nullopt)},
        {"busy", ScriptedReply(503, R"({"error":"email_busy"})"), AlertEmailError::busy(midnight)},
        {"unavailable", ScriptedReply(503, "<html>"), AlertEmailError::of(Kind::unavailable)},
        {"201", ScriptedReply(201, R"({"status":"sent"})"), AlertEmailError::server(201)},
        {"204", ScriptedReply(204, ""), AlertEmailError::server(204)},
        {"500", ScriptedReply(500, "{}"), AlertEmailError::server(500)},
        {"connection lost", quorvel::testing::replyFailure(TransportError::Code::networkConnectionLost),
         AlertEmailError::of(Kind::offline)},
        {"not connected", quorvel::testing::replyFailure(TransportError::Code::notConnectedToInternet),
         AlertEmailError::of(Kind::offline)},
        {"timed out", quorvel::testing::replyFailure(TransportError::Code::timedOut),
         AlertEmailError::of(Kind::network)},
    };
    for (const Case& one : cases) {
        // A new rig for each case, so no reply left over from one case can answer the next.
        Rig rig;
        rig.answer(one.reply);
        EXPECT_EQ(errorOf(rig.client.send(problem, "a@b.co")), one.expected) << one.what;
    }
}

// A time too large for the clock must not wrap round into the past and lift the hold-off: the relay's
// times lie at most a day ahead of the local clock, and a huge past one stays in the past.
TEST(AlertEmailClient, TimesBeyondADayAheadHoldOffForADay) {
    using std::chrono::seconds;
    // The furthest instant that any hold-off or expiry below may reach, 24 hours after readAt.
    const Instant dayAhead = readAt + seconds(86400);
    struct Case {
        const char* what;
        ScriptedReply reply;
        AlertEmailError expected;
    };
    // Waits are cut to a day: 604,800 seconds becomes 86,400. Resets with "now" use the
    // difference, 1000 - 400 = 600; 1.7e308 minus -1.7e308 overflows a double to infinity and must
    // still give a day. In the other direction the difference stops at a day back. Without "now"
    // the reset is an absolute time: 1714568400 is one hour after readAt, 1715169600 is a week
    // after and is cut to a day, and -1e300 stops at a fixed instant far in the past.
    const std::vector<Case> cases = {
        {"normal wait", ScriptedReply(429, R"({"error":"warming_up","retry_after":30})"),
         AlertEmailError::warmingUp(readAt + seconds(30))},
        {"a day's wait", ScriptedReply(429, R"({"error":"mailbox_limit","retry_after":86400})"),
         AlertEmailError::mailboxLimit(dayAhead)},
        {"a week's wait", ScriptedReply(429, R"({"error":"mailbox_limit","retry_after":604800})"),
         AlertEmailError::mailboxLimit(dayAhead)},
        {"wait past the clock", ScriptedReply(429, R"({"error":"warming_up","retry_after":1e300})"),
         AlertEmailError::warmingUp(dayAhead)},
        {"wait of years", ScriptedReply(429, R"({"error":"warming_up","retry_after":1e12})"),
         AlertEmailError::warmingUp(dayAhead)},
        {"normal reset", ScriptedReply(429, R"({"error":"send_limit","resets_at":1000,"now":400})"),
         AlertEmailError::sendLimit(readAt + seconds(600))},
        {"reset past the clock", ScriptedReply(429, R"({"error":"send_limit","resets_at":1e300,"now":400})"),
         AlertEmailError::sendLimit(dayAhead)},
        {"reset and clock far apart",
         ScriptedReply(503, R"({"error":"email_busy","resets_at":1.7e308,"now":-1.7e308})"),
         AlertEmailError::busy(dayAhead)},
        {"reset far before the clock",
         ScriptedReply(429, R"({"error":"start_limit","resets_at":-1e300,"now":400})"),
         AlertEmailError::startLimit(readAt - seconds(86400))},
        {"reset on no clock", ScriptedReply(429, R"({"error":"start_limit","resets_at":1714568400})"),
         AlertEmailError::startLimit(readAt + seconds(3600))},
        {"reset on no clock a week ahead",
         ScriptedReply(429, R"({"error":"start_limit","resets_at":1715169600})"),
         AlertEmailError::startLimit(dayAhead)},
        {"reset on no clock past it", ScriptedReply(429, R"({"error":"send_limit","resets_at":1e300})"),
         AlertEmailError::sendLimit(dayAhead)},
        {"reset on no clock before it", ScriptedReply(429, R"({"error":"send_limit","resets_at":-1e300})"),
         AlertEmailError::sendLimit(Instant(std::chrono::seconds(-1'000'000'000'000)))},
    };
    // All the cases go through send, whichever limit the reply names, because the time is read
    // from the reply and not from the kind of request.
    for (const Case& one : cases) {
        Rig rig;
        rig.answer(one.reply);
        EXPECT_EQ(errorOf(rig.client.send(problem, "a@b.co")), one.expected) << one.what;
    }
    Rig rig;
    // The expiry of a code obeys the same limit: 1e300 - 300 is far beyond a day, so the code is
    // taken to expire one day after readAt.
    rig.answer(ScriptedReply(200, R"({"status":"code_sent","expires_at":1e300,"now":300})"));
    EXPECT_EQ(std::get<AlertEmailClient::CodeSent>(rig.client.start("a@b.co")).expiresAt, dayAhead);
}

TEST(AlertEmailClient, NextUTCMidnight) {
    // Midnight itself counts as the start of its day, so the answer is the midnight after it and
    // never the instant passed in. Otherwise a limit hit exactly at midnight would end at once.
    EXPECT_EQ(AlertEmailClient::nextUTCMidnight(at("2024-03-10 00:00:00.000")),
              at("2024-03-11 00:00:00.000"));
    // One second before midnight still gives the same midnight as the whole day before it.
    EXPECT_EQ(AlertEmailClient::nextUTCMidnight(at("2024-03-10 23:59:59.000")),
              at("2024-03-11 00:00:00.000"));
    // The step to the next day has to carry over into the next month and year.
    EXPECT_EQ(AlertEmailClient::nextUTCMidnight(at("2024-12-31 12:00:00.000")),
              at("2025-01-01 00:00:00.000"));
}

TEST(AlertEmailError, StoredForm) {
    struct Case {
        const char* text;
        std::optional<AlertEmailError> read;  // none: does not read
    };
    // Exactly one known case name must be present: an unknown key beside it is ignored, but two
    // known ones or none are refused. Its value must be an object, so true does not read.
    // wrongCode needs its triesLeft and busy its until, while rateLimited reads without a time. An
    // unknown field inside the value is ignored. The key "_0" holds the status number of server.
    const std::vector<Case> cases = {
        {R"({"offline":{}})", AlertEmailError::of(Kind::offline)},
        {R"({"offline":{},"extra":1})", AlertEmailError::of(Kind::offline)},
        {R"({"offline":{},"network":{}})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"other":{}})", std::nullopt},
        {R"({"offline":true})", std::nullopt},
        {R"({"wrongCode":{}})", std::nullopt},
        {R"({"wrongCode":{"triesLeft":2}})", AlertEmailError::wrongCode(2)},
        {R"({"rateLimited":{}})", AlertEmailError::rateLimited(std::nullopt)},
        {R"({"updateRequired":{"minimum":"0.2.0","note":"x"}})", AlertEmailError::updateRequired("0.2.0")},
        {R"({"server":{"_0":503}})", AlertEmailError::server(503)},
        {R"({"busy":{"until":"2025-03-01T00:00:00Z"}})",
         AlertEmailError::busy(at("2025-03-01 00:00:00.000"))},
        {R"({"warmingUp":{"until":"2025-03-01T00:02:00Z"}})",
         AlertEmailError::warmingUp(at("2025-03-01 00:02:00.000"))},
        {R"({"busy":{}})", std::nullopt},
    };
    for (const Case& one : cases) {
        const JSON json = parseJSON(one.text);
        if (!one.read) {
            EXPECT_THROW(alertEmailError(json), JSONError) << one.text;
            // Skips the comparison below, which would dereference an empty optional.
            continue;
        }
        EXPECT_EQ(alertEmailError(json), *one.read) << one.text;
    }
    // One error of each shape: without a value, with a number, with a time, and with an optional
    // value left empty. Each must survive being written and read again.
    for (const AlertEmailError& error :
         {AlertEmailError::of(Kind::offline), AlertEmailError::server(503), AlertEmailError::wrongCode(1),
          AlertEmailError::busy(at("2025-03-01 00:00:00.000")),
          AlertEmailError::updateRequired(std::nullopt)}) {
        EXPECT_EQ(alertEmailError(JSON(error)), error);
    }
    // Pins the written text itself. A round trip alone would still pass if writing and reading
    // changed together, and errors already stored would then no longer read.
    EXPECT_EQ(writeJSON(JSON(AlertEmailError::server(503))), R"({"server":{"_0":503}})");
    try {
        alertEmailError(parseJSON("{}"));
    } catch (const JSONError& error) {
        // what() returns a C string, so the characters are compared and not the pointers. The
        // wording is part of the expected behaviour.
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
}

}  // namespace AlertEmailClientTests
