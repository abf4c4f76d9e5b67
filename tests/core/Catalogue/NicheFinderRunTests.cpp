// A niche run over scripted chart feeds and a fake search service: its phases, progress, endings,
// resumption the same day, and the chart and search reading it rests on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "support/Eventually.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/ScriptedTransport.h"
#include "support/TestSleeper.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testing::FakeSearchService;
namespace support = quorvel::testing;

namespace quorvel {
// GoogleTest finds this by argument-dependent lookup, which is why it sits in namespace quorvel
// and not in the unnamed one. The names follow the order of the enum values, so a phase added or
// moved there needs the same change here. A failure then reads, for example, "searching 1/4".
static void PrintTo(const NicheFinder::Progress& progress, std::ostream* out) {
    static const char* const phases[] = {"readingCharts", "searching", "estimating"};
    *out << phases[static_cast<int>(progress.phase)] << " " << progress.done << "/" << progress.total;
}
}  // namespace quorvel

namespace {

using Ending = NicheFinder::Ending;
using Phase = NicheFinder::Phase;
using Progress = NicheFinder::Progress;
using End = NicheFinder::Run::End;

struct Listed {
    std::string id;
    std::string name;
    std::string developer;
};

// Writes the part of a chart feed these tests need, from feed.entry down. An empty list gives an
// empty array, which reads as a chart without apps and not as a failed one.
std::string feed(const std::vector<Listed>& apps) {
    JSON entries = JSON::array();
    for (const Listed& app : apps) {
        JSON entry;
        entry["im:name"]["label"] = app.name;
        entry["im:artist"]["label"] = app.developer;
        entry["im:image"] =
            JSON::array({JSON{{"label", "https://example.com/" + app.id + "/100x100bb.png"}}});
        entry["id"]["attributes"]["im:id"] = app.id;
        entries.push_back(entry);
    }
    JSON root;
    root["feed"]["entry"] = entries;
    return writeJSON(root);
}

// A page of `count` results whose first ones have these rating counts (none: no face).
SearchPage page(int64_t count, const std::vector<std::optional<int64_t>>& ratings,
                std::optional<std::string> correction = std::nullopt) {
    // Ten ratings of 5000 with a count of 25 give ids r0 to r24, all of them named, and a face for
    // r0 to r9. The total equals the number of ids.
    SearchPage page;
    for (int64_t i = 0; i < count; ++i) {
        const std::string id = "r" + std::to_string(i);
        page.ids.push_back(id);
        page.top.push_back(SearchEntry{id, "Result " + std::to_string(i)});
        if (static_cast<size_t>(i) < ratings.size() && ratings[i])
            page.faces[id] = AppFace{"https://example.com/" + id + ".png", 4.0, *ratings[i]};
    }
    page.totalCount = count;
    page.spellCorrection = std::move(correction);
    return page;
}

// A complete finder over in-memory parts. The members build on each other, so their order counts:
// database and clock first, then breaker and fetcher, then the finder. They stay public so that a
// test can script, count and reseed them between runs.
struct RunRig {
    const Day today = testvalues::day("2025-03-01");
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // The clock starts on the date given as `today`. The breaker works out its day from it in UTC,
    // while tests read and write circuit state under `today`, so the two dates must agree.
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2025-03-01 08:00:00.000"));
    std::shared_ptr<support::ScriptedTransport> transport = std::make_shared<support::ScriptedTransport>();
    // Held by pointer so that a test can flip it after the fetcher has been built; the fetcher's
    // connectivity check reads it at each call.
    std::shared_ptr<bool> online = std::make_shared<bool>(true);
    std::shared_ptr<CircuitBreaker> breaker = std::make_shared<CircuitBreaker>(
        1800, 3, clock, std::make_shared<DatabaseCircuitStore>(db), Calendar::utc());
    std::shared_ptr<Fetcher> fetcher =
        std::make_shared<Fetcher>(transport, std::make_shared<HostPacer>(0.0, 0.0, clock, [] { return 0.0; }),
                                  RetryPolicy(), breaker, clock, [online = online] { return *online; });
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    // Given to the finder alone, so what it records is the finder's own gaps and not the waits of
    // the fetcher, which uses `clock`.
    std::shared_ptr<support::TestSleeper> pauses = support::TestSleeper::frozenAt(clock->now());
    NicheFinder finder{db, fetcher, search, pauses, [clock = clock] { return clock->now(); }};
    NicheFinder::Niche niche = *NicheFinder::Niche::make(Store::appStore, "us", 6014);
    std::vector<Progress> reports;

    // Asks the production code for the address, so the scripted and the requested chart match. The
    // request is an optional, so this is for stores that have such a feed; a Mac niche, for one,
    // has none.
    std::string chartURL(ChartKind kind) const {
        return AppStoreCharts::request(kind, niche.genre, niche.country, niche.store)->url;
    }

    // Top free: two sleep apps; top paid: the second again. Their terms are, in order, "sleep sounds",
    // "sleep" and "sounds"; "sleep" is suggested "sleep tracker", which comes second.
    void sleepCharts() {
        transport->script(
            chartURL(ChartKind::topFree),
            {support::replyWith(feed({{"1", "Sleep Sounds", "Aa"}, {"2", "Calm Sleep Sounds", "Bb"}}))});
        transport->script(chartURL(ChartKind::topPaid),
                          {support::replyWith(feed({{"2", "Calm Sleep Sounds", "Bb"}}))});
        search->onSuggestions("sleep", std::vector<std::string>{"sleep tracker", "sleep sounds"});
        // What estimating "sleep tracker" types after the seed's list: suggested after three letters,
        // second.
        search->onSuggestions("sle", std::vector<std::string>{"sleep", "sleep tracker"});
        // This list lacks "sleep tracker", so shortening the typed text ends here and the estimate
        // rests on "sle", second place.
        search->onSuggestions("sl", std::vector<std::string>{"slack"});
    }

    // Scored pages: "sleep sounds" crowded (median 5000) with Apple's figure 60; "sleep tracker" open
    // (three results); "sleep" corrected; "sounds" without a median.
    void sleepSearches() {
        search->onSearch("sleep sounds",
                         {SearchResult::page(page(25, std::vector<std::optional<int64_t>>(10, 5000)))});
        search->onSearch("sleep tracker", {SearchResult::page(page(3, {10, 20, 30}))});
        search->onSearch("sleep", {SearchResult::page(page(40, {}, std::string("slept")))});
        search->onSearch("sounds", {SearchResult::page(page(10, {1, 2, 3, 4}))});
        PopularityStore::savePopularity(*db, {PopularityRow{"sleep sounds", "us", "2025-02-22", 60}},
                                        clock->now());
    }

    Ending run() {
        return finder.run(niche, today, [this](const Progress& progress) { reports.push_back(progress); });
    }

    // The run in a task of its own, which the test may cancel.
    Ending runInTask() {
        // `ending` is captured by reference, which holds because wait() returns before it goes out
        // of scope. Cancelling inside the run reaches this child task and leaves the test's own
        // context alone, so the test can go on and run again.
        Ending ending = Ending::finished;
        TaskGroup group;
        group.spawn([&] { ending = run(); });
        group.wait();
        return ending;
    }

    // The newest run comes first. at() throws when nothing was stored, so tests that expect no run
    // query the store directly.
    NicheFinder::Run stored() const { return NicheStore::nicheRuns(*db, 1).at(0); }
    std::vector<std::string> phraseTerms() const {
        std::vector<std::string> terms;
        for (const NicheFinder::Phrase& phrase : NicheStore::nichePhrasesInOrder(*db, stored().id))
            terms.push_back(phrase.term);
        return terms;
    }
};

TEST(NicheFinderRun, AFullRunStoresEveryStep) {
    RunRig rig;
    rig.sleepCharts();
    rig.sleepSearches();
    EXPECT_EQ(rig.run(), Ending::finished);

    // A report comes before each step, so `done` stops one short of the total: 3/4 is the last
    // search. The chart total grows from 2 to 5 once the charts are read, as the three seed terms
    // are added. Estimating has a total of 2 for the two phrases that can be scored, with one
    // report since "sleep sounds" has its figure already.
    EXPECT_EQ(rig.reports, (std::vector<Progress>{
                               {Phase::readingCharts, 0, 2},
                               {Phase::readingCharts, 1, 2},
                               {Phase::readingCharts, 2, 5},
                               {Phase::readingCharts, 3, 5},
                               {Phase::readingCharts, 4, 5},
                               {Phase::searching, 0, 4},
                               {Phase::searching, 1, 4},
                               {Phase::searching, 2, 4},
                               {Phase::searching, 3, 4},
                               {Phase::estimating, 0, 2},
                           }));
    EXPECT_EQ(rig.phraseTerms(),
              (std::vector<std::string>{"sleep sounds", "sleep tracker", "sleep", "sounds"}));
    const NicheFinder::Run run = rig.stored();
    EXPECT_EQ(run.end, End::finished);
    EXPECT_TRUE(run.endedAt);
    EXPECT_EQ(run.apps, 2);
    EXPECT_EQ(run.phrases, 4);
    EXPECT_EQ(run.searched, 4);
    EXPECT_EQ(run.scored, 2);

    const std::vector<NicheFinder::Phrase> best = NicheStore::nichePhrases(*rig.db, run.id);
    // Three letters typed, second place in the list. The value is pinned to 69 as well, so that a
    // change of the formula does not pass unseen through the comparisons below.
    const int64_t estimated = PopularityEstimate::valueFor(3, 2);
    EXPECT_EQ(estimated, 69);
    EXPECT_EQ(best[0].term, "sleep tracker");  // all ten places within reach: the whole estimate
    EXPECT_EQ(best[0].score, 69);
    EXPECT_EQ(best[0].popularity, 69);
    EXPECT_EQ(best[0].popularityIsEstimate, true);
    EXPECT_EQ(best[0].source, NicheFinder::Source::suggested);
    ASSERT_EQ(best[0].top.size(), 3u);
    EXPECT_EQ(best[0].top[0], (NicheFinder::TopApp{"r0", "Result 0", "https://example.com/r0.png", 4.0, 10}));
    EXPECT_EQ(best[1].term, "sleep sounds");  // (60 × (800 − 8 × 73) + 500) / 1000
    // 8 × 73 is 584, leaving 216; 60 × 216 + 500 is 13460, and the whole division gives 13. The
    // added 500 makes it round to the nearest number: 12.96 becomes 13.
    EXPECT_EQ(best[1].score, 13);
    EXPECT_EQ(best[1].popularity, 60);
    EXPECT_EQ(best[1].popularityIsEstimate, false);
    EXPECT_EQ(best[1].sharedBy, 2);
    // Neither "sleep" nor "sounds" has a score, so the test does not rely on which of them comes
    // third.
    const NicheFinder::Phrase& corrected = best[2].term == "sleep" ? best[2] : best[3];
    EXPECT_EQ(corrected.corrected, "slept");
    EXPECT_FALSE(corrected.facts);
    const std::optional<PopularityEstimate> estimate =
        PopularityStore::popularityEstimate(*rig.db, "sleep tracker", Store::appStore, "us");
    ASSERT_TRUE(estimate);
    EXPECT_EQ(estimate->day, rig.today);
    EXPECT_EQ(estimate->value, 69);
    EXPECT_EQ(estimate->letters, 3);
    EXPECT_EQ(estimate->typed, "sle");
    EXPECT_EQ(rig.pauses->sleeps(), std::vector<double>{2.5});

    // The day's run is done: a second call asks and writes nothing.
    const size_t sends = rig.transport->sends();
    const size_t calls = rig.search->calls().size();
    rig.reports.clear();
    EXPECT_EQ(rig.run(), Ending::finished);
    EXPECT_EQ(rig.transport->sends(), sends);
    EXPECT_EQ(rig.search->calls().size(), calls);
    EXPECT_TRUE(rig.reports.empty());
    EXPECT_EQ(rig.stored(), run);
}

TEST(NicheFinderRun, AStoppedRunGoesOnWhereItStoppedTheSameDay) {
    RunRig rig;
    rig.sleepCharts();
    rig.sleepSearches();
    // Cancels during the second search, before its answer is given. The first phrase is then
    // stored as searched and the second is not, which leaves one clear point to resume from.
    rig.search->beforeAnswer([](const FakeSearchService::Call& call) {
        if (call.operation == FakeSearchService::Operation::search && call.text == "sleep tracker")
            Task::cancelCurrent();
    });
    EXPECT_EQ(rig.runInTask(), Ending::stopped);
    NicheFinder::Run run = rig.stored();
    EXPECT_EQ(run.end, End::stopped);
    EXPECT_EQ(run.searched, 1);
    EXPECT_TRUE(NicheStore::nichePhrasesInOrder(*rig.db, run.id)[0].searched());

    // Cleared first, because "sleep tracker" is searched again and would trigger the hook a second
    // time.
    rig.search->beforeAnswer({});
    const size_t chartRequests = rig.transport->sends();
    const int64_t suggestions = rig.search->count(FakeSearchService::Operation::suggestions);
    rig.reports.clear();
    EXPECT_EQ(rig.run(), Ending::finished);
    EXPECT_EQ(rig.transport->sends(), chartRequests);
    // Only the estimate of "sleep tracker" asks the store's suggestions again ("sle", "sl").
    EXPECT_EQ(rig.search->count(FakeSearchService::Operation::suggestions), suggestions + 2);
    ASSERT_FALSE(rig.reports.empty());
    // The saved charts and candidates are used again, so progress opens at the second phrase and
    // not with the charts.
    EXPECT_EQ(rig.reports.front(), (Progress{Phase::searching, 1, 4}));
    run = rig.stored();
    EXPECT_EQ(NicheStore::nicheRuns(*rig.db, 10).size(), 1u);
    EXPECT_EQ(run.end, End::finished);
    EXPECT_EQ(run.searched, 4);
    // "sleep tracker" is there twice: the cancelled request and its repetition. "sleep sounds" was
    // stored and is not asked again.
    EXPECT_EQ(rig.search->searchedTerms(), (std::vector<std::string>{"sleep sounds", "sleep tracker",
                                                                     "sleep tracker", "sleep", "sounds"}));
}

TEST(NicheFinderRun, ChartsWithoutUsableWordsGiveARunWithoutPhrases) {
    RunRig rig;
    // None of the names gives a search term. That is a finished run with zero phrases, and an
    // empty paid chart is no failure either.
    rig.transport->script(rig.chartURL(ChartKind::topFree),
                          {support::replyWith(feed({{"1", "Go", "A"}, {"2", "The App", "B"}}))});
    rig.transport->script(rig.chartURL(ChartKind::topPaid), {support::replyWith(feed({}))});
    EXPECT_EQ(rig.run(), Ending::finished);
    EXPECT_EQ(rig.reports,
              (std::vector<Progress>{{Phase::readingCharts, 0, 2}, {Phase::readingCharts, 1, 2}}));
    EXPECT_TRUE(rig.search->calls().empty());
    EXPECT_EQ(rig.stored().apps, 2);
    EXPECT_EQ(rig.stored().phrases, 0);
}

TEST(NicheFinderRun, EveryRequestIsMadeForAWaitingUser) {
    RunRig rig;
    rig.sleepCharts();
    rig.sleepSearches();
    bool allInteractive = true;
    // The flag is read inside the hook, while a request is under way. `allInteractive` starts as
    // true, so the later check that calls were made is needed for it to mean something.
    rig.search->beforeAnswer([&](const FakeSearchService::Call&) {
        allInteractive = allInteractive && Fetcher::interactive.get();
    });
    EXPECT_EQ(rig.run(), Ending::finished);
    EXPECT_FALSE(rig.search->calls().empty());
    EXPECT_TRUE(allInteractive);
    EXPECT_FALSE(Fetcher::interactive.get());
}

TEST(NicheFinderRun, ARunOfAnEarlierDayIsNotContinued) {
    RunRig rig;
    rig.sleepCharts();
    const NicheFinder::Run earlier =
        NicheStore::startNicheRun(*rig.db, rig.niche, testvalues::day("2025-02-28"), rig.clock->now());
    rig.sleepSearches();
    EXPECT_EQ(rig.run(), Ending::finished);
    EXPECT_EQ(NicheStore::nicheRuns(*rig.db, 10).size(), 2u);
    EXPECT_NE(rig.stored().id, earlier.id);
    // The old record is left as it was and not closed on behalf of the new run.
    EXPECT_FALSE(NicheStore::nicheRun(*rig.db, earlier.id)->end);
}

TEST(NicheFinderRun, AnOpenedOrStoppedCircuitBlocksBeforeAnything) {
    // Two hosts, two kinds of trouble: the chart host has opened its circuit once and closed it,
    // the search host is stopped for the day. Either ends the call before a run is stored, a
    // request sent or progress reported.
    for (const std::string& key : {std::string("search.itunes.apple.com"), AppStoreCharts::circuitKey()}) {
        RunRig rig;
        rig.sleepCharts();
        HostDayState state;
        if (key == AppStoreCharts::circuitKey())
            state.openings = 1;  // opened once and closed again
        else
            state.stopped = FailureReason::blocked;
        DatabaseCircuitStore(rig.db).save(key, rig.today, state);
        EXPECT_EQ(rig.run(), Ending::blocked) << key;
        EXPECT_TRUE(NicheStore::nicheRuns(*rig.db, 10).empty()) << key;
        EXPECT_EQ(rig.transport->sends(), 0u) << key;
        EXPECT_TRUE(rig.reports.empty()) << key;
    }
}

// Offline, the first chart has the connectivity probe beside it: the run ends offline as soon as the
// probe finds no network, the chart's request given up rather than waited for.
TEST(NicheFinderRun, OfflineTheFirstChartEndsTheRunAtOnce) {
    RunRig rig;
    const auto givenUp = std::make_shared<std::atomic<bool>>(false);
    // A stalled reply gives no answer by itself and sets `givenUp` when it is abandoned. Waiting
    // for it would hang the run, so returning at all is part of the check.
    rig.transport->script(rig.chartURL(ChartKind::topFree), {support::replyStalled(givenUp)});
    // The rig's own check answers at once. This one holds back until the request has been sent, so
    // that the test meets an open request and sends() is 1 and not 0.
    const std::shared_ptr<Fetcher> fetcher = std::make_shared<Fetcher>(
        rig.transport, std::make_shared<HostPacer>(0.0, 0.0, rig.clock, [] { return 0.0; }), RetryPolicy(),
        rig.breaker, rig.clock, [transport = rig.transport] {
            // No network, found once the chart's request is under way.
            (void)quorvel::testing::eventually([&] { return transport->sends() > 0; }, 10);
            return false;
        });
    const NicheFinder finder{rig.db, fetcher, rig.search, rig.pauses,
                             [clock = rig.clock] { return clock->now(); }};
    EXPECT_EQ(finder.run(rig.niche, rig.today, {}), Ending::offline);
    EXPECT_TRUE(*givenUp);
    EXPECT_EQ(rig.transport->sends(), 1u);
    EXPECT_EQ(rig.stored().end, End::offline);
}

TEST(NicheFinderRun, ChartTroubleEndsTheRunBeforeTheCandidates) {
    {
        // The first feed reads, the second finds the machine offline: nothing is kept of the charts.
        RunRig rig;
        rig.transport->script(rig.chartURL(ChartKind::topFree),
                              {support::replyWith(feed({{"1", "Sleep", "A"}}))});
        rig.transport->script(rig.chartURL(ChartKind::topPaid),
                              {support::replyFailure(TransportError::Code::notConnectedToInternet)});
        *rig.online = false;
        EXPECT_EQ(rig.run(), Ending::offline);
        EXPECT_EQ(rig.stored().end, End::offline);
        EXPECT_FALSE(rig.stored().apps);
        EXPECT_EQ(rig.search->calls().size(), 0u);
    }
    {
        // Neither feed reads: unanswered, two unreadable answers counted; the next call reads them again.
        RunRig rig;
        // The first is not JSON, the second is JSON without a feed; both count as unreadable.
        rig.transport->script(rig.chartURL(ChartKind::topFree), {support::replyWith("<html>")});
        rig.transport->script(rig.chartURL(ChartKind::topPaid), {support::replyWith("{}")});
        EXPECT_EQ(rig.run(), Ending::unanswered);
        EXPECT_EQ(rig.stored().end, End::unanswered);
        EXPECT_FALSE(rig.stored().apps);
        EXPECT_EQ(DatabaseCircuitStore(rig.db).load(AppStoreCharts::circuitKey(), rig.today)->unreadable, 2);
        // The third unreadable answer of the day stops the chart host: the second feed is not asked.
        EXPECT_EQ(rig.run(), Ending::unanswered);
        // Two requests from the first call and one from the second, whose answer is the third
        // unreadable one.
        EXPECT_EQ(rig.transport->sends(), 3u);
        // An unanswered run is taken up again the same day, so both calls share one record.
        EXPECT_EQ(NicheStore::nicheRuns(*rig.db, 10).size(), 1u);
    }
    {
        // A refused feed blocks the run.
        RunRig rig;
        rig.transport->script(rig.chartURL(ChartKind::topFree), {support::replyStatus(403)});
        EXPECT_EQ(rig.run(), Ending::blocked);
        EXPECT_EQ(rig.stored().end, End::blocked);
    }
}

TEST(NicheFinderRun, AFailedFeedIsSkippedAndTheSecondWaitsTheGap) {
    RunRig rig;
    // An answer of 500 makes this chart drop out without ending the reading, unlike the 403 above.
    rig.transport->script(rig.chartURL(ChartKind::topFree), {support::replyStatus(500)});
    rig.transport->script(
        rig.chartURL(ChartKind::topPaid),
        {support::replyWith(fixtures::storeFixture("appstore-charts/hk-topfree-limit1-2018.json"))});
    const NicheFinder::ChartsRead read = rig.finder.readCharts(rig.niche, {});
    EXPECT_FALSE(read.ended);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(rig.pauses->sleeps(), std::vector<double>{2.5});
}

TEST(NicheFinderRun, ACancelledPauseStopsBeforeTheSecondFeed) {
    RunRig rig;
    rig.sleepCharts();
    // Acts like a pause that is cancelled while waiting: the task is marked and the sleep throws.
    // The run must turn that into an ending and store it, not let the exception out.
    rig.pauses->beforeSleep = [](double) {
        Task::cancelCurrent();
        throw CancellationError();
    };
    EXPECT_EQ(rig.runInTask(), Ending::stopped);
    EXPECT_EQ(rig.transport->sends(), 1u);
    EXPECT_EQ(rig.stored().end, End::stopped);
    EXPECT_FALSE(rig.stored().apps);
}

TEST(NicheFinderRun, ChartsOfBothKindsListEachAppOnceWithoutStoreFeeds) {
    RunRig rig;
    rig.transport->script(rig.chartURL(ChartKind::topFree),
                          {support::replyWith(feed({{"1", "One", "A"}, {"2", "Two", "B"}}))});
    // App 1 is listed again under another name. The first listing stays, so the free chart's
    // entries come first and "3" follows as the third.
    rig.transport->script(rig.chartURL(ChartKind::topPaid),
                          {support::replyWith(feed({{"3", "Three", "C"}, {"1", "One again", "A"}}))});
    const NicheFinder::ChartsRead read = rig.finder.readCharts(rig.niche, {});
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[0].name, "One");
    EXPECT_EQ(read.entries[2].id, "3");

    NicheFinder::Niche mac = rig.niche;
    mac.store = Store::mac;
    std::vector<Progress> reports;
    EXPECT_EQ(rig.finder.readCharts(mac, [&](const Progress& p) { reports.push_back(p); }).ended,
              Ending::unanswered);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(rig.transport->sends(), 2u);
}

TEST(NicheFinderRun, SearchFailuresInARow) {
    {
        // Two failures, a page, one failure: the count went back to 0, so the run finishes.
        RunRig rig;
        rig.sleepCharts();
        // The order is "sleep sounds", "sleep tracker", "sleep", "sounds". The third is the one
        // with a page; a search without a scripted answer counts as failed.
        rig.search->onSearch("sleep", {SearchResult::page(page(40, {}, std::string("slept")))});
        EXPECT_EQ(rig.run(), Ending::finished);
        EXPECT_EQ(rig.stored().searched, 1);
        EXPECT_EQ(rig.search->searchedTerms().size(), 4u);
    }
    {
        RunRig rig;
        rig.sleepCharts();
        EXPECT_EQ(rig.run(), Ending::unanswered);
        // With no page at all the third failure in a row ends the run. "sounds" is not searched,
        // yet all four phrases remain stored.
        EXPECT_EQ(rig.search->searchedTerms().size(), 3u);
        EXPECT_EQ(rig.stored().end, End::unanswered);
        EXPECT_EQ(rig.stored().phrases, 4);
    }
    {
        RunRig rig;
        rig.sleepCharts();
        // A refusal or a missing network ends the run at the first search, without waiting for
        // three in a row.
        rig.search->onSearch("sleep sounds", {SearchResult::failed(FailureReason::blocked)});
        EXPECT_EQ(rig.run(), Ending::blocked);
        EXPECT_EQ(rig.stored().end, End::blocked);
    }
    {
        RunRig rig;
        rig.sleepCharts();
        rig.search->onSearch("sleep sounds", {SearchResult::offline()});
        EXPECT_EQ(rig.run(), Ending::offline);
        EXPECT_EQ(rig.stored().end, End::offline);
    }
}

TEST(NicheFinderRun, AtMostSixtySearches) {
    RunRig rig;
    std::vector<Listed> apps;
    const std::string letters = "bcdfghjklmnpqrstvwxz";
    for (size_t i = 0; i < 40; ++i) {
        // i % 20 and i / 20 pick a different pair of letters for each app: 0 gives "zobbar", 21
        // gives "zoccar". The invented words keep the phrases distinct, so the forty names offer
        // more than the sixty allowed.
        const std::string word = std::string("zo") + letters[i % 20] + letters[i / 20] + "ar";
        apps.push_back(
            {std::to_string(i + 1), "Yonder " + word + " mell" + word, "Dev " + std::to_string(i)});
    }
    rig.transport->script(rig.chartURL(ChartKind::topFree), {support::replyWith(feed(apps))});
    rig.transport->script(rig.chartURL(ChartKind::topPaid), {support::replyWith(feed({}))});
    // Every phrase finds a page, corrected so that no estimate follows.
    rig.search->beforeAnswer([search = rig.search.get()](const FakeSearchService::Call& call) {
        // The phrases are not known beforehand, so each is scripted at the moment it is asked for.
        // The raw pointer avoids a service that owns a hook owning the service.
        if (call.operation == FakeSearchService::Operation::search)
            search->onSearch(call.text, {SearchResult::page(page(5, {}, std::string("elsewhere")))});
    });
    EXPECT_EQ(rig.run(), Ending::finished);
    EXPECT_EQ(rig.search->searchedTerms().size(), 60u);
    EXPECT_EQ(rig.stored().phrases, 60);
    // One request for each seed, and seeds are limited too: forty apps lead to twenty of them.
    EXPECT_EQ(rig.search->count(FakeSearchService::Operation::suggestions), 20);
}

TEST(NicheFinderRun, EstimatesOnlyWhereAScoreCanComeOfIt) {
    RunRig rig;
    rig.sleepCharts();
    // "sleep sounds": ten apps of 200,000 ratings (difficulty 100, nothing within reach),
    // with a fresh estimate: stored with score 0, and nothing asked for it.
    rig.search->onSearch("sleep sounds",
                         {SearchResult::page(page(25, std::vector<std::optional<int64_t>>(10, 200000)))});
    // Two days old and therefore still used: the phrase takes its popularity from this estimate
    // without a new request.
    PopularityStore::savePopularityEstimate(
        *rig.db, PopularityEstimate::made(2, 1, "sl", testvalues::day("2025-02-27")), "sleep sounds",
        Store::appStore, "us", rig.clock->now());
    // "sleep tracker": its estimate is exactly seven days old, so a new one is made for today.
    rig.search->onSearch("sleep tracker", {SearchResult::page(page(3, {10, 20, 30}))});
    // From 22 February to 1 March 2025 is seven days, since that February has 28. Seven days is
    // already too old, where the two days above are not.
    PopularityStore::savePopularityEstimate(
        *rig.db, PopularityEstimate::made(1, 1, "s", testvalues::day("2025-02-22")), "sleep tracker",
        Store::appStore, "us", rig.clock->now());
    rig.search->onSearch("sleep", {SearchResult::page(page(40, {}, std::string("slept")))});
    rig.search->onSearch("sounds", {SearchResult::page(page(10, {1, 2, 3, 4}))});

    EXPECT_EQ(rig.run(), Ending::finished);
    const std::vector<NicheFinder::Phrase> phrases =
        NicheStore::nichePhrasesInOrder(*rig.db, rig.stored().id);
    // Zero is a stored result, unlike the empty scores of the phrases below that could not be
    // judged.
    EXPECT_EQ(phrases[0].score, 0);
    EXPECT_EQ(phrases[0].popularity, PopularityEstimate::valueFor(2, 1));
    EXPECT_EQ(phrases[0].popularityIsEstimate, true);
    EXPECT_EQ(phrases[1].popularity, 69);
    EXPECT_EQ(phrases[1].score, 69);
    EXPECT_FALSE(phrases[2].score);  // corrected
    EXPECT_FALSE(phrases[3].score);  // no median
    EXPECT_EQ(PopularityStore::popularityEstimate(*rig.db, "sleep tracker", Store::appStore, "us")->day,
              rig.today);
    std::vector<Progress> estimating;
    for (const Progress& report : rig.reports)
        if (report.phase == Phase::estimating)
            estimating.push_back(report);
    EXPECT_EQ(estimating, (std::vector<Progress>{{Phase::estimating, 0, 2}}));
    int64_t asked = 0;
    for (const FakeSearchService::Call& call : rig.search->calls())
        asked += call.operation == FakeSearchService::Operation::suggestions && call.text == "sleep sounds"
                     ? 1
                     : 0;
    EXPECT_EQ(asked, 1);  // as a seed only
}

TEST(NicheFinderRun, AnUnansweredEstimateEndsTheRunKeepingTheScores) {
    RunRig rig;
    rig.sleepCharts();
    rig.search->onSearch("sleep tracker", {SearchResult::page(page(3, {10, 20, 30}))});
    rig.search->onSearch("sounds", {SearchResult::page(page(2, {5, 5}))});  // its suggestions never answer
    rig.search->onSearch("sleep", {SearchResult::page(page(40, {}, std::string("slept")))});
    EXPECT_EQ(rig.run(), Ending::unanswered);
    const NicheFinder::Run run = rig.stored();
    EXPECT_EQ(run.end, End::unanswered);
    // The score of "sleep tracker" was stored before the estimate of "sounds" failed, so it
    // outlives the early end.
    EXPECT_EQ(run.scored, 1);
    EXPECT_EQ(NicheStore::nichePhrasesInOrder(*rig.db, run.id)[1].score, 69);
    EXPECT_FALSE(NicheStore::nichePhrasesInOrder(*rig.db, run.id)[3].score);
}

TEST(NicheFinderReading, TopAppsAndFactsOfASearchPage) {
    RunRig rig;
    // A corrected page belongs to another phrase, so it yields neither apps nor facts, though it
    // has three rated results.
    EXPECT_EQ(rig.finder.reading(page(3, {1, 2, 3}, std::string("other")), {}, rig.niche.market),
              (std::pair<std::vector<NicheFinder::TopApp>, std::optional<NicheFinder::Facts>>{}));

    const auto [three, threeFacts] = rig.finder.reading(page(3, {1, 2, 3}), {}, rig.niche.market);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(threeFacts->results, 3);
    const auto [ten, tenFacts] = rig.finder.reading(page(25, {}), {}, rig.niche.market);
    EXPECT_EQ(ten.size(), 10u);
    EXPECT_EQ(tenFacts->results, 25);

    // r0 has a name on the page and no face: its icon from the stored app; r1 neither name nor face:
    // its name and icon from the chart entry when no app is stored.
    SearchPage sparse = page(2, {});
    // Takes the name of r1 away but leaves its id, so the result is still listed and has to get
    // its name elsewhere.
    sparse.top.pop_back();
    StoreAppStore::saveStoreApps(*rig.db,
                                 {StoreApp{Store::appStore, "r0", "us", "Stored name",
                                           AppFace{"https://example.com/s.png", 3.0, 9}, rig.clock->now()}});
    std::map<std::string, AppStoreCharts::Entry> chart;
    chart["r1"] = AppStoreCharts::Entry{"r1", "Chart name", "https://example.com/c.png", 4, "Dev"};
    // r0 is also in the chart, which shows the order of choice: the stored app's icon is taken
    // before the chart's.
    chart["r0"] = AppStoreCharts::Entry{"r0", "Chart r0", "https://example.com/c0.png", 5, "Dev"};
    const auto [top, facts] = rig.finder.reading(sparse, chart, rig.niche.market);
    ASSERT_EQ(top.size(), 2u);
    // Icons may come from elsewhere, ratings may not: the stored 3.0 and 9 are left out and both
    // fields stay empty.
    EXPECT_EQ(top[0], (NicheFinder::TopApp{"r0", "Result 0", "https://example.com/s.png", std::nullopt,
                                           std::nullopt}));
    EXPECT_EQ(top[1], (NicheFinder::TopApp{"r1", "Chart name", "https://example.com/c.png", std::nullopt,
                                           std::nullopt}));
    EXPECT_EQ(facts->known, 0);
}

}  // namespace
