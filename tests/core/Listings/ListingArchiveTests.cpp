/*
 * Drives the archive import with scripted replies on a virtual clock, so that retries and pacing
 * take no real time and can be measured. An import first asks for the list of captures of each of
 * the app's addresses, then fetches the pages oldest first, and stores and marks each one in the
 * database. Those marks are what a later call resumes from, so several tests run the import twice
 * over one database. The first tests cover the pure parts: finding the name in a lookup answer,
 * building the addresses and encoding them.
 */
#include "QuorvelCore/Listings/ListingArchive.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Listings/HistoryJob.h"
#include "support/ArchiveAddresses.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"
#include "support/TestSleeper.h"

namespace ListingArchiveTests {

using namespace quorvel;
using namespace quorvel::testing;
using quorvel::fixtures::handMade;

using Failure = ArchiveImport::Failure;

constexpr int64_t noLimit = std::numeric_limits<int64_t>::max();

// A CDX answer: the header row, then one row per (time stamp, address).
std::string cdxRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    // With no rows the result is the header alone, which the import reads as no captures, not as
    // an unreadable answer.
    std::string body = R"([["timestamp","original","digest"])";
    for (const auto& [timestamp, original] : rows)
        body += R"(,[")" + timestamp + R"(",")" + original + R"(","SHA1")" + "]";
    return body + "]";
}

// The address as the archive lists it, with its scheme. The listing query uses the form without
// one, while a capture's URL is built from this.
const std::string playOriginal = "https://play.google.com/store/apps/details?id=com.harbour.tides";

// The sleeper and the transport share one clock, so waits and send times fall on a single time
// line. Members are initialised in the order they are declared: clock has to come before the two
// that take it, and db before play, which is saved into it.
class ListingArchiveImport : public ::testing::Test {
  protected:
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'700'000'000'000)));
    std::shared_ptr<TestSleeper> sleeper = std::make_shared<TestSleeper>(clock);
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>(clock);
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // Saved rather than just built, because the import needs the app's id for its marks and
    // totals.
    TrackedApp play =
        db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.harbour.tides", "Tides", false, {}});
    // Gathers (examined, total) pairs over all calls of run(); a test that looks at one call alone
    // clears it first.
    std::vector<std::pair<int64_t, int64_t>> reports;

    void SetUp() override { transport->failUnscripted(); }

    // One capture per month from January of 2019 on, each page the App Store lockup page.
    std::vector<std::string> scriptMonths(int months, const std::string& page) {
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::string> stamps;
        for (int month = 1; month <= months; ++month) {
            // Month 3 gives 20190305123456. More than 12 months would produce stamps that are no
            // dates.
            const std::string stamp = fmt::format("2019{:02d}05123456", month);
            rows.emplace_back(stamp, playOriginal);
            stamps.push_back(stamp);
            // A test may script one of these URLs again afterwards, and the later script takes
            // over. That is how a single month is made to fail or to cancel.
            transport->script(captureURL(stamp, playOriginal), {replyWith(page)});
        }
        // A Google Play app has exactly one address, so front() is the whole listing.
        transport->script(cdxURL(ListingArchive::addresses(play, std::nullopt).front()),
                          {replyWith(cdxRows(rows))});
        // Returned so that a test can single out one month or check the order of the fetches.
        return stamps;
    }

    // Builds a new ListingArchive each time, so nothing but the database carries progress from one
    // call to the next. A null app stands for the saved play.
    ArchiveImport run(int64_t pages = noLimit, const TrackedApp* app = nullptr) {
        return ListingArchive(transport, sleeper)
            .importHistory(
                app ? *app : play, std::nullopt, *db, pages,
                [this](int64_t examined, int64_t total) { reports.emplace_back(examined, total); });
    }

    // The captures fetched, in order.
    std::vector<std::string> fetched() const {
        std::vector<std::string> pages;
        // Capture URLs have "/web/" in their path and listing queries do not; the host name alone
        // gives no match, since a dot follows "web" there.
        for (const std::string& url : transport->sentURLs())
            if (url.find("/web/") != std::string::npos)
                pages.push_back(url);
        return pages;
    }

    // Waits of the retry rule, told apart from the pacer's (at most 5 s).
    std::vector<double> retryWaits() const {
        std::vector<double> waits;
        // The retry waits are 10 and 30 s, so a limit of 5 s, itself excluded, separates them from
        // the pacing.
        for (double seconds : sleeper->sleeps())
            if (seconds > 5.0)
                waits.push_back(seconds);
        return waits;
    }
};

TEST(ListingArchiveSlug, ThePathComponentBeforeTheIdComponent) {
    auto lookup = [](const std::string& url) {
        return R"({"resultCount":1,"results":[{"trackId":123456789,"trackViewUrl":")" + url + R"("}]})";
    };
    // The name is the component just before the one made of "id" and digits, and the query is
    // ignored. Right after "app" there is no name, so that gives nothing, as does "id12a", whose
    // rest is not all digits. A bare "id" still counts, and the name is percent-decoded:
    // caf%C3%A9-tides becomes café-tides. Results that are missing, empty or of the wrong type
    // give nothing and do not throw.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {lookup("https://apps.apple.com/us/app/my-app/id123456789?uo=4"), "my-app"},
        {lookup("https://apps.apple.com/us/app/id123456789"), std::nullopt},
        {lookup("https://apps.apple.com/us/app/my-app/id12a"), std::nullopt},
        {lookup("https://apps.apple.com/id123456789"), std::nullopt},
        {lookup("https://itunes.apple.com/gb/app/caf%C3%A9-tides/id"), "caf\u00e9-tides"},
        {lookup("not an address"), std::nullopt},
        {R"({"resultCount":0,"results":[]})", std::nullopt},
        {R"({"resultCount":0})", std::nullopt},
        {R"({"results":[{"trackViewUrl":5}]})", std::nullopt},
        {R"({"results":["https://apps.apple.com/us/app/my-app/id1"]})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(ListingArchive::slug(body), expected) << body;
}

TEST(ListingArchiveSlug, TheJobKeepsAFoundNameAndAsksNoMore) {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    ScriptedTransport transport;
    // Never saved to the database: the name is kept under the store ID, so the app's own id plays
    // no part here.
    const TrackedApp app{1, Store::appStore, "123456789", "Tides", false, {}};
    const std::string url = "https://itunes.apple.com/lookup?id=123456789&country=us";
    // The replies are used in order: the first request meets the 503, the second gets the name.
    transport.script(
        url,
        {replyStatus(503),
         replyWith(R"({"results":[{"trackViewUrl":"https://apps.apple.com/us/app/tides/id123456789"}]})")});
    EXPECT_EQ(HistoryJob::slug(app, *db, transport), std::nullopt);  // 503: nothing kept
    EXPECT_EQ(HistoryJob::slug(app, *db, transport), "tides");
    // Answered from the stored setting, which is why three calls make only two requests.
    EXPECT_EQ(HistoryJob::slug(app, *db, transport), "tides");
    EXPECT_EQ(transport.sends(), 2u);
    EXPECT_EQ(SettingStore::setting(*db, "history.slug.123456789"), "tides");
    EXPECT_EQ(transport.sent().front().headers.at("User-Agent"),
              "Keldra/" + std::string(Quorvel::version) + " (+https://keldra.app)");
}

TEST(ListingArchiveAddresses, ByStoreAndSlug) {
    const TrackedApp play{1, Store::googlePlay, "com.harbour.tides", "Tides", false, {}};
    const TrackedApp ios{2, Store::appStore, "123", "Tides", false, {}};
    const TrackedApp mac{3, Store::mac, "123", "Tides", false, {}};
    using List = std::vector<std::string>;
    // The slug has no place in a Play address, so a given one is left out.
    EXPECT_EQ(ListingArchive::addresses(play, "ignored"),
              List{"play.google.com/store/apps/details?id=com.harbour.tides"});
    // The older iTunes address is added only when a name is known, and it comes second. That
    // position matters, as each capture records the index of its address.
    EXPECT_EQ(ListingArchive::addresses(ios, "my-app"),
              (List{"apps.apple.com/us/app/my-app/id123", "itunes.apple.com/us/app/my-app/id123?mt=8"}));
    // An empty name is treated like none: no double slash in the path and no iTunes address.
    EXPECT_EQ(ListingArchive::addresses(ios, ""), List{"apps.apple.com/us/app/id123"});
    EXPECT_EQ(ListingArchive::addresses(mac, std::nullopt), List{"apps.apple.com/us/app/id123"});
}

TEST(ListingArchiveAddresses, EncodingKeepsLettersNumbersAndPathCharacters) {
    // In the first case "?" becomes %3F and "=" becomes %3D while the slashes stay. The snowman,
    // U+2603, is no letter or number, so each of its three UTF-8 bytes is written out: E2, 98, 83.
    const std::pair<std::string, std::string> cases[] = {
        {"itunes.apple.com/us/app/my-app/id123?mt=8", "itunes.apple.com/us/app/my-app/id123%3Fmt%3D8"},
        {"a_b~c d:e&f", "a_b~c%20d%3Ae%26f"},
        {"caf\u00e9/\u0663", "caf\u00e9/\u0663"},  // letters and numbers of any script stay
        {"\u2603", "%E2%98%83"},
        {"bad\xff", "bad\xff"},  // not UTF-8: unchanged
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ListingArchive::encode(text), expected) << text;
}

TEST_F(ListingArchiveImport, CapturesKeepTheFirstRowOfEachMonthOldestFirst) {
    const TrackedApp ios = db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Tides", false, {}});
    const std::vector<std::string> addresses = ListingArchive::addresses(ios, "tides");
    const std::string first = "https://apps.apple.com/us/app/tides/id123";
    const std::string second = "http://itunes.apple.com/us/app/tides/id123?mt=8";
    // The first address offers 5 March, 20 March and 1 April; of the two in March only the earlier
    // is kept.
    transport->script(
        cdxURL(addresses[0]),
        {replyWith(
            cdxRows({{"20190305123456", first}, {"20190320000000", first}, {"20190401000000", first}}))});
    // These rows are out of order on purpose, and 10 March competes with the first address's 5
    // March. The row with a stamp alone is dropped without spoiling the rest, while the one
    // without a digest is good enough.
    transport->script(cdxURL(addresses[1]), {replyWith(R"([["timestamp","original","digest"],)"
                                                       R"(["20190310000000",")" +
                                                       second +
                                                       R"(","X"],)"
                                                       R"(["20190215000000",")" +
                                                       second +
                                                       R"(","X"],)"
                                                       R"(["20190501"],)"
                                                       R"(["20190601000000",")" +
                                                       second + R"("]])")});
    // The last value is the index of the address that listed the capture. The months of both
    // addresses are merged into one order, so the indexes alternate: 1, 0, 0, 1.
    const std::vector<ListingArchive::Capture> expected = {
        {"20190215000000", second, 1},
        {"20190305123456", first, 0},
        {"20190401000000", first, 0},
        {"20190601000000", second, 1},
    };
    EXPECT_EQ(ListingArchive(transport, sleeper).captures(addresses), expected);

    const std::vector<HTTPRequest> sent = transport->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].url,
              "https://web.archive.org/cdx/search/cdx?url=apps.apple.com/us/app/tides/id123&output=json"
              "&fl=timestamp,original,digest&filter=statuscode:200&collapse=timestamp:6");
    // The address's own "?" and "=" must be encoded, or they would mix with the parameters of the
    // query around them.
    EXPECT_NE(sent[1].url.find("?url=itunes.apple.com/us/app/tides/id123%3Fmt%3D8&output=json"),
              std::string::npos);
    EXPECT_EQ(sent[0].method, "GET");
    // The whole map is compared, so a further header would fail this too.
    EXPECT_EQ(sent[0].headers,
              (std::map<std::string, std::string>{
                  {"User-Agent", "Keldra/" + std::string(Quorvel::version) + " (+https://keldra.app)"}}));
    EXPECT_EQ(sent[0].body, std::nullopt);
}

// No failure of the listing is thrown at the caller; each comes back as a result.
TEST_F(ListingArchiveImport, ListingFailuresComeBackAsValues) {
    const std::string query = cdxURL(ListingArchive::addresses(play, std::nullopt).front());
    // sends counts the requests made and waits holds the pauses between tries, so three sends go
    // with two waits.
    struct Case {
        ScriptedReply reply;
        ArchiveImport expected;
        size_t sends;
        std::vector<double> waits;
    };
    // Server refusals, 404 included, are tried three times, with 10 and 30 s between. A timeout is
    // handled the same way and reported as server(0). A 429, a missing connection or an unreadable
    // body ends at the first request. A stamp given as a number makes the whole answer unreadable,
    // whereas an empty array or a lone header means no captures.
    const Case cases[] = {
        {replyStatus(503), ArchiveImport::failed(Failure::server(503)), 3, {10.0, 30.0}},
        {replyStatus(404), ArchiveImport::failed(Failure::server(404)), 3, {10.0, 30.0}},
        {replyFailure(TransportError::Code::timedOut),
         ArchiveImport::failed(Failure::server(0)),
         3,
         {10.0, 30.0}},
        {replyStatus(429), ArchiveImport::failed(Failure::busy()), 1, {}},
        {replyFailure(TransportError::Code::notConnectedToInternet),
         ArchiveImport::failed(Failure::offline()),
         1,
         {}},
        {replyFailure(TransportError::Code::dataNotAllowed),
         ArchiveImport::failed(Failure::offline()),
         1,
         {}},
        {replyWith(""), ArchiveImport::failed(Failure::unreadable()), 1, {}},
        {replyWith(R"({"rows":[]})"), ArchiveImport::failed(Failure::unreadable()), 1, {}},
        {replyWith(R"([["timestamp","original"],[20190101,"x"]])"),
         ArchiveImport::failed(Failure::unreadable()),
         1,
         {}},
        {replyWith("[]"), ArchiveImport::noCaptures(), 1, {}},
        {replyWith(R"([["timestamp","original","digest"]])"), ArchiveImport::noCaptures(), 1, {}},
    };
    for (const Case& c : cases) {
        // Each case needs a new transport and sleeper, as both gather what they have seen and the
        // counts must start from zero.
        transport = std::make_shared<ScriptedTransport>(clock);
        transport->failUnscripted();
        // This sleeper has a clock of its own, apart from the transport's. That is enough here,
        // because only the lengths of the waits are compared and not the send times.
        sleeper = std::make_shared<TestSleeper>(std::make_shared<VirtualSleeper>(clock->now()));
        // One scripted reply serves all three tries: the last one is repeated for further
        // requests.
        transport->script(query, {c.reply});
        EXPECT_EQ(run(), c.expected) << c.reply.status << " " << c.reply.body;
        EXPECT_EQ(transport->sends(), c.sends) << c.reply.status << " " << c.reply.body;
        EXPECT_EQ(retryWaits(), c.waits) << c.reply.status;
        // Never cleared in the loop, so it covers the earlier cases too: progress is not reported
        // before a listing has succeeded.
        EXPECT_TRUE(reports.empty());
    }
    // Nothing listed: the total was never written.
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id), (ArchiveProgress{0, std::nullopt}));
}

TEST_F(ListingArchiveImport, CancellingWhileListingReadsNothing) {
    // The reply cancels the task while the request is under way and then fails as a cancelled
    // request does.
    transport->script(cdxURL(ListingArchive::addresses(play, std::nullopt).front()), {replyAfter([] {
                          Task::cancelCurrent();
                          throw TransportError(TransportError::Code::cancelled, "stopped");
                      })});
    // Gives the test a task of its own to cancel. It has to be in place before run(), as the reply
    // cancels whichever task is current.
    TaskContext::Scope task(TaskContext(std::stop_source(), nullptr));
    // Cancelling is not a failure: the result is an import that read nothing.
    EXPECT_EQ(run(), ArchiveImport::imported(0, 0, 0));
    EXPECT_EQ(transport->sends(), 1u);  // a cancellation is no server refusal: not tried again
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListingArchiveImport, AServerRefusalIsTriedAgainAndThenRead) {
    const std::string query = cdxURL(ListingArchive::addresses(play, std::nullopt).front());
    transport->script(query, {replyStatus(502), replyWith(cdxRows({{"20190105123456", playOriginal}}))});
    transport->script(captureURL("20190105123456", playOriginal),
                      {replyWith(handMade("archive", "play-old.html"))});
    EXPECT_EQ(run(), ArchiveImport::imported(1, 0, 0));
    // The second try succeeds, so the 30 s wait never comes, and the result shows no trace of the
    // refusal.
    EXPECT_EQ(retryWaits(), std::vector<double>{10.0});
}

TEST_F(ListingArchiveImport, EachPageIsCountedStoredAndMarked) {
    // One row for each outcome: a page that can be stored, an App Store page, a missing page, an
    // unreadable page and a stamp that is no date.
    const std::vector<std::pair<std::string, std::string>> rows = {{"20190105000000", playOriginal},
                                                                   {"20190205000000", playOriginal},
                                                                   {"20190305000000", playOriginal},
                                                                   {"20190405000000", playOriginal},
                                                                   {"201905xx000000", playOriginal}};
    transport->script(cdxURL(ListingArchive::addresses(play, std::nullopt).front()),
                      {replyWith(cdxRows(rows))});
    transport->script(captureURL(rows[0].first, playOriginal),
                      {replyWith(handMade("archive", "play-old.html"))});
    transport->script(captureURL(rows[1].first, playOriginal),
                      {replyWith(handMade("archive", "appstore-french.html"))});
    // A missing capture is fetched once only, unlike a 404 for the listing, which is tried three
    // times.
    transport->script(captureURL(rows[2].first, playOriginal), {replyStatus(404)});
    transport->script(captureURL(rows[3].first, playOriginal),
                      {replyWith(handMade("archive", "unreadable.html"))});

    // The three counts add up to the four pages examined: 1 + 2 + 1 = 4.
    EXPECT_EQ(run(), ArchiveImport::imported(1, 2, 1));
    // The capture whose stamp is no time stamp is neither fetched, counted nor marked.
    EXPECT_EQ(fetched().size(), 4u);
    // The first report comes before any fetch. The total counts all five rows listed, the one with
    // the bad stamp included, so examined stops at 4 of 5.
    EXPECT_EQ(reports, (std::vector<std::pair<int64_t, int64_t>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id), (ArchiveProgress{4, 5}));
    EXPECT_EQ(SettingStore::setting(*db, "history.archive.total." + std::to_string(*play.id)), "5");
    // Pages that gave nothing are marked as well, under "<app id>:<stamp>"; without a mark they
    // would be fetched again on every call.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(HistoryStore::wasRead(*db, "wayback", std::to_string(*play.id) + ":" + rows[i].first))
            << i;
    EXPECT_EQ(HistoryStore::archivedCaptures(*db, *play.id).count, 1);
    EXPECT_EQ(HistoryStore::latestArchivedDay(*db, *play.id), Day::parse("2019-01-05"));

    // A second call fetches nothing: every page that could be examined was.
    reports.clear();
    const size_t before = transport->sends();
    EXPECT_EQ(run(), ArchiveImport::imported(0, 0, 0));
    EXPECT_EQ(transport->sends(), before + 1);  // the listing only
    // The count starts from the marks in the database, so the single report of this call already
    // says 4 of 5.
    EXPECT_EQ(reports, (std::vector<std::pair<int64_t, int64_t>>{{4, 5}}));
}

TEST_F(ListingArchiveImport, TheBudgetLeavesTheRestForTheNextCall) {
    const std::vector<std::string> stamps = scriptMonths(10, handMade("archive", "appstore-lockup.html"));
    // The budget counts pages examined, not pages stored: these three are used up although none
    // could be read.
    EXPECT_EQ(run(3), ArchiveImport::imported(0, 3, 0));  // an App Store page read as Google Play
    EXPECT_EQ(fetched().size(), 3u);
    EXPECT_EQ(reports, (std::vector<std::pair<int64_t, int64_t>>{{0, 10}, {1, 10}, {2, 10}, {3, 10}}));
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id), (ArchiveProgress{3, 10}));

    reports.clear();
    // A budget of zero still asks for the listing and reports the progress once, but fetches no
    // page.
    EXPECT_EQ(run(0), ArchiveImport::imported(0, 0, 0));
    EXPECT_EQ(fetched().size(), 3u);
    EXPECT_EQ(reports.size(), 1u);

    // The marks of the first call leave 10 - 3 = 7 pages.
    EXPECT_EQ(run(), ArchiveImport::imported(0, 7, 0));
    const std::vector<std::string> pages = fetched();
    ASSERT_EQ(pages.size(), 10u);
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], captureURL(stamps[i], playOriginal)) << i;  // each fetched once, oldest first
}

TEST_F(ListingArchiveImport, CancellingDuringAFetchKeepsWhatWasReadAndResumesThere) {
    const std::vector<std::string> stamps = scriptMonths(4, handMade("archive", "play-old.html"));
    // Replaces the third month's script with two replies: the first cancels in the middle of the
    // fetch, the second serves the page when the import resumes.
    transport->script(captureURL(stamps[2], playOriginal),
                      {replyAfter([] {
                           Task::cancelCurrent();
                           throw TransportError(TransportError::Code::cancelled, "stopped");
                       }),
                       replyWith(handMade("archive", "play-old.html"))});
    {
        // The scope ends with this block, so the second run is outside the cancelled task; inside
        // it, that run would stop at once.
        TaskContext::Scope task(TaskContext(std::stop_source(), nullptr));
        EXPECT_EQ(run(), ArchiveImport::imported(2, 0, 0));
    }
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id), (ArchiveProgress{2, 4}));
    // The interrupted page must stay unmarked, or the next call would skip a page that was never
    // read.
    EXPECT_FALSE(HistoryStore::wasRead(*db, "wayback", ListingArchive::fileID(*play.id, stamps[2])));

    EXPECT_EQ(run(), ArchiveImport::imported(2, 0, 0));
    const std::vector<std::string> pages = fetched();
    // Two pages, the stopped attempt and the two of the second call. The third month is therefore
    // there twice, at indexes 2 and 3.
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[3], captureURL(stamps[2], playOriginal));  // the stopped one first
    EXPECT_EQ(pages[4], captureURL(stamps[3], playOriginal));
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id), (ArchiveProgress{4, 4}));
}

TEST_F(ListingArchiveImport, ACancelledTaskStopsBeforeItsNextPage) {
    scriptMonths(3, handMade("archive", "play-old.html"));
    TaskContext::Scope task(TaskContext(std::stop_source(), nullptr));
    // Calls the import directly because the test needs its own progress callback in place of the
    // one that run() passes.
    const ArchiveImport result =
        ListingArchive(transport, sleeper)
            .importHistory(play, std::nullopt, *db, noLimit, [](int64_t examined, int64_t) {
                // The report with 1 examined comes after the first page is done and before the
                // second is asked for, so cancelling here falls between two fetches.
                if (examined == 1)
                    Task::cancelCurrent();
            });
    EXPECT_EQ(result, ArchiveImport::imported(1, 0, 0));
    EXPECT_EQ(fetched().size(), 1u);
}

TEST_F(ListingArchiveImport, AFailureAfterSomePagesKeepsThem) {
    const std::vector<std::string> stamps = scriptMonths(3, handMade("archive", "play-old.html"));
    transport->script(captureURL(stamps[1], playOriginal), {replyStatus(429)});
    // The result names only the failure and carries no counts; what was stored before it shows in
    // the database alone.
    EXPECT_EQ(run(), ArchiveImport::failed(Failure::busy()));
    EXPECT_EQ(fetched().size(), 2u);
    // The page that met the 429 is not counted as examined, so it stays due for a later call.
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id), (ArchiveProgress{1, 3}));
    EXPECT_EQ(HistoryStore::archivedCaptures(*db, *play.id).count, 1);
}

TEST_F(ListingArchiveImport, ADatabaseErrorWhileMarkingIsUnreadableAndKeepsTheRow) {
    scriptMonths(2, handMade("archive", "play-old.html"));
    // The trigger refuses each insert into the table of marks, so storing the page works and only
    // marking it fails.
    db->write([](SQLiteConnection& connection) {
        connection.executeScript(
            "CREATE TRIGGER refuse_marks BEFORE INSERT ON history_file BEGIN SELECT RAISE(ABORT, 'refused'); "
            "END");
    });
    EXPECT_EQ(run(), ArchiveImport::failed(Failure::unreadable()));
    // The import stops at the first refused mark instead of going on to the second page.
    EXPECT_EQ(fetched().size(), 1u);
    // The page is stored before it is marked, and the failed mark does not undo that. Progress
    // counts marks, so it stays at 0 although one capture is held.
    EXPECT_EQ(HistoryStore::archivedCaptures(*db, *play.id).count, 1);
    EXPECT_EQ(HistoryStore::archiveProgress(*db, *play.id).examined, 0);
}

TEST_F(ListingArchiveImport, AnAppWithoutIdSendsNothing) {
    const TrackedApp unsaved{std::nullopt, Store::googlePlay, "com.harbour.tides", "Tides", false, {}};
    // Marks and totals are kept by app id, so without one the import ends before its first
    // request.
    EXPECT_EQ(run(noLimit, &unsaved), ArchiveImport::failed(Failure::unreadable()));
    EXPECT_EQ(transport->sends(), 0u);
}

TEST_F(ListingArchiveImport, RequestsArePacedFourToFiveSecondsApart) {
    scriptMonths(4, handMade("archive", "play-old.html"));
    run();
    const std::vector<Instant> times = transport->sendTimes();
    // One listing and four captures. The gap between the listing and the first capture is held to
    // the same limits as the others.
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) {
        const auto gap = times[i] - times[i - 1];
        EXPECT_GE(gap, std::chrono::milliseconds(4000)) << i;
        EXPECT_LE(gap, std::chrono::milliseconds(5000)) << i;
    }
    // Marks carry the sleeper's time.
    const std::optional<std::string> readAt = db->read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>("SELECT MAX(read_at) FROM history_file");
    });
    // The mark equals the time of the last request because virtual time moves only when something
    // sleeps. A mark taken from the system clock would not match.
    EXPECT_EQ(readAt, databaseStamp(times.back()));
}

}  // namespace ListingArchiveTests
