// The analytics reports client and the search traffic import, against a scripted App Store Connect.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fmt/format.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/DeveloperAccounts/AnalyticsReportsClient.h"
#include "support/AccountRigs.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace AnalyticsReportsTests {

using testing::HandlerTransport;
using testing::pathOf;
using testing::ScriptedReply;
using testvalues::thrown;
using Failure = AnalyticsImport::Failure;

const std::string api = "https://api.appstoreconnect.apple.com";

// Gives upper-case hex, two digits per byte, so a byte of 10 becomes "0A" and a 16-byte digest 32
// characters. The upper case matters: it checks that the import accepts a checksum in that form.
std::string md5(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02X}", digest[i]);
    return hex;
}

// The links member appears only when there is a next page, so leaving out the argument makes this
// the last page.
std::string analyticsPage(const JSON& elements, std::optional<std::string> next = {}) {
    JSON page = {{"data", elements}};
    if (next)
        page["links"] = {{"next", *next}};
    return writeJSON(page);
}

// An app's analytics as App Store Connect would keep them: requests, their reports, daily instances
// and segment files on a download host.
struct Analytics {
    JSON requests = JSON::array();
    std::map<std::string, JSON> reports;       // request id -> report elements
    std::map<std::string, JSON> instances;     // report id -> instance elements
    std::map<std::string, JSON> segments;      // instance id -> segment elements
    std::map<std::string, std::string> files;  // download path -> bytes
    // The reply to any POST. By default filing a report request is refused, so tests that need it
    // to succeed set this first.
    ScriptedReply creation{403, ""};
    std::vector<std::string> posted;

    // The handler holds a pointer to this object, so the object must outlive the transport, and
    // lists changed later show up in transports already made. Each call gives a new transport with
    // its own record of what was sent.
    std::shared_ptr<HandlerTransport> transport() {
        return std::make_shared<HandlerTransport>([this](const HTTPRequest& request) -> ScriptedReply {
            // The client adds a query such as ?limit=200, so the suffix checks below need the path
            // alone.
            const std::string path = pathOf(request.url);
            if (request.url.starts_with("https://downloads.example"))
                return files.contains(path) ? ScriptedReply{200, files[path]} : ScriptedReply{404, ""};
            // Comes before the suffix checks, which look at the path alone and would answer a POST
            // as if it were a listing.
            if (request.method == "POST") {
                posted.push_back(*request.body);
                return creation;
            }
            // Cuts the ID out of the middle of a path. "/v1/analyticsReports/eng/instances" has 34
            // characters; less 21 for the prefix and 10 for the suffix, the 3 left are "eng". Only
            // the lengths are used, so the prefix itself is not compared.
            auto tail = [&](const std::string& prefix, const std::string& suffix) {
                return path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
            };
            // An ID without a list gets an empty page with status 200, not a 404, like a request
            // whose reports are not there yet. try_emplace leaves an existing list as it is.
            auto data = [](std::map<std::string, JSON>& lists, const std::string& key) {
                return analyticsPage(lists.try_emplace(key, JSON::array()).first->second);
            };
            if (path.ends_with("/analyticsReportRequests"))
                return {200, analyticsPage(requests)};
            if (path.ends_with("/reports"))
                return {200, data(reports, tail("/v1/analyticsReportRequests/", "/reports"))};
            if (path.ends_with("/instances"))
                return {200, data(instances, tail("/v1/analyticsReports/", "/instances"))};
            if (path.ends_with("/segments"))
                return {200, data(segments, tail("/v1/analyticsReportInstances/", "/segments"))};
            return {404, ""};
        });
    }

    // Ties the three maps together: the instance is listed under its report, its one segment
    // points at the download host, and the file sits under the path of that link. Passing a
    // checksum that differs from the file's own makes the download look damaged.
    void addInstance(const std::string& report, const std::string& id, const std::string& date,
                     const std::string& file, std::optional<std::string> checksum = {}) {
        instances[report].push_back({{"id", id}, {"attributes", {{"processingDate", date}}}});
        files["/" + id] = file;
        segments[id] = JSON::array(
            {{{"attributes",
               {{"url", "https://downloads.example/" + id}, {"checksum", checksum.value_or(md5(file))}}}}});
    }
};

// One tracked app in a fresh database. The database is declared first because the app's row is
// inserted while the members are initialised.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = *db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Panda Notes", true}).id;
    Instant now = testvalues::at("2024-05-10 08:00:00.000");

    AnalyticsReportsClient client(std::shared_ptr<HTTPTransport> transport) const {
        // App Store Connect tokens are signed with ES256, hence a real P-256 key. The clock copies
        // the instant, so changing now later does not affect a client already made.
        return AnalyticsReportsClient({"issuer", "KEY1", testing::p256KeyPEM()}, std::move(transport),
                                      [n = now] { return n; });
    }
};

TEST(AnalyticsImports, AFirstRunFilesBothRequestsAndStoresNothing) {
    Rig rig;
    Analytics analytics;
    // The same reply serves both POSTs, so both filings succeed.
    analytics.creation = {201, R"({"data":{"id":"new-1"}})"};
    EXPECT_EQ(rig.client(analytics.transport()).importSearchTraffic("123", rig.app, *rig.db),
              AnalyticsImport::preparing());
    ASSERT_EQ(analytics.posted.size(), 2u);
    // The whole text can be compared because the object keys come out in alphabetical order:
    // attributes, relationships, type.
    EXPECT_EQ(
        analytics.posted[0],
        R"({"data":{"attributes":{"accessType":"ONGOING"},"relationships":{"app":{"data":{"id":"123","type":"apps"}}},"type":"analyticsReportRequests"}})");
    EXPECT_NE(analytics.posted[1].find("ONE_TIME_SNAPSHOT"), std::string::npos);
    EXPECT_TRUE(SearchTrafficStore::searchTraffic(*rig.db, rig.app).empty());
}

TEST(AnalyticsImports, ADeclinedOngoingRequestWithoutAnyRequestIsAMissingRole) {
    Rig rig;
    Analytics analytics;
    // A request stopped for inactivity does not count as active, so the client tries to file a new
    // one and meets the default 403.
    analytics.requests.push_back(
        {{"id", "old"}, {"attributes", {{"accessType", "ONGOING"}, {"stoppedDueToInactivity", true}}}});
    EXPECT_EQ(rig.client(analytics.transport()).importSearchTraffic("123", rig.app, *rig.db),
              AnalyticsImport::roleMissing());

    // With a snapshot request active, the import goes on with it.
    analytics.requests.push_back({{"id", "snap"}, {"attributes", {{"accessType", "ONE_TIME_SNAPSHOT"}}}});
    EXPECT_EQ(rig.client(analytics.transport()).importSearchTraffic("123", rig.app, *rig.db),
              AnalyticsImport::preparing());
}

TEST(AnalyticsImports, ADamagedFileAmongThreeLeavesTheOtherTwoStoredAndMarked) {
    Rig rig;
    Analytics analytics;
    analytics.requests.push_back({{"id", "r1"}, {"attributes", {{"accessType", "ONGOING"}}}});
    analytics.requests.push_back({{"id", "r1"}, {"attributes", {{"accessType", "ONGOING"}}}});
    // With both kinds of request active nothing has to be filed, so the 403 for POSTs plays no
    // part. s1 has no reports and answers an empty page.
    analytics.requests.push_back({{"id", "s1"}, {"attributes", {{"accessType", "ONE_TIME_SNAPSHOT"}}}});
    analytics.reports["r1"] = JSON::array(
        {{{"id", "eng"}, {"attributes", {{"name", "App Store Discovery and Engagement Standard"}}}},
         {{"id", "dl"}, {"attributes", {{"name", "App Downloads Standard"}}}}});
    const std::string engagement = fixtures::handMade("asc-analytics", "engagement.tsv.gz");
    const std::string downloads = fixtures::handMade("asc-analytics", "downloads.tsv.gz");
    analytics.addInstance("eng", "i-eng", "2024-05-03", engagement);
    analytics.addInstance("dl", "i-dl", "2024-05-03", downloads);
    // The bytes are the same good file as i-eng, so the checksum is the one thing that can give
    // this instance away.
    analytics.addInstance("eng", "i-bad", "2024-05-04", engagement, "00112233445566778899aabbccddeeff");
    auto transport = analytics.transport();

    // The run is reported as failed even though two files were stored. The marks below, not this
    // result, tell what the next run may skip.
    EXPECT_EQ(rig.client(transport).importSearchTraffic("123", rig.app, *rig.db),
              AnalyticsImport::failed(Failure::damagedFile()));
    EXPECT_TRUE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-eng"));
    EXPECT_TRUE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-dl"));
    EXPECT_FALSE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-bad"));
    // Marks are kept per source, so an ID read from one source is still unread for another.
    EXPECT_FALSE(HistoryStore::wasRead(*rig.db, "other-source", "i-eng"));
    EXPECT_FALSE(SearchTrafficStore::searchTraffic(*rig.db, rig.app).empty());
    // The duplicate request was read once: three segment downloads, the upper-case checksum matched.
    int downloadsSent = 0;
    for (const HTTPRequest& request : transport->sent()) {
        if (request.url.starts_with("https://downloads.example")) {
            ++downloadsSent;
            // Downloads go to another host, which must not receive the API token, so they carry no
            // headers at all.
            EXPECT_TRUE(request.headers.empty());
        }
    }
    EXPECT_EQ(downloadsSent, 3);

    // The next run downloads only the damaged one, now whole.
    analytics.segments["i-bad"][0]["attributes"]["checksum"] = md5(engagement);
    // A new transport starts with an empty record, so the count below covers the second run alone.
    // The database is the same one, which is how the earlier marks take effect.
    auto again = analytics.transport();
    const AnalyticsImport second = rig.client(again).importSearchTraffic("123", rig.app, *rig.db);
    EXPECT_EQ(second.kind, AnalyticsImport::Kind::imported);
    // Counts what this run read, not the two files stored before.
    EXPECT_EQ(second.files, 1);
    // The last day comes from the rows in the file, not from the instance's processing date of
    // 2024-05-04.
    EXPECT_EQ(second.lastDay, testvalues::day("2024-05-02"));
    int downloadsAgain = 0;
    for (const HTTPRequest& request : again->sent())
        downloadsAgain += request.url.starts_with("https://downloads.example") ? 1 : 0;
    EXPECT_EQ(downloadsAgain, 1);
}

TEST(AnalyticsImports, OfflineMidwayKeepsWhatWasStoredAndAnswersTheFirstFailure) {
    Rig rig;
    Analytics analytics;
    analytics.requests.push_back({{"id", "r1"}, {"attributes", {{"accessType", "ONGOING"}}}});
    analytics.requests.push_back({{"id", "s1"}, {"attributes", {{"accessType", "ONE_TIME_SNAPSHOT"}}}});
    analytics.reports["r1"] = JSON::array(
        {{{"id", "eng"}, {"attributes", {{"name", "App Store Discovery and Engagement Standard"}}}}});
    const std::string engagement = fixtures::handMade("asc-analytics", "engagement.tsv.gz");
    analytics.addInstance("eng", "i-1", "2024-05-03", engagement);
    analytics.addInstance("eng", "i-2", "2024-05-04", engagement);
    analytics.addInstance("eng", "i-3", "2024-05-05", engagement);
    auto inner = analytics.transport();
    int downloads = 0;
    // Answers through the fake, going offline after the first download.
    auto transport = std::make_shared<HandlerTransport>([&](const HTTPRequest& request) -> ScriptedReply {
        // The counter moves only for download URLs, because && stops at the first false. Download
        // 1 passes since 1 > 1 is false; downloads 2 and 3 are counted and then fail.
        if (request.url.starts_with("https://downloads.example") && ++downloads > 1)
            return testing::replyFailure(TransportError::Code::notConnectedToInternet);
        const HTTPResponse response = inner->send(request);
        return {response.status, response.body};
    });
    EXPECT_EQ(rig.client(transport).importSearchTraffic("123", rig.app, *rig.db),
              AnalyticsImport::failed(Failure::offline()));
    EXPECT_TRUE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-1"));
    EXPECT_FALSE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-2"));
    EXPECT_FALSE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-3"));
    // The import still tried i-3 after i-2 failed, so being offline fails one instance at a time
    // and leaves the rest to be attempted.
    EXPECT_EQ(downloads, 3);

    // A database that refuses the rows ends the import at once.
    Rig gone;
    // 999 is not the app that the rig inserted, so its rows have no tracked app to belong to. The
    // new rig has no marks, which makes the import download and try to store again.
    EXPECT_EQ(gone.client(analytics.transport()).importSearchTraffic("123", 999, *gone.db),
              AnalyticsImport::failed(Failure::unreadable()));
}

TEST(AnalyticsImports, ASegmentOverTheSizeCapFailsItsInstanceAndTheNextIsStillRead) {
    Rig rig;
    Analytics analytics;
    analytics.requests.push_back({{"id", "r1"}, {"attributes", {{"accessType", "ONGOING"}}}});
    analytics.requests.push_back({{"id", "s1"}, {"attributes", {{"accessType", "ONE_TIME_SNAPSHOT"}}}});
    analytics.reports["r1"] = JSON::array(
        {{{"id", "eng"}, {"attributes", {{"name", "App Store Discovery and Engagement Standard"}}}}});
    analytics.addInstance("eng", "i-big", "2024-05-03", "", "d41d8cd98f00b204e9800998ecf8427e");
    // Replaces the file that addInstance put there with one a single byte over the cap, the
    // smallest size that must be refused.
    analytics.files["/i-big"] = std::string(AnalyticsReportsClient::maxSegmentBytes + 1, 'x');
    analytics.addInstance("eng", "i-small", "2024-05-04",
                          fixtures::handMade("asc-analytics", "engagement.tsv.gz"));
    EXPECT_EQ(rig.client(analytics.transport()).importSearchTraffic("123", rig.app, *rig.db),
              AnalyticsImport::failed(Failure::damagedFile()));
    EXPECT_FALSE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-big"));
    // Being marked shows that the import went on past the instance that failed before it.
    EXPECT_TRUE(HistoryStore::wasRead(*rig.db, "apple-analytics", "i-small"));
}

TEST(AnalyticsClients, TokensGoOnlyToTheAPIOverHttpsOnItsPaths) {
    Rig rig;
    Analytics analytics;
    auto transport = analytics.transport();
    const AnalyticsReportsClient client = rig.client(transport);
    // Each URL breaks one rule: a path with something after the allowed part, plain http, and a
    // foreign host.
    for (const std::string& url :
         std::vector<std::string>{api + "/v1/apps/123/analyticsReportRequests/extra",
                                  "http://api.appstoreconnect.apple.com/v1/apps/1/analyticsReportRequests",
                                  "https://elsewhere.example/v1/apps/1/analyticsReportRequests"})
        EXPECT_EQ(thrown<Failure>([&] { client.send("GET", url, std::nullopt); }), Failure::unreadable())
            << url;
    // The path is checked for POST as well; being on the right host over https is not enough.
    EXPECT_EQ(thrown<Failure>([&] { client.send("POST", api + "/v1/apps", std::string("{}")); }),
              Failure::unreadable());
    // Downloads may go to other hosts, but still need https.
    EXPECT_EQ(thrown<Failure>([&] { client.download("http://downloads.example/x"); }), Failure::unreadable());
    // An empty record proves that the refusals came before the transport was used, so no token
    // left the client.
    EXPECT_TRUE(transport->sent().empty());

    // A next link to another host, or one that comes back, ends paging with a failure.
    for (const std::string& next :
         std::vector<std::string>{"https://elsewhere.example/v1/apps/123/analyticsReportRequests",
                                  api + "/v1/apps/123/analyticsReportRequests?limit=200"}) {
        // The second link is the very URL of the first request, so a client that followed it would
        // page without end.
        auto looping = std::make_shared<HandlerTransport>([&](const HTTPRequest&) {
            return ScriptedReply{200, analyticsPage(JSON::array(), next)};
        });
        EXPECT_EQ(thrown<Failure>([&] { rig.client(looping).requests("123"); }), Failure::unreadable())
            << next;
        // One request means the link was turned down before it was followed, not after its answer
        // came back.
        EXPECT_EQ(looping->sent().size(), 1u);
        EXPECT_EQ(looping->sent()[0].url, api + "/v1/apps/123/analyticsReportRequests?limit=200");
    }
}

TEST(AnalyticsClients, AnswersAndTransportFailuresBecomeTheirFailures) {
    // The 200 case has an object where the list should be, so a good status alone does not make an
    // answer readable. A timeout has no HTTP status, so it becomes server(0), while having no
    // connection gets a failure of its own.
    const struct {
        ScriptedReply reply;
        Failure expected;
    } cases[] = {
        {{401, ""}, Failure::badCredentials()},
        {{403, ""}, Failure::notAllowed()},
        {{429, ""}, Failure::server(429)},
        {{200, R"({"data":{}})"}, Failure::unreadable()},
        {testing::replyFailure(TransportError::Code::notConnectedToInternet), Failure::offline()},
        {testing::replyFailure(TransportError::Code::timedOut), Failure::server(0)},
    };
    for (const auto& c : cases) {
        Rig rig;
        auto transport = std::make_shared<HandlerTransport>([&](const HTTPRequest&) { return c.reply; });
        EXPECT_EQ(thrown<Failure>([&] { rig.client(transport).requests("123"); }), c.expected)
            << c.reply.status;
        // A failed request is not repeated, not even after a 429 or a timeout.
        EXPECT_EQ(transport->sent().size(), 1u);
    }
    Rig rig;
    auto forbidden = std::make_shared<HandlerTransport>([](const HTTPRequest&) {
        return ScriptedReply{403, ""};
    });
    // On a download a 403 keeps its status, whereas the same 403 from the API means notAllowed. No
    // token was sent, so it says nothing about the key's role.
    EXPECT_EQ(thrown<Failure>([&] { rig.client(forbidden).download("https://downloads.example/x"); }),
              Failure::server(403));
}

}  // namespace AnalyticsReportsTests
}  // namespace quorvel
