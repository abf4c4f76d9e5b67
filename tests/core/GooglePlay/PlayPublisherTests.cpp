// The Google token exchange and the Play listing publisher, on the scripted transport answering from
// its queue, so each test pins the exact sequence of requests.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <variant>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/GooglePlay/GooglePlayPublisher.h"
#include "QuorvelCore/GooglePlay/PlayAuth.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/PlayConsole.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/ScriptedTransport.h"
#include "support/TestKeys.h"
#include "support/Values.h"

namespace quorvel {
namespace PlayPublisherTests {

using testvalues::thrown;

using namespace std::chrono_literals;

// --- Fixtures -------------------------------------------------------------------------------------

using testkeys::rsaKeyPEM;

// The e-mail is a placeholder, but the key has to be a PEM that parses: each token request signs
// an assertion with it, and an unreadable key ends the operation before anything is sent.
PlayServiceAccount account() {
    return {"publisher@project.iam.gserviceaccount.com", rsaKeyPEM()};
}

// 2024-05-01T10:00:00.900Z: the assertion's "iat" truncates the fraction.
const Instant clockReading = Instant(1714557600900ms);

// Each test pins the exact sequence: the answers are queued, and a request beyond them is an error.
using Reply = quorvel::testing::ScriptedReply;
using quorvel::testing::ScriptedTransport;

// The content type says JSON whatever the body holds, even for "<html>" or an empty body. A case
// about an unreadable answer therefore turns on the body, not on the header.
HTTPResponse answer(int64_t status, std::string body = "") {
    return HTTPResponse(status, {{"Content-Type", "application/json"}}, std::move(body));
}
const HTTPResponse tokenOK =
    answer(200, R"({"access_token":"ya29.token","expires_in":3599,"token_type":"Bearer"})");
// The ID is pasted into the JSON as it is, so it must not need escaping. editOK("e1") answers with
// the ID "e1", which then shows up in the later request paths as "/e1".
HTTPResponse editOK(const std::string& id) {
    return answer(200, R"({"id":")" + id + R"(","expiryTimeSeconds":"1714561200"})");
}
// The status goes both to the HTTP answer and to the "code" member. The message is pasted
// unescaped: a quote or backslash in it would break the JSON, and the publisher would then report
// "no detail" instead of the text.
HTTPResponse googleError(int64_t status, const std::string& message) {
    return answer(status,
                  R"({"error":{"code":)" + std::to_string(status) + R"(,"message":")" + message + R"("}})");
}

const std::string package = "com.example.notes";
// Repeats the package name literally, so it has to change together with the constant above. It
// leaves out the host, because the request lines it is compared with have theirs cut off.
const std::string edits = "/androidpublisher/v3/applications/com.example.notes/edits";
const std::string tokenLine = "POST https://oauth2.googleapis.com/token";
// Compared as plain text after ":commit", so the order of the two parameters matters as much as
// their values.
const std::string commitQuery = "?changesNotSentForReview=true&changesInReviewBehavior=ERROR_IF_IN_REVIEW";

// Always a Google Play proposal for en-US. Tests that need another store, locale or finding copy a
// proposal and change that one field.
Proposal playProposal(std::map<ListingSlot, std::string> values, std::vector<RuleFinding> findings = {}) {
    Proposal proposal;
    proposal.store = Store::googlePlay;
    proposal.locale = "en-US";
    proposal.text = ListingText{Store::googlePlay, std::move(values)};
    proposal.findings = std::move(findings);
    return proposal;
}

// Both findings are of kinds that don't block: plan, prepare and apply go through with them. The
// refusal test adds an emoji finding to a copy of this proposal to get one that does.
const Proposal newTexts = playProposal(
    {{ListingSlot::title, "Notes: Quick Lists"}, {ListingSlot::shortDescription, "Jot it down."}},
    {RuleFinding::make(ListingSlot::title, FindingKind::targetMissing("notes")),
     RuleFinding::make(ListingSlot::shortDescription, FindingKind::claim("best"))});
const std::string oldListing =
    R"({"language":"en-US","title":"Notes","shortDescription":"Lists.","fullDescription":"Long text"})";
// Serves as the answer to the PATCH and as the read-back after an unsure commit. Its full
// description differs from the one in the old listing, which no test minds, since only the title
// and the short description are compared.
const std::string newListing =
    R"({"language":"en-US","title":"Notes: Quick Lists","shortDescription":"Jot it down.","fullDescription":"Long"})";
// Each entry holds the slot, the live text and the proposed text. The title comes first, and the
// vector comparison depends on that order.
const std::vector<ListingChange> bothChanges = {
    {ListingSlot::title, "Notes", "Notes: Quick Lists"},
    {ListingSlot::shortDescription, "Lists.", "Jot it down."},
};
// Built from the changes and the package, so it must stay below them: constants of one source file
// are initialized from top to bottom.
const GooglePlayPublisher::PlayPreparePlan bothPlan{"en-US", bothChanges, package};

// Returns a new transport at each call, so a table-driven test can give every case its own queue
// and its own log of requests. Ownership is shared because the publisher sends through it while
// the test goes on reading it.
std::shared_ptr<ScriptedTransport> strictTransport() {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->failUnscripted();
    return transport;
}

// "METHOD path?query" of each request, the API host left out; the token request in full.
std::vector<std::string> sequenceOf(const ScriptedTransport& transport) {
    std::vector<std::string> lines;
    for (const auto& request : transport.sent()) {
        std::string url = request.url;
        // Only a URL that begins with the API host is shortened. The token endpoint lives on
        // another host, so its line stays whole and a request to the wrong host stands out in the
        // compared sequence.
        if (url.starts_with(GooglePlayPublisher::host))
            url = url.substr(GooglePlayPublisher::host.size());
        lines.push_back(request.method + " " + url);
    }
    return lines;
}

// Gives each test a publisher on a strict transport, a sleeper that records waits instead of
// making them, and a clock that stands still. With a fixed clock, two token requests of one test
// carry the same assertion.
class PlayPublisher : public ::testing::Test {
  protected:
    std::shared_ptr<ScriptedTransport> transport = strictTransport();
    std::shared_ptr<VirtualSleeper> sleeper = std::make_shared<VirtualSleeper>(clockReading);
    // Must stay declared after the transport and the sleeper: members are initialized in the order
    // of declaration, and this initializer copies both pointers.
    GooglePlayPublisher publisher{account(), transport, sleeper, [] { return clockReading; }};

    std::vector<std::string> sequence() const { return sequenceOf(*transport); }

    // Completes the strict transport. That one fails on a request too many, this check on a
    // request too few. It sees only the fixture's own transport, so a test that makes local ones
    // has to prove by itself that their answers were used up.
    void TearDown() override { EXPECT_EQ(transport->unanswered(), 0u) << "scripted replies left unused"; }
};

// --- Token request and exchange -------------------------------------------------------------------

TEST(PlayTokenRequest, IsAFormPostWithTheExactBody) {
    // A made-up assertion is enough, since the request builder only places it in the form. Its
    // dots, "-" and "_" need no percent-encoding and pass as they are, while each colon of the
    // grant type becomes %3A.
    HTTPRequest request = PlayAuth::tokenRequest("eyJhbGciOiJSUzI1NiJ9.eyJhdWQiOiJ4In0.c2ln-_");
    EXPECT_EQ(request.url, "https://oauth2.googleapis.com/token");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{{"Content-Type", "application/x-www-form-urlencoded"}}));
    EXPECT_EQ(request.body,
              "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer"
              "&assertion=eyJhbGciOiJSUzI1NiJ9.eyJhdWQiOiJ4In0.c2ln-_");
}

// One variant holds the three ways a call can end: a token, a PlayError or a TransportError. That
// lets a single table cover them all. Lost connectivity, roaming and barred data turn into
// offline, while a time-out and a cancellation keep their own type.
TEST(PlayAccessToken, ReadsEachAnswerOfTheTokenEndpointOnce) {
    using Outcome = std::variant<std::string, PlayError, TransportError>;
    // Expected for each 200 answer that lacks a usable token: a number in its place, no such
    // member, an array around the object, or a body that is not JSON.
    const PlayError noToken = PlayError::unreadable("no access token");
    const struct {
        const char* name;
        Reply reply;
        Outcome expected;
    } cases[] = {
        {"token", tokenOK, std::string("ya29.token")},
        {"token as a number", answer(200, R"({"access_token":12345})"), noToken},
        {"no token member", answer(200, R"({"error":"none"})"), noToken},
        {"an array", answer(200, R"([{"access_token":"x"}])"), noToken},
        {"not JSON", answer(200, "<html>ok</html>"), noToken},
        {"400", answer(400, R"({"error":"invalid_grant"})"), PlayError::badCredentials()},
        {"401", answer(401), PlayError::badCredentials()},
        {"403", answer(403), PlayError::server(403)},
        {"503 is not retried", answer(503), PlayError::server(503)},
        {"not connected", TransportError(TransportError::Code::notConnectedToInternet), PlayError::offline()},
        {"roaming off", TransportError(TransportError::Code::internationalRoamingOff), PlayError::offline()},
        {"data not allowed", TransportError(TransportError::Code::dataNotAllowed), PlayError::offline()},
        {"time-out passes unchanged", TransportError(TransportError::Code::timedOut),
         TransportError(TransportError::Code::timedOut)},
        {"cancellation passes unchanged", TransportError(TransportError::Code::cancelled),
         TransportError(TransportError::Code::cancelled)},
    };
    // The same request is expected in every case, whatever the answer. Comparing it whole works
    // only because signing the same claims twice at the same instant gives the same bytes.
    const HTTPRequest expectedRequest =
        PlayAuth::tokenRequest(PlayAuth::assertion(account(), clockReading, PlayAuth::scope));
    for (const auto& c : cases) {
        ScriptedTransport transport;
        transport.failUnscripted();
        transport.queue({c.reply});
        // Starts as an empty string, which no case expects. The call or one of the two handlers
        // replaces it, and an exception of another type leaves the test body and fails the test.
        Outcome got = std::string();
        try {
            got = PlayAuth::accessToken(account(), transport, clockReading);
        } catch (const PlayError& error) {
            got = error;
        } catch (const TransportError& error) {
            got = error;
        }
        // The kind of outcome is compared first, so a mismatch is reported as one. The values are
        // compared only when the kinds agree, which avoids a second failure for the same cause.
        EXPECT_EQ(got.index(), c.expected.index()) << c.name;
        if (got.index() == c.expected.index()) {
            EXPECT_TRUE(got == c.expected) << c.name;
        }
        // An assertion rather than an expectation, because the next line reads the first request
        // and would go out of range if none had been sent. The exact count also shows that the 503
        // case is not repeated.
        ASSERT_EQ(transport.sent().size(), 1u) << c.name;
        EXPECT_EQ(transport.sent()[0], expectedRequest) << c.name;
    }
}

// The key is read while the assertion is being signed, before there is a request to send. The
// queue is left empty, so any attempt to send would fail as well.
TEST(PlayAccessToken, UnreadableKeySendsNothing) {
    ScriptedTransport transport;
    transport.failUnscripted();
    auto error = thrown<PlayError>([&] {
        PlayAuth::accessToken({"a@b.c", "not a key"}, transport, clockReading);
    });
    EXPECT_EQ(error, PlayError::unreadableKey());
    EXPECT_TRUE(transport.sent().empty());
}

// --- Pure rules -----------------------------------------------------------------------------------

TEST(PlayPublisherRules, AllowListAdmitsOnlyTheFiveRequests) {
    // The first five rows are the requests the publisher works with: open, read, patch, commit and
    // delete. The paths carry neither host nor query. The match covers the whole path, so both
    // "/prefix" in front and "/extra" behind are refused. A ".." is refused wherever it stands,
    // since it could lead to another resource than the one the path seems to name.
    const std::string app = "/androidpublisher/v3/applications/com.example.notes";
    const struct {
        const char* method;
        std::string path;
        bool allowed;
    } cases[] = {
        {"POST", app + "/edits", true},
        {"GET", app + "/edits/e-1_A/listings/en-US", true},
        {"PATCH", app + "/edits/e-1_A/listings/pt-BR", true},
        {"POST", app + "/edits/e-1_A:commit", true},
        {"DELETE", app + "/edits/e-1_A", true},
        {"DELETE", app + "/edits/e1/listings/en-US", false},  // deleting a listing
        {"PUT", app + "/edits/e1/listings/en-US", false},
        {"post", app + "/edits", false},  // methods compare exactly
        {"GET", app + "/edits", false},
        {"POST", app + "/edits/e1:validate", false},
        {"POST", app + "/edits/e1/tracks/production", false},
        {"PATCH", app + "/edits/e1/details", false},
        {"PATCH", app + "/edits/e1/listings/en-US/extra", false},
        {"POST", "/androidpublisher/v3/applications/com.x y/edits", false},
        {"POST", "/androidpublisher/v3/applications/../edits", false},  // ".." fits the package pattern
        {"GET", app + "/edits/e1/listings/../listings/en-US", false},
        {"POST", "/androidpublisher/v3/applications/com.a/edits/../edits", false},
        {"POST", "/prefix/androidpublisher/v3/applications/com.a/edits", false},
        {"POST", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GooglePlayPublisher::allowed(c.method, c.path), c.allowed) << c.method << " " << c.path;
}

// The text is taken only from a string at error.message in a top-level object. An empty string
// there is a valid message and stays empty; "no detail" stands for a missing member, a wrong type
// or a body that is not JSON.
TEST(PlayPublisherRules, MessageIsGoogleErrorTextOrNoDetail) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"error":{"code":400,"message":"Title too long.","status":"INVALID_ARGUMENT"}})",
         "Title too long."},
        {R"({"error":{"message":""}})", ""},
        {R"({"error":{"message":7}})", "no detail"},
        {R"({"error":"Title too long."})", "no detail"},
        {R"({"message":"Title too long."})", "no detail"},
        {R"([{"error":{"message":"x"}}])", "no detail"},
        {"<html>Bad Gateway</html>", "no detail"},
        {"", "no detail"},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(GooglePlayPublisher::message(body), expected) << body;
}

// The result lists only the slots that differ. The proposal is taken as the full state of both
// slots: one that holds just the title "Notes" gives the change "Lists." to "" for the short
// description, so leaving out a slot means clearing it.
TEST(PlayPublisherRules, ChangesCompareTitleThenShortDescription) {
    const struct {
        const char* name;
        std::string live;
        std::map<ListingSlot, std::string> proposed;
        std::vector<ListingChange> expected;
    } cases[] = {
        {"both differ, title first",
         oldListing,
         {{ListingSlot::shortDescription, "Jot it down."}, {ListingSlot::title, "Notes: Quick Lists"}},
         bothChanges},
        {"same texts",
         oldListing,
         {{ListingSlot::title, "Notes"}, {ListingSlot::shortDescription, "Lists."}},
         {}},
        {"live without a short description",
         R"({"title":"Notes"})",
         {{ListingSlot::title, "Notes"}, {ListingSlot::shortDescription, "Jot it down."}},
         {{ListingSlot::shortDescription, "", "Jot it down."}}},
        {"a live member that is not text reads as empty",
         R"({"title":5,"shortDescription":"Lists."})",
         {{ListingSlot::title, "Notes"}, {ListingSlot::shortDescription, "Lists."}},
         {{ListingSlot::title, "", "Notes"}}},
        {"a slot the proposal lacks is proposed empty",
         oldListing,
         {{ListingSlot::title, "Notes"}},
         {{ListingSlot::shortDescription, "Lists.", ""}}},
        {"Apple slots and other live fields take no part",
         R"({"title":"Notes","name":"x","fullDescription":"y"})",
         {{ListingSlot::title, "Notes"}, {ListingSlot::name, "Other"}, {ListingSlot::keywords, "a,b"}},
         {}},
    };
    // The result of the parse is dereferenced unchecked, so each live text in the table has to be
    // valid JSON.
    for (const auto& c : cases)
        EXPECT_EQ(GooglePlayPublisher::changes(*AnswerJSON::parse(c.live), playProposal(c.proposed)),
                  c.expected)
            << c.name;
}

// Uncertain means that the request may have taken effect although no good answer came back. This
// decides what follows a failed commit: an uncertain error leads to a look in a second edit, any
// other goes straight to deleting the first one.
TEST(PlayPublisherRules, OnlyTransportErrorsAndServerFailuresAreUncertain) {
    const struct {
        const char* name;
        // An exception pointer lets one table hold unrelated error types without slicing them.
        std::exception_ptr error;
        bool uncertain;
    } cases[] = {
        {"time-out", std::make_exception_ptr(TransportError(TransportError::Code::timedOut)), true},
        {"connection lost",
         std::make_exception_ptr(TransportError(TransportError::Code::networkConnectionLost)), true},
        {"server", std::make_exception_ptr(PlayError::server(503)), true},
        {"offline", std::make_exception_ptr(PlayError::offline()), false},
        {"rejected", std::make_exception_ptr(PlayError::rejected("x")), false},
        {"unreadable", std::make_exception_ptr(PlayError::unreadable("404 x")), false},
        {"cancelled wait", std::make_exception_ptr(CancellationError()), false},
        {"anything else", std::make_exception_ptr(std::runtime_error("x")), false},
    };
    for (const auto& c : cases) {
        try {
            // Rethrown and caught by reference to the base class, so that the rule sees the real
            // type behind it. Every type in the table has to derive from std::exception, or the
            // rethrow would escape the test.
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(GooglePlayPublisher::uncertain(error), c.uncertain) << c.name;
        }
    }
}

// --- Request sequences ----------------------------------------------------------------------------

TEST_F(PlayPublisher, PlanReadsTheListingAndLeavesNoEditOpen) {
    // The listing can only be read inside an edit, so even a plan opens one. It deletes that edit
    // once the texts are read, and the 204 at the end answers this deletion.
    transport->queue({tokenOK, editOK("e1"), answer(200, oldListing), answer(204)});

    auto plan = publisher.plan(newTexts, package);

    EXPECT_EQ(plan, bothPlan);
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, "POST " + edits, "GET " + edits + "/e1/listings/en-US",
                                        "DELETE " + edits + "/e1"}));
    auto sent = transport->sent();
    // Opening an edit posts an empty JSON object and therefore carries a content type.
    EXPECT_EQ(sent[1].body, "{}");
    EXPECT_EQ(sent[1].headers, (std::map<std::string, std::string>{{"Accept", "application/json"},
                                                                   {"Authorization", "Bearer ya29.token"},
                                                                   {"Content-Type", "application/json"}}));
    // The read and the deletion: neither has a body, so neither may carry a content type. The
    // bearer token is the one from the exchange.
    for (size_t i : {2, 3}) {
        EXPECT_EQ(sent[i].body, std::nullopt);
        EXPECT_EQ(sent[i].headers,
                  (std::map<std::string, std::string>{{"Accept", "application/json"},
                                                      {"Authorization", "Bearer ya29.token"}}));
    }
}

TEST_F(PlayPublisher, ApplyPatchesThenCommitsAsChangesNotSentForReview) {
    // Apply does not read the listing again; it writes the changes held by the plan. The last
    // answer is for the commit, and no deletion follows, since a successful commit uses up the
    // edit.
    transport->queue({tokenOK, editOK("e1"), answer(200, newListing), answer(200, R"({"id":"e1"})")});

    auto report = publisher.apply(bothPlan);

    EXPECT_EQ(report, (PlayPrepareReport{"en-US", {ListingSlot::title, ListingSlot::shortDescription}}));
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, "POST " + edits, "PATCH " + edits + "/e1/listings/en-US",
                                        "POST " + edits + "/e1:commit" + commitQuery}));
    auto sent = transport->sent();
    // Only the changed fields are sent, so the PATCH leaves the full description alone. The
    // members come out in alphabetical order, not in the order of the changes, and the comparison
    // is on the exact text.
    EXPECT_EQ(sent[2].body, R"({"shortDescription":"Jot it down.","title":"Notes: Quick Lists"})");
    EXPECT_EQ(sent[2].headers.at("Content-Type"), "application/json");
    // The commit has no body: its options travel in the query.
    EXPECT_EQ(sent[3].body, std::nullopt);
    EXPECT_TRUE(sleeper->sleeps().empty());
}

TEST_F(PlayPublisher, NothingToChange) {
    Proposal same = playProposal({{ListingSlot::title, "Notes"}, {ListingSlot::shortDescription, "Lists."}});
    // A deletion answered with 200 counts as done just like one answered with 204.
    transport->queue({tokenOK, editOK("e1"), answer(200, oldListing), answer(200)});
    auto plan = publisher.plan(same, package);
    EXPECT_TRUE(plan.changes.empty());

    // Taken after the four requests of the plan. An empty plan must not even cost a token
    // exchange, so the count has to stay at four.
    size_t before = transport->sent().size();
    EXPECT_EQ(publisher.apply(plan), (PlayPrepareReport{"en-US", {}}));
    EXPECT_EQ(transport->sent().size(), before) << "apply of an empty plan sends nothing";

    // prepare deletes its edit, retrying that deletion.
    transport->queue({tokenOK, editOK("e2"), answer(200, oldListing), answer(503), answer(204)});
    // With no difference between live and proposed texts, prepare skips both the PATCH and the
    // commit and goes on to delete its edit. The 503 answers the first deletion and the 204 the
    // second.
    EXPECT_EQ(publisher.prepare(same, package), (PlayPrepareReport{"en-US", {}}));
    auto lines = sequence();
    // Skips the four lines left by the plan. The cast gives the signed offset that iterator
    // arithmetic expects.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
              (std::vector<std::string>{tokenLine, "POST " + edits, "GET " + edits + "/e2/listings/en-US",
                                        "DELETE " + edits + "/e2", "DELETE " + edits + "/e2"}));
    // A single wait of two seconds, before the second deletion. Here the deletion is the normal
    // end of the operation, so it is retried; after a failed write it is tried only once.
    EXPECT_EQ(sleeper->sleeps(), (std::vector<double>{2.0}));
}

// One token and one edit serve the read, the write and the commit. Calling plan and then apply
// would take two of each, with room for the listing to change in between.
TEST_F(PlayPublisher, PrepareWritesInTheEditItRead) {
    transport->queue({tokenOK, editOK("e7"), answer(200, oldListing), answer(200, newListing), answer(200)});

    auto report = publisher.prepare(newTexts, package);

    EXPECT_EQ(report, (PlayPrepareReport{"en-US", {ListingSlot::title, ListingSlot::shortDescription}}));
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, "POST " + edits, "GET " + edits + "/e7/listings/en-US",
                                        "PATCH " + edits + "/e7/listings/en-US",
                                        "POST " + edits + "/e7:commit" + commitQuery}));
}

TEST_F(PlayPublisher, PatchFailingWith503IsRetriedThenTheEditIsDeletedOnce) {
    // The deletion fails too: it is not retried and its failure is not what surfaces.
    transport->queue({tokenOK, editOK("e1"), answer(503), answer(503), answer(503), answer(503)});

    auto error = thrown<PlayError>([&] { publisher.apply(bothPlan); });

    EXPECT_EQ(error, PlayError::server(503));
    // Three attempts at most: a wait of two seconds after the first failure, five after the
    // second, and none after the third. The fourth 503 goes to the deletion.
    EXPECT_EQ(sleeper->sleeps(), (std::vector<double>{2.0, 5.0}));
    const std::string patch = "PATCH " + edits + "/e1/listings/en-US";
    EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, "POST " + edits, patch, patch, patch,
                                                    "DELETE " + edits + "/e1"}));
}

// A 400 is final, so the PATCH is sent once and there is no wait. The deletion still follows, so
// that no half-written edit stays open.
TEST_F(PlayPublisher, PatchRejectedDeletesTheEditAndPassesGoogleText) {
    transport->queue({tokenOK, editOK("e1"), googleError(400, "Title is too long."), answer(204)});

    auto error = thrown<PlayError>([&] { publisher.apply(bothPlan); });

    EXPECT_EQ(error, PlayError::rejected("Title is too long."));
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, "POST " + edits, "PATCH " + edits + "/e1/listings/en-US",
                                        "DELETE " + edits + "/e1"}));
}

// When the commit's fate is unknown, the publisher opens a second edit and reads the live texts
// from it. If every change of the plan is there, apply reports success; otherwise it throws the
// commit's own error.
TEST_F(PlayPublisher, UnsureCommitIsCheckedInASecondEdit) {
    // The title has landed and the short description has not. One matching text is not enough: the
    // look-up has to check all the changes of the plan.
    const std::string oneDiffers = R"({"title":"Notes: Quick Lists","shortDescription":"Lists."})";
    const struct {
        const char* name;
        // Either an HTTP answer or a transport error, since both can leave the commit in doubt.
        Reply commitFailure;
        Reply readBack;
        bool landed;
    } cases[] = {
        {"time-out, both texts landed", TransportError(TransportError::Code::timedOut),
         answer(200, newListing), true},
        {"time-out, one text differs", TransportError(TransportError::Code::timedOut),
         answer(200, oneDiffers), false},
        {"503, both texts landed", answer(503), answer(200, newListing), true},
        {"503, read-back fails", answer(503), answer(404), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's transport, so each case starts with an empty log and queue. The
        // sleeper is still the shared one.
        auto transport = strictTransport();
        GooglePlayPublisher publisher{account(), transport, sleeper, [] { return clockReading; }};
        // The answers follow the requests: token, first edit, PATCH, commit, second edit,
        // read-back, deletion of the second edit. The token is asked for once and serves both
        // edits.
        transport->queue({tokenOK, editOK("e1"), answer(200, newListing), c.commitFailure, editOK("e2"),
                          c.readBack, answer(204)});
        // If the commit did not land, the first edit may still be open and gets its own deletion.
        // If it did land, that edit is used up and nothing more is sent.
        if (!c.landed)
            transport->queue({answer(204)});

        std::exception_ptr failure;
        try {
            EXPECT_EQ(publisher.apply(bothPlan),
                      (PlayPrepareReport{"en-US", {ListingSlot::title, ListingSlot::shortDescription}}));
        } catch (...) {
            failure = std::current_exception();
        }

        // The commit appears once even after a 503, unlike a PATCH, which would be repeated. The
        // second edit is deleted before the first.
        std::vector<std::string> expected = {tokenLine,
                                             "POST " + edits,
                                             "PATCH " + edits + "/e1/listings/en-US",
                                             "POST " + edits + "/e1:commit" + commitQuery,
                                             "POST " + edits,
                                             "GET " + edits + "/e2/listings/en-US",
                                             "DELETE " + edits + "/e2"};
        if (!c.landed)
            expected.push_back("DELETE " + edits + "/e1");
        EXPECT_EQ(sequenceOf(*transport), expected);
        // Needed here because the fixture's final check looks at its own transport, which this
        // test never uses.
        EXPECT_EQ(transport->unanswered(), 0u);

        // Apply throws exactly when the texts were not found live. A failed read-back counts as
        // not found, and its 404 is dropped in favour of the commit's 503.
        EXPECT_EQ(failure == nullptr, c.landed);
        if (failure) {
            // The commit's own error, unchanged.
            try {
                // Rethrown to tell the two possible types apart. A TransportError is right only in
                // the cases that scripted one; the others must give the server error 503.
                std::rethrow_exception(failure);
            } catch (const TransportError& error) {
                EXPECT_TRUE(c.commitFailure.error.has_value());
                EXPECT_EQ(error.code(), TransportError::Code::timedOut);
            } catch (const PlayError& error) {
                EXPECT_EQ(error, PlayError::server(503));
            }
        }
    }
}

// These answers prove that the commit was refused, so there is nothing to look up. The 409 comes
// back as rejected with the server's text, while the 404 is unreadable and keeps its status in
// front of the text.
TEST_F(PlayPublisher, CertainCommitFailureDeletesTheEditWithoutLooking) {
    const struct {
        HTTPResponse commit;
        PlayError expected;
    } cases[] = {
        {googleError(409, "The edit was changed."), PlayError::rejected("The edit was changed.")},
        {googleError(404, "No such edit."), PlayError::unreadable("404 No such edit.")},
        {answer(401), PlayError::badCredentials()},
        {googleError(403, "The caller does not have permission"),
         PlayError::forbidden("The caller does not have permission")},
    };
    for (const auto& c : cases) {
        auto transport = strictTransport();
        GooglePlayPublisher publisher{account(), transport, sleeper, [] { return clockReading; }};
        transport->queue({tokenOK, editOK("e1"), answer(200, newListing), c.commit, answer(204)});

        EXPECT_EQ(thrown<PlayError>([&] { publisher.apply(bothPlan); }), c.expected);
        auto sent = transport->sent();
        // Five requests are token, edit, PATCH, commit and deletion. A look in a second edit would
        // add more. It has to stop the test on failure, because the next line reads the fifth
        // entry.
        ASSERT_EQ(sent.size(), 5u) << c.expected;
        // This reads the request directly, without the helper that cuts off the host, so the host
        // is put back in the expected line.
        EXPECT_EQ(sent[4].method + " " + sent[4].url,
                  "DELETE " + std::string(GooglePlayPublisher::host) + edits + "/e1");
    }
}

TEST_F(PlayPublisher, AnswersOfTheAPIBecomeTheirErrors) {
    // On opening an edit: no retries, and no edit to delete afterwards.
    const struct {
        const char* name;
        Reply reply;
        // The status picks the kind of error. 400, 409 and 412 are rejected, 429 and 500 are
        // server errors, and a status with no rule of its own, such as 418 or 302, becomes
        // unreadable with the number in front. A 200 without a text ID fails too, because no later
        // path could be built.
        PlayError expected;
    } cases[] = {
        {"400", googleError(400, "Bad package."), PlayError::rejected("Bad package.")},
        {"409", googleError(409, "Conflict."), PlayError::rejected("Conflict.")},
        {"412", answer(412, "not JSON"), PlayError::rejected("no detail")},
        {"401", googleError(401, "Expired."), PlayError::badCredentials()},
        {"403", googleError(403, "APK access denied."), PlayError::forbidden("APK access denied.")},
        {"404", googleError(404, "Package not found: com.example.notes."),
         PlayError::unreadable("404 Package not found: com.example.notes.")},
        {"418", answer(418), PlayError::unreadable("418 no detail")},
        {"302", answer(302), PlayError::unreadable("302 no detail")},
        {"429", answer(429), PlayError::server(429)},
        {"500", answer(500), PlayError::server(500)},
        {"no id", answer(200, R"({"expiryTimeSeconds":"1"})"), PlayError::unreadable("no edit ID")},
        {"id not text", answer(200, R"({"id":12})"), PlayError::unreadable("no edit ID")},
        {"not JSON", answer(200, "ok"), PlayError::unreadable("no edit ID")},
        {"offline", TransportError(TransportError::Code::notConnectedToInternet), PlayError::offline()},
    };
    for (const auto& c : cases) {
        auto transport = strictTransport();
        GooglePlayPublisher publisher{account(), transport, sleeper, [] { return clockReading; }};
        transport->queue({tokenOK, c.reply});
        EXPECT_EQ(thrown<PlayError>([&] { publisher.plan(newTexts, package); }), c.expected) << c.name;
        // The token exchange and one attempt to open the edit. Even 429 and 500 are not retried
        // here, unlike in a read or a PATCH: repeating this POST could open a second edit.
        EXPECT_EQ(transport->sent().size(), 2u) << c.name;
    }
    // All the cases share the fixture's sleeper, so this one check covers the whole table.
    EXPECT_TRUE(sleeper->sleeps().empty());
}

TEST_F(PlayPublisher, ReadFailuresDeleteTheEdit) {
    transport->queue({tokenOK, editOK("e1"), googleError(404, "Listing not found."), answer(204)});
    // A copy, because the shared proposal is constant. On the listing itself a 404 means that the
    // language does not exist, so the error names the locale instead of carrying the server's
    // text.
    Proposal german = newTexts;
    german.locale = "de-DE";
    EXPECT_EQ(thrown<PlayError>([&] { publisher.plan(german, package); }),
              PlayError::languageMissing("de-DE"));

    transport->queue({tokenOK, editOK("e2"), answer(500), answer(502), answer(503), answer(204)});
    // The three reads fail with 500, 502 and 503, and the error that surfaces is the last one.
    EXPECT_EQ(thrown<PlayError>([&] { publisher.prepare(newTexts, package); }), PlayError::server(503));
    // Covers the whole test: the 404 in the first half added no wait.
    EXPECT_EQ(sleeper->sleeps(), (std::vector<double>{2.0, 5.0}));

    const std::string read2 = "GET " + edits + "/e2/listings/en-US";
    // Two token lines, one for each operation. In both halves the edit is deleted although the
    // read failed.
    EXPECT_EQ(sequence(),
              (std::vector<std::string>{tokenLine, "POST " + edits, "GET " + edits + "/e1/listings/de-DE",
                                        "DELETE " + edits + "/e1", tokenLine, "POST " + edits, read2, read2,
                                        read2, "DELETE " + edits + "/e2"}));
}

TEST_F(PlayPublisher, TransportErrorsOnTheAPIPassUnchanged) {
    // The transport error answers the read, and the 204 the deletion that follows. The read is not
    // repeated, since transport errors, unlike 5xx answers, end the operation at once.
    transport->queue(
        {tokenOK, editOK("e1"), TransportError(TransportError::Code::cannotFindHost), answer(204)});
    auto error = thrown<TransportError>([&] { publisher.plan(newTexts, package); });
    // Stops the test if nothing was thrown, because the next line dereferences the result.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), TransportError::Code::cannotFindHost);
    EXPECT_EQ(sequence().back(), "DELETE " + edits + "/e1");
}

TEST_F(PlayPublisher, RefusesBeforeAnyAPIRequest) {
    Proposal blocked = newTexts;
    // Added to the two harmless findings, so one blocking finding is enough to refuse the
    // proposal. Plan and prepare both check this before they ask for a token.
    blocked.findings.push_back(RuleFinding::make(ListingSlot::title, FindingKind::emoji()));
    EXPECT_EQ(thrown<PlayError>([&] { publisher.plan(blocked, package); }), PlayError::notPreparable());
    EXPECT_EQ(thrown<PlayError>([&] { publisher.prepare(blocked, package); }), PlayError::notPreparable());

    Proposal apple = newTexts;
    // Only the store changes; the texts would fit. The refusal therefore rests on the store alone.
    apple.store = Store::appStore;
    EXPECT_EQ(thrown<PlayError>([&] { publisher.plan(apple, package); }),
              PlayError::refusedByQuorvel("an App Store listing"));
    EXPECT_TRUE(transport->sent().empty());

    // Only the token exchange has gone out when the allow-list refuses the package.
    transport->queue({tokenOK});
    // The space keeps the package from fitting the allow-list, which is consulted when an API
    // request is about to be sent, hence after the token exchange. The error shows the refused
    // method and path, and with no edit opened there is nothing to delete.
    EXPECT_EQ(thrown<PlayError>([&] { publisher.prepare(newTexts, "com.x y"); }),
              PlayError::refusedByQuorvel("POST /androidpublisher/v3/applications/com.x y/edits"));
    EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine}));
}

TEST_F(PlayPublisher, TokenFailuresStopBeforeTheAPI) {
    // Queued one at a time, so each operation finds only the answer meant for it. The 401 is a
    // refusal of the account, while the empty object below is a success without a token.
    transport->queue({answer(401)});
    EXPECT_EQ(thrown<PlayError>([&] { publisher.plan(newTexts, package); }), PlayError::badCredentials());
    transport->queue({answer(200, "{}")});
    EXPECT_EQ(thrown<PlayError>([&] { publisher.apply(bothPlan); }),
              PlayError::unreadable("no access token"));
    EXPECT_EQ(sequence(), (std::vector<std::string>{tokenLine, tokenLine}));
    // Each operation signs its own assertion on the publisher's clock; nothing is cached.
    auto sent = transport->sent();
    EXPECT_EQ(sent[0], PlayAuth::tokenRequest(PlayAuth::assertion(account(), clockReading, PlayAuth::scope)));
    EXPECT_EQ(sent[1], sent[0]);
}

// --- Texts ----------------------------------------------------------------------------------------

TEST(PlayPrepareReport, DetailNamesTheWrittenFieldsInOrder) {
    const PlayPrepareReport both{"en-US", {ListingSlot::title, ListingSlot::shortDescription}};
    const PlayPrepareReport one{"fr-FR", {ListingSlot::shortDescription}};
    // With no written field, the report uses another sentence instead of an empty list of names.
    const PlayPrepareReport none{"en-US", {}};
    // The language holds only while the callback runs, and the text is chosen when detail() is
    // called. The call therefore has to be made inside the callback.
    Strings::scoped.withValue(UILanguage::en, [&] {
        EXPECT_EQ(both.detail(),
                  "Prepared in the Play Console (en-US): Title, Short Description, as “changes not "
                  "sent for review”. Nothing is published.");
        EXPECT_EQ(none.detail(), "Nothing to change in en-US: the listing already says the same.");
    });
    Strings::scoped.withValue(UILanguage::fr, [&] {
        // Compared byte for byte, so the quotation marks and the spaces around them count as much
        // as the words.
        EXPECT_EQ(one.detail(),
                  "Préparé dans la Play Console (fr-FR) : Description courte, en « modifications non "
                  "envoyées pour examen ». Rien n'est publié.");
        EXPECT_EQ(none.detail(), "Rien à changer en en-US : la fiche dit déjà la même chose.");
    });
}

TEST(PlayError, MessagesInBothLanguages) {
    const struct {
        // Holds the kind and its detail, not a finished sentence: the same object gives the
        // English and the French text below. The detail is inserted as it is, so in "Too long.
        // Nothing was kept." the first full stop comes from the payload.
        PlayError error;
        const char* en;
        const char* fr;
    } cases[] = {
        {PlayError::forbidden("M"), "The Play Console refuses access to this service account (M).",
         "La Play Console refuse l'accès à ce compte de service (M)."},
        {PlayError::languageMissing("de-DE"),
         "The listing doesn’t exist in de-DE in the Play Console: Keldra doesn’t create it.",
         "La fiche n'existe pas en de-DE dans la Play Console : Keldra ne la crée pas."},
        {PlayError::rejected("Too long."), "The Play Console refuses the change: Too long. Nothing was kept.",
         "La Play Console refuse la modification : Too long. Rien n'a été gardé."},
        {PlayError::refusedByQuorvel("DELETE /x"),
         "Keldra refuses to send “DELETE /x”: it only prepares a listing, never publishes.",
         "Keldra refuse d'envoyer « DELETE /x » : il ne fait que préparer une fiche, jamais publier."},
        {PlayError::server(503), "Google answered with error 503: try again later.",
         "Google a répondu une erreur 503 : réessaie plus tard."},
        {PlayError::unreadable("D"), "Google’s answer can’t be read: D", "Réponse de Google illisible : D"},
        {PlayError::badCredentials(),
         "Google refuses this service account: check the JSON file in Settings, and that this PC’s date and "
         "time "
         "are right.",
         "Google refuse ce compte de service : vérifie le fichier JSON dans Réglages, et que la date et "
         "l'heure de "
         "ce PC sont justes."},
        {PlayError::unreadableKey(),
         "The service account key can’t be read: paste Google’s JSON file as it is.",
         "La clé du compte de service ne se lit pas : colle le fichier JSON de Google tel quel."},
        {PlayError::notPreparable(), "This proposal has a blocking issue: nothing is sent.",
         "Cette proposition a un point bloquant : rien n'est envoyé."},
        {PlayError::offline(), "No connection: nothing was sent to Google.",
         "Pas de connexion : rien n'a été envoyé à Google."},
    };
    for (const auto& c : cases) {
        Strings::scoped.withValue(UILanguage::en, [&] { EXPECT_EQ(c.error.message(), c.en); });
        Strings::scoped.withValue(UILanguage::fr, [&] { EXPECT_EQ(c.error.message(), c.fr); });
        // The developer text names the case, never a payload.
        EXPECT_EQ(std::string(c.error.what()), "PlayError." + std::string(PlayError::name(c.error.kind())));
    }
    // Holds functions rather than strings, so that each text is looked up under the language in
    // force at the call. The English versions are the details that the tests above expect inside
    // their errors.
    const std::tuple<std::string (*)(), const char*, const char*> details[] = {
        {Strings::PlayConsole::anAppStoreListing, "an App Store listing", "une fiche App Store"},
        {Strings::PlayConsole::noEditID, "no edit ID", "identifiant de modification absent"},
        {Strings::PlayConsole::noToken, "no access token", "pas de jeton d'accès"},
    };
    for (const auto& [text, en, fr] : details) {
        // The captures are written out because not every compiler lets a lambda capture a
        // structured binding by its plain name.
        Strings::scoped.withValue(UILanguage::en, [&text = text, &en = en] { EXPECT_EQ(text(), en); });
        Strings::scoped.withValue(UILanguage::fr, [&text = text, &fr = fr] { EXPECT_EQ(text(), fr); });
    }
}

// The stored value and the parser have to undo each other for every slot. Stored values stay the
// same in both languages and only the labels are translated, so a label can be reworded without
// touching stored data.
TEST(ListingSlot, StoredValuesAndLabels) {
    const struct {
        ListingSlot slot;
        const char* stored;
        const char* en;
        const char* fr;
    } cases[] = {
        {ListingSlot::name, "name", "Name", "Nom"},
        {ListingSlot::subtitle, "subtitle", "Subtitle", "Sous-titre"},
        {ListingSlot::keywords, "keywords", "Keywords", "Mots-clés"},
        {ListingSlot::title, "title", "Title", "Titre"},
        {ListingSlot::shortDescription, "shortDescription", "Short Description", "Description courte"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedValue(c.slot), c.stored);
        EXPECT_EQ(parseListingSlot(c.stored), c.slot);
        Strings::scoped.withValue(UILanguage::en, [&] { EXPECT_EQ(label(c.slot), c.en); });
        Strings::scoped.withValue(UILanguage::fr, [&] { EXPECT_EQ(label(c.slot), c.fr); });
    }
    // Parsing is exact, case included: "Title" is the English label, not the stored value.
    EXPECT_EQ(parseListingSlot("Title"), std::nullopt);
    // A real member of the Play listing, but one without a slot, so it parses to nothing instead
    // of to a neighbour.
    EXPECT_EQ(parseListingSlot("fullDescription"), std::nullopt);
}

}  // namespace PlayPublisherTests
}  // namespace quorvel
