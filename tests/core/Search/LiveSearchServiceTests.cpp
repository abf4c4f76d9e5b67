/*
 * Runs the live search service against scripted store answers and checks what callers get back,
 * what is sent, what is archived and what is counted against a host. Each test builds a Rig,
 * scripts replies for a host, calls the service, then reads the result together with the
 * transport's sent requests, the breaker, the database rows and the archive folder. A reply passes
 * from the transport through the fetcher to the service, which reads it and reports to the breaker
 * whether it was readable. Scripts must be set before the call that needs them, and most loops
 * build a new Rig for each case so counts start from nothing.
 */
#include "QuorvelCore/Search/LiveSearchService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/AppStore/AppStoreWebSearch.h"
#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Database/HostDayStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/FileText.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace quorvel {
namespace LiveSearchServiceTests {

using testing::replyFailure;
using testing::replyStatus;
using testing::replyWith;
using testing::ScriptedReply;
using testing::ScriptedTransport;

// The same string keys a transport script, a breaker circuit and a host_day row. iPhone searches,
// iPad searches and Apple suggestions all go to nativeHost, so scripts set for it serve whichever
// of them asks. Suggestions are still scripted under the plain host but counted under the host
// plus "/suggest".
const std::string nativeHost(StoreHosts::appStoreSearch);
const std::string webHost(StoreHosts::appStoreWeb);
const std::string lookupHost(StoreHosts::iTunesLookup);
const std::string playHost(StoreHosts::googlePlayWeb);

std::string fixture(const std::string& relativePath) {
    return fixtures::handMade(relativePath);
}

// A native search answer for the term, listing the ids, from the storefront.
std::string nativeBody(const std::string& term, const std::vector<std::string>& ids,
                       const std::string& storefront = "143441") {
    // The ids are joined with a comma before each one but the first: {"111", "222"} gives
    // [{"id":"111"},{"id":"222"}], and an empty list gives []. Term, ids and storefront go in
    // without JSON escaping, so they must not contain quotes or backslashes.
    std::string results;
    for (const std::string& id : ids)
        results += (results.empty() ? "" : ",") + std::string(R"({"id":")") + id + R"("})";
    // Term and storefront are repeated in the answer because the native reader compares them with
    // the question. A test that wants a page must pass the values its market asks for, and a test
    // that wants a mismatch changes one of them.
    return R"({"pageData":{"term":")" + term + R"(","bubbles":[{"name":"software","results":[)" + results +
           R"(]}]},"storePlatformData":{"native-search-lockup":{"meta":{"storefront":{"id":")" + storefront +
           R"("}}}}})";
}

// A native answer that is JSON but not a search page: the store changed its format.
const std::string unreadableNative = R"({"kind":"something new"})";

// This page answers the term "notes"; asking for another term with the same body is how the web
// mismatch is produced.
const std::string macNotes = "appstore-web/search-mac-notes.html";
const std::string playPanda = "play-search/panda-en-us-2026.html";

// iPhone and iPad share the storefront and differ in the suffix the service adds to the header:
// "143441,29" for the phone and "143441,27" for the pad. The Play market has no storefront and its
// requests carry no such header.
const Market usPhone = Market::make(Store::appStore, "us", "en", "143441");
const Market usPad = Market::make(Store::iPad, "us", "en", "143441");
const Market usMac = Market::make(Store::mac, "us", "en", "143441");
const Market usPlay = Market::make(Store::googlePlay, "us", "en");

// The live service over a real Fetcher and breaker, on a virtual clock, with the breaker's day
// records in a database and the raw archive in a temporary folder. Stores answer from the transport's
// per-host scripts.
struct Rig {
    // The default archive root is a "raw" folder that does not exist yet, which lets tests prove
    // that nothing was written by checking that the root is still missing. The online flag is
    // copied into the fetcher's connectivity callback and stays fixed for the life of the rig. The
    // service's callbacks capture this rig, so the rig has to stay at one address while the
    // service is in use.
    explicit Rig(std::optional<std::filesystem::path> archiveRoot = std::nullopt, bool online = true)
        : clock(std::make_shared<VirtualSleeper>(testvalues::at("2026-03-10 09:00:00.000"))),
          db(QuorvelDatabase::inMemory()),
          transport(std::make_shared<ScriptedTransport>()),
          breaker(std::make_shared<CircuitBreaker>(1800, 3, clock, std::make_shared<DatabaseCircuitStore>(db),
                                                   Calendar::utc())),
          fetcher(std::make_shared<Fetcher>(transport,
                                            std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }),
                                            RetryPolicy(), breaker, clock, [online] { return online; })),
          archive(std::make_shared<RawArchive>(archiveRoot.value_or(folder.path() / "raw"))),
          service(
              fetcher, archive, [this] { return today(); },
              [this](const std::string& host) {
                  // Takes the same lock as changes(), so a report can arrive while a test reads
                  // the list.
                  std::lock_guard lock(mutex);
                  formatChanges.push_back(host);
              }) {}

    // Uses the virtual clock and the same UTC calendar as the breaker. With another calendar,
    // hostDay() could look under a different day from the one the breaker wrote to.
    Day today() const { return Day::of(clock->now(), Calendar::utc()); }

    // The key's host_day row of today, as the other programs would read it.
    std::optional<HostDayState> hostDay(const std::string& key) const {
        // Reads the database directly instead of asking the breaker, so a test sees what was
        // really stored. Nothing comes back when the key has no row today.
        std::optional<std::string> text = HostDayStore::hostDayState(*db, today(), key);
        if (!text)
            return std::nullopt;
        return parseHostDayState(*text);
    }
    // A missing row and a row with a count of zero both give 0 here. Tests that must prove no row
    // was ever written compare hostDay() with nullopt instead.
    int64_t unreadable(const std::string& key) const {
        std::optional<HostDayState> row = hostDay(key);
        return row ? row->unreadable : 0;
    }

    // Hosts are listed in sending order and repeated when a host was asked more than once, so
    // comparing the whole list also catches extra requests.
    std::vector<std::string> sentHosts() const {
        std::vector<std::string> hosts;
        for (const HTTPRequest& request : transport->sent())
            hosts.push_back(request.host());
        return hosts;
    }

    // One request went out: to an address that starts with `urlStart`, with this X-Apple-Store-Front
    // header or none.
    void expectOneRequest(const std::string& urlStart, const std::optional<std::string>& storeFront) const {
        const std::vector<HTTPRequest> sent = transport->sent();
        // A fatal check only leaves this helper, not the calling test; it is here so that sent[0]
        // is not read from an empty list.
        ASSERT_EQ(sent.size(), 1u);
        // Only the start is compared, which lets a caller give a full address or just the part it
        // cares about.
        EXPECT_EQ(sent[0].url.substr(0, urlStart.size()), urlStart);
        auto header = sent[0].headers.find("X-Apple-Store-Front");
        // A header that is absent and one that is present but empty stay different: the first
        // becomes nullopt, the second an empty string.
        EXPECT_EQ(header == sent[0].headers.end() ? std::nullopt : std::optional(header->second), storeFront);
    }

    // Returns a copy made under the lock, so the caller can compare it after the lock is released.
    // Locking is also why this method is not const like its neighbours.
    std::vector<std::string> changes() {
        std::lock_guard lock(mutex);
        return formatChanges;
    }

    // Members are built in this order, whatever the initializer list says, and each uses only
    // those above it: the archive needs the folder's path, the breaker needs the clock and the
    // database, the fetcher needs the breaker. The mutex and the list come before the service
    // because its callback uses both, and destruction in reverse order removes the service first.
    TempFolder folder;
    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<ScriptedTransport> transport;
    std::shared_ptr<CircuitBreaker> breaker;
    std::shared_ptr<Fetcher> fetcher;
    std::shared_ptr<RawArchive> archive;
    std::mutex mutex;
    std::vector<std::string> formatChanges;
    LiveSearchService service;
};

std::optional<FailureReason> failure(const SearchResult& result) {
    // Gives nullopt for a page and for an offline result alike, so nullopt alone does not prove
    // success. Tests that need the difference ask for the Page or call isOffline().
    if (const auto* failed = result.get<SearchResult::Failed>())
        return failed->reason;
    return std::nullopt;
}

// Each store's search goes to its own reader's endpoint, one request, and reads as that reader reads.
TEST(LiveSearchService, EachStoreSearchesThroughItsOwnReader) {
    struct Case {
        Market market;
        std::string term;
        std::string host;
        std::string body;
        std::string urlStart;
        std::optional<std::string> storeFront;  // the X-Apple-Store-Front header sent, when one is
        SearchPage expected;
    };
    // Both native cases get the same body and the same address, so the storefront header is the
    // only thing that tells the iPhone request from the iPad one.
    const std::string native = nativeBody("chess", {"111", "222"});
    const std::string mac = fixture(macNotes);
    const std::string play = fixtures::storeFixture(playPanda);
    const std::string nativeURL =
        "https://search.itunes.apple.com/WebObjects/MZStore.woa/wa/search?clientApplication=Software&"
        "media=software&term=chess";
    // The expected pages come from calling each reader on the same body, so this test proves the
    // routing, not the parsing. If a market went to the wrong reader, either the host would differ
    // or the page would.
    const Case cases[] = {
        {usPhone, "chess", nativeHost, native, nativeURL, "143441,29",
         AppStoreNativeSearch::parse(native, "chess", "143441")},
        {usPad, "chess", nativeHost, native, nativeURL, "143441,27",
         AppStoreNativeSearch::parse(native, "chess", "143441")},
        {usMac, "notes", webHost, mac, "https://apps.apple.com/us/mac/search?term=notes", std::nullopt,
         AppStoreWebSearch::page(mac, "notes")},
        {usPlay, "panda", playHost, play, "https://play.google.com/store/search?q=panda&c=apps&hl=en&gl=US",
         std::nullopt, PlaySearch::parse(play, "panda")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(storedValue(c.market.store));
        Rig rig;
        rig.transport->script(c.host, {replyWith(c.body)});

        const SearchResult result = rig.service.search(c.term, c.market);

        const auto* page = result.get<SearchResult::Page>();
        ASSERT_NE(page, nullptr) << result;
        // Without this check, two readings that both came out empty would compare equal and the
        // case would pass with nothing read.
        EXPECT_FALSE(page->page.ids.empty());
        EXPECT_EQ(page->page, c.expected);
        rig.expectOneRequest(c.urlStart, c.storeFront);
        // A readable answer leaves the host with nothing counted against it.
        EXPECT_EQ(rig.unreadable(c.host), 0);
    }
}

TEST(LiveSearchService, MacAndPlayMarketsNeverAskTheNativeEndpoint) {
    Rig rig;
    rig.transport->script(webHost, {replyWith(fixture(macNotes))});
    rig.transport->script(playHost, {replyWith(fixtures::storeFixture(playPanda))});

    EXPECT_NE(rig.service.search("notes", usMac).get<SearchResult::Page>(), nullptr);
    EXPECT_NE(rig.service.search("panda", usPlay).get<SearchResult::Page>(), nullptr);
    // Exactly these two hosts, in this order, means no native request was made before, between or
    // after them. The extra parentheses keep the comma inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(rig.sentHosts(), (std::vector<std::string>{webHost, playHost}));
}

TEST(LiveSearchService, KeepsEachRawAnswerAndPutsItsReferenceOnThePage) {
    Rig rig;
    // The same term and market are searched twice on the same day with different bodies, the case
    // in which two references could collide and one file overwrite the other.
    const std::vector<std::string> bodies = {nativeBody("chess", {"111", "222"}),
                                             nativeBody("chess", {"222", "333", "111"})};
    rig.transport->script(nativeHost, {replyWith(bodies[0]), replyWith(bodies[1])});

    std::vector<std::string> refs;
    for (const std::string& body : bodies) {
        const SearchResult result = rig.service.search("chess", usPhone);
        const auto* page = result.get<SearchResult::Page>();
        ASSERT_NE(page, nullptr) << result;
        // The reference is optional and is missing when the archive could not write, so it has to
        // be checked before it is dereferenced.
        ASSERT_TRUE(page->rawRef);
        const std::string& ref = *page->rawRef;
        refs.push_back(ref);
        // Filed under today, the store and the country.
        EXPECT_EQ(ref.substr(0, 18), "2026-03-10/ios/us/") << ref;
        // The file on disk is one gzip stream of the bytes exactly as the store sent them.
        EXPECT_EQ(RawArchive::gunzip(testfiles::text(rig.archive->root() / ref)), body);
        // Loading through the archive must give the same bytes as unpacking the file by hand, so a
        // reference is enough to get the answer back.
        EXPECT_EQ(rig.archive->load(ref), body);
    }
    // Different references show that the second answer was stored beside the first, not in place
    // of it.
    EXPECT_NE(refs[0], refs[1]);
    EXPECT_EQ(rig.archive->takeFailures(), std::nullopt);
}

TEST(LiveSearchService, EveryStoreFilesItsAnswersUnderItsStoredValue) {
    struct Case {
        Market market;
        std::string term;
        std::string host;
        std::string body;
        std::string folder;
    };
    // The British cases must have 143444 in the body as well as in the market. With the default
    // 143441 the reader would see another storefront's answer and give no page to check the folder
    // on.
    const Case cases[] = {
        {Market::make(Store::appStore, "gb", "en", "143444"), "chess", nativeHost,
         nativeBody("chess", {"1"}, "143444"), "2026-03-10/ios/gb/"},
        {Market::make(Store::iPad, "gb", "en", "143444"), "chess", nativeHost,
         nativeBody("chess", {"1"}, "143444"), "2026-03-10/ipad/gb/"},
        {usMac, "notes", webHost, fixture(macNotes), "2026-03-10/mac/us/"},
        {usPlay, "panda", playHost, fixtures::storeFixture(playPanda), "2026-03-10/android/us/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Rig rig;
        rig.transport->script(c.host, {replyWith(c.body)});
        const SearchResult result = rig.service.search(c.term, c.market);
        const auto* page = result.get<SearchResult::Page>();
        ASSERT_NE(page, nullptr) << result;
        ASSERT_TRUE(page->rawRef);
        EXPECT_EQ(page->rawRef->substr(0, c.folder.size()), c.folder);
        EXPECT_EQ(rig.archive->load(*page->rawRef), c.body);
    }
}

TEST(LiveSearchService, AnArchiveThatCannotBeWrittenLeavesThePageWithoutReference) {
    TempFolder folder;
    // A regular file where the archive's folders would have to be created.
    const std::filesystem::path blocker = folder.path() / "not-a-folder";
    // The temporary stream closes at the end of this statement, so the blocking file is on disk
    // before the rig and its archive are built.
    std::ofstream(blocker) << "x";
    Rig rig(blocker / "raw");
    rig.transport->script(nativeHost, {replyWith(nativeBody("chess", {"111", "222"}))});

    const SearchResult result = rig.service.search("chess", usPhone);

    const auto* page = result.get<SearchResult::Page>();
    // The caller still gets its search results: a failed write costs the reference and is recorded
    // in the archive, but it does not turn the page into a failure.
    ASSERT_NE(page, nullptr) << result;
    EXPECT_EQ(page->page.ids, (std::vector<std::string>{"111", "222"}));
    EXPECT_EQ(page->rawRef, std::nullopt);
    std::optional<RawArchive::Failures> failures = rig.archive->takeFailures();
    ASSERT_TRUE(failures);
    EXPECT_EQ(failures->count, 1);
}

TEST(LiveSearchService, SiteComesFromTheApplicationSiteHeader) {
    struct Case {
        std::map<std::string, std::string> headers;
        std::optional<std::string> site;
    };
    // The instance header is there to prove that a similar name is not taken for the site, and the
    // empty map that a missing header gives nullopt instead of an empty string.
    const Case cases[] = {
        {{{"x-apple-application-site", "NWK"}}, "NWK"},
        // Header names are lower-cased when the answer is made, whatever case the server used.
        {{{"X-Apple-Application-Site", "ST11"}}, "ST11"},
        {{{"x-apple-application-instance", "42"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site.value_or("none"));
        Rig rig;
        rig.transport->script(nativeHost, {replyWith(nativeBody("chess", {"111"}), c.headers)});
        const SearchResult result = rig.service.search("chess", usPhone);
        const auto* page = result.get<SearchResult::Page>();
        ASSERT_NE(page, nullptr) << result;
        EXPECT_EQ(page->site, c.site);
    }
}

// Answers for another question, or a store page that says it failed, say nothing of the format.
TEST(LiveSearchService, MismatchesAndServerErrorsLeaveTheBreakerUntouched) {
    struct Case {
        const char* name;
        Market market;
        std::string term;
        std::string host;
        std::string body;
        FailureReason reason;
    };
    // Each body is well formed enough to be recognised, so the format is not in doubt. A wrong
    // term or storefront gives invalidResponse, while the store's own error page gives transient,
    // although it too arrives as an ordinary answer.
    const Case cases[] = {
        {"other term", usPhone, "chess", nativeHost, nativeBody("checkers", {"111"}),
         FailureReason::invalidResponse},
        {"other storefront", usPhone, "chess", nativeHost, nativeBody("chess", {"111"}, "143444"),
         FailureReason::invalidResponse},
        {"other term on the web page", usMac, "journal", webHost, fixture(macNotes),
         FailureReason::invalidResponse},
        {"Play server error page", usPlay, "panda", playHost, fixture("play-details/server-error-502.html"),
         FailureReason::transient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.transport->script(c.host, {replyWith(c.body)});
        // More answers than it takes to stop a host: none of them counts.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(failure(rig.service.search(c.term, c.market)), c.reason) << i;
        // All four searches must reach the transport. If these answers counted, the third would
        // stop the host and the fourth would be refused unsent, leaving three sends.
        EXPECT_EQ(rig.transport->sends(), 4u);
        EXPECT_EQ(rig.unreadable(c.host), 0);
        EXPECT_TRUE(rig.breaker->state(c.host).isClosed());
        EXPECT_TRUE(rig.changes().empty());
        // The answer is kept all the same.
        EXPECT_GT(RawArchive::size(rig.archive->root()), 0);
    }
}

TEST(LiveSearchService, ThreeUnreadableAnswersStopTheHostForTheDayWhileAnotherHostGoesOn) {
    Rig rig;
    rig.transport->script(nativeHost, {replyWith(unreadableNative)});
    rig.transport->script(playHost, {replyWith(fixtures::storeFixture(playPanda))});

    // The count goes 1, 2, 3. The first two searches fail with invalidResponse; the third brings
    // the count to the limit, so that same search already reports formatChanged and the callback
    // fires.
    EXPECT_EQ(failure(rig.service.search("chess", usPhone)), FailureReason::invalidResponse);
    EXPECT_EQ(rig.unreadable(nativeHost), 1);
    EXPECT_EQ(failure(rig.service.search("chess", usPhone)), FailureReason::invalidResponse);
    EXPECT_TRUE(rig.changes().empty());
    EXPECT_EQ(failure(rig.service.search("chess", usPhone)), FailureReason::formatChanged);
    EXPECT_EQ(rig.changes(), (std::vector<std::string>{nativeHost}));

    // The host_day row says so, for every program that shares the database.
    std::optional<HostDayState> row = rig.hostDay(nativeHost);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->stopped, FailureReason::formatChanged);
    EXPECT_EQ(row->unreadable, 3);
    // A newly made store over the same database finds the stop, so it was written down and is not
    // just held in the breaker's memory.
    EXPECT_EQ(DatabaseCircuitStore(rig.db).stopped(rig.today()), (std::vector<std::string>{nativeHost}));

    // From now on the fetcher refuses the host without asking it, iPad searches included.
    const size_t sent = rig.transport->sends();
    EXPECT_EQ(failure(rig.service.search("chess", usPhone)), FailureReason::formatChanged);
    EXPECT_EQ(failure(rig.service.search("chess", usPad)), FailureReason::formatChanged);
    EXPECT_EQ(rig.transport->sends(), sent);

    // Google Play is another host: its searches go on.
    const SearchResult play = rig.service.search("panda", usPlay);
    EXPECT_NE(play.get<SearchResult::Page>(), nullptr) << play;
    std::optional<HostDayState> playRow = rig.hostDay(playHost);
    // Accepts both outcomes that mean "not stopped": no row for the Play host at all, or a row
    // without a stop reason.
    EXPECT_FALSE(playRow && playRow->stopped);

    // The three unreadable answers stay in the archive though no page names them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.archive->root() / "2026-03-10/ios/us"),
                            std::filesystem::directory_iterator()),
              3);
}

TEST(LiveSearchService, AReadableAnswerSetsTheCountBack) {
    Rig rig;
    const ScriptedReply bad = replyWith(unreadableNative);
    // The unreadable count runs 1, 2, 0, 1, 2. Four of the five answers are unreadable, so without
    // the reset the fourth search would make three and report formatChanged.
    rig.transport->script(nativeHost, {bad, bad, replyWith(nativeBody("chess", {"111"})), bad, bad});

    const std::vector<std::optional<FailureReason>> expected = {
        FailureReason::invalidResponse, FailureReason::invalidResponse, std::nullopt,
        FailureReason::invalidResponse, FailureReason::invalidResponse};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(failure(rig.service.search("chess", usPhone)), expected[i]) << i;
    EXPECT_EQ(rig.unreadable(nativeHost), 2);
    EXPECT_FALSE(rig.hostDay(nativeHost)->stopped);
    EXPECT_TRUE(rig.changes().empty());
}

TEST(LiveSearchService, UnreadableAnswersOfEveryKindCount) {
    struct Case {
        const char* name;
        Market market;
        std::string term;
        std::string host;
        std::string body;
    };
    // The cut case below serves only the first third of this good page, so a truncated answer is
    // treated like one in a new format.
    const std::string notes = fixture(macNotes);
    const Case cases[] = {
        {"not JSON", usPhone, "chess", nativeHost, "<html>maintenance</html>"},
        {"no page data", usPhone, "chess", nativeHost, unreadableNative},
        {"result without id", usPhone, "chess", nativeHost,
         R"({"pageData":{"term":"chess","bubbles":[{"name":"software","results":[{"kind":"x"}]}]},)"
         R"("storePlatformData":{"native-search-lockup":{"meta":{"storefront":{"id":"143441"}}}}})"},
        {"web page without data", usMac, "notes", webHost, notes.substr(0, notes.size() / 3)},
        {"Play page without data", usPlay, "panda", playHost, "<html><title>panda - Apps</title></html>"},
        // Served with 200 in place of the results: it names no term, and counts against the host.
        {"Play consent page", usPlay, "panda", playHost,
         "<html><title>Before you continue to Google Play</title><body>Accept all</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.transport->script(c.host, {replyWith(c.body)});
        EXPECT_EQ(failure(rig.service.search(c.term, c.market)), FailureReason::invalidResponse);
        // One search on a new rig must leave exactly 1. The failure reason alone would not show
        // this, because a mismatched term also gives invalidResponse but adds nothing to the
        // count.
        EXPECT_EQ(rig.unreadable(c.host), 1);
    }
}

TEST(LiveSearchService, FetchFailuresPassOnUnchangedAndKeepNothing) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool online;
        std::optional<FailureReason> reason;  // none: offline
    };
    // The first three are replies or refusals from the store and keep their own reasons. The last
    // two become offline: one because the transport error itself says so, the other because the
    // connectivity callback answers false when the host cannot be reached.
    const Case cases[] = {
        {"not found", replyStatus(404), true, FailureReason::invalidResponse},
        {"store failing", replyStatus(503), true, FailureReason::transient},
        {"refused", replyStatus(403), true, FailureReason::blocked},
        {"no network", replyFailure(TransportError::Code::notConnectedToInternet), true, std::nullopt},
        {"unreachable and offline", replyFailure(TransportError::Code::cannotConnectToHost), false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(std::nullopt, c.online);
        rig.transport->script(nativeHost, {c.reply});
        const SearchResult result = rig.service.search("chess", usPhone);
        if (c.reason)
            EXPECT_EQ(failure(result), c.reason) << result;
        else
            EXPECT_TRUE(result.isOffline()) << result;
        // The root folder appears with the first stored answer, so its absence proves that a
        // failed fetch archived nothing.
        EXPECT_FALSE(std::filesystem::exists(rig.archive->root()));
        EXPECT_EQ(rig.unreadable(nativeHost), 0);
    }
}

TEST(LiveSearchService, AMarketNoRequestCanBeBuiltForSendsNothing) {
    // Each market has one part that would corrupt the request: a storefront that already contains
    // a comma and suffix, one that is not a number, and a country whose slash would add a path
    // segment. They are refused before sending and give runFailed, which keeps them apart from bad
    // answers by the store.
    const Market cases[] = {
        Market::make(Store::appStore, "us", "en", "143441,27"),
        Market::make(Store::iPad, "us", "en", "abc"),
        Market::make(Store::mac, "u/", "en", "143441"),
    };
    for (const Market& market : cases) {
        SCOPED_TRACE(market.key());
        Rig rig;
        EXPECT_EQ(failure(rig.service.search("chess", market)), FailureReason::runFailed);
        EXPECT_EQ(rig.transport->sends(), 0u);
    }
}

TEST(LiveSearchService, AMarketWithoutStorefrontStillSearchesNatively) {
    Rig rig;
    const Market market = Market::make(Store::appStore, "zz", "en");
    // The answer names storefront 143441 although the market has none. With nothing to compare
    // against it is accepted, whereas a market that has a storefront rejects an answer from
    // another one.
    rig.transport->script(nativeHost, {replyWith(nativeBody("chess", {"111"}, "143441"))});
    const SearchResult result = rig.service.search("chess", market);
    ASSERT_NE(result.get<SearchResult::Page>(), nullptr) << result;
    // The storefront part is empty and the device suffix stays, so the header is still sent.
    EXPECT_EQ(rig.transport->sent().at(0).headers.at("X-Apple-Store-Front"), ",29");
}

TEST(LiveSearchServiceWebTop, AlwaysReadsTheIPhonePageOfTheCountry) {
    const std::string notes = fixture(macNotes);
    Rig rig;
    rig.transport->script(webHost, {replyWith(notes)});

    // The country is given in upper case on purpose; the address checked below has "fr", so it is
    // lower-cased before it goes into the path.
    const std::optional<WebTopList> list = rig.service.webTop("notes", "FR");

    EXPECT_EQ(list, AppStoreWebSearch::parse(notes));
    ASSERT_TRUE(list);
    // Fixed values beside the comparison with the parser, so the test does not pass merely because
    // both sides read the page equally badly.
    EXPECT_EQ(list->at(0), "1444383602");
    EXPECT_EQ(list->at(3), std::nullopt);  // an item without id keeps its place
    const std::vector<HTTPRequest> sent = rig.transport->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "https://apps.apple.com/fr/iphone/search?term=notes");
    // Nothing is archived.
    EXPECT_FALSE(std::filesystem::exists(rig.archive->root()));
}

TEST(LiveSearchServiceWebTop, UnreadablePagesCountAgainstTheHost) {
    Rig rig;
    rig.transport->script(webHost, {replyWith("<html>no data</html>")});

    // webTop() answers nullopt for every kind of failure, so the count and the reported changes
    // are the only signs of why. The count is kept under the web host itself, the key Mac searches
    // use too, so unreadable pages from either add up.
    EXPECT_EQ(rig.service.webTop("notes", "us"), std::nullopt);
    EXPECT_EQ(rig.unreadable(webHost), 1);
    EXPECT_EQ(rig.service.webTop("notes", "us"), std::nullopt);
    EXPECT_TRUE(rig.changes().empty());
    EXPECT_EQ(rig.service.webTop("notes", "us"), std::nullopt);
    // The third unreadable page in a row stops the host and reports it once; the two before it
    // reported nothing.
    EXPECT_EQ(rig.changes(), (std::vector<std::string>{webHost}));
    EXPECT_EQ(rig.hostDay(webHost)->stopped, FailureReason::formatChanged);
    EXPECT_FALSE(std::filesystem::exists(rig.archive->root()));
}

TEST(LiveSearchServiceWebTop, AnythingButAnAnswerGivesNothing) {
    // A missing page, a failing store, a refusal and a lost connection say nothing about the
    // page's layout, so the unreadable count has to stay at 0.
    const ScriptedReply cases[] = {replyStatus(404), replyStatus(503), replyStatus(429),
                                   replyFailure(TransportError::Code::notConnectedToInternet)};
    for (const ScriptedReply& reply : cases) {
        SCOPED_TRACE(reply.status);
        Rig rig;
        rig.transport->script(webHost, {reply});
        EXPECT_EQ(rig.service.webTop("notes", "us"), std::nullopt);
        EXPECT_EQ(rig.unreadable(webHost), 0);
    }
    // A country that cannot become part of the path sends nothing.
    Rig rig;
    // Put into the path as it stands, "../x" would lead out of the country's folder, so the
    // request is never built.
    EXPECT_EQ(rig.service.webTop("notes", "../x"), std::nullopt);
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(LiveSearchServiceLookup, AnEmptyListSendsNothing) {
    Rig rig;
    // An empty map is the full answer to an empty question, so no request without ids goes out.
    EXPECT_TRUE(rig.service.lookupApps({}, "us").empty());
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(LiveSearchServiceLookup, AsksForAllIdsAtOnce) {
    const std::string body = fixtures::storeFixture("appstore-lookup/hk-lookup-2018.json");
    Rig rig;
    rig.transport->script(lookupHost, {replyWith(body)});

    // Both ids travel in one request, joined by a comma in the order given, as the address below
    // shows.
    const std::map<std::string, LookupReading> readings =
        rig.service.lookupApps({"310633997", "803453959"}, "hk");

    EXPECT_EQ(readings, ITunesLookup::parse(body));
    EXPECT_FALSE(readings.empty());
    const std::vector<HTTPRequest> sent = rig.transport->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url,
              "https://itunes.apple.com/lookup?id=310633997,803453959&country=hk&entity=software");
}

TEST(LiveSearchServiceLookup, FailuresAnswerAnEmptyMapAndAreNeverReported) {
    // The second reply is valid JSON without any results, so an empty map can come from a readable
    // answer as well as from a failed one; callers cannot tell them apart.
    const ScriptedReply cases[] = {replyWith("not json"), replyWith(R"({"resultCount":0})"), replyStatus(404),
                                   replyFailure(TransportError::Code::notConnectedToInternet)};
    for (const ScriptedReply& reply : cases) {
        SCOPED_TRACE(reply.body);
        Rig rig;
        rig.transport->script(lookupHost, {reply});
        // One more call than the three that would stop a search host. Exactly four sends mean that
        // no call was refused and none was sent again.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(rig.service.lookupApps({"1"}, "us").empty());
        EXPECT_EQ(rig.transport->sends(), 4u);
        // Not even a row with a zero count may exist, which is stricter than checking that
        // unreadable() gives 0.
        EXPECT_EQ(rig.hostDay(lookupHost), std::nullopt);
    }
}

TEST(LiveSearchServiceSuggestions, EachStoreAsksItsOwnAutocomplete) {
    const std::string hints = fixture("plist/hints.xml");
    const std::string play = fixture("play-autocomplete/two-suggestions.txt");
    struct Case {
        Market market;
        std::string host;
        std::string body;
        std::vector<std::string> expected;
        std::string urlStart;
        std::optional<std::string> storeFront;
    };
    const std::string hintsURL = "https://search.itunes.apple.com/WebObjects/MZSearchHints.woa/wa/hints?";
    // The repeated "panda" shows that suggestions keep the store's order and its duplicates. The
    // Apple header is the storefront, then "-1,29": 143441 gives "143441-1,29", and a market
    // without a storefront gives "-1,29". An iPad market sends the same suffix here, unlike in a
    // search, where it sends 27.
    const Case cases[] = {
        {usPhone, nativeHost, hints, {"panda", "panda vpn", "panda"}, hintsURL, "143441-1,29"},
        // The hints are the iPhone store's, whatever Apple store the market is.
        {usPad, nativeHost, hints, {"panda", "panda vpn", "panda"}, hintsURL, "143441-1,29"},
        {Market::make(Store::appStore, "zz", "en"),
         nativeHost,
         hints,
         {"panda", "panda vpn", "panda"},
         hintsURL,
         "-1,29"},
        {usPlay,
         playHost,
         play,
         {"photo editor", "photo editor free"},
         "https://play.google.com/",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market.key());
        Rig rig;
        rig.transport->script(c.host, {replyWith(c.body)});
        EXPECT_EQ(rig.service.suggestions("pan", c.market), c.expected);
        rig.expectOneRequest(c.urlStart, c.storeFront);
    }
    // The Play request is the autocomplete reader's own.
    Rig rig;
    rig.transport->script(playHost, {replyWith(play)});
    // The language is given as "pt-br" and must reach the request as "pt-BR", so the region part
    // is put in upper case on the way.
    rig.service.suggestions("pan", Market::make(Store::googlePlay, "br", "pt-br"));
    EXPECT_EQ(rig.transport->sent().at(0), PlaySuggest::request("pan", "pt-BR", "br"));
}

TEST(LiveSearchServiceSuggestions, AMacMarketSendsNothing) {
    Rig rig;
    // nullopt means that there are no suggestions to be had for this store; an empty list would
    // say the store was asked and offered none.
    EXPECT_EQ(rig.service.suggestions("pan", usMac), std::nullopt);
    EXPECT_EQ(rig.transport->sends(), 0u);
}

TEST(LiveSearchServiceSuggestions, KeepTheirOwnCircuitApartFromSearches) {
    Rig rig;
    rig.transport->script(nativeHost, {replyWith(nativeBody("chess", {"111"}))});

    // A stopped search host still gives suggestions...
    rig.breaker->stop(nativeHost, FailureReason::formatChanged);
    EXPECT_EQ(failure(rig.service.search("chess", usPhone)), FailureReason::formatChanged);
    EXPECT_EQ(rig.transport->sends(), 0u);
    // The refused search sent nothing, so the chess answer scripted above was never used. The host
    // needs the hints now, because the suggestion reads whatever this host replies next.
    rig.transport->script(nativeHost, {replyWith(fixture("plist/hints.xml"))});
    EXPECT_TRUE(rig.service.suggestions("pan", usPhone));
    EXPECT_EQ(rig.transport->sends(), 1u);

    // ...and a stopped suggestions circuit sends nothing more.
    rig.breaker->stop(nativeHost + "/suggest", FailureReason::blocked);
    EXPECT_EQ(rig.service.suggestions("pan", usPhone), std::nullopt);
    EXPECT_EQ(rig.transport->sends(), 1u);
}

TEST(LiveSearchServiceSuggestions, RefusalsOpenTheSuggestCircuitOnly) {
    Rig rig;
    rig.transport->script(playHost, {replyStatus(429)});
    EXPECT_EQ(rig.service.suggestions("pan", usPlay), std::nullopt);
    // A single 429 is enough to open the circuit, unlike unreadable answers, which take three.
    // Open and stopped are separate states of the breaker.
    EXPECT_TRUE(rig.breaker->state(playHost + "/suggest").isOpen());
    EXPECT_TRUE(rig.breaker->state(playHost).isClosed());
}

// A layout the reader no longer knows is a format change of the autocomplete circuit, as a results
// page's is of its host: the third one in a row stops it for the day, and the search host goes on.
TEST(LiveSearchServiceSuggestions, UnreadableAnswersAreAFormatChangeOfTheSuggestCircuit) {
    struct Case {
        Market market;
        std::string host;
    };
    // One Apple and one Play market, because each has its own autocomplete reader and both must
    // report an unknown layout in the same way.
    const Case cases[] = {{usPhone, nativeHost}, {usPlay, playHost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market.key());
        Rig rig;
        const std::string circuit = c.host + "/suggest";
        rig.transport->script(c.host, {replyWith(fixture("plist/error-page.html"))});
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(rig.service.suggestions("pan", c.market), std::nullopt);
        // suggestions() gives nullopt whatever went wrong, so the row of the suggestions circuit
        // is what shows that both answers were counted as unreadable.
        EXPECT_EQ(rig.unreadable(circuit), 2);
        EXPECT_TRUE(rig.changes().empty());
        EXPECT_EQ(rig.service.suggestions("pan", c.market), std::nullopt);
        EXPECT_TRUE(rig.breaker->state(circuit).isStopped());
        EXPECT_EQ(rig.changes(), std::vector<std::string>{circuit});
        // Stopped: nothing more is sent.
        EXPECT_EQ(rig.service.suggestions("pan", c.market), std::nullopt);
        // Four calls but three sends: the fourth was refused by the stopped circuit.
        EXPECT_EQ(rig.transport->sends(), 3u);
        // The plain host has no row at all, so nothing from the suggestions was written under the
        // key that searches use.
        EXPECT_EQ(rig.hostDay(c.host), std::nullopt);
        EXPECT_TRUE(rig.breaker->state(c.host).isClosed());
    }
}

TEST(LiveSearchServiceSuggestions, AReadableAnswerSetsTheUnreadableCountBack) {
    Rig rig;
    const std::string circuit = playHost + "/suggest";
    const ScriptedReply bad = replyWith(fixture("plist/error-page.html"));
    rig.transport->script(playHost,
                          {bad, bad, replyWith(fixture("play-autocomplete/two-suggestions.txt")), bad, bad});
    // The first two bad answers bring the count to 2, one short of a stop. The readable one sets
    // it to 0 and the last two bring it back to 2; without the reset the fourth answer would have
    // stopped the circuit.
    for (int i = 0; i < 2; ++i)
        rig.service.suggestions("pan", usPlay);
    EXPECT_TRUE(rig.service.suggestions("pan", usPlay));
    for (int i = 0; i < 2; ++i)
        rig.service.suggestions("pan", usPlay);
    EXPECT_FALSE(rig.breaker->state(circuit).isStopped());
    EXPECT_EQ(rig.unreadable(circuit), 2);
}

TEST(LiveSearchService, CopiesShareTheFetcherAndTheArchive) {
    Rig rig;
    rig.transport->script(nativeHost, {replyWith(unreadableNative)});
    // The copy holds the same fetcher and archive pointers, and through the fetcher the same
    // breaker, so it must not keep a count of its own.
    const LiveSearchService copy = rig.service;
    EXPECT_EQ(copy.fetcher(), rig.fetcher);
    EXPECT_EQ(copy.archive(), rig.archive);
    rig.service.search("chess", usPhone);
    copy.search("chess", usPhone);
    // The original made the count 1 and the copy made it 2, so this third search reaches the
    // limit. With separate counts the original would be at 2 and would still answer
    // invalidResponse.
    EXPECT_EQ(failure(rig.service.search("chess", usPhone)), FailureReason::formatChanged);
}

}  // namespace LiveSearchServiceTests
}  // namespace quorvel
