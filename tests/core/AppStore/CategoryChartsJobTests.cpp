/*
 * Runs CategoryChartsJob against scripted store answers and checks the returned report, the URLs
 * sent in order, the pauses taken, the ranks stored and the day marked under "charts.day". A test
 * sets up apps and trackings through ChartsRig, hands serve() a map from URL to reply, runs the
 * job for a fixed day and reads the results back. The small builders make the JSON bodies and the
 * URLs, so a place in a chart follows from the position of an id in a list. The database and the
 * pause clock last as long as the rig, while serve() swaps the fetcher, its circuit breaker and
 * the list of sent URLs. A job holds the fetcher it was made with, so serve() has to come before
 * job() or run().
 */
#include "QuorvelCore/AppStore/CategoryChartsJob.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/ChartStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "support/ChartRankPrinter.h"
#include "support/Fixtures.h"
#include "support/IconFetchRig.h"
#include "support/RivalRig.h"
#include "support/TestSleeper.h"
#include "support/Values.h"

namespace quorvel {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of CategoryChartsJob. It makes a failed comparison print the three counts by name.
static void PrintTo(const CategoryChartsJob::Report& report, std::ostream* out) {
    *out << "{charts " << report.charts << ", countries " << report.countries << ", failed " << report.failed
         << "}";
}
}  // namespace quorvel

namespace CategoryChartsJobTests {

using namespace quorvel;
using namespace quorvel::icontests;
using quorvel::testing::TestSleeper;

using Report = CategoryChartsJob::Report;

// The day handed to run(). It is the calendar day of readAt, so the stored day and the stored read
// time agree.
const Day today = testvalues::day("2026-01-05");
const Instant readAt = testvalues::at("2026-01-05 07:30:00.000");
// 2.5 has an exact binary form, so recorded pauses can be compared with plain equality.
constexpr double gap = 2.5;

// One app of a hand-made lookup answer.
struct Listed {
    // Digits only: lookupBody writes it into the JSON as a bare number.
    std::string id;
    int64_t genre = 6014;
    double price = 0;
};

// Builds the JSON by joining text, without escaping. {"101", 6014, 0.99} becomes trackId 101,
// primaryGenreId 6014 and price 0.990000, as std::to_string prints six decimals.
std::string lookupBody(const std::vector<Listed>& apps) {
    std::string results;
    for (const Listed& app : apps) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (!results.empty())
            results += ",";
        results += R"({"kind":"software","trackId":)" + app.id + R"(,"trackName":"App )" + app.id +
                   R"(","primaryGenreId":)" + std::to_string(app.genre) +
                   R"(,"primaryGenreName":"Games","price":)" + std::to_string(app.price) + "}";
    }
    // The count is taken from the list, so it agrees with the results even when the list is empty.
    return R"({"resultCount":)" + std::to_string(apps.size()) + R"(,"results":[)" + results + "]}";
}

// A chart feed listing the ids in that order.
std::string feedBody(const std::vector<std::string>& ids) {
    // The position of an id is its rank: feedBody({"7", "102", "101"}) puts app 101 at place 3 of
    // 3.
    std::string entries;
    for (const std::string& id : ids) {
        if (!entries.empty())
            entries += ",";
        // Here the id is a quoted JSON string, unlike the bare number in a lookup answer.
        entries +=
            R"({"im:name":{"label":"App )" + id + R"("},"id":{"attributes":{"im:id":")" + id + R"("}}})";
    }
    return R"({"feed":{"entry":[)" + entries + "]}}";
}

// The order of the ids is part of the URL, so a test must list them as the job asks for them, such
// as 101 before 102.
std::string lookupURL(const std::vector<std::string>& ids, const std::string& country) {
    return ITunesLookup::request(ids, country).url;
}
// The result of request() is dereferenced unchecked, so pass a chart, genre and store for which it
// gives a request.
std::string chartURL(ChartKind chart, int64_t genre, const std::string& country,
                     Store store = Store::appStore) {
    return AppStoreCharts::request(chart, genre, country, store)->url;
}

// A pause clock whose n-th pause finds the task cancelled.
std::shared_ptr<TestSleeper> cancellingAt(int pause) {
    // The sleeper's clock starts at readAt, like that of the rig's own pause clock.
    auto sleeper = TestSleeper::frozenAt(readAt);
    // The count sits behind a shared pointer because a lambda that is not mutable cannot change a
    // captured int, and so copies of the callback count together. With pause 2 the first call goes
    // from 2 to 1 and returns, and the second reaches 0 and throws.
    sleeper->beforeSleep = [left = std::make_shared<int>(pause)](double) {
        if (--*left == 0)
            throw CancellationError();
    };
    return sleeper;
}

// The answers about app 101 (a free game, genre 6014) in one country: its lookup, then its free and
// its grossing chart, each listing it alone unless told; a chart given as nothing is not served.
using Replies = std::map<std::string, Reply>;
// The lookup comes last, so a test that changes it must also state both charts. Passing
// std::nullopt leaves that chart's URL out of the map.
Replies app101In(const std::string& country, std::optional<Reply> free = answer(feedBody({"101"})),
                 std::optional<Reply> grossing = answer(feedBody({"101"})),
                 Reply lookup = answer(lookupBody({{"101"}}))) {
    // The lookup is put in unconditionally, since the job learns the genre and the price from it
    // before it can choose a chart.
    Replies replies{{lookupURL({"101"}, country), std::move(lookup)}};
    if (free)
        replies.emplace(chartURL(ChartKind::topFree, 6014, country), std::move(*free));
    if (grossing)
        replies.emplace(chartURL(ChartKind::topGrossing, 6014, country), std::move(*grossing));
    return replies;
}

// The answers of several countries together.
Replies joined(std::vector<Replies> parts) {
    // merge() moves the entries over and keeps the first one for a URL that occurs twice. The
    // country is part of each URL here, so parts for different countries do not collide.
    Replies all;
    for (Replies& part : parts)
        all.merge(part);
    return all;
}

// Own and other apps with their trackings in a database of their own, the stores scripted by address
// behind a real fetcher, and a pause clock apart from the fetcher's, so the job's own pauses show.
struct ChartsRig {
    quorvel::testing::RivalRig data;
    // Shared by the jobs of this rig that get no sleeper of their own, so sleeps() adds up over
    // several runs.
    std::shared_ptr<VirtualSleeper> pauses = std::make_shared<VirtualSleeper>(readAt);
    // Starts with no answers at all, which suits the tests that expect no request.
    std::unique_ptr<FetchRig> stores = std::make_unique<FetchRig>(std::map<std::string, Reply>{});

    // The stores as they answer from now on; a fresh fetcher, breaker and transport.
    void serve(std::map<std::string, Reply> replies) {
        // Afterwards sent() lists just the requests made since this call, and a circuit opened
        // earlier is closed again. Stored ranks and the marked day stay.
        stores = std::make_unique<FetchRig>(std::move(replies));
    }

    TrackedApp app(const std::string& storeID, Store store = Store::appStore, bool mine = true) const {
        return data.app(store, storeID, "App " + storeID, mine);
    }
    // The market is built from the app's own store, so an iPad or Mac app is tracked in its own
    // market. The tracking begins before the tested day.
    void track(const TrackedApp& app, const std::string& country,
               const std::string& keyword = "timer") const {
        data.track(app, data.phrase(Market::on(app.store, country, "en"), keyword), "2025-12-01");
    }

    // App 101, own, tracked in each country in that order.
    TrackedApp app101In(const std::vector<std::string>& countries) const {
        // The local variable hides the method of the same name, so the call needs this->.
        const TrackedApp app = this->app("101");
        for (const std::string& country : countries)
            track(app, country);
        return app;
    }

    // Without a sleeper the job pauses on the rig's recording clock. Its time source returns
    // readAt throughout, so the stored read times are known in advance.
    CategoryChartsJob job(std::shared_ptr<Sleeper> sleeper = nullptr) const {
        return CategoryChartsJob{data.db, stores->fetcher, sleeper ? sleeper : pauses, [] { return readAt; },
                                 gap};
    }
    // Makes a new job for each call, so what a second run knows comes from the database and from
    // the fetcher.
    Report run() const { return job().run(today); }

    std::vector<std::string> sent() const { return stores->transport->sentURLs(); }
    // No value means that the day was never marked, which is how the tests tell an unfinished run
    // from a finished one.
    std::optional<std::string> markedDay() const { return SettingStore::setting(*data.db, "charts.day"); }

    // Every stored rank of the day as "<store id> <country> <chart> <rank or -> of <listed>", by app id
    // then country and chart.
    std::vector<std::string> rows() const {
        // The order is that of the stored data, not of the requests: fr is listed before us here,
        // although the job asks for us first.
        std::vector<std::string> texts;
        for (const TrackedApp& app : data.db->apps()) {
            for (const ChartRank& rank : ChartStore::chartRanks(*data.db, *app.id, today, today)) {
                // An app outside the chart still has a row. It prints as "101 us grossing - of 2",
                // where 2 is the number of entries in the feed.
                texts.push_back(
                    app.storeID + " " + rank.country + " " + std::string(storedValue(rank.chart)) + " " +
                    (rank.rank ? std::to_string(*rank.rank) : "-") + " of " + std::to_string(rank.listed));
            }
        }
        return texts;
    }
};

using Rows = std::vector<std::string>;

TEST(CategoryChartsJob, RecordedFeedsGiveTheFreeAndGrossingPlacesAndMarkTheDay) {
    ChartsRig rig;
    // The same app is tracked with two keywords in one country, which must still give a single
    // lookup and a single row per chart.
    const TrackedApp whatsApp = rig.app("310633997");
    rig.track(whatsApp, "hk", "chat");
    rig.track(whatsApp, "hk", "messenger");
    // A mark from the day before must not stop the run; a mark stops it when it equals the day
    // asked for.
    SettingStore::setSetting(*rig.data.db, "charts.day", "2026-01-04");
    // The addresses are written out here instead of built, so a change in the request builders
    // shows up in this test.
    const std::string lookup = "https://itunes.apple.com/lookup?id=310633997&country=hk&entity=software";
    const std::string free = "https://itunes.apple.com/hk/rss/topfreeapplications/limit=200/genre=6005/json";
    const std::string grossing =
        "https://itunes.apple.com/hk/rss/topgrossingapplications/limit=200/genre=6005/json";
    rig.serve({
        {lookup, answer(fixtures::storeFixture("appstore-lookup/hk-lookup-2018.json"))},
        {free, answer(fixtures::storeFixture("appstore-charts/hk-topfree-limit1-2018.json"))},
        {grossing, answer(fixtures::storeFixture("appstore-charts/hk-topgrossing-limit1-2018.json"))},
    });

    // Two ranks stored, one country read, nothing failed.
    EXPECT_EQ(rig.run(), (Report{2, 1, 0}));

    // The lookup says WhatsApp is a free Social Networking (6005) app; the free chart has it first, the
    // grossing chart lists one other app.
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{lookup, free, grossing}));
    // The grossing row has no rank but a listed count of 1: being absent from a chart that was
    // read is a result and is stored as one.
    EXPECT_EQ(ChartStore::chartRanks(*rig.data.db, *whatsApp.id, today, today),
              (std::vector<ChartRank>{
                  {today, *whatsApp.id, "hk", ChartKind::topFree, 6005, "Social Networking", 1, 1, readAt},
                  {today, *whatsApp.id, "hk", ChartKind::topGrossing, 6005, "Social Networking", std::nullopt,
                   1, readAt},
              }));
    EXPECT_EQ(rig.markedDay(), "2026-01-05");
    // No pause before the first request, one before each later one.
    EXPECT_EQ(rig.pauses->sleeps(), (std::vector<double>{gap, gap}));

    // A second run of the same day asks nothing.
    EXPECT_EQ(rig.run(), (Report{}));
    // Still the three requests of the first run, because serve() was not called in between.
    EXPECT_EQ(rig.sent().size(), 3u);
    EXPECT_EQ(rig.pauses->sleeps().size(), 2u);
}

TEST(CategoryChartsJob, AMarkedDayReadsNothingButTheSetting) {
    ChartsRig rig;
    rig.track(rig.app("101"), "us");
    SettingStore::setSetting(*rig.data.db, "charts.day", "2026-01-05");
    // Trackings that no longer read: only a run that reads them fails.
    rig.data.sql("UPDATE tracking SET since = 'never'");

    EXPECT_EQ(rig.run(), (Report{}));
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_TRUE(rig.pauses->sleeps().empty());

    // Proves that the spoiled trackings do matter: the next day is not marked, so this run reads
    // them and throws. Without this check the empty report above could also come from trackings
    // that read well.
    EXPECT_TRUE(testvalues::thrown<StorageError>([&] { rig.job().run(today.adding(1)); }));
}

TEST(CategoryChartsJob, WithoutAnOwnIPhoneOrIPadAppTheDayIsMarkedWithoutARequest) {
    ChartsRig rig;
    // Each app misses one condition: the first is not an own app, and the other two are own apps
    // of stores this job does not read.
    rig.track(rig.app("101", Store::appStore, false), "us");
    rig.track(rig.app("102", Store::mac), "us");
    rig.track(rig.app("com.example.timer", Store::googlePlay), "us");

    EXPECT_EQ(rig.run(), (Report{}));
    EXPECT_TRUE(rig.sent().empty());
    // Having nothing to read counts as a finished day, so later runs that day can stop at the
    // setting.
    EXPECT_EQ(rig.markedDay(), "2026-01-05");
}

TEST(CategoryChartsJob, AFailedFeedCountsOnceForEachAppThatNeedsItAndIsReadAgainNextRun) {
    ChartsRig rig;
    rig.track(rig.app("101"), "us");
    rig.track(rig.app("102"), "us");
    // The free feed is not found.
    rig.serve({
        {lookupURL({"101", "102"}, "us"), answer(lookupBody({{"101"}, {"102"}}))},
        {chartURL(ChartKind::topGrossing, 6014, "us"), answer(feedBody({"102", "9"}))},
    });

    // The grossing feed gives a rank row to both apps, hence 2 charts. The free feed is one failed
    // request but is missing for two apps, hence 2 failed.
    EXPECT_EQ(rig.run(), (Report{2, 1, 2}));
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{lookupURL({"101", "102"}, "us"),
                                                    chartURL(ChartKind::topFree, 6014, "us"),
                                                    chartURL(ChartKind::topGrossing, 6014, "us")}));
    // The feed lists 102 and then 9, so 102 is first of 2 and 101 gets a row without a rank.
    EXPECT_EQ(rig.rows(), (Rows{"101 us grossing - of 2", "102 us grossing 1 of 2"}));
    // A failed chart keeps the day unmarked; marking it would make the next run return before
    // reading the missing feed.
    EXPECT_EQ(rig.markedDay(), std::nullopt);

    // The next run of the day asks only for what is missing.
    rig.serve({
        {lookupURL({"101", "102"}, "us"), answer(lookupBody({{"101"}, {"102"}}))},
        {chartURL(ChartKind::topFree, 6014, "us"), answer(feedBody({"101"}))},
    });
    // The report covers this run alone: two new free rows. The grossing feed is not asked for
    // again, and for 101 a stored row without a rank is enough to count as read.
    EXPECT_EQ(rig.run(), (Report{2, 1, 0}));
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{lookupURL({"101", "102"}, "us"),
                                                    chartURL(ChartKind::topFree, 6014, "us")}));
    EXPECT_EQ(rig.rows(), (Rows{"101 us free 1 of 1", "101 us grossing - of 2", "102 us free - of 1",
                                "102 us grossing 1 of 2"}));
    EXPECT_EQ(rig.markedDay(), "2026-01-05");
}

TEST(CategoryChartsJob, ThePriceInEachCountryPicksThePaidOrTheFreeChart) {
    ChartsRig rig;
    // Tracked in fr before us, so the order of requests checked below cannot come from the order
    // of tracking.
    const TrackedApp app = rig.app("101");
    rig.track(app, "fr");
    rig.track(app, "us");
    // The same app costs 0.99 in us and nothing in fr, so us needs the paid chart and fr the free
    // one. The grossing chart is read in both.
    rig.serve({
        {lookupURL({"101"}, "us"), answer(lookupBody({{"101", 6014, 0.99}}))},
        {lookupURL({"101"}, "fr"), answer(lookupBody({{"101", 6014, 0}}))},
        {chartURL(ChartKind::topPaid, 6014, "us"), answer(feedBody({"101"}))},
        {chartURL(ChartKind::topGrossing, 6014, "us"), answer(feedBody({"8", "101"}))},
        {chartURL(ChartKind::topFree, 6014, "fr"), answer(feedBody({"7", "8", "101"}))},
        {chartURL(ChartKind::topGrossing, 6014, "fr"), answer(feedBody({"7"}))},
    });

    // One app with two charts in each of two countries gives 4 charts and 2 countries.
    EXPECT_EQ(rig.run(), (Report{4, 2, 0}));
    // Countries in the country order: us before fr.
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{
                              lookupURL({"101"}, "us"),
                              chartURL(ChartKind::topPaid, 6014, "us"),
                              chartURL(ChartKind::topGrossing, 6014, "us"),
                              lookupURL({"101"}, "fr"),
                              chartURL(ChartKind::topFree, 6014, "fr"),
                              chartURL(ChartKind::topGrossing, 6014, "fr"),
                          }));
    EXPECT_EQ(rig.rows(), (Rows{"101 fr free 3 of 3", "101 fr grossing - of 1", "101 us grossing 2 of 2",
                                "101 us paid 1 of 1"}));
    // Six requests with a pause before all but the first make five pauses, and the change of
    // country adds none.
    EXPECT_EQ(rig.pauses->sleeps(), std::vector<double>(5, gap));
}

TEST(CategoryChartsJob, AppsOfOneStoreGenreAndPriceShareEachFeed) {
    ChartsRig rig;
    const TrackedApp first = rig.app("101");
    rig.track(first, "gb", "timer");
    rig.track(first, "gb", "focus");
    rig.track(rig.app("102"), "gb");
    rig.serve({
        {lookupURL({"101", "102"}, "gb"), answer(lookupBody({{"101"}, {"102"}}))},
        {chartURL(ChartKind::topFree, 6014, "gb"), answer(feedBody({"7", "102", "101"}))},
        {chartURL(ChartKind::topGrossing, 6014, "gb"), answer(feedBody({"7"}))},
    });

    // The charts count is per app, not per feed: two apps in two charts make 4 from just two
    // feeds.
    EXPECT_EQ(rig.run(), (Report{4, 1, 0}));
    // One lookup names the app tracked with two keywords once; one request per chart.
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{lookupURL({"101", "102"}, "gb"),
                                                    chartURL(ChartKind::topFree, 6014, "gb"),
                                                    chartURL(ChartKind::topGrossing, 6014, "gb")}));
    // Outside the grossing chart: no place, and the number of entries read.
    EXPECT_EQ(rig.rows(), (Rows{"101 gb free 3 of 3", "101 gb grossing - of 1", "102 gb free 2 of 3",
                                "102 gb grossing - of 1"}));
}

TEST(CategoryChartsJob, AnIPadAppIsRankedInTheIPadCharts) {
    ChartsRig rig;
    rig.track(rig.app("101"), "de");
    rig.track(rig.app("201", Store::iPad), "de");
    // App 201 is also put first in the iPhone free feed. Its expected place is still 1 of 1 from
    // the iPad feed, which shows that a rank is taken from the feeds of the app's own store.
    rig.serve({
        {lookupURL({"101", "201"}, "de"), answer(lookupBody({{"101"}, {"201"}}))},
        {chartURL(ChartKind::topFree, 6014, "de"), answer(feedBody({"201", "101"}))},
        {chartURL(ChartKind::topGrossing, 6014, "de"), answer(feedBody({"101"}))},
        {chartURL(ChartKind::topFree, 6014, "de", Store::iPad), answer(feedBody({"201"}))},
        {chartURL(ChartKind::topGrossing, 6014, "de", Store::iPad), answer(feedBody({"9", "201"}))},
    });

    // The two stores share one lookup but not their feeds, so five requests serve the four ranks.
    EXPECT_EQ(rig.run(), (Report{4, 1, 0}));
    EXPECT_EQ(rig.sent(),
              (std::vector<std::string>{
                  lookupURL({"101", "201"}, "de"),
                  "https://itunes.apple.com/de/rss/topfreeapplications/limit=200/genre=6014/json",
                  "https://itunes.apple.com/de/rss/topgrossingapplications/limit=200/genre=6014/json",
                  "https://itunes.apple.com/de/rss/topfreeipadapplications/limit=200/genre=6014/json",
                  "https://itunes.apple.com/de/rss/topgrossingipadapplications/limit=200/genre=6014/json",
              }));
    EXPECT_EQ(rig.rows(), (Rows{"101 de free 2 of 2", "101 de grossing 1 of 1", "201 de free 1 of 1",
                                "201 de grossing 2 of 2"}));
}

TEST(CategoryChartsJob, AnAppTheLookupDoesNotReturnIsPassedOverWithoutFailing) {
    ChartsRig rig;
    rig.track(rig.app("101"), "us");
    rig.track(rig.app("102"), "us");
    rig.serve({
        {lookupURL({"101", "102"}, "us"), answer(lookupBody({{"101"}}))},
        {chartURL(ChartKind::topFree, 6014, "us"), answer(feedBody({"101"}))},
        {chartURL(ChartKind::topGrossing, 6014, "us"), answer(feedBody({"101"}))},
    });

    // App 102 adds neither a chart nor a failure, so it gets no row and does not keep the day from
    // being marked.
    EXPECT_EQ(rig.run(), (Report{2, 1, 0}));
    EXPECT_EQ(rig.rows(), (Rows{"101 us free 1 of 1", "101 us grossing 1 of 1"}));
    EXPECT_EQ(rig.markedDay(), "2026-01-05");
}

TEST(CategoryChartsJob, ChartsReadEarlierInTheDayAreNotAskedForAgain) {
    ChartsRig rig;
    const TrackedApp done = rig.app("101");
    const TrackedApp half = rig.app("102");
    rig.track(done, "us");
    rig.track(half, "us");
    const Instant earlier = testvalues::at("2026-01-05 06:00:00.000");
    // App 101 already has its grossing row and a paid row, and app 102 has its grossing row
    // without a rank. So 101 needs nothing more and 102 lacks its free or paid chart.
    ChartStore::saveChartRanks(
        *rig.data.db,
        {
            {today, *done.id, "us", ChartKind::topGrossing, 6014, "Games", 4, 200, earlier},
            {today, *done.id, "us", ChartKind::topPaid, 6014, "Games", 2, 200, earlier},
            {today, *half.id, "us", ChartKind::topGrossing, 6014, "Games", std::nullopt, 200, earlier},
        });
    rig.serve({
        {lookupURL({"102"}, "us"), answer(lookupBody({{"102"}}))},
        {chartURL(ChartKind::topFree, 6014, "us"), answer(feedBody({"102"}))},
    });

    // The lookup names 102 alone, and the one missing row is the one chart counted. The rows saved
    // at 06:00 keep their values.
    EXPECT_EQ(rig.run(), (Report{1, 1, 0}));
    EXPECT_EQ(rig.sent(),
              (std::vector<std::string>{lookupURL({"102"}, "us"), chartURL(ChartKind::topFree, 6014, "us")}));
    EXPECT_EQ(rig.rows(), (Rows{"101 us grossing 4 of 200", "101 us paid 2 of 200", "102 us free 1 of 1",
                                "102 us grossing - of 200"}));
    EXPECT_EQ(rig.markedDay(), "2026-01-05");
}

TEST(CategoryChartsJob, OfflineAtALookupEndsTheRunWithTheCountsSoFar) {
    ChartsRig rig;
    rig.app101In({"us", "fr", "de"});
    // us answers in full, fr fails at its lookup, and de has no answers because the run must not
    // get that far.
    rig.serve(joined({app101In("us"), app101In("fr", std::nullopt, std::nullopt,
                                               failure(TransportError::Code::notConnectedToInternet))}));

    // Being offline is not counted as a failure. The two us ranks are already saved and stay in
    // the report.
    EXPECT_EQ(rig.run(), (Report{2, 1, 0}));
    // Three requests for us and the lookup for fr.
    EXPECT_EQ(rig.sent().size(), 4u);  // nothing asked for de
    EXPECT_EQ(rig.rows(), (Rows{"101 us free 1 of 1", "101 us grossing 1 of 1"}));
    // The day stays open, so a later run can go on with the countries left.
    EXPECT_EQ(rig.markedDay(), std::nullopt);
}

TEST(CategoryChartsJob, OfflineAtAFeedSavesTheCountrysRanksFirst) {
    ChartsRig rig;
    rig.app101In({"us", "fr"});
    // The free feed lists 101 second; the connection is lost at the grossing feed that follows.
    rig.serve(app101In("us", answer(feedBody({"5", "101"})),
                       failure(TransportError::Code::notConnectedToInternet)));

    // The free rank read before the loss is saved and counted, and its country with it, although
    // the grossing rank is missing.
    EXPECT_EQ(rig.run(), (Report{1, 1, 0}));
    // The lookup and both us feeds; fr is not asked for anything.
    EXPECT_EQ(rig.sent().size(), 3u);
    EXPECT_EQ(rig.rows(), (Rows{"101 us free 2 of 2"}));
    EXPECT_EQ(rig.markedDay(), std::nullopt);
}

TEST(CategoryChartsJob, AnUnusableLookupLeavesItsCountryForALaterRun) {
    struct Case {
        const char* name;
        Reply lookup;
    };
    // Three kinds of failure: an HTTP error, a body that is not JSON, and JSON that has a count
    // but no results list.
    const std::vector<Case> cases = {
        {"not found", status(404)},
        {"not a lookup answer", answer("<html>busy</html>")},
        {"no results", answer(R"({"resultCount":0})")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ChartsRig rig;
        rig.app101In({"us", "fr"});
        rig.serve(joined({app101In("us", std::nullopt, std::nullopt, test.lookup), app101In("fr")}));

        // The lost us lookup counts as one failure, not as one per chart. The run goes on and
        // reads both fr charts.
        EXPECT_EQ(rig.run(), (Report{2, 1, 1}));
        EXPECT_EQ(rig.rows(), (Rows{"101 fr free 1 of 1", "101 fr grossing 1 of 1"}));
        EXPECT_EQ(rig.markedDay(), std::nullopt);
    }
}

TEST(CategoryChartsJob, ThreeUnreadableFeedsStopEveryChartFeedButNotTheLookups) {
    ChartsRig rig;
    rig.app101In({"us", "fr", "de"});
    std::vector<Replies> countries;
    // Both bodies are valid JSON without the shape of a feed, so the request succeeds and the
    // reading fails.
    for (const char* country : {"us", "fr", "de"})
        countries.push_back(app101In(country, answer(R"({"feed":"moved"})"), answer("[]")));
    rig.serve(joined(std::move(countries)));

    // Each app chart of each country is left unread.
    EXPECT_EQ(rig.run(), (Report{0, 0, 6}));
    EXPECT_EQ(rig.sent(), (std::vector<std::string>{
                              lookupURL({"101"}, "us"),
                              chartURL(ChartKind::topFree, 6014, "us"),
                              chartURL(ChartKind::topGrossing, 6014, "us"),
                              lookupURL({"101"}, "fr"),
                              chartURL(ChartKind::topFree, 6014, "fr"),
                              lookupURL({"101"}, "de"),
                          }));
    CircuitBreaker& breaker = rig.stores->fetcher->breaker();
    // Charts and lookups use the same host but separate circuit keys, so stopping the charts
    // leaves the lookup circuit closed.
    EXPECT_EQ(breaker.state("itunes.apple.com/charts"), CircuitState::stopped(FailureReason::formatChanged));
    EXPECT_EQ(breaker.state("itunes.apple.com"), CircuitState::closed());
}

TEST(CategoryChartsJob, AReadableFeedStartsTheUnreadableCountAgain) {
    ChartsRig rig;
    rig.app101In({"us", "fr"});
    // The feeds come in as unreadable, readable, unreadable, unreadable. The readable us grossing
    // feed resets the count, so it ends at two, below the three that stop the circuit.
    rig.serve(joined({app101In("us", answer("[]")), app101In("fr", answer("[]"), answer("[]"))}));

    // One rank from the us grossing feed, and three app charts left unread.
    EXPECT_EQ(rig.run(), (Report{1, 1, 3}));
    EXPECT_EQ(rig.stores->fetcher->breaker().state(AppStoreCharts::circuitKey()), CircuitState::closed());
}

TEST(CategoryChartsJob, ARefusedFeedFailsTheOtherChartFeedsAtOnce) {
    ChartsRig rig;
    rig.app101In({"us", "fr"});
    // Unlike an unreadable feed, a single 429 is enough to open the circuit. fr is served in full,
    // so its missing feed requests come from the circuit and not from missing answers.
    rig.serve(joined({app101In("us", status(429), std::nullopt), app101In("fr")}));

    // The open chart circuit keeps the later feeds from being asked; the lookups go on.
    EXPECT_EQ(rig.run(), (Report{0, 0, 4}));
    EXPECT_EQ(rig.sent(),
              (std::vector<std::string>{lookupURL({"101"}, "us"), chartURL(ChartKind::topFree, 6014, "us"),
                                        lookupURL({"101"}, "fr")}));
    EXPECT_EQ(rig.markedDay(), std::nullopt);
}

TEST(CategoryChartsJob, ACancelledPauseDropsTheCountrysUnsavedRanks) {
    ChartsRig rig;
    rig.app101In({"us"});
    rig.serve(app101In("us"));

    // The pause before the grossing feed is the second.
    const CategoryChartsJob job = rig.job(cancellingAt(2));
    EXPECT_TRUE(testvalues::thrown<CancellationError>([&] { job.run(today); }));
    // The lookup and the free feed were sent, the grossing feed was not.
    EXPECT_EQ(rig.sent().size(), 2u);
    // The free rank had been read but not stored. Cancelling drops what a country has gathered,
    // whereas going offline saves it first.
    EXPECT_TRUE(rig.rows().empty());
    EXPECT_EQ(rig.markedDay(), std::nullopt);
}

}  // namespace CategoryChartsJobTests
