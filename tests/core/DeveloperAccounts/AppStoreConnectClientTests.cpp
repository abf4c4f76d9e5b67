/*
 * Checks an App Store Connect client end to end against fake transports, without a network or real
 * waiting. Each test puts a client over a scripted or handler-driven transport, calls it, then
 * compares the result or the thrown error, and often the recorded requests too. The first tests
 * cover single requests: the allow list, retries, error mapping, paging and sorting. The later
 * ones answer by request path to play a whole listing, which is first read, then planned against
 * and finally patched. Plans only read; applying one writes the name and subtitle before the
 * keywords, and several tests hang on that order.
 */
#include <gtest/gtest.h>

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreConnectClient.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "support/AccountRigs.h"
#include "support/Values.h"

namespace quorvel {
namespace AppStoreConnectClientTests {

using testing::HandlerTransport;
using testing::pathOf;
using testing::ScriptedReply;
using testing::ScriptedTransport;
using testvalues::thrown;

// Replies are scripted under this host, so a request sent to another host would not find them.
const std::string host = "api.appstoreconnect.apple.com";

// Holds the virtual time that a client both sleeps on and reads as its clock. A retry pause
// therefore costs no real time, yet shows in the timestamps of later tokens.
struct ClientRig {
    std::shared_ptr<VirtualSleeper> sleeper =
        std::make_shared<VirtualSleeper>(testvalues::at("2025-03-01 10:00:00.000"));

    // Clients made from one rig share its sleeper, so time runs on from one client to the next.
    // Tests may build a new client for each call, since the replies and the recorded requests live
    // in the transport.
    AppStoreConnectClient over(std::shared_ptr<HTTPTransport> transport) const {
        // The lambda copies the shared pointer instead of capturing the rig, so the clock stays
        // valid even if a client outlives the rig.
        auto clock = [sleeper = sleeper] { return sleeper->now(); };
        return AppStoreConnectClient({"issuer", "KEY1", testing::p256KeyPEM()}, std::move(transport), sleeper,
                                     clock);
    }
};

// Builds the body of a list answer from pairs of id and attributes. Without a next link the
// document has no links member at all, which is how a last page looks to the client.
std::string page(const std::vector<std::pair<std::string, JSON>>& resources,
                 std::optional<std::string> next = {}) {
    JSON data = JSON::array();
    for (const auto& [id, attributes] : resources)
        data.push_back({{"id", id}, {"attributes", attributes}});
    JSON document = {{"data", data}};
    if (next)
        document["links"] = {{"next", *next}};
    return writeJSON(document);
}

// The claims of a request's bearer token.
JSON claims(const HTTPRequest& request) {
    // Skips the seven characters of "Bearer " to reach the token itself. A request without the
    // header makes at() throw, which fails the test.
    const std::string token = request.headers.at("Authorization").substr(7);
    const size_t first = token.find('.');
    // Takes the text between the two dots. For aaa.bbbb.cc the first dot is at 3 and the second at
    // 8, so 8 - 3 - 1 = 4 characters are copied from position 4, giving bbbb.
    const std::string part = token.substr(first + 1, token.find('.', first + 1) - first - 1);
    // The signature is not checked here; only the payload is decoded.
    return parseJSON(*Base64::decodeURL(part));
}

TEST(AppStoreConnectRequests, RequestsOutsideTheAllowListsAreRefusedBeforeTheTransport) {
    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    const AppStoreConnectClient client = rig.over(transport);
    // Near misses matter as much as plain refusals here. The lower-case get shows that methods are
    // matched by case, 12a that an app id must be numeric when the app itself is read, and the
    // trailing extra that a path must match as a whole and not by its beginning.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"DELETE", "/v1/apps/123"},
        {"DELETE", "/v1/appStoreVersionLocalizations/abc"},
        {"POST", "/v1/appStoreVersionSubmissions"},
        {"GET", "/v1/apps/123/customerReviews"},
        {"PATCH", "/v1/apps/123"},
        {"get", "/v1/apps"},
        {"GET", "/v1/apps/12a"},
        {"GET", "/v1/apps/123/appInfos/extra"},
    };
    for (const auto& [method, path] : refused) {
        // The init captures copy method and path, because a C++17 lambda cannot capture structured
        // bindings directly.
        auto error = thrown<ASCError>(
            [&, method = method, path = path] { client.send(method, path, {}, std::nullopt); });
        ASSERT_TRUE(error) << method << " " << path;
        EXPECT_EQ(*error, ASCError::refusedByQuorvel(method + " " + path));
    }
    // The error alone would not prove that the refusal came first; the count shows that no request
    // got as far as the transport.
    EXPECT_EQ(transport->sends(), 0u);
    // The numeric rule belongs to the path of the app itself: the same 12a passes when appInfos is
    // asked for below it.
    EXPECT_TRUE(AppStoreConnectClient::allowed("GET", "/v1/apps/12a/appInfos"));
}

TEST(AppStoreConnectRequests, ServerErrorsAreRetriedAfterTwoThenFiveSecondsWithAFreshTokenEachTime) {
    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    // Replies are used in order, one for each attempt, so the third attempt is the one that
    // succeeds.
    transport->script(host, {{503, "a"}, {503, "b"}, {200, "third"}});
    EXPECT_EQ(rig.over(transport).send("GET", "/v1/apps", {}, std::nullopt), "third");
    EXPECT_EQ(rig.sleeper->sleeps(), (std::vector<double>{2, 5}));
    const std::vector<HTTPRequest> sent = transport->sent();
    ASSERT_EQ(sent.size(), 3u);
    // The issue times follow the virtual clock: 10:00:00, then 10:00:02 after the first pause and
    // 10:00:07 after the second. A token reused across attempts would repeat its time and fail
    // here.
    EXPECT_EQ(claims(sent[0])["iat"], claims(sent[1])["iat"].get<int64_t>() - 2);
    EXPECT_EQ(claims(sent[1])["iat"], claims(sent[2])["iat"].get<int64_t>() - 5);
    EXPECT_EQ(sent[0].url, "https://api.appstoreconnect.apple.com/v1/apps");
    // A request without a body must not announce a content type.
    EXPECT_EQ(sent[0].headers.count("Content-Type"), 0u);

    // Status 429 is retried like a server error. After three attempts the client gives up and
    // reports the last status, so 502 is expected and not 429 or 500.
    transport->script(host, {{429, ""}, {500, ""}, {502, ""}});
    EXPECT_EQ(thrown<ASCError>([&] { rig.over(transport).send("GET", "/v1/apps", {}, std::nullopt); }),
              ASCError::server(502));
}

TEST(AppStoreConnectRequests, StatusesBecomeTheirCases) {
    const std::string titled = R"({"errors":[{"title":"Not found here"}]})";
    // Carries both a detail and a title, and a second error as well: the expected texts show that
    // the detail wins over the title and that the first error is the one quoted.
    const std::string both = R"({"errors":[{"detail":"the detail","title":"t"},{"detail":"second"}]})";
    // The fallbacks run from detail to title to "no detail", the last also for a body that is
    // empty or not JSON. A status without a case of its own, such as 404 or 302, becomes
    // unreadable with the number in front of the text.
    const struct {
        ScriptedReply reply;
        ASCError expected;
    } cases[] = {
        {{401, ""}, ASCError::badCredentials()},
        {{403, both}, ASCError::forbidden("the detail")},
        {{409, both}, ASCError::conflict("the detail")},
        {{422, "not json"}, ASCError::invalid("no detail")},
        {{404, titled}, ASCError::unreadable("404 : Not found here")},
        {{302, ""}, ASCError::unreadable("302 : no detail")},
        {testing::replyFailure(TransportError::Code::notConnectedToInternet), ASCError::offline()},
        {testing::replyFailure(TransportError::Code::dataNotAllowed), ASCError::offline()},
    };
    // A new rig and transport for each case keep the send count below free of earlier requests.
    for (const auto& c : cases) {
        ClientRig rig;
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(host, {c.reply});
        EXPECT_EQ(thrown<ASCError>([&] { rig.over(transport).send("GET", "/v1/apps", {}, std::nullopt); }),
                  c.expected)
            << c.reply.status;
        // One send means that none of these outcomes is retried, unlike 429 and the 5xx statuses.
        EXPECT_EQ(transport->sends(), 1u);
    }

    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    // A timeout is not proof of being offline, so it reaches the caller as the TransportError it
    // was, and without a second attempt.
    transport->script(host, {testing::replyFailure(TransportError::Code::timedOut)});
    EXPECT_TRUE(
        thrown<TransportError>([&] { rig.over(transport).send("GET", "/v1/apps", {}, std::nullopt); }));
    EXPECT_EQ(transport->sends(), 1u);
}

TEST(AppStoreConnectRequests, AWriteCarriesItsBodyAsJSONAndQueriesKeepTheirOrder) {
    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    // The first reply goes to the PATCH and the second to the list. The list needs a data array,
    // as an empty object would be refused.
    transport->script(host, {{200, "{}"}, {200, R"({"data":[]})"}});
    rig.over(transport).send("PATCH", "/v1/appInfoLocalizations/x1", {}, std::string("{}"));
    rig.over(transport).list("/v1/apps/1/appStoreVersions", {{"filter[platform]", "IOS"}, {"b", "a,c"}});
    const std::vector<HTTPRequest> sent = transport->sent();
    EXPECT_EQ(sent[0].headers.at("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].body, "{}");
    // Parameters keep the order given, with the page limit added last. Brackets and commas are
    // percent-encoded, so a,c travels as a%2Cc.
    EXPECT_EQ(sent[1].url,
              "https://api.appstoreconnect.apple.com/v1/apps/1/appStoreVersions?"
              "filter%5Bplatform%5D=IOS&b=a%2Cc&limit=200");
}

TEST(AppStoreConnectRequests, ListsKeepStringAttributesAndRefuseWhatIsNoList) {
    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    // The first resource has no id and is dropped whole. Of the second, only the string attribute
    // s survives; the number n and the boolean b are left out without an error.
    transport->script(
        host,
        {{200, R"({"data":[{"attributes":{"a":1}},{"id":"7","attributes":{"n":2,"b":true,"s":"x"}}]})"}});
    EXPECT_EQ(rig.over(transport).list("/v1/apps", {}),
              (std::vector<AppStoreConnectClient::Resource>{{"7", {{"s", "x"}}}}));

    // Four ways of not being a list: no data member, data that is an object, an element that is
    // not an object, and a top-level array. Each must raise the same error rather than pass as an
    // empty list.
    for (const std::string body : {R"({"nodata":[]})", R"({"data":{}})", R"({"data":[1]})", "[]"}) {
        transport->script(host, {{200, body}});
        EXPECT_EQ(thrown<ASCError>([&] { rig.over(transport).list("/v1/apps", {}); }),
                  ASCError::unreadable("a list was expected for /v1/apps"))
            << body;
    }
}

TEST(AppStoreConnectRequests, PagingStopsAtTwentyFivePagesOrAtALinkWithoutCursor) {
    ClientRig rig;
    auto endless = std::make_shared<ScriptedTransport>();
    // This one reply is served again for every request, and its next link always leads on, so only
    // the client's own page limit can end the loop.
    endless->script(
        host, {{200, page({{"1", JSON::object()}}, "https://elsewhere.example/v1/apps?cursor=abc%3D")}});
    // Each page repeats the resource with id 1, so a size of 25 also shows that resources are not
    // merged by id.
    EXPECT_EQ(rig.over(endless).listAll("/v1/apps", {}).size(), 25u);
    const std::vector<HTTPRequest> sent = endless->sent();
    ASSERT_EQ(sent.size(), 25u);
    // Only the cursor is taken from the next link; the host and path stay the client's own, so the
    // token is not sent to the linked host. The cursor is already encoded and must not become
    // abc%253D.
    EXPECT_EQ(sent[1].url, "https://api.appstoreconnect.apple.com/v1/apps?limit=200&cursor=abc%3D");

    // A link without a cursor parameter, or with one that has no value, ends the paging quietly:
    // the first page is kept and no error is raised.
    for (const std::string next : {"https://x/v1/apps?other=1", "https://x/v1/apps?cursor"}) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(host, {{200, page({{"1", JSON::object()}}, next)}});
        EXPECT_EQ(rig.over(transport).listAll("/v1/apps", {}).size(), 1u) << next;
        EXPECT_EQ(transport->sends(), 1u);
    }
}

TEST(AppStoreConnectRequests, AppsAreSortedByNameAsAFileBrowserDoes) {
    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    // The answer is deliberately out of order, and the last app has no name, so its id has to
    // stand in for one.
    transport->script(host, {{200, page({{"1", {{"name", "b"}}},
                                         {"2", {{"name", "A"}}},
                                         {"3", {{"name", "a10"}}},
                                         {"4", {{"name", "a9"}}},
                                         {"5", JSON::object()}})}});
    std::vector<std::string> names;
    for (const auto& app : rig.over(transport).apps())
        names.push_back(app.name);
    // Case is ignored and runs of digits compare as numbers, so a9 comes before a10, where a plain
    // string comparison would put a10 first.
    EXPECT_EQ(names, (std::vector<std::string>{"5", "A", "a9", "a10", "b"}));
    names.clear();
    for (const auto& app : rig.over(transport).allApps())
        names.push_back(app.name);
    // Unlike apps(), allApps() leaves the order of the answer as it came.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "A", "a10", "a9", "5"}));
}

TEST(AppStoreConnectRequests, SeesTellsAnAnswerFromNoAnswer) {
    using Sight = ASCAccounts::Sight;
    // A refusal by the server, 404 or 401, is an answer and means the app is not seen. Being
    // offline, timing out or meeting a failing server says nothing about the app and must stay a
    // separate result, with its cause as text.
    const struct {
        std::vector<ScriptedReply> replies;
        Sight expected;
    } cases[] = {
        {{{200, "{}"}}, Sight::sees()},
        {{{404, ""}}, Sight::doesNotSee()},
        {{{401, ""}}, Sight::doesNotSee()},
        {{{503, ""}}, Sight::unanswered("server(503)")},
        {{testing::replyFailure(TransportError::Code::notConnectedToInternet)}, Sight::unanswered("offline")},
        {{testing::replyFailure(TransportError::Code::timedOut)}, Sight::unanswered("unanswered")},
    };
    for (const auto& c : cases) {
        ClientRig rig;
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(host, c.replies);
        EXPECT_EQ(rig.over(transport).sees("123"), c.expected);
        EXPECT_EQ(transport->sent()[0].url,
                  "https://api.appstoreconnect.apple.com/v1/apps/123?fields%5Bapps%5D=name");
    }
    ClientRig rig;
    auto transport = std::make_shared<ScriptedTransport>();
    // An id that is not a number cannot belong to an app, so the result is known without a
    // request.
    EXPECT_EQ(rig.over(transport).sees("12a"), Sight::doesNotSee());
    EXPECT_EQ(transport->sends(), 0u);
}

TEST(AppStoreConnectRequests, TheErrorTextsComeFromTheConnectTexts) {
    EXPECT_EQ(ASCError::server(503).message(), "App Store Connect answered with error 503: try again later.");
    EXPECT_EQ(
        ASCError::refusedByQuorvel("DELETE /v1/apps/1").message(),
        "Keldra refuses to send \u201cDELETE /v1/apps/1\u201d: it only reads and prepares, never submits.");
    // The fields appear under their display names, in the order in which they were passed.
    EXPECT_EQ(ASCError::partlyWritten({ListingSlot::name, ListingSlot::subtitle}, "why.").message(),
              "Partly written in App Store Connect: Name, Subtitle. The rest was refused: why. Nothing is "
              "submitted.");
    EXPECT_EQ(
        ASCError::customPagesUse({"a", "b"}).message(),
        "Your custom product pages use \u201ca\u201d, \u201cb\u201d: the proposal would remove them from the "
        "keyword field. Nothing is sent.");
}

// --- Listing reads ------------------------------------------------------------------------------

TEST(AppStoreConnectReads, NewestAndLatestPickTheVersionsTheirRulesSay) {
    using Resource = AppStoreConnectClient::Resource;
    // The two dates use different zone notations, an offset and a Z, and both must be understood.
    const Resource march{"m", {{"createdDate", "2025-03-01T10:00:00-08:00"}}};
    const Resource april{"a", {{"createdDate", "2025-04-01T10:00:00Z"}}};
    const Resource undated{"u", {}};
    EXPECT_EQ(AppStoreConnectClient::newest({march, april})->id, "a");
    EXPECT_EQ(AppStoreConnectClient::newest({undated, march})->id, "m");
    // On equal dates the earlier entry in the list stays, and the same holds below when no entry
    // has a date. A dated entry beats an undated one wherever it stands.
    EXPECT_EQ(AppStoreConnectClient::newest({march, Resource{"m2", march.attributes}})->id, "m");
    EXPECT_EQ(AppStoreConnectClient::newest({undated, Resource{"u2", {}}})->id, "u");

    auto version = [](const std::string& id, const std::string& value) {
        return Resource{id, {{"version", value}}};
    };
    // Versions compare as numbers: 10 is above 2, though as text it would sort below.
    EXPECT_EQ(AppStoreConnectClient::latest({version("2", "2"), version("10", "10")})->id, "10");
    EXPECT_EQ(AppStoreConnectClient::latest({version("2", "2"), version("x", "x"), version("10", "10")})->id,
              "10");
    // Next to a version that is not a number the order of the list decides. The entry after x wins
    // in both lists, which gives 10 in the one above and 2 in this one.
    EXPECT_EQ(AppStoreConnectClient::latest({version("10", "10"), version("x", "x"), version("2", "2")})->id,
              "2");
    EXPECT_EQ(AppStoreConnectClient::latest({}), std::nullopt);
}

// An app's listing as App Store Connect would answer it, by request path.
struct Listing {
    // A plain path holds the body of a GET answer. A key starting with "PATCH " makes that write
    // fail with 422 and the value as its body; a PATCH without such a key succeeds.
    std::map<std::string, std::string> answers;
    // Records path and body of each PATCH in order of arrival, including those that are then
    // refused.
    std::vector<std::string> patched;

    // The handler keeps a pointer to this listing, so the listing must outlive the transport and
    // must not be moved. In return, changes to the answers take effect on the next request.
    std::shared_ptr<HandlerTransport> transport() {
        return std::make_shared<HandlerTransport>([this](const HTTPRequest& request) -> ScriptedReply {
            const std::string path = pathOf(request.url);
            if (request.method == "PATCH") {
                patched.push_back(path + " " + request.body.value_or(""));
                const auto found = answers.find("PATCH " + path);
                return found == answers.end() ? ScriptedReply{200, "{}"} : ScriptedReply{422, found->second};
            }
            // The lookup ignores the query, so requests that differ only in their filters get the
            // same answer. A path without an entry answers with an empty list, so a test fills in
            // just the paths it cares about.
            const auto found = answers.find(path);
            return found == answers.end() ? ScriptedReply{200, R"({"data":[]})"}
                                          : ScriptedReply{200, found->second};
        });
    }
};

TEST(AppStoreConnectReads, AReadingTakesTheLiveDraftAndCustomPageKeywords) {
    Listing listing;
    listing.answers["/v1/apps/1/appStoreVersions"] =
        page({{"v9", {{"appVersionState", "PREPARE_FOR_SUBMISSION"}, {"versionString", "2.0"}}}});
    // The first localization differs from the wanted locale only in case. Locales must match
    // exactly, or the reading would return "wrong".
    listing.answers["/v1/appStoreVersions/v9/appStoreVersionLocalizations"] =
        page({{"l1", {{"locale", "EN-us"}, {"keywords", "wrong"}}},
              {"l2", {{"locale", "en-US"}, {"keywords", "draft words"}}}});
    // The page p2 has no versions in the answers, so it adds no keywords and must not stop the
    // reading.
    listing.answers["/v1/apps/1/appCustomProductPages"] =
        page({{"p1", JSON::object()}, {"p2", JSON::object()}});
    listing.answers["/v1/appCustomProductPages/p1/appCustomProductPageVersions"] =
        page({{"pv1", {{"version", "1"}}}});
    listing.answers["/v1/appCustomProductPageVersions/pv1/appCustomProductPageLocalizations"] =
        page({{"pl1", {{"locale", "en-US"}}}, {"pl0", JSON::object()}});
    // A search keyword is carried by the resource id, not by an attribute.
    listing.answers["/v1/appCustomProductPageLocalizations/pl1/searchKeywords"] =
        page({{"notes", JSON::object()}});

    ClientRig rig;
    auto transport = listing.transport();
    const ConnectReading reading = rig.over(transport).reading("1", "en-US", Store::appStore);
    // The same page answers the on-sale, approved and editable lists: the first resource is live.
    EXPECT_EQ(reading.live, "draft words");
    EXPECT_EQ(reading.liveVersion, "2.0");
    EXPECT_EQ(reading.draft, "draft words");
    EXPECT_EQ(reading.keep, (std::set<std::string>{"notes"}));
    // The on-sale page was not empty, so the approved list was never asked for.
    for (const HTTPRequest& request : transport->sent())
        EXPECT_EQ(request.url.find("ACCEPTED"), std::string::npos);
    // The localization without a locale was passed over without a request.
    for (const HTTPRequest& request : transport->sent())
        EXPECT_EQ(request.url.find("pl0"), std::string::npos);
}

TEST(AppStoreConnectReads, WithNothingOnSaleTheNewestApprovedVersionIsLive) {
    ClientRig rig;
    // This handler looks at the filters in the query as well, so the three version lists can
    // differ. The on-sale request matches neither branch and falls through to the empty list at
    // the end.
    auto transport = std::make_shared<HandlerTransport>([](const HTTPRequest& request) -> ScriptedReply {
        const std::string path = pathOf(request.url);
        if (path == "/v1/apps/1/appStoreVersions" && request.url.find("ACCEPTED") != std::string::npos)
            return {200,
                    page({{"march", {{"createdDate", "2025-03-01T00:00:00Z"}, {"versionString", "1.0"}}},
                          {"april", {{"createdDate", "2025-04-01T00:00:00Z"}, {"versionString", "1.1"}}}})};
        // The first entry is in a state that does not count as editable, so it has to be passed
        // over for the second, although the server returned both.
        if (path == "/v1/apps/1/appStoreVersions" && request.url.find("PREPARE") != std::string::npos)
            return {200,
                    page({{"odd", {{"appVersionState", "READY_FOR_REVIEW"}}},
                          {"next", {{"appVersionState", "DEVELOPER_REJECTED"}, {"versionString", "1.2"}}}})};
        // The live version april has no en-US localization, so its keywords are absent for the
        // locale asked about while its version number is still known.
        if (path == "/v1/appStoreVersions/april/appStoreVersionLocalizations")
            return {200, page({{"l", {{"locale", "fr-FR"}, {"keywords", "mots"}}}})};
        // Two localizations share a locale and the first has no keywords. The reading below stops
        // at the first and finds no draft keywords, while the status reports the text of the
        // second.
        if (path == "/v1/appStoreVersions/next/appStoreVersionLocalizations")
            return {200, page({{"l2", {{"locale", "en-US"}}},
                               {"l3", {{"locale", "en-US"}, {"keywords", "later"}}}})};
        if (path == "/v1/apps/1/appInfos")
            return {200,
                    page({{"i0", {{"state", "READY_FOR_DISTRIBUTION"}}}, {"i1", {{"state", "ACCEPTED"}}}})};
        return {200, R"({"data":[]})"};
    });
    const ConnectReading reading = rig.over(transport).reading("1", "en-US", Store::appStore);
    // A version number can be present without its keywords: 1.1 is live and 1.2 is the draft, yet
    // neither yields a keyword text for en-US.
    EXPECT_EQ(reading, (ConnectReading{{}, std::nullopt, "1.1", std::nullopt, "1.2"}));

    // The transport records requests from both calls, so this count is the index of the first
    // request made by status().
    const size_t readingRequests = transport->sent().size();
    const AppStoreConnectClient::Status status = rig.over(transport).status("1", Store::mac);
    EXPECT_EQ(status.version, "1.2");
    EXPECT_EQ(status.keywords, (std::map<std::string, std::string>{{"en-US", "later"}}));
    EXPECT_EQ(status.infoState, "READY_FOR_DISTRIBUTION");
    EXPECT_NE(transport->sent().back().url.find("appCustomProductPages"), std::string::npos);
    // The handler ignores the platform, so only the recorded URL can show that the Mac store was
    // asked for.
    EXPECT_NE(transport->sent()[readingRequests].url.find("filter%5Bplatform%5D=MAC_OS"), std::string::npos);
}

// --- Listing writes -----------------------------------------------------------------------------

Proposal proposal(const std::string& name, const std::string& subtitle, const std::string& keywords) {
    Proposal p;
    p.store = Store::appStore;
    p.locale = "en-US";
    p.text = ListingText{
        Store::appStore,
        {{ListingSlot::name, name}, {ListingSlot::subtitle, subtitle}, {ListingSlot::keywords, keywords}}};
    // The live text has no keywords on purpose: the old keyword text in a plan has to come from
    // the version's localization in App Store Connect.
    p.facts.live =
        ListingText{Store::appStore, {{ListingSlot::name, "Old"}, {ListingSlot::subtitle, "Old sub"}}};
    return p;
}

// Sets up version v1 and app information i1 as editable, with the localizations vl1 and il1 below
// them. It returns before a transport exists, so no handler points at the local object.
Listing editableListing() {
    Listing listing;
    listing.answers["/v1/apps/1/appStoreVersions"] =
        page({{"v1", {{"appVersionState", "PREPARE_FOR_SUBMISSION"}, {"versionString", "3.1"}}}});
    listing.answers["/v1/appStoreVersions/v1/appStoreVersionLocalizations"] =
        page({{"vl1", {{"locale", "en-US"}, {"keywords", "old,words"}}}});
    // The distributed record comes first and has no localizations in the answers, so a client that
    // simply took the first one would find nothing to change.
    listing.answers["/v1/apps/1/appInfos"] =
        page({{"i0", {{"state", "READY_FOR_DISTRIBUTION"}}}, {"i1", {{"state", "PREPARE_FOR_SUBMISSION"}}}});
    listing.answers["/v1/appInfos/i1/appInfoLocalizations"] =
        page({{"il1", {{"locale", "en-US"}, {"name", "Old"}, {"subtitle", "Old sub"}}}});
    return listing;
}

TEST(AppStoreConnectWrites, APlanListsTheChangedFieldsWithTheirOldTexts) {
    Listing listing = editableListing();
    ClientRig rig;
    const AppStoreConnectClient::PreparePlan plan =
        rig.over(listing.transport()).plan(proposal("New", "Old sub", "new,words"), "1");
    EXPECT_EQ(plan.versionString, "3.1");
    // The subtitle equals the one already held, so it is missing from the changes. Each change
    // keeps its old text, which apply() needs if it has to undo a write.
    EXPECT_EQ(plan.changes, (std::vector<ListingChange>{{ListingSlot::name, "Old", "New"},
                                                        {ListingSlot::keywords, "old,words", "new,words"}}));
    EXPECT_EQ(plan.infoID, "i1");
    EXPECT_EQ(plan.infoLocalizationID, "il1");
    EXPECT_TRUE(listing.patched.empty());

    // The finding is attached by hand; a proposal that carries it yields an error and no plan.
    Proposal blocked = proposal("New", "", "");
    blocked.findings = {RuleFinding::make(ListingSlot::name, FindingKind::empty())};
    EXPECT_EQ(thrown<ASCError>([&] { rig.over(listing.transport()).plan(blocked, "1"); }),
              ASCError::notPreparable());
}

TEST(AppStoreConnectWrites, CanonicallyEquivalentTextsCountAsUnchanged) {
    // The same word in two encodings: é as the single code point U+00E9, and as e followed by the
    // combining accent U+0301. The bytes differ, so a plain string comparison would report a
    // change.
    const std::string composedName = "Caf\u00e9";
    const std::string decomposedName = "Cafe\u0301";
    ClientRig rig;

    // Equal to the live listing but for composition: no app information is read.
    Listing live = editableListing();
    Proposal same = proposal(composedName, "Old sub", "old,words");
    same.facts.live = ListingText{Store::appStore,
                                  {{ListingSlot::name, decomposedName}, {ListingSlot::subtitle, "Old sub"}}};
    const auto quiet = live.transport();
    const AppStoreConnectClient::PreparePlan unchanged = rig.over(quiet).plan(same, "1");
    EXPECT_TRUE(unchanged.changes.empty());
    // With name and subtitle equal to the live text there is nothing to look up, so the plan has
    // no app information id.
    EXPECT_EQ(unchanged.infoID, std::nullopt);
    for (const HTTPRequest& request : quiet->sent())
        EXPECT_NE(pathOf(request.url), "/v1/apps/1/appInfos");

    // Equal to what App Store Connect holds but for composition: nothing planned for either field.
    Listing held = editableListing();
    // Here the live name is still "Old", so the app information is read and its id kept, but the
    // text found there already matches the proposal.
    held.answers["/v1/appInfos/i1/appInfoLocalizations"] =
        page({{"il1", {{"locale", "en-US"}, {"name", decomposedName}, {"subtitle", "Old sub"}}}});
    held.answers["/v1/appStoreVersions/v1/appStoreVersionLocalizations"] =
        page({{"vl1", {{"locale", "en-US"}, {"keywords", "cafe\u0301,words"}}}});
    const auto asked = held.transport();
    const AppStoreConnectClient::PreparePlan nothing =
        rig.over(asked).plan(proposal(composedName, "Old sub", "caf\u00e9,words"), "1");
    EXPECT_TRUE(nothing.changes.empty());
    EXPECT_EQ(nothing.infoID, "i1");
    // Unchanged keywords cannot drop a custom page word, so the custom pages are not asked for
    // either.
    for (const HTTPRequest& request : asked->sent())
        EXPECT_EQ(pathOf(request.url).find("appCustomProductPages"), std::string::npos);
}

TEST(AppStoreConnectWrites, AKeywordFieldThatDropsCustomPageWordsIsRefused) {
    Listing listing = editableListing();
    listing.answers["/v1/apps/1/appCustomProductPages"] = page({{"p1", JSON::object()}});
    listing.answers["/v1/appCustomProductPages/p1/appCustomProductPageVersions"] =
        page({{"pv1", {{"version", "1"}}}});
    listing.answers["/v1/appCustomProductPageVersions/pv1/appCustomProductPageLocalizations"] =
        page({{"pl1", {{"locale", "en-US"}}}});
    // The answer is unsorted, while the error below lists the missing words in order. The
    // decomposed café must be recognised in the proposal's composed one.
    listing.answers["/v1/appCustomProductPageLocalizations/pl1/searchKeywords"] =
        page({{"zeta", JSON::object()}, {"Cafe\u0301", JSON::object()}, {"alpha", JSON::object()}});
    ClientRig rig;
    EXPECT_EQ(thrown<ASCError>([&] {
                  // Words are trimmed after splitting at the commas, so " café " counts as kept
                  // and only alpha and zeta are reported.
                  rig.over(listing.transport()).plan(proposal("Old", "Old sub", " caf\u00e9 ,beta"), "1");
              }),
              ASCError::customPagesUse({"alpha", "zeta"}));
}

TEST(AppStoreConnectWrites, ARefusedKeywordWritePutsTheNameAndSubtitleBack) {
    Listing listing = editableListing();
    listing.answers["PATCH /v1/appStoreVersionLocalizations/vl1"] = R"({"errors":[{"detail":"too long"}]})";
    ClientRig rig;
    const AppStoreConnectClient client = rig.over(listing.transport());
    const auto plan = client.plan(proposal("New", "New sub", "new"), "1");

    // Since the undo succeeds, the caller sees the reason the keywords were refused, not a partial
    // write.
    EXPECT_EQ(thrown<ASCError>([&] { client.apply(plan); }), ASCError::invalid("too long"));
    // The three writes are the new name and subtitle in one PATCH, the refused keywords, and the
    // old name and subtitle again.
    ASSERT_EQ(listing.patched.size(), 3u);
    EXPECT_EQ(
        listing.patched[0],
        R"(/v1/appInfoLocalizations/il1 {"data":{"attributes":{"name":"New","subtitle":"New sub"},"id":"il1","type":"appInfoLocalizations"}})");
    EXPECT_EQ(
        listing.patched[2],
        R"(/v1/appInfoLocalizations/il1 {"data":{"attributes":{"name":"Old","subtitle":"Old sub"},"id":"il1","type":"appInfoLocalizations"}})");

    // When putting them back fails too, the fields left written are named.
    listing.answers["PATCH /v1/appInfoLocalizations/il1"] = "";
    listing.patched.clear();
    Listing writesFirst = editableListing();
    writesFirst.answers["PATCH /v1/appStoreVersionLocalizations/vl1"] =
        R"({"errors":[{"detail":"too long"}]})";
    // Tells the first write of name and subtitle, which succeeds, from the second, which is the
    // attempt to undo it and is refused with 409.
    int infoPatches = 0;
    auto transport = std::make_shared<HandlerTransport>([&](const HTTPRequest& request) -> ScriptedReply {
        if (request.method == "PATCH" && pathOf(request.url) == "/v1/appInfoLocalizations/il1")
            return ++infoPatches == 1 ? ScriptedReply{200, "{}"}
                                      : ScriptedReply{409, R"({"errors":[{"detail":"busy"}]})"};
        if (request.method == "PATCH")
            return {422, R"({"errors":[{"detail":"too long"}]})"};
        const auto found = writesFirst.answers.find(pathOf(request.url));
        return found == writesFirst.answers.end() ? ScriptedReply{200, R"({"data":[]})"}
                                                  : ScriptedReply{200, found->second};
    });
    // The plan made earlier can be applied over another transport, because it carries the ids and
    // both texts it needs.
    auto error = thrown<ASCError>([&] { rig.over(transport).apply(plan); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ASCError::Kind::partlyWritten);
    EXPECT_EQ(error->fields(), (std::vector<ListingSlot>{ListingSlot::name, ListingSlot::subtitle}));
    // The text explains why the undo failed ("busy"), not why the keywords were refused ("too
    // long").
    EXPECT_EQ(error->text(), "App Store Connect refuses the change as it stands: busy");
}

TEST(AppStoreConnectWrites, ACancelledKeywordWritePutsTheNameAndSubtitleBackFirst) {
    struct Case {
        const char* name;
        ScriptedReply keywordReply;  // after the task was cancelled
        // Makes the second write of name and subtitle fail, so the old texts cannot be put back.
        bool restoreFails;
    };
    const Case cases[] = {
        {"transfer aborted", ScriptedReply(TransportError(TransportError::Code::cancelled, "aborted")),
         false},
        {"pause before a retry", ScriptedReply{503, ""}, false},
        {"transfer aborted, restore refused",
         ScriptedReply(TransportError(TransportError::Code::cancelled, "aborted")), true},
    };
    Listing listing = editableListing();
    ClientRig rig;
    // Planned once, outside the cancelled task, and reused in each round.
    const auto plan = rig.over(listing.transport()).plan(proposal("New", "New sub", "new"), "1");
    for (const Case& c : cases) {
        std::vector<std::string> infoPatches;
        auto transport = std::make_shared<HandlerTransport>([&](const HTTPRequest& request) -> ScriptedReply {
            // As the curl transport does, nothing is sent for a cancelled task.
            if (Task::isCancelled())
                return ScriptedReply(TransportError(TransportError::Code::cancelled, "cancelled"));
            const std::string path = pathOf(request.url);
            if (request.method == "PATCH" && path == "/v1/appInfoLocalizations/il1") {
                infoPatches.push_back(request.body.value_or(""));
                if (infoPatches.size() > 1 && c.restoreFails)
                    return {409, R"({"errors":[{"detail":"busy"}]})"};
                return {200, "{}"};
            }
            if (request.method == "PATCH") {
                // The task is cancelled before the reply is returned. With the 503 reply the
                // client therefore meets the cancellation at its pause before the retry, not
                // during a transfer.
                Task::cancelCurrent();
                return c.keywordReply;
            }
            const auto found = listing.answers.find(path);
            return found == listing.answers.end() ? ScriptedReply{200, R"({"data":[]})"}
                                                  : ScriptedReply{200, found->second};
        });
        // The apply runs as a task of its own, which the keyword write cancels.
        TaskContext::Scope task{TaskContext()};
        // The exception is stored first, so the recorded writes can be checked before its type is
        // examined.
        std::exception_ptr failure;
        try {
            rig.over(transport).apply(plan);
        } catch (...) {
            failure = std::current_exception();
        }
        ASSERT_TRUE(failure) << c.name;
        // Exactly two writes: the new texts and the attempt to undo them. One would mean that the
        // undo was skipped.
        ASSERT_EQ(infoPatches.size(), 2u) << c.name;
        EXPECT_EQ(
            infoPatches[1],
            R"({"data":{"attributes":{"name":"Old","subtitle":"Old sub"},"id":"il1","type":"appInfoLocalizations"}})")
            << c.name;
        // A successful undo lets the cancellation through, as either of two types depending on
        // where it was noticed. A failed undo must win over the cancellation, since the caller has
        // to learn what was left written.
        try {
            std::rethrow_exception(failure);
        } catch (const ASCError& error) {
            EXPECT_TRUE(c.restoreFails) << c.name;
            EXPECT_EQ(error.kind(), ASCError::Kind::partlyWritten) << c.name;
            EXPECT_EQ(error.fields(), (std::vector<ListingSlot>{ListingSlot::name, ListingSlot::subtitle}));
        } catch (const CancellationError&) {
            EXPECT_FALSE(c.restoreFails) << c.name;
        } catch (const TransportError& error) {
            EXPECT_FALSE(c.restoreFails) << c.name;
            EXPECT_EQ(error.code(), TransportError::Code::cancelled) << c.name;
        }
    }
}

TEST(AppStoreConnectWrites, AnUncertainWriteThatLandedCountsAsDone) {
    Listing listing = editableListing();
    auto transport = std::make_shared<HandlerTransport>([&](const HTTPRequest& request) -> ScriptedReply {
        // Each attempt gets a 503, so the client cannot tell from the replies whether the write
        // took effect.
        if (request.method == "PATCH")
            return {503, ""};
        // Reading the localization shows the new keywords, as if the write had landed although its
        // reply said otherwise. This branch must come before the general lookup, which would still
        // return old,words.
        if (pathOf(request.url) == "/v1/appStoreVersions/v1/appStoreVersionLocalizations")
            return {200, page({{"vl1", {{"locale", "en-US"}, {"keywords", "new"}}}})};
        const auto found = listing.answers.find(pathOf(request.url));
        return found == listing.answers.end() ? ScriptedReply{200, R"({"data":[]})"}
                                              : ScriptedReply{200, found->second};
    });
    ClientRig rig;
    // Built by hand without app information ids: with keywords as the only change, no name or
    // subtitle write is involved.
    AppStoreConnectClient::PreparePlan plan;
    plan.versionString = "3.1";
    plan.locale = "en-US";
    plan.versionID = "v1";
    plan.localizationID = "vl1";
    plan.changes = {{ListingSlot::keywords, "old", "new"}};
    // The keywords count as prepared because the text read back equals the planned one; the 503 is
    // not reported.
    EXPECT_EQ(rig.over(transport).apply(plan), (PrepareReport{"3.1", "en-US", {ListingSlot::keywords}}));
    EXPECT_EQ(PrepareReport({"3.1", "en-US", {ListingSlot::name, ListingSlot::keywords}}).detail(),
              "Prepared in version 3.1 (en-US): Name, Keywords. Nothing is submitted.");
    // An empty plan gives an empty report. A write would have met the 503 above, so the quiet
    // result shows that nothing was attempted.
    EXPECT_EQ(rig.over(transport).apply(AppStoreConnectClient::PreparePlan{}), (PrepareReport{"", "", {}}));
}

}  // namespace AppStoreConnectClientTests
}  // namespace quorvel
