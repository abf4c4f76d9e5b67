// The client of the maker's AI service over a scripted transport: the size limits checked before
// sending, the request on the wire, every status and error body the service names, the warm-up waits
// on the virtual clock, the quotas it reports, and answers that are cut off or not JSON.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AI/AIError.h"
#include "QuorvelCore/AI/AINotConnected.h"
#include "QuorvelCore/AI/AIServiceClient.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/ScriptedTransport.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;

namespace {

// Drives AIServiceClient with no network and no real waiting. A test queues replies on the
// scripted transport, makes a call, then compares the reply or error with the requests sent and
// with the quotas and waits that the callbacks recorded. Transport and client share one virtual
// clock, whose list of sleeps shows the waits really made. Clients are built anew for each call,
// but the records live in the fixture and add up within a test. The last tests check the error and
// usage values alone.
const std::string machine(64, 'a');
const std::string schema = R"({"type":"object","properties":{"name":{"type":"string"}}})";

struct Client : ::testing::Test {
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2026-03-10 08:00:00.000"));
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>(clock);
    std::vector<AIQuota> quotas;
    std::vector<double> waits;
    std::optional<std::string> token = "secret-token";
    std::optional<std::string> machineCode = machine;

    // The token is fetched through a callback, but the machine code is handed over here, so a test
    // must set machineCode before it calls this. The callbacks capture the fixture, which the
    // client must therefore not outlive.
    AIServiceClient client() {
        return AIServiceClient([this] { return token; }, machineCode, transport, clock, Quorvel::version,
                               Quorvel::userAgent(),
                               [this](const AIQuota& quota) { quotas.push_back(quota); },
                               [this](double seconds) { waits.push_back(seconds); });
    }

    AIRequest request(std::string system = "Tu es l'assistant.", int64_t maxTokens = 16000) const {
        return AIRequest{std::move(system), "Fiche à proposer : a/b", schema, maxTokens};
    }

    // The error a call ends with, after these answers.
    AIError failing(std::vector<ScriptedReply> replies) {
        transport->queue(std::move(replies));
        try {
            client().send(request());
        } catch (const AIError& error) {
            return error;
        }
        // ADD_FAILURE is used because FAIL returns without a value and cannot stand in a function
        // that returns an AIError. The error returned below only completes the function; the test
        // has already failed.
        ADD_FAILURE() << "the call succeeded";
        return AIError::noText();
    }
};

ScriptedReply answer(int64_t status, std::string body, std::map<std::string, std::string> headers = {}) {
    return ScriptedReply(status, std::move(body), std::move(headers));
}

}  // namespace

TEST_F(Client, SendsOnePostWithSortedKeysAndTheBearerToken) {
    transport->queue({answer(
        200,
        R"({"text":"{\"name\":\"Snap\"}","usage":{"input":120,"output":30,"cache_write":7,"cache_read":2},"model":"x"})")});
    const AIReply reply = client().send(request());
    // The text is itself JSON: it is unescaped once and handed on as a string, not parsed.
    // cache_write and cache_read fill the third and fourth usage fields, and an answer without
    // "remaining" carries no quota.
    EXPECT_EQ(reply, (AIReply{R"({"name":"Snap"})", AIUsage{120, 30, 7, 2}, std::nullopt, false}));
    const std::vector<HTTPRequest> sent = transport->sent();
    // An ASSERT, since the lines below index the first request and must not run on an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].url, "https://backup.keldra.app/v1/ai/proposal");
    EXPECT_EQ(sent[0].headers, (std::map<std::string, std::string>{{"authorization", "Bearer secret-token"},
                                                                   {"content-type", "application/json"},
                                                                   {"user-agent", Quorvel::userAgent()}}));
    // Keys are sorted at every depth, and the schema goes out as a nested object, not as a quoted
    // string: the constant begins with "type", the body with "properties".
    EXPECT_EQ(
        *sent[0].body,
        R"({"machine":")" + machine +
            R"(","max_tokens":16000,"schema":{"properties":{"name":{"type":"string"}},"type":"object"},)"
            R"("system":"Tu es l'assistant.","user":"Fiche à proposer : a/b","version":")" +
            Quorvel::version + R"("})");
    EXPECT_TRUE(quotas.empty());
}

TEST_F(Client, RefusesOversizedRequestsBeforeSending) {
    // Scalar values, not bytes or characters: e with a combining accent counts two.
    std::string system;
    // 20000 pairs of two scalars make 40000, which passes although it is 60000 bytes; the "a"
    // added below makes 40001 and is refused.
    for (int i = 0; i < 20000; ++i)
        system += "e\xCC\x81";
    // Two answers for the two sends that are expected to pass; the refused ones must not use up
    // any.
    transport->queue({answer(200, R"({"text":"ok"})"), answer(200, R"({"text":"ok"})")});
    EXPECT_NO_THROW(client().send(request(system)));
    EXPECT_THROW(client().send(request(system + "a")), AIError);
    // 16000 tokens is the most that passes, and 16001 is the first count refused.
    EXPECT_NO_THROW(client().send(request("s", 16000)));
    try {
        client().send(request("s", 16001));
        FAIL();
    } catch (const AIError& error) {
        EXPECT_EQ(error, AIError::tooLarge());
        EXPECT_FALSE(error.mayHaveCounted());
    }
    AIRequest big = request();
    // The JSON around the filler takes 18 characters, so 49983 times "x" brings the schema to
    // 50001. It stays a valid object, which leaves its length as the reason for the refusal.
    big.schema = R"({"description":")" + std::string(50001 - 18, 'x') + R"("})";
    ASSERT_EQ(big.schema.size(), 50001u);
    EXPECT_THROW(client().send(big), AIError);
    // Five of the calls above asked for a send, but only the two within the limits reached the
    // transport.
    EXPECT_EQ(transport->sent().size(), 2u);
}

TEST_F(Client, SchemaMustBeAnObjectAndTheMachineWellFormed) {
    AIRequest listed = request();
    listed.schema = "[1]";
    // Schema and machine code are both unusable here, and the schema error is the one expected:
    // the schema is checked before the connection.
    machineCode = std::nullopt;
    try {
        client().send(listed);
        FAIL();
    } catch (const AIError& error) {
        // The message depends on the interface language, so it is read with English set.
        textcases::in(UILanguage::en, [&] {
            EXPECT_EQ(error.message(), "The agent refused the request: unreadable JSON schema");
        });
    }
    EXPECT_THROW(client().send(request()), AINotConnected);
    // The length is right but the case is not: 64 times "a" is accepted, 64 times "A" is refused
    // like a missing code.
    machineCode = std::string(64, 'A');
    EXPECT_THROW(client().send(request()), AINotConnected);
    EXPECT_TRUE(transport->sent().empty());
}

TEST_F(Client, NothingIsSentWithoutAToken) {
    token = std::nullopt;
    try {
        client().send(request());
        FAIL();
    } catch (const AINotConnected& error) {
        EXPECT_EQ(error.kind(), AINotConnected::Kind::noToken);
        textcases::in(UILanguage::en,
                      [&] { EXPECT_NE(error.message().find("nothing was sent"), std::string::npos); });
    }
    EXPECT_TRUE(transport->sent().empty());
}

// The check a screen makes before it shows an ask under way: the same refusals as a send, and none sent.
TEST_F(Client, TheConnectionCheckRefusesAsASendWouldAndSendsNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> token;
        std::optional<std::string> machine;
        std::optional<AINotConnected::Kind> refusal;
    };
    // A missing and an ill-formed machine code give the same kind, so a caller cannot tell them
    // apart by it.
    const Case cases[] = {
        {"connected", "t", std::string(64, 'a'), std::nullopt},
        {"no token", std::nullopt, std::string(64, 'a'), AINotConnected::Kind::noToken},
        {"no machine code", "t", std::nullopt, AINotConnected::Kind::noMachineCode},
        {"an ill-formed machine code", "t", std::string(64, 'A'), AINotConnected::Kind::noMachineCode},
    };
    for (const Case& c : cases) {
        token = c.token;
        machineCode = c.machine;
        // Stays empty when checkConnected returns normally, which is what the connected case
        // expects.
        std::optional<AINotConnected::Kind> refused;
        try {
            client().checkConnected();
        } catch (const AINotConnected& error) {
            refused = error.kind();
        }
        EXPECT_EQ(refused, c.refusal) << c.name;
    }
    EXPECT_TRUE(transport->sent().empty());
}

TEST_F(Client, ReadsTheQuotaOfASuccessfulAnswer) {
    // A count of 5.9 is cut to 5, not rounded. The second answer has a reset but no count, which
    // makes no quota. In the third, the usage figure "7" is a string: it reads as 0 and does not
    // spoil the answer.
    transport->queue(
        {answer(200, R"({"text":"ok","remaining":5.9,"resets_at":"2026-04-01T00:00:00Z"})"),
         answer(200, R"({"text":"ok","resets_at":1775001600})"),
         answer(
             200,
             R"({"text":"ok","remaining":2,"resets_at":"2026-04-01T00:00:00.250Z","usage":{"input":"7"}})")});
    const AIReply first = client().send(request());
    EXPECT_EQ(first.quota, (AIQuota{5, testvalues::at("2026-04-01 00:00:00.000")}));
    EXPECT_EQ(first.usage, AIUsage{});
    EXPECT_EQ(client().send(request()).quota, std::nullopt);
    const AIReply third = client().send(request());
    EXPECT_EQ(third.quota, (AIQuota{2, testvalues::at("2026-04-01 00:00:00.250")}));
    EXPECT_EQ(third.usage.input, 0);
    // Two reports for three calls: the callback is not run for the answer without a quota.
    EXPECT_EQ(quotas, (std::vector<AIQuota>{*first.quota, *third.quota}));
}

TEST_F(Client, SuccessfulAnswersThatCannotBeUsed) {
    using textcases::in;
    // The body breaks off in the middle of a string. Status 200 shows that the service did answer,
    // so the ask may have counted although nothing can be used.
    const AIError truncated = failing({answer(200, R"({"text":"{\"name\":\"Sn)")});
    in(UILanguage::en, [&] { EXPECT_EQ(truncated.message(), "The agent’s answer can’t be read: not JSON"); });
    EXPECT_TRUE(truncated.mayHaveCounted());
    EXPECT_EQ(failing({answer(200, "<html>Bad gateway</html>")}).kind(), AIError::Kind::unreadable);
    EXPECT_EQ(failing({answer(200, "[]")}).kind(), AIError::Kind::unreadable);
    EXPECT_EQ(failing({answer(200, R"({"text":""})")}), AIError::noText());
    EXPECT_EQ(failing({answer(200, R"({"text":7})")}), AIError::noText());
    // Only an empty or non-string text is taken as no text; two spaces are passed on untrimmed.
    transport->queue({answer(200, R"({"text":"  "})")});
    EXPECT_EQ(client().send(request()).text, "  ");
}

TEST_F(Client, MapsEveryStatusAndErrorName) {
    struct Row {
        int64_t status;
        std::string body;
        AIServiceError expected;
    };
    // Status and error name are read together: "refused" is a bad request under 400 and a refusal
    // under 422, and "truncated" is recognised under 502 but not under 500. A 429 with an unknown
    // name or no body means too many requests, and a spent quota without a count reads as 0.
    // Statuses with no meaning of their own, 204 among them, keep their number.
    const std::vector<Row> rows = {
        {400, R"({"error":"refused"})", AIServiceError::badRequest()},
        {422, R"({"error":"refused"})", AIServiceError::refused()},
        {422, "", AIServiceError::server(422)},
        {429, R"({"error":"quota","remaining":0})", AIServiceError::quotaSpent(AIQuota{0})},
        {429, R"({"error":"quota"})", AIServiceError::quotaSpent(AIQuota{0})},
        {429, R"({"error":"slow down"})", AIServiceError::tooManyRequests()},
        {429, "", AIServiceError::tooManyRequests()},
        {500, R"({"error":"truncated"})", AIServiceError::upstream()},
        {502, R"({"error":"truncated"})", AIServiceError::truncated()},
        {502, "Bad gateway", AIServiceError::upstream()},
        {503, "", AIServiceError::busy()},
        {401, "", AIServiceError::server(401)},
        {402, "", AIServiceError::server(402)},
        {423, "", AIServiceError::server(423)},
        {504, "", AIServiceError::server(504)},
        {204, "", AIServiceError::server(204)},
        {302, "", AIServiceError::server(302)},
    };
    for (const Row& row : rows) {
        const AIError error = failing({answer(row.status, row.body)});
        EXPECT_EQ(error, AIError::service(row.expected)) << row.status << " " << row.body;
    }
    // One request per row shows that none of these answers is tried again.
    EXPECT_EQ(transport->sent().size(), rows.size());
}

TEST_F(Client, ASpentQuotaIsReportedBeforeTheError) {
    // This reset lies a week before the fixture's clock, yet it is reported unchanged: the client
    // does not judge whether a quota is still current.
    const AIError error =
        failing({answer(429, R"({"error":"quota","remaining":0,"resets_at":"2026-03-03T09:00:00Z"})")});
    const AIQuota spent{0, testvalues::at("2026-03-03 09:00:00.000")};
    EXPECT_EQ(error, AIError::service(AIServiceError::quotaSpent(spent)));
    EXPECT_FALSE(error.mayHaveCounted());
    // The quota arrives twice, inside the error and through the callback, so a caller that only
    // listens for quotas learns of it too.
    EXPECT_EQ(quotas, std::vector<AIQuota>{spent});
}

TEST_F(Client, WaitsTwiceForAWarmingService) {
    // Three warming answers are the limit: the first two each lead to a wait and another request,
    // the third ends the call.
    const ScriptedReply warming = answer(429, R"({"error":"warming_up","retry_after":45})");
    const AIError error = failing({warming, warming, warming});
    EXPECT_EQ(error, AIError::service(AIServiceError::warmingUp()));
    EXPECT_FALSE(error.mayHaveCounted());
    EXPECT_EQ(waits, (std::vector<double>{45, 45}));
    // The callback's list shows the waits announced, the clock's list those carried out; both must
    // agree.
    EXPECT_EQ(clock->sleeps(), (std::vector<double>{45, 45}));
    EXPECT_EQ(transport->sent().size(), 3u);
}

TEST_F(Client, WarmsUpThenAnswers) {
    transport->queue(
        {answer(429, R"({"error":"warming_up"})", {{"retry-after", "12"}}), answer(200, R"({"text":"ok"})")});
    EXPECT_EQ(client().send(request()).text, "ok");
    EXPECT_EQ(clock->sleeps(), std::vector<double>{12});
}

TEST_F(Client, WarmUpWaitsAreHeldBetweenOneSecondAndTheLongest) {
    struct Row {
        std::string body;
        std::map<std::string, std::string> headers;
        double wait;
    };
    // A number in the body wins over the header, as 2.5 does over 9, and the result is held
    // between 1 and 130 seconds: 0 becomes 1 and 500 becomes 130. The header counts when the body
    // has no value. A string in the body, a date or "inf" in the header, or no hint at all gives
    // 30.
    const std::vector<Row> rows = {
        {R"({"error":"warming_up","retry_after":0})", {}, 1},
        {R"({"error":"warming_up","retry_after":500})", {}, 130},
        {R"({"error":"warming_up","retry_after":2.5})", {{"retry-after", "9"}}, 2.5},
        {R"({"error":"warming_up"})", {{"retry-after", "12"}}, 12},
        {R"({"error":"warming_up","retry_after":"12"})", {}, 30},
        {R"({"error":"warming_up"})", {{"retry-after", "Wed, 21 Oct 2026 07:28:00 GMT"}}, 30},
        {R"({"error":"warming_up"})", {{"retry-after", "inf"}}, 30},
        {R"({"error":"warming_up"})", {}, 30},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AIServiceClient::warmUp(HTTPResponse(429, row.headers, row.body)), row.wait) << row.body;
}

TEST_F(Client, TransportFailures) {
    EXPECT_EQ(failing({quorvel::testing::replyFailure(TransportError::Code::notConnectedToInternet)}),
              AIError::offline());
    EXPECT_EQ(failing({quorvel::testing::replyFailure(TransportError::Code::dataNotAllowed)}),
              AIError::offline());
    // After a timeout the request may already have reached the service, so unlike the offline
    // errors it may have counted.
    const AIError timedOut = failing({quorvel::testing::replyFailure(TransportError::Code::timedOut)});
    EXPECT_EQ(timedOut.kind(), AIError::Kind::network);
    EXPECT_TRUE(timedOut.mayHaveCounted());
    // No retry after a transport failure.
    EXPECT_EQ(transport->sent().size(), 3u);
    // Cancelling is no failed ask: it leaves send as the TransportError itself, not wrapped in an
    // AIError.
    transport->queue({quorvel::testing::replyFailure(TransportError::Code::cancelled)});
    EXPECT_THROW(client().send(request()), TransportError);
}

TEST_F(Client, ACancelledWaitEndsTheCall) {
    // Makes a task current for this test, so that cancelCurrent in the scripted reply has one to
    // cancel.
    TaskContext::Scope task{TaskContext()};
    // The cancellation comes with the reply, after the request was sent and before the warm-up
    // wait begins.
    transport->queue({quorvel::testing::replyAfter(
        [] { Task::cancelCurrent(); }, answer(429, R"({"error":"warming_up","retry_after":20})"))});
    EXPECT_THROW(client().send(request()), CancellationError);
    EXPECT_TRUE(clock->sleeps().empty());
    // The wait is announced before the sleep starts, so 20 is recorded here although the clock
    // shows no sleep.
    EXPECT_EQ(waits, std::vector<double>{20});
}

TEST(AIError, MayHaveCounted) {
    // These three stand for asks that did not reach the service, so no quota can have been used.
    EXPECT_FALSE(AIError::offline().mayHaveCounted());
    EXPECT_FALSE(AIError::tooLarge().mayHaveCounted());
    EXPECT_FALSE(AIError::invalidRequest("x").mayHaveCounted());
    EXPECT_TRUE(AIError::noText().mayHaveCounted());
    EXPECT_TRUE(AIError::network("x").mayHaveCounted());
    // In the status table above, these come from 422, from 5xx answers or from statuses with no
    // meaning of their own; the ask may have been worked on before it failed.
    for (const AIServiceError& counted :
         {AIServiceError::server(500), AIServiceError::busy(), AIServiceError::upstream(),
          AIServiceError::truncated(), AIServiceError::refused()})
        EXPECT_TRUE(AIError::service(counted).mayHaveCounted());
    // These come from 400 and 429 answers, where the service turned the ask away.
    for (const AIServiceError& free : {AIServiceError::quotaSpent(AIQuota{}), AIServiceError::warmingUp(),
                                       AIServiceError::tooManyRequests(), AIServiceError::badRequest()})
        EXPECT_FALSE(AIError::service(free).mayHaveCounted());
}

TEST(AIUsage, SumsFieldByField) {
    // Each field has its own digit in both units and tens, so a mixed-up field would show in the
    // sum.
    EXPECT_EQ((AIUsage{1, 2, 3, 4} + AIUsage{10, 20, 30, 40}), (AIUsage{11, 22, 33, 44}));
    // This form says cacheWrite where the service's answer says cache_write, so the two cannot be
    // read by the same keys.
    EXPECT_EQ(writeJSON(JSON(AIUsage{1, 2, 3, 4})), R"({"input":1,"output":2,"cacheWrite":3,"cacheRead":4})");
    // Here a missing field is an error, whereas usage in a service answer falls back to zero.
    EXPECT_THROW(parseJSON(R"({"input":1,"output":2,"cacheWrite":3})").get<AIUsage>(), DecodingError);
}
