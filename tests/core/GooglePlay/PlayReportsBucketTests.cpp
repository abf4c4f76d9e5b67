// The reports bucket client on a scripted transport over an in-memory database: the bucket address
// rule, the month-file names, the exact requests, and imports that read each file once per generation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/PlayTrafficStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlayReportsBucket.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"
#include "support/TestKeys.h"
#include "support/Values.h"

namespace quorvel {
namespace PlayReportsBucketTests {

using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;
using testing::ScriptedReply;
using testing::ScriptedTransport;
using testvalues::day;
using Failure = PlayImport::Failure;
using Object = PlayReportsClient::Object;

// --- Fixtures -------------------------------------------------------------------------------------

std::string bucketFile(const std::string& name) {
    return fixtures::handMade("play-bucket", name);
}

using testkeys::rsaKeyPEM;

// The key has to be one that can sign, because the client signs before it asks for a token;
// AKeyThatCannotSignSendsNothing shows the other case.
PlayServiceAccount account() {
    return {"reports@project.iam.gserviceaccount.com", rsaKeyPEM()};
}

// Scripted answers are queued per host, so the token answer and the storage answers are set up
// apart from each other.
const std::string oauthHost = "oauth2.googleapis.com";
const std::string storageHost = "storage.googleapis.com";
const std::string bucket = "pubsite_prod_0123";
const std::string token = "ya29.secret-token";
// Built from token and so placed below it: strings at namespace scope in one source file are
// initialised from top to bottom. The month names further down depend on folder in the same way.
const ScriptedReply tokenOK = replyWith(R"({"access_token":")" + token + R"(","expires_in":3599})");

// Despite its name this goes past the last slash and takes in the start of the file name, so that
// a package name can be appended directly.
const std::string folder = "stats/store_performance/store_performance_";
// With "com.example" and "202403" this gives
// stats/store_performance/store_performance_com.example_202403_traffic_source.csv. The month is
// not checked, which lets tests build names such as 202413 or 20240.
std::string reportName(const std::string& package, const std::string& yyyymm,
                       const std::string& ending = "_traffic_source.csv") {
    return folder + package + "_" + yyyymm + ending;
}
// The month has a fixed width with the year first, so sorting these names as text also sorts them
// by month. The import order checked below rests on that.
const std::string march = reportName("com.example", "202403");
const std::string april = reportName("com.example", "202404");
const std::string may = reportName("com.example", "202405");

// The slashes of the prefix are encoded because they are part of a query value, and the prefix
// ends with the underscore that closes the package name. The fields parameter asks for just the
// parts of the answer that the client reads.
const std::string listURL =
    "https://storage.googleapis.com/storage/v1/b/pubsite_prod_0123/o"
    "?prefix=stats%2Fstore_performance%2Fstore_performance_com.example_"
    "&fields=items(name,generation),nextPageToken";
// Encoding the slash is enough for the month names used here, which otherwise hold only letters,
// digits, dots and underscores. The loop ends because "%2F" puts no new slash into the text.
std::string downloadURL(const std::string& name) {
    std::string encoded = name;
    for (size_t at = encoded.find('/'); at != std::string::npos; at = encoded.find('/'))
        encoded.replace(at, 1, "%2F");
    return "https://storage.googleapis.com/storage/v1/b/pubsite_prod_0123/o/" + encoded + "?alt=media";
}

// One page of a bucket listing. Generations are written as JSON strings, the form the client
// accepts; without a next token the page is the last one.
ScriptedReply listing(const std::vector<Object>& objects, std::optional<std::string> next = std::nullopt) {
    JSON items = JSON::array();
    for (const Object& object : objects)
        items.push_back(JSON{{"name", object.name}, {"generation", object.generation}});
    JSON page{{"items", items}};
    if (next)
        page["nextPageToken"] = *next;
    return replyWith(page.dump());
}

// --- Bucket address and names ---------------------------------------------------------------------

TEST(PlayReportsBucketParse, KeepsOnlyTheBareNameOfAReportsBucket) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"gs://pubsite_prod_0123/stats/store_performance/", "pubsite_prod_0123"},
        {"pubsite_prod_0123", "pubsite_prod_0123"},
        {"  gs://pubsite_prod_rev_0123_abc\n", "pubsite_prod_rev_0123_abc"},
        {"pubsite_prod_0123/", "pubsite_prod_0123"},
        {"GS://pubsite_prod_0123", std::nullopt},
        {"pubsite_prod_", std::nullopt},
        {"gs://pubsite_prod_/x", std::nullopt},
        {"pubsite_prod_Abc", std::nullopt},
        {"pubsite-prod-abc", std::nullopt},
        {"pubsite_prod_01 23", std::nullopt},
        {"gs://other_bucket", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(PlayReportsBucket::parse(typed), expected) << "\"" << typed << "\"";
}

TEST(PlayReportsClientNames, MonthIsSixDigitsOfARealMonthBeforeTheEnding) {
    // month looks only at the end of the name, so "x_201901_traffic_source.csv" is accepted
    // without the usual folder. The six digits need an underscore in front, and the last two must
    // lie between 01 and 12.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {march, "2024-03"},
        {reportName("com.example", "202412"), "2024-12"},
        {"x_201901_traffic_source.csv", "2019-01"},
        {reportName("com.example", "202413"), std::nullopt},
        {reportName("com.example", "202400"), std::nullopt},
        {reportName("com.example", "20240"), std::nullopt},
        {reportName("com.example", "2024a3"), std::nullopt},
        {folder + "com.example202403_traffic_source.csv", std::nullopt},
        {folder + "com.example_traffic_source.csv", std::nullopt},
        {reportName("com.example", "202403", "_country.csv"), std::nullopt},
        {reportName("com.example", "202403", "_traffic_source.csv.gz"), std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(PlayReportsClient::month(name), expected) << name;
}

// Between the prefix and the ending there may be only the six-digit month. The prefix of
// com.example also begins the files of com.example_123456, but there it leaves "123456_202403",
// which is too long to be a month.
TEST(PlayReportsClientNames, MonthFilesAreThePackagesOwnAndNoOtherPackages) {
    const std::string prefix = PlayReportsClient::reportPrefix("com.example");
    EXPECT_EQ(prefix, folder + "com.example_");
    const std::vector<std::pair<std::string, bool>> cases = {
        {march, true},
        {reportName("com.example", "202413"), true},  // its shape; the month itself is refused later
        {reportName("com.example_beta", "202403"), false},
        {reportName("com.example_123456", "202403"), false},
        {folder + "com.example_traffic_source.csv", false},
        {reportName("com.example", "2024031"), false},
        {reportName("com.example", "202403", "_country.csv"), false},
        {"other/" + march, false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(PlayReportsClient::isMonthFile(name, prefix), expected) << name;
}

// --- Requests -------------------------------------------------------------------------------------

TEST(PlayReportsClientRequests, ListAndDownloadAreAuthorisedGetsWithEncodedParts) {
    std::optional<HTTPRequest> first = PlayReportsClient::listRequest(bucket, folder + "com.example_", token);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->url, listURL);
    EXPECT_EQ(first->method, "GET");
    // The whole header map is compared, so an additional header would fail the test as well as a
    // missing one.
    EXPECT_EQ(first->headers, (std::map<std::string, std::string>{{"Authorization", "Bearer " + token}}));
    EXPECT_FALSE(first->body);

    std::optional<HTTPRequest> next =
        PlayReportsClient::listRequest(bucket, folder + "com.example_", token, "CgR+a/b=");
    ASSERT_TRUE(next);
    // The page token is opaque text and has to be encoded: a bare + in a query is commonly read as
    // a space, which would ask for a different page.
    EXPECT_EQ(next->url, listURL + "&pageToken=CgR%2Ba%2Fb%3D");

    std::optional<HTTPRequest> download = PlayReportsClient::downloadRequest(bucket, march, token);
    ASSERT_TRUE(download);
    // In a download the object name is a single path segment, so its own slashes must arrive as
    // %2F and not divide the path.
    EXPECT_EQ(download->url,
              "https://storage.googleapis.com/storage/v1/b/pubsite_prod_0123/o/"
              "stats%2Fstore_performance%2Fstore_performance_com.example_202403_traffic_source.csv"
              "?alt=media");
    EXPECT_EQ(download->headers, first->headers);
    EXPECT_FALSE(download->body);
}

TEST(PlayReportsClientRequests, NoBucketOrPackageTextCanChangeTheAddress) {
    // Each of these characters means something in an address: an & would start another parameter,
    // a # would cut off the rest, and ../ would climb to another path. Once encoded, they stay
    // inside the bucket or the prefix they came from.
    std::optional<HTTPRequest> list = PlayReportsClient::listRequest(
        "b/../x?y#z", PlayReportsClient::reportPrefix("a&pageToken=1#"), token);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->url,
              "https://storage.googleapis.com/storage/v1/b/b%2F..%2Fx%3Fy%23z/o"
              "?prefix=stats%2Fstore_performance%2Fstore_performance_a%26pageToken%3D1%23_"
              "&fields=items(name,generation),nextPageToken");
    std::optional<HTTPRequest> download = PlayReportsClient::downloadRequest(bucket, "a b?c#d", token);
    ASSERT_TRUE(download);
    // A space becomes %20 and not +, since + stands for a space only in form-style queries and not
    // in a path.
    EXPECT_EQ(download->url,
              "https://storage.googleapis.com/storage/v1/b/pubsite_prod_0123/o/a%20b%3Fc%23d?alt=media");
}

// --- Import ---------------------------------------------------------------------------------------

class PlayBucketImport : public ::testing::Test {
  protected:
    // Stored months refer to the app through a foreign key, so the app row must exist before an
    // import. AFailedFileIsRememberedAndTheNextFileIsStillRead also calls this by hand after
    // swapping the database, so it has to take appID anew from whichever database is current.
    void SetUp() override {
        appID = *database
                     ->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.example", "Example", true,
                                         std::nullopt})
                     .id;
    }

    // One import's answers: the token, then the storage host's answers in order.
    void script(std::vector<ScriptedReply> storage, ScriptedReply tokenAnswer = tokenOK) {
        transport->script(oauthHost, {std::move(tokenAnswer)});
        transport->script(storageHost, std::move(storage));
        // Marks where the coming import begins in the transport's running history, so script must
        // be called before each run for requests to report that import alone.
        sentBefore = transport->sends();
    }

    // The database and the app id are passed on each call and not held by the client, so a test
    // can swap either one between runs.
    PlayImport run(std::string_view package = "com.example") const {
        return client.importListingTraffic(package, bucket, appID, *database);
    }

    // "METHOD url" of every request of the last import.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::vector<HTTPRequest> sent = transport->sent();
        // sent holds the requests of the whole test; those before sentBefore belong to earlier
        // imports.
        for (size_t i = sentBefore; i < sent.size(); ++i)
            lines.push_back(sent[i].method + " " + sent[i].url);
        return lines;
    }

    // The ledger, "file key @ read time", in key order.
    std::vector<std::string> ledger() const {
        // Each file_id is the object's name, a # and its generation. Reading the table directly
        // shows what the import remembers, which its result alone would not tell.
        return database->read([](SQLiteConnection& connection) {
            std::vector<std::string> rows;
            connection
                .query("SELECT file_id, read_at FROM history_file WHERE source = ? ORDER BY file_id",
                       "play-store-performance")
                .forEach([&](const SQLiteRow& row) { rows.push_back(row.text(0) + " @ " + row.text(1)); });
            return rows;
        });
    }

    std::shared_ptr<QuorvelDatabase> database = QuorvelDatabase::inMemory();
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    // The client reads this through the lambda at the time of use, so assigning a new value moves
    // the read times written by later imports.
    Instant clock = testvalues::at("2024-05-02 08:00:00.000");
    // Members are initialised in the order they are declared, so transport has to stay above
    // client, which takes a copy of the pointer.
    PlayReportsClient client{account(), transport, [this] { return clock; }};
    int64_t appID = 0;
    size_t sentBefore = 0;
};

const std::string tokenLine = "POST https://oauth2.googleapis.com/token";

TEST_F(PlayBucketImport, ReadsEveryMonthFileOnceOldestFirstAndASecondImportReadsNothing) {
    // Two pages, the newer month listed first: files are read by name, so by month.
    script({listing({{april, "1712000000000000"}}, "page-2"), listing({{march, "1711000000000000"}}),
            replyWith(bucketFile("march.csv")), replyWith(bucketFile("april.csv"))});

    // The arguments are the number of files stored by this import, the newest day held for the
    // app, and whether the search terms are still grouped, meaning that no stored row names one.
    EXPECT_EQ(run(), PlayImport::imported(2, day("2024-04-02"), false));
    // Both listing pages are fetched before the first download. That is needed for sorting: April
    // is on the first page and March on the second, yet March is downloaded first.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{tokenLine, "GET " + listURL, "GET " + listURL + "&pageToken=page-2",
                                        "GET " + downloadURL(march), "GET " + downloadURL(april)}));
    for (const HTTPRequest& request : transport->sent()) {
        // The token request is skipped here, as it is sent before there is any token to carry.
        if (request.host() == storageHost) {
            EXPECT_EQ(request.headers.at("Authorization"), "Bearer " + token);
        }
    }
    // The March file's row of April 1 is not March's to store; April's file alone gives that day.
    const std::vector<PlayListingTotal> totals = {{day("2024-03-30"), 15, 3},
                                                  {day("2024-03-31"), 11, 1},
                                                  {day("2024-04-01"), 6, 2},
                                                  {day("2024-04-02"), 7, 0}};
    EXPECT_EQ(PlayTrafficStore::playListing(*database, appID), totals);
    // Terms are summed over the stored months, so the one term has a single entry for March and
    // April together.
    EXPECT_EQ(PlayTrafficStore::playSearchTerms(*database, appID),
              (std::vector<PlaySearchTerm>{{"notes app", 24, 5}}));
    EXPECT_EQ(ledger(), (std::vector<std::string>{march + "#1711000000000000 @ 2024-05-02 08:00:00.000",
                                                  april + "#1712000000000000 @ 2024-05-02 08:00:00.000"}));

    // The same generations again: listed, never downloaded.
    script({listing({{march, "1711000000000000"}, {april, "1712000000000000"}})});
    // No file was read, yet the newest day is still April 2, so it comes from what is stored and
    // not from the files of this import.
    EXPECT_EQ(run(), PlayImport::imported(0, day("2024-04-02"), false));
    EXPECT_EQ(requests(), (std::vector<std::string>{tokenLine, "GET " + listURL}));
    EXPECT_EQ(PlayTrafficStore::playListing(*database, appID), totals);
}

TEST_F(PlayBucketImport, ANewGenerationReplacesItsMonthWithoutCountingAnyDayTwice) {
    script({listing({{march, "1"}, {april, "1"}}), replyWith(bucketFile("march.csv")),
            replyWith(bucketFile("april.csv"))});
    // An ASSERT, because the figures taken next serve as the baseline and would mean nothing after
    // a failed first import.
    ASSERT_EQ(run(), PlayImport::imported(2, day("2024-04-02"), false));
    const std::vector<PlayListingTotal> once = PlayTrafficStore::playListing(*database, appID);
    const std::vector<PlaySearchTerm> termsOnce = PlayTrafficStore::playSearchTerms(*database, appID);

    // The console writes March again with the same content: its days, and April 1 that it also
    // holds, keep the figures of one reading.
    script({listing({{march, "2"}, {april, "1"}}), replyWith(bucketFile("march.csv"))});
    // Only March has a new generation, so only one file counts as read. Its days are replaced and
    // not added to, or the totals below would double.
    EXPECT_EQ(run(), PlayImport::imported(1, day("2024-04-02"), false));
    EXPECT_EQ(requests(),
              (std::vector<std::string>{tokenLine, "GET " + listURL, "GET " + downloadURL(march)}));
    EXPECT_EQ(PlayTrafficStore::playListing(*database, appID), once);
    EXPECT_EQ(PlayTrafficStore::playSearchTerms(*database, appID), termsOnce);
    // The entry for March's first generation stays beside the one for its second, and April has
    // one: three in all.
    EXPECT_EQ(ledger().size(), 3u);
}

TEST_F(PlayBucketImport, AForbiddenFileFailsTheImportButLaterFilesAreStoredAndOnlyItIsTriedAgain) {
    // The answers are used up in download order, so the 403 falls to March and the file content to
    // April.
    script({listing({{march, "1"}, {april, "1"}}), replyStatus(403), replyWith(bucketFile("april.csv"))});
    // The result reports the failure although April was stored; it does not mean that nothing was
    // written.
    EXPECT_EQ(run(), PlayImport::failed(Failure::permissionMissing()));
    EXPECT_EQ(PlayTrafficStore::playListing(*database, appID),
              (std::vector<PlayListingTotal>{{day("2024-04-01"), 6, 2}, {day("2024-04-02"), 7, 0}}));
    EXPECT_EQ(ledger(), (std::vector<std::string>{april + "#1 @ 2024-05-02 08:00:00.000"}));

    // Moving the clock on by a day lets the ledger show which import read which file.
    clock = testvalues::at("2024-05-03 08:00:00.000");
    script({listing({{march, "1"}, {april, "1"}}), replyWith(bucketFile("march.csv"))});
    EXPECT_EQ(run(), PlayImport::imported(1, day("2024-04-02"), false));
    EXPECT_EQ(requests(),
              (std::vector<std::string>{tokenLine, "GET " + listURL, "GET " + downloadURL(march)}));
    // March carries the later time and April keeps its first one, which shows that April was
    // neither read nor recorded again.
    EXPECT_EQ(ledger(), (std::vector<std::string>{march + "#1 @ 2024-05-03 08:00:00.000",
                                                  april + "#1 @ 2024-05-02 08:00:00.000"}));
}

TEST_F(PlayBucketImport, AFailedFileIsRememberedAndTheNextFileIsStillRead) {
    struct Case {
        std::string what;
        ScriptedReply firstFile;
        Failure expected;
    };
    // A 404 for a single file is an ordinary server failure, while a 404 for the listing means
    // that the bucket was not found. Transport errors that point to a missing connection become
    // offline, and a time-out becomes server(0), as there is no HTTP status to give.
    const std::vector<Case> cases = {
        {"not a report", replyWith(bucketFile("no-date-column.csv")), Failure::damagedFile()},
        {"server error", replyStatus(503), Failure::server(503)},
        {"not found", replyStatus(404), Failure::server(404)},
        {"offline", replyFailure(TransportError::Code::notConnectedToInternet), Failure::offline()},
        {"roaming off", replyFailure(TransportError::Code::internationalRoamingOff), Failure::offline()},
        {"timed out", replyFailure(TransportError::Code::timedOut), Failure::server(0)},
        {"over the transport's cap", replyFailure(TransportError::Code::dataLengthExceedsMaximum),
         Failure::unreadable()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh database per case matters because the ledger of the case before already holds
        // May, whose download would then be skipped and leave the script out of step.
        database = QuorvelDatabase::inMemory();
        SetUp();
        // A later failure never replaces the first one.
        script({listing({{march, "1"}, {april, "1"}, {may, "1"}}), test.firstFile, replyStatus(500),
                replyWith(bucketFile("may-grouped.csv"))});
        EXPECT_EQ(run(), PlayImport::failed(test.expected));
        // One token request, one listing and three downloads: neither failure stops the files
        // after it.
        EXPECT_EQ(requests().size(), 5u);
        // March and April failed and are absent from the ledger, which is what makes the next
        // import try them again.
        EXPECT_EQ(ledger(), (std::vector<std::string>{may + "#1 @ 2024-05-02 08:00:00.000"}));
        EXPECT_EQ(PlayTrafficStore::playListing(*database, appID).size(), 2u);
    }
}

TEST_F(PlayBucketImport, AFileOverTheSizeCapFailsThatFileOnly) {
    const std::string small = bucketFile("april.csv");
    // The cap equals April's exact size, so the test also fixes that a file of just that many
    // bytes is still accepted.
    PlayReportsClient capped{account(), transport, [this] { return clock; }, small.size()};
    script({listing({{march, "1"}, {april, "1"}}), replyWith(bucketFile("march.csv")), replyWith(small)});
    // Makes sure the fixtures still fit the test: were March no larger than April, nothing would
    // go over the cap.
    ASSERT_GT(bucketFile("march.csv").size(), small.size());
    EXPECT_EQ(capped.importListingTraffic("com.example", bucket, appID, *database),
              PlayImport::failed(Failure::unreadable()));
    EXPECT_EQ(ledger(), (std::vector<std::string>{april + "#1 @ 2024-05-02 08:00:00.000"}));
}

TEST_F(PlayBucketImport, OnlyThePackagesOwnMonthFilesAreReports) {
    // Another package whose name begins with this one, and other reports of this one.
    const std::string beta = reportName("com.example_beta", "202403");
    // Beta's file really does begin with the prefix sent to the server, so a real listing could
    // return it. The client therefore has to filter the names again itself.
    script({listing({{beta, "1"},
                     {reportName("com.example", "202403", "_country.csv"), "1"},
                     {folder + "com.example_traffic_source.csv", "1"}})});
    // nothingYet means that the listing held no month file of this package. It differs from
    // imported with a count of 0, where such files exist but none had to be read.
    EXPECT_EQ(run(), PlayImport::nothingYet());
    EXPECT_EQ(requests(), (std::vector<std::string>{tokenLine, "GET " + listURL}));

    script({listing({{beta, "1"}, {april, "1"}}), replyWith(bucketFile("april.csv"))});
    EXPECT_EQ(run(), PlayImport::imported(1, day("2024-04-02"), false));
    EXPECT_EQ(requests(),
              (std::vector<std::string>{tokenLine, "GET " + listURL, "GET " + downloadURL(april)}));

    script({listing({})});
    EXPECT_EQ(run(), PlayImport::nothingYet());
}

TEST_F(PlayBucketImport, AMonthThatCannotBeIsPassedOverOnEveryImportWithoutAFailure) {
    const std::string thirteenth = reportName("com.example", "202413");
    // Two passes, because the file is never entered in the ledger and so is met again on each
    // import.
    for (int pass = 0; pass < 2; ++pass) {
        script({listing({{thirteenth, "1"}})});
        // The name has the shape of a month file, so the answer is not nothingYet. Nothing is
        // stored, which leaves no newest day and no named term.
        EXPECT_EQ(run(), PlayImport::imported(0, std::nullopt, true));
        EXPECT_EQ(requests().size(), 2u);
        EXPECT_TRUE(ledger().empty());
    }
}

TEST_F(PlayBucketImport, TermsAreGroupedWhileNoStoredRowNamesATerm) {
    script({listing({{may, "1"}}), replyWith(bucketFile("may-grouped.csv"))});
    // May's rows name no term, so the terms count as grouped. Once March adds a named one the flag
    // turns false, although May is still the newest month: it describes everything stored and not
    // the latest file.
    EXPECT_EQ(run(), PlayImport::imported(1, day("2024-05-02"), true));
    script({listing({{march, "1"}, {may, "1"}}), replyWith(bucketFile("march.csv"))});
    EXPECT_EQ(run(), PlayImport::imported(1, day("2024-05-02"), false));
}

TEST_F(PlayBucketImport, AGenerationThatIsNoStringKeysTheFileWithAnEmptyGeneration) {
    // The generation is a JSON number here, which the client does not convert. The file is still
    // imported, and its ledger key keeps the # with nothing after it.
    script({replyWith(R"({"items":[{"name":")" + april + R"(","generation":1712000000000000}]})"),
            replyWith(bucketFile("april.csv"))});
    EXPECT_EQ(run(), PlayImport::imported(1, day("2024-04-02"), false));
    EXPECT_EQ(ledger(), (std::vector<std::string>{april + "# @ 2024-05-02 08:00:00.000"}));
}

TEST_F(PlayBucketImport, ADatabaseErrorEndsTheImportAtOnce) {
    appID = 999;  // no such app: storing its month breaks the foreign key
    // April's answer is scripted only to show that it goes unused: a failed download lets the
    // import go on, but a failed write ends it.
    script({listing({{march, "1"}, {april, "1"}}), replyWith(bucketFile("march.csv")),
            replyWith(bucketFile("april.csv"))});
    EXPECT_EQ(run(), PlayImport::failed(Failure::unreadable()));
    EXPECT_EQ(requests(),
              (std::vector<std::string>{tokenLine, "GET " + listURL, "GET " + downloadURL(march)}));
    // March was downloaded but not stored, so it must not be remembered as read, or a later import
    // would pass over it.
    EXPECT_TRUE(ledger().empty());
}

TEST_F(PlayBucketImport, TokenFailuresReadNoFile) {
    struct Case {
        std::string what;
        ScriptedReply answer;
        Failure expected;
    };
    // A 400 or 401 from the token host points to the account, other statuses are passed on as
    // server failures, and a 200 without a usable access token is unreadable. A lost connection
    // counts as server(0) and not as offline.
    const std::vector<Case> cases = {
        {"400", replyStatus(400), Failure::badCredentials()},
        {"401", replyStatus(401), Failure::badCredentials()},
        {"500", replyStatus(500), Failure::server(500)},
        {"no token", replyWith(R"({"token_type":"Bearer"})"), Failure::unreadable()},
        {"not JSON", replyWith("<html>"), Failure::unreadable()},
        {"offline", replyFailure(TransportError::Code::dataNotAllowed), Failure::offline()},
        {"connection lost", replyFailure(TransportError::Code::networkConnectionLost), Failure::server(0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The listing is there to be used if the client went on without a token; the check on
        // requests shows that it does not.
        script({listing({{march, "1"}})}, test.answer);
        EXPECT_EQ(run(), PlayImport::failed(test.expected));
        EXPECT_EQ(requests(), (std::vector<std::string>{tokenLine}));
    }
}

TEST_F(PlayBucketImport, AKeyThatCannotSignSendsNothing) {
    // Signing comes before the token request, so a bad key fails with no traffic at all. The same
    // failure as for a refused token is reported, since in both cases the account has to be
    // corrected.
    PlayReportsClient unusable{{"reports@project.iam.gserviceaccount.com", "not a key"}, transport};
    EXPECT_EQ(unusable.importListingTraffic("com.example", bucket, appID, *database),
              PlayImport::failed(Failure::badCredentials()));
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(PlayBucketImport, ListFailuresReadNoFile) {
    struct Case {
        std::string what;
        std::vector<ScriptedReply> answers;
        Failure expected;
        // How many list requests are expected; the token request is added to this when the total
        // is checked.
        size_t lists;
    };
    // A failure on the second page throws away the first page too, so March is not downloaded. The
    // repeated token comes back after another one, p2, p3, p2, so comparing with only the previous
    // token would miss it and the listing would go round without end.
    const std::vector<Case> cases = {
        {"401", {replyStatus(401)}, Failure::badCredentials(), 1},
        {"403", {replyStatus(403)}, Failure::permissionMissing(), 1},
        {"404", {replyStatus(404)}, Failure::bucketNotFound(), 1},
        {"429", {replyStatus(429)}, Failure::server(429), 1},
        {"an array", {replyWith(R"([{"name":"x"}])")}, Failure::unreadable(), 1},
        {"not JSON", {replyWith("{\"items\":")}, Failure::unreadable(), 1},
        {"offline", {replyFailure(TransportError::Code::notConnectedToInternet)}, Failure::offline(), 1},
        {"a second page failing", {listing({{march, "1"}}, "p2"), replyStatus(500)}, Failure::server(500), 2},
        {"a page token repeated",
         {listing({{march, "1"}}, "p2"), listing({{april, "1"}}, "p3"), listing({{may, "1"}}, "p2")},
         Failure::unreadable(),
         3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        script(test.answers);
        EXPECT_EQ(run(), PlayImport::failed(test.expected));
        EXPECT_EQ(requests().size(), 1 + test.lists);
        EXPECT_TRUE(ledger().empty());
    }
}

TEST_F(PlayBucketImport, AListingEndsWithinFiveHundredPages) {
    // Gives that many empty pages with a next token and then one without, so pages(499) is a
    // listing of 500 pages. The tokens all differ, which keeps the check for repeated tokens out
    // of this test.
    auto pages = [](size_t tokens) {
        std::vector<ScriptedReply> answers;
        for (size_t i = 1; i <= tokens; ++i)
            answers.push_back(listing({}, "t" + std::to_string(i)));
        answers.push_back(listing({}));
        return answers;
    };
    script(pages(499));
    EXPECT_EQ(run(), PlayImport::nothingYet());
    EXPECT_EQ(requests().size(), 1 + 500u);

    // Now 501 pages would be needed. The client stops after the 500th, whose answer still names a
    // next page, and fails instead of passing off a partial list as complete.
    script(pages(500));
    EXPECT_EQ(run(), PlayImport::failed(Failure::unreadable()));
    EXPECT_EQ(requests().size(), 1 + 500u);
}

TEST_F(PlayBucketImport, ListKeepsNamedObjectsInAnswerOrder) {
    // Objects without a name in string form are dropped, and a generation that is missing or a
    // number becomes empty. Nothing of the second page is kept, not even d, which shares its items
    // with a stray string. The page token 7 is no string and so ends the listing.
    script({replyWith(R"({"items":[{"name":"b","generation":"7"},{"generation":"8"},{"name":5},)"
                      R"({"name":"a","generation":9},{"name":"c"}],"nextPageToken":"n"})"),
            replyWith(R"({"items":[{"name":"d","generation":"1"},"stray"],"nextPageToken":7})")});
    EXPECT_EQ(client.list(bucket, "p", token), (std::vector<Object>{{"b", "7"}, {"a", ""}, {"c", ""}}));
}

TEST(PlayImportText, FailuresReadAsTheirCaseNames) {
    const std::vector<std::pair<Failure, std::string>> cases = {
        {Failure::server(503), "server(503)"},         {Failure::server(0), "server(0)"},
        {Failure::badCredentials(), "badCredentials"}, {Failure::permissionMissing(), "permissionMissing"},
        {Failure::bucketNotFound(), "bucketNotFound"}, {Failure::offline(), "offline"},
        {Failure::damagedFile(), "damagedFile"},       {Failure::unreadable(), "unreadable"},
    };
    for (const auto& [failure, text] : cases) {
        EXPECT_EQ(failure.text(), text);
        // what() returns a C string, so the characters are compared here and not the pointers.
        EXPECT_STREQ(failure.what(), text.c_str());
    }
    // The status is part of the comparison; without it, the tests above could not tell server(503)
    // from server(500).
    EXPECT_NE(Failure::server(503), Failure::server(500));
}

}  // namespace PlayReportsBucketTests
}  // namespace quorvel
