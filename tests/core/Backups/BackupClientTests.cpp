/*
 * Pins down the requests BackupClient builds, the way it reads paged answers, and the value rules
 * of the searches and results it exchanges, all without a network. Tests on the fixture either
 * inspect a built request or queue replies on a ScriptedTransport and then check the returned
 * value, the thrown error and the number of sends. The client asks for its token through a closure
 * over the fixture, so a test changes the token by assigning the member. Page decoding, field
 * rules, ordering and failure texts are tested as plain values, with no transport involved.
 */
#include "QuorvelCore/Backups/BackupClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupWire.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Strings/Backup.h"
#include "QuorvelCore/Web/TransportError.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace BackupClientTests {

using testing::ScopedVariable;
using testing::ScriptedTransport;
using testvalues::at;
using testvalues::day;
using testvalues::thrown;

// An accepted machine code: 64 characters, lowercase. The refused ones further down each break a
// single trait of it, with an uppercase letter, a length of 63 or 65, or a final "g".
const std::string machineCode(64, 'a');
// Replies are scripted per host, so this has to equal the host in the client's default address.
constexpr const char* host = "backup.keldra.app";

BackupSearch photoEditor() {
    return BackupSearch{"appStore", "photo editor", "us", "en"};
}

// The quarter second in measuredAt and the origin are there to be dropped: the contribute test
// proves that neither reaches the request body.
BackupResult result(std::optional<int64_t> total = std::nullopt, std::optional<std::string> corrected = {}) {
    BackupResult r;
    r.store = "appStore";
    r.term = "photo editor";
    r.country = "us";
    r.language = "en";
    r.measuredAt = at("2024-05-01 09:30:00.250");
    r.sample = 1;
    r.ids = {"123", "456"};
    r.total = total;
    r.corrected = std::move(corrected);
    r.origin = "network";
    return r;
}

// The "complete" key is written only when a value is given, because leaving it out and sending
// false mean different things to the reader. The results stay empty, so tests using this look at
// paging alone.
std::string page(const std::string& next, std::optional<bool> complete = std::nullopt) {
    JSON body = JSON::object();
    body["results"] = JSON::array();
    body["next"] = next;
    if (complete)
        body["complete"] = *complete;
    return writeJSON(body);
}

// The timestamp is pasted in as raw text, so a test can pass any form, including one that must be
// refused. The optional keys "total", "corrected" and "source" are left out on purpose.
std::string resultJSON(const std::string& measuredAt) {
    return R"({"store":"appStore","term":"photo editor","country":"us","language":"en","measuredAt":")" +
           measuredAt + R"(","sample":0,"ids":["1","2"]})";
}

class BackupClientTest : public ::testing::Test {
  protected:
    // Clears the host variable while a test runs, so that a value set on the developer's machine
    // can't change the expected addresses.
    ScopedVariable noOverride{BackupClient::hostVariable, std::nullopt};
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::optional<std::string> token = "secret-token";

    // The closure captures the fixture, so a client must not outlive it, and a later change of the
    // token reaches clients already built. All clients of one test share one transport, so its
    // replies and send count carry on from one call of client() to the next.
    BackupClient client(std::optional<std::string> machine = machineCode) {
        return BackupClient([this] { return token; }, std::move(machine), transport, Quorvel::version);
    }
};

TEST_F(BackupClientTest, PlanRequestIsAPutWithSortedCompactBody) {
    const auto request = client().planRequest({photoEditor()}, "Europe/Paris");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "PUT");
    EXPECT_EQ(request->url, "https://backup.keldra.app/v1/backup/plan");
    // The body is compared as one exact string, so key order counts: alphabetical in the outer
    // object and in each search, with no spaces. The search is given as store, term, country,
    // language but is written country, language, store, term.
    EXPECT_EQ(
        request->body,
        R"({"machine":")" + machineCode +
            R"(","searches":[{"country":"us","language":"en","store":"appStore","term":"photo editor"}],)"
            R"("timezone":"Europe/Paris","version":")" +
            Quorvel::version + R"("})");
    // Comparing whole maps also catches a header too many, not just a wrong or absent one.
    const std::map<std::string, std::string> headers = {
        {"authorization", "Bearer secret-token"},
        {"content-type", "application/json"},
        {"user-agent", std::string("Keldra/") + Quorvel::version}};
    EXPECT_EQ(request->headers, headers);
}

TEST_F(BackupClientTest, MeasuredAndContributeRequests) {
    const auto measured = client().measuredRequest(day("2024-05-01"));
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->method, "POST");
    EXPECT_EQ(measured->url, "https://backup.keldra.app/v1/backup/measured");
    EXPECT_EQ(measured->body, R"({"day":"2024-05-01","machine":")" + machineCode + R"("})");

    // Whole seconds in UTC; absent total and corrected go as null; the origin is never sent.
    const auto contribute = client().contributeRequest({result(), result(42, "photo editer")});
    ASSERT_TRUE(contribute);
    EXPECT_EQ(contribute->method, "POST");
    EXPECT_EQ(contribute->url, "https://backup.keldra.app/v1/backup/contribute");
    // Both results start from the same record, so the two expected texts differ only in
    // "corrected" and "total": null and null here, a text and 42 in the second.
    const std::string first =
        R"({"corrected":null,"country":"us","ids":["123","456"],"language":"en",)"
        R"("measuredAt":"2024-05-01T09:30:00Z","sample":1,"store":"appStore","term":"photo editor","total":null})";
    const std::string second =
        R"({"corrected":"photo editer","country":"us","ids":["123","456"],"language":"en",)"
        R"("measuredAt":"2024-05-01T09:30:00Z","sample":1,"store":"appStore","term":"photo editor","total":42})";
    EXPECT_EQ(contribute->body, R"({"machine":")" + machineCode + R"(","results":[)" + first + "," + second +
                                    R"(],"version":")" + Quorvel::version + R"("})");
    EXPECT_EQ(contribute->headers.size(), 3u);
}

TEST_F(BackupClientTest, ResultsQueryEncodesEveryItem) {
    const auto request =
        client().resultsRequest(day("2024-05-01"), day("2024-05-03"), std::string("p=2&x"),
                                {photoEditor(), BackupSearch{"googlePlay", "a+b|c", "fr", "fr"}});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // A search travels as store, country, language and term, joined by bars that are encoded as
    // %7C. The term comes last, so a bar of its own falls after the three separators: "a+b|c" ends
    // up as a%2Bb%7Cc. The plus has to be encoded because many query parsers read a bare one as a
    // space.
    EXPECT_EQ(request->url, "https://backup.keldra.app/v1/backup/results?machine=" + machineCode +
                                "&from=2024-05-01&to=2024-05-03&after=p%3D2%26x"
                                "&search=appStore%7Cus%7Cen%7Cphoto%20editor"
                                "&search=googlePlay%7Cfr%7Cfr%7Ca%2Bb%7Cc");
    EXPECT_FALSE(request->body);
    // The content type is sent even though a GET has no body here.
    EXPECT_EQ(request->headers.at("content-type"), "application/json");
}

TEST_F(BackupClientTest, ResultsQueryWithoutAfterOrSearches) {
    const auto request = client().resultsRequest(day("2024-05-01"), day("2024-05-01"), std::nullopt, {});
    ASSERT_TRUE(request);
    // Without a page mark the "after" parameter is left out altogether instead of being sent with
    // no value. A range whose two ends are the same day is accepted.
    EXPECT_EQ(request->url, "https://backup.keldra.app/v1/backup/results?machine=" + machineCode +
                                "&from=2024-05-01&to=2024-05-01");
}

// A token that is present but empty is passed on as it stands; only std::nullopt counts as having
// none.
TEST_F(BackupClientTest, EmptyTokenStillBuildsARequest) {
    token = "";
    const auto request = client().measuredRequest(day("2024-05-01"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->headers.at("authorization"), "Bearer ");
}

TEST_F(BackupClientTest, NoTokenOrBadMachineCodeBuildsNothingAndSendsNothing) {
    struct Case {
        std::optional<std::string> token;
        std::optional<std::string> machine;
    };
    // The first case lacks the token and the second the machine code. The other four have a token
    // but a malformed code: uppercase, one character short, one too long, and a letter beyond "f".
    const std::vector<Case> cases = {
        {std::nullopt, machineCode}, {"t", std::nullopt},         {"t", std::string(64, 'A')},
        {"t", std::string(63, 'a')}, {"t", std::string(65, 'a')}, {"t", std::string(63, 'a') + "g"},
    };
    for (const Case& c : cases) {
        token = c.token;
        const BackupClient built = client(c.machine);
        EXPECT_FALSE(built.planRequest({}, "UTC"));
        EXPECT_FALSE(built.resultsRequest(day("2024-05-01"), day("2024-05-01"), std::nullopt, {}));
        // Building and sending report the same problem differently: the request builders return
        // nothing, while the sending calls throw. A bad machine code is thrown as noToken too, so
        // callers can't tell the two causes apart by the failure.
        const auto failure =
            thrown<BackupClient::Failure>([&] { built.sendPlan({photoEditor()}, "Europe/Paris"); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, BackupClient::Failure::noToken());
        EXPECT_TRUE(
            thrown<BackupClient::Failure>([&] { built.read(day("2024-05-01"), day("2024-05-01"), {}); }));
    }
    // Counts over all six cases, since every client built in the loop shares the fixture's
    // transport.
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(BackupClientTest, StatusesOutside2xxAreRefusedAndTransportErrorsPassUnchanged) {
    // Replies are used up in order, one for each send: 204 answers the first markMeasured, 503 the
    // second, and the timeout meets contribute.
    transport->script(host, {testing::replyStatus(204), testing::replyStatus(503),
                             testing::replyFailure(TransportError::Code::timedOut)});
    EXPECT_NO_THROW(client().markMeasured(day("2024-05-01")));
    const auto refused = thrown<BackupClient::Failure>([&] { client().markMeasured(day("2024-05-01")); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, BackupClient::Failure::refused(503));
    EXPECT_EQ(refused->status(), 503);
    // Failure texts can end up in logs or on screen, so the token must not appear in them.
    EXPECT_EQ(std::string(refused->what()).find("secret-token"), std::string::npos);
    // A transport error keeps its own type. Code that catches only BackupClient::Failure will not
    // see a timeout.
    EXPECT_TRUE(thrown<TransportError>([&] { client().contribute({result()}); }));
}

TEST_F(BackupClientTest, ReadFollowsPagesUntilNextIsEmpty) {
    // Also shows that a key the client doesn't know, "extra", is ignored. Neither page has
    // "complete", and the read still counts as complete, so absence means true.
    transport->script(host, {testing::replyWith(R"({"results":[)" + resultJSON("2024-05-01T09:30:00Z") +
                                                R"(],"next":"abc+1","extra":1})"),
                             testing::replyWith(R"({"results":[)" + resultJSON("2024-05-02T09:30:00.5Z") +
                                                R"(],"next":""})")});
    const BackupClient::Read read = client().read(day("2024-05-01"), day("2024-05-02"), {photoEditor()});
    ASSERT_EQ(read.results.size(), 2u);
    EXPECT_EQ(read.results[0].measuredAt, at("2024-05-01 09:30:00.000"));
    EXPECT_EQ(read.results[1].measuredAt, at("2024-05-02 09:30:00.500"));
    EXPECT_TRUE(read.complete);
    const auto sent = transport->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url.find("after="), std::string::npos);
    // The mark "abc+1" from the first page comes back encoded as abc%2B1. The "&search=" right
    // after it shows that the searches are repeated on the later page, not just sent with the
    // first.
    EXPECT_NE(sent[1].url.find("&after=abc%2B1&search="), std::string::npos);
}

TEST_F(BackupClientTest, OnePageMarkedIncompleteMakesTheReadIncomplete) {
    // Page one says complete, page two says it isn't, and page three has neither key. The missing
    // "next" ends the read after three sends, and the false from page two outlasts the pages
    // around it. An incomplete page doesn't stop the reading either.
    transport->script(host, {testing::replyWith(page("n", true)), testing::replyWith(page("m", false)),
                             testing::replyWith(R"({"results":[]})")});
    const BackupClient::Read read = client().read(day("2024-05-01"), day("2024-05-02"), {});
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(transport->sends(), 3u);
}

TEST_F(BackupClientTest, ReadStopsAfterTwoHundredPages) {
    // The single scripted reply serves every send, so "next" never runs out. No page says it is
    // incomplete; the false comes from stopping at the limit, which protects the caller from a
    // service that pages forever.
    transport->script(host, {testing::replyWith(page("more"))});
    const BackupClient::Read read = client().read(day("2024-05-01"), day("2024-05-02"), {});
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(transport->sends(), 200u);
}

TEST_F(BackupClientTest, ARefusedPageDropsWhatWasRead) {
    transport->script(host, {testing::replyWith(R"({"results":[)" + resultJSON("2024-05-01T09:30:00Z") +
                                                R"(],"next":"n"})"),
                             testing::replyStatus(500)});
    // The first page was read in full, yet the caller gets only the exception. A partial list is
    // not handed over, so it can't be mistaken for the whole range.
    const auto failure =
        thrown<BackupClient::Failure>([&] { client().results(day("2024-05-01"), day("2024-05-02"), {}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, BackupClient::Failure::refused(500));
}

TEST_F(BackupClientTest, ATokenThatGoesAwayMidReadFailsWithNoToken) {
    transport->script(host, {testing::replyWith(page("n"))});
    int asked = 0;
    const BackupClient fickle(
        [&]() -> std::optional<std::string> {
            // Gives a token to the first question only. One send followed by noToken shows that
            // the client asks again for each page and asks just once for the first; asking twice
            // there would leave no send at all.
            if (asked++ == 0)
                return "t";
            return std::nullopt;
        },
        machineCode, transport, Quorvel::version);
    const auto failure =
        thrown<BackupClient::Failure>([&] { fickle.read(day("2024-05-01"), day("2024-05-01"), {}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), BackupClient::Failure::Kind::noToken);
    EXPECT_EQ(transport->sends(), 1u);
}

TEST(BackupPage, DatesWithAndWithoutFractionsAreRead) {
    // A null "next" means the same as none, and fractional seconds are optional within one page:
    // .250 is kept as 250 milliseconds, and a time without a fraction is taken as the full second.
    const BackupClient::Page page =
        BackupClient::decodePage(R"({"results":[)" + resultJSON("2024-05-01T09:30:00.250Z") + "," +
                                 resultJSON("2024-05-01T09:30:00Z") + R"(],"next":null})");
    ASSERT_EQ(page.results.size(), 2u);
    EXPECT_EQ(page.results[0].measuredAt, at("2024-05-01 09:30:00.250"));
    EXPECT_EQ(page.results[1].measuredAt, at("2024-05-01 09:30:00.000"));
    EXPECT_FALSE(page.next);
    EXPECT_TRUE(page.complete);
    EXPECT_FALSE(page.results[0].total);
    EXPECT_FALSE(page.results[0].origin);

    // A date without a time is a valid JSON string but not a valid timestamp. That gives
    // Failure::unreadable, unlike the shape errors in the next test, which surface as
    // DecodingError.
    const auto unreadable = thrown<BackupClient::Failure>(
        [] { BackupClient::decodePage(R"({"results":[)" + resultJSON("2024-05-01") + "]}"); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(*unreadable, BackupClient::Failure::unreadable());
}

TEST(BackupPage, OptionalKeysAndMalformedPages) {
    // Holds every key a result can have here. The origin is called "source" in the JSON, so
    // renaming either side breaks the mapping.
    const std::string full =
        R"({"store":"googlePlay","term":"t","country":"fr","language":"fr","measuredAt":"2024-05-01T09:30:00Z",)"
        R"("sample":2,"ids":["a.b"],"total":7,"corrected":"u","source":"network"})";
    const BackupClient::Page page =
        BackupClient::decodePage(R"({"results":[)" + full + R"(],"complete":false})");
    ASSERT_EQ(page.results.size(), 1u);
    EXPECT_EQ(page.results[0].total, 7);
    EXPECT_EQ(page.results[0].corrected, "u");
    EXPECT_EQ(page.results[0].origin, "network");
    EXPECT_FALSE(page.complete);

    // Three errors of shape: no "results", "results" that isn't an array, and an item lacking
    // required keys. Text that isn't JSON at all fails earlier, with JSONError, so a caller has to
    // expect both types.
    EXPECT_TRUE(thrown<DecodingError>([] { BackupClient::decodePage(R"({"next":"x"})"); }));
    EXPECT_TRUE(thrown<DecodingError>([] { BackupClient::decodePage(R"({"results":{}})"); }));
    EXPECT_TRUE(
        thrown<DecodingError>([] { BackupClient::decodePage(R"({"results":[{"store":"appStore"}]})"); }));
    EXPECT_TRUE(thrown<JSONError>([] { BackupClient::decodePage("not json"); }));
}

TEST_F(BackupClientTest, TheHostCanBeChosenButNotTheScheme) {
    {
        // The extra block ends this override before the loop sets its own values. A port is
        // allowed as part of the host.
        ScopedVariable chosen(BackupClient::hostVariable, "staging.example.test:8443");
        EXPECT_EQ(BackupClient::base(), "https://staging.example.test:8443/v1/backup");
    }
    // A value that is more or less than a host with an optional numeric port is ignored without an
    // error, and the default address is used. Among them are a path with a query, a scheme, a
    // space and a port that isn't a number.
    for (const char* unsafe : {"evil.test/x?", "http://evil.test", "a b", "", "host:port"}) {
        ScopedVariable chosen(BackupClient::hostVariable, std::string(unsafe));
        EXPECT_EQ(BackupClient::base(), "https://backup.keldra.app/v1/backup") << unsafe;
    }
}

TEST(BackupSearchShareable, TheRulesOfEachField) {
    struct Case {
        BackupSearch search;
        bool shareable;
    };
    // Fields are store, term, country, language. Only the two store names at the top pass. A
    // country must be lowercase and known, so "zz" fails. In a language the first part is
    // lowercase, and one or four letters there are refused; "zh-Hant-TW" shows two further parts,
    // while an empty part or one of nine letters fails.
    const std::vector<Case> cases = {
        {{"appStore", "photo editor", "us", "en"}, true},
        {{"googlePlay", "photo editor", "us", "en"}, true},
        {{"iPad", "photo editor", "us", "en"}, false},
        {{"mac", "photo editor", "us", "en"}, false},
        {{"ios", "photo editor", "us", "en"}, false},
        {{"appStore", "photo editor", "US", "en"}, false},
        {{"appStore", "photo editor", "zz", "en"}, false},
        {{"appStore", "photo editor", "br", "pt-BR"}, true},
        {{"appStore", "photo editor", "tw", "zh-Hant-TW"}, true},
        {{"appStore", "photo editor", "us", "EN"}, false},
        {{"appStore", "photo editor", "us", "e"}, false},
        {{"appStore", "photo editor", "us", "de-DE-1996-x"}, false},
        {{"appStore", "photo editor", "us", "en-"}, false},
        {{"appStore", "photo editor", "us", "abcd"}, false},
        {{"appStore", "photo editor", "us", "en-abcdefghi"}, false},
        {{"appStore", "   ", "us", "en"}, false},
        {{"appStore", "\u00a0\u2003", "us", "en"}, false},
        {{"appStore", "photo\teditor", "us", "en"}, false},
        {{"appStore", "photo\u0085editor", "us", "en"}, false},
        {{"appStore", "photo\x7f", "us", "en"}, false},
        {{"appStore", std::string(100, 'a'), "us", "en"}, true},
        {{"appStore", std::string(101, 'a'), "us", "en"}, false},
        {{"appStore", "caf\xc3", "us", "en"}, false},
        {{"appStore", " café ", "fr", "fr"}, true},
    };
    // The terms test what a plain blank check would miss: U+00A0 and U+2003 count as blank, U+0085
    // and \x7f as control characters, and "caf\xc3" is a UTF-8 sequence cut short. A hundred
    // characters pass and 101 don't. Spaces around a real word are no reason to refuse it.
    for (const Case& c : cases)
        EXPECT_EQ(c.search.isShareable(), c.shareable) << c.search.line();
}

TEST(BackupResultWellFormed, TheRulesOfEachField) {
    // The ids differ from each other and fit the store's own format, so for the two real stores
    // only the count can make the result malformed.
    auto withIDs = [](std::string store, size_t count) {
        BackupResult r = result();
        r.store = std::move(store);
        r.ids.clear();
        for (size_t i = 0; i < count; ++i)
            r.ids.push_back(r.store == "appStore" ? std::to_string(1000 + i) : "app.n" + std::to_string(i));
        return r;
    };
    // Applies one change to a well-formed result, so a refusal can be traced to that change.
    auto changed = [](auto change) {
        BackupResult r = result();
        change(r);
        return r;
    };
    struct Case {
        const char* name;
        BackupResult result;
        bool wellFormed;
    };
    // Limits come in pairs, the last value accepted and the first refused: 250 and 251 App Store
    // ids, 30 and 31 Google Play ids, a total of 100000 and 100001. Moving a limit means moving
    // both cases.
    const std::vector<Case> cases = {
        {"plain", result(), true},
        {"no ids", withIDs("appStore", 0), true},
        {"250 App Store ids", withIDs("appStore", 250), true},
        {"251 App Store ids", withIDs("appStore", 251), false},
        {"30 Google Play ids", withIDs("googlePlay", 30), true},
        {"31 Google Play ids", withIDs("googlePlay", 31), false},
        {"iPad", withIDs("iPad", 1), false},
        {"sample 3", changed([](BackupResult& r) { r.sample = 3; }), false},
        {"sample -1", changed([](BackupResult& r) { r.sample = -1; }), false},
        {"duplicate id", changed([](BackupResult& r) {
             r.ids = {"1", "1"};
         }),
         false},
        {"empty id", changed([](BackupResult& r) { r.ids = {""}; }), false},
        {"total 100000", changed([](BackupResult& r) { r.total = 100000; }), true},
        {"total 100001", changed([](BackupResult& r) { r.total = 100001; }), false},
        {"total -1", changed([](BackupResult& r) { r.total = -1; }), false},
        {"App Store id with a letter", changed([](BackupResult& r) { r.ids = {"12a"}; }), false},
        {"App Store id of 12 digits", changed([](BackupResult& r) { r.ids = {"123456789012"}; }), true},
        {"App Store id of 13 digits", changed([](BackupResult& r) { r.ids = {"1234567890123"}; }), false},
        {"Play id with hyphen", changed([](BackupResult& r) {
             // The id rules depend on the store, so it has to change along with the id. Under
             // "appStore" the letters alone would be refused and the hyphen would prove nothing.
             r.store = "googlePlay";
             r.ids = {"com.a-b"};
         }),
         false},
        {"Play id non-ASCII", changed([](BackupResult& r) {
             r.store = "googlePlay";
             r.ids = {"com.caf\u00e9"};
         }),
         false},
        {"Play id of 150", changed([](BackupResult& r) {
             r.store = "googlePlay";
             r.ids = {std::string(150, 'a')};
         }),
         true},
        {"Play id of 151", changed([](BackupResult& r) {
             r.store = "googlePlay";
             r.ids = {std::string(151, 'a')};
         }),
         false},
        // Characters as the user sees them: "e" with a combining accent is one.
        {"corrected of 200", changed([](BackupResult& r) {
             std::string text;
             // Builds 200 visible characters from 400 code points, or 600 bytes in UTF-8. Counting
             // bytes or raw code points would refuse this text.
             for (int i = 0; i < 200; ++i)
                 text += "e\u0301";
             r.corrected = text;
         }),
         true},
        {"corrected of 201", changed([](BackupResult& r) { r.corrected = std::string(201, 'x'); }), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result.isWellFormed(), c.wellFormed) << c.name;
}

TEST(BackupSearchOrder, FieldsInOrderAfterCanonicalComposition) {
    // The same word spelled with one code point and with two. Equality, hash and order must all
    // treat them as one, or a hash set and a sorted set would disagree about duplicates.
    const BackupSearch composed{"appStore", "caf\u00e9", "fr", "fr"};
    const BackupSearch decomposed{"appStore", "cafe\u0301", "fr", "fr"};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<BackupSearch>{}(composed), std::hash<BackupSearch>{}(decomposed));
    EXPECT_FALSE(composed < decomposed);
    EXPECT_FALSE(decomposed < composed);
    // The store decides before the term; then the term before the country.
    EXPECT_LT((BackupSearch{"appStore", "z", "us", "en"}), (BackupSearch{"googlePlay", "a", "us", "en"}));
    // "us" sorts after "fr", so comparing the country before the term would turn this pair round.
    EXPECT_LT((BackupSearch{"appStore", "a", "us", "en"}), (BackupSearch{"appStore", "b", "fr", "en"}));
    EXPECT_LT((BackupSearch{"appStore", "a", "fr", "fr"}), (BackupSearch{"appStore", "a", "us", "en"}));
}

TEST(BackupFailureText, EveryCaseInBothLanguages) {
    // Each text is passed as a lambda and not as a finished string, so it can be produced once for
    // each language. The comparison is exact, down to the kind of apostrophe.
    textcases::expectBothLanguages({
        {"refused", [] { return Strings::Backup::failure(BackupClient::Failure::refused(503)); },
         "the backup service refused (status 503)", "le service de sauvegarde a refusé (statut 503)"},
        {"noToken", [] { return Strings::Backup::failure(BackupClient::Failure::noToken()); },
         "no access to the backup service", "pas d'accès au service de sauvegarde"},
        {"unreadable", [] { return Strings::Backup::failure(BackupClient::Failure::unreadable()); },
         "the backup service\u2019s answer couldn\u2019t be read",
         "la réponse du service de sauvegarde n'a pas pu être lue"},
    });
}

}  // namespace BackupClientTests
}  // namespace quorvel
