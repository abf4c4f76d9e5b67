// The sampling of a run: which samples are due, what one store's searches write, and how the lines
// of the stores run together and stop when the computer is offline.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/SampleBook.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Search/SampleStatus.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/FakeSearchService.h"
#include "support/RecordBuilders.h"
#include "support/RunnerRig.h"
#include "support/Values.h"

namespace SamplingTests {

using namespace quorvel;
using quorvel::testing::FakeSearchService;
using quorvel::testing::pageOf;
using quorvel::testing::pageResult;
using testvalues::at;
using testvalues::day;

using quorvel::testing::runday::morning;
using quorvel::testing::runday::today;

// Sets the id by hand, which suits the tests of the book: they work on plain values without a
// database. Tests on a database get their ids from addApp.
TrackedApp appWith(int64_t id, std::string storeID) {
    TrackedApp app;
    app.id = id;
    app.storeID = std::move(storeID);
    return app;
}

// The phrase id 7 is the one seen() records under, so a slot and the observations made by these
// two helpers speak of the same phrase and day.
Slot slotOf(int64_t sample, std::vector<TrackedApp> apps) {
    Slot slot;
    slot.day = today;
    slot.phrase.id = 7;
    slot.phrase.market = Market::make(Store::appStore, "us", "en");
    slot.phrase.text = "panda";
    slot.sample = sample;
    slot.apps = std::move(apps);
    return slot;
}

// Fixed to phrase 7 and to today. A test that stores such a row in a database must first put in
// the real phrase id and a run that exists.
RankObservation seen(int64_t app, int64_t sample, ObservationStatus status, Instant when) {
    return quorvel::testing::observationOf(today, app, 7, sample, std::move(status), when, "");
}

// Takes fractions and negative seconds; the tests below pass -86400 to reach the day before.
Instant plus(Instant instant, double seconds) {
    return instant + secondsToDuration(seconds);
}

// ---------------------------------------------------------------------------------------------------
// The book

TEST(SampleBook, AppMeasuredAndAppFailedOnSampleZero) {
    const TrackedApp a = appWith(1, "100"), b = appWith(2, "200");
    const Instant failedAt = plus(morning, 60);
    // Both apps share the search of sample 0, but app a succeeded and app b failed a minute later,
    // so the slot is half done.
    const SampleBook book({seen(1, 0, ObservationStatus::measured(4), morning),
                           seen(2, 0, ObservationStatus::failed(FailureReason::transient), failedAt)});

    // Just the app whose sample failed is asked for again; a keeps its result.
    EXPECT_EQ(book.needing(slotOf(0, {a, b})), std::vector<TrackedApp>{b});
    // The last two arguments are the spacing between samples and the delay before a retry. The
    // retry counts from the failure, not from a's success: 60 + 1800 gives 1860 s after morning.
    EXPECT_EQ(book.dueDate(slotOf(0, {a, b}), 1200, 1800), plus(failedAt, 1800));
    // Sample 1 waits until B's sample 0 succeeded.
    EXPECT_EQ(book.needing(slotOf(1, {a, b})), (std::vector<TrackedApp>{a, b}));
    // Empty means that no instant can be given yet, although both apps still need the sample.
    EXPECT_EQ(book.dueDate(slotOf(1, {a, b}), 1200, 1800), std::nullopt);
}

TEST(SampleBook, LaterSampleIsDueSpacingAfterTheLatestEarlierOne) {
    const TrackedApp a = appWith(1, "100"), b = appWith(2, "200");
    // Being not ranked is a successful answer, so b's sample 0 is done and does not hold up sample
    // 1.
    const SampleBook book({seen(1, 0, ObservationStatus::measured(4), morning),
                           seen(2, 0, ObservationStatus::notRanked(250), plus(morning, 300))});

    // The spacing counts from the later of the two earlier samples: 300 + 1200 = 1500 s after
    // morning. Counting from a's would give 1200 and take b's second sample too early.
    EXPECT_EQ(book.dueDate(slotOf(1, {a, b}), 1200, 1800), plus(morning, 1500));
    EXPECT_EQ(book.dueDate(slotOf(0, {a, b}), 1200, 1800), std::nullopt);  // nobody needs it
    EXPECT_EQ(book.dueDate(slotOf(2, {a, b}), 1200, 1800), std::nullopt);  // sample 1 missing
}

// Fixes just that the due instant is not after the morning, and leaves open which past instant the
// book returns.
TEST(SampleBook, NothingTakenIsDueAtOnce) {
    const SampleBook book;
    const std::optional<Instant> due = book.dueDate(slotOf(0, {appWith(1, "100")}), 1200, 1800);
    ASSERT_TRUE(due);
    EXPECT_LE(*due, morning);
}

TEST(SampleBook, LaterObservationWinsAndFinalsStayOut) {
    const TrackedApp a = appWith(1, "100");
    // A final carries a reserved sample value. Let into the book, it would be a second row beside
    // the real samples.
    RankObservation final = seen(1, RankObservation::final, ObservationStatus::measured(3), morning);
    // The two rows of sample 0 have the same instant as well, so what decides between them is
    // their order in the list: the failure comes last and replaces the success.
    const SampleBook book({seen(1, 0, ObservationStatus::measured(4), morning),
                           seen(1, 0, ObservationStatus::failed(FailureReason::blocked), morning), final});

    EXPECT_EQ(book.rows.size(), 1u);
    // With the failure in force the app needs sample 0 again, which shows which of the two rows
    // survived.
    EXPECT_EQ(book.needing(slotOf(0, {a})), std::vector<TrackedApp>{a});
}

// Without an id there is nothing to file an observation under, so a draft app or an unsaved phrase
// must neither be searched nor keep the run waiting for a due date.
TEST(SampleBook, AppsOrPhraseWithoutIdNeedNothing) {
    TrackedApp draft = appWith(1, "100");
    draft.id.reset();
    const SampleBook book;
    EXPECT_TRUE(book.needing(slotOf(0, {draft})).empty());
    EXPECT_EQ(book.dueDate(slotOf(0, {draft}), 1200, 1800), std::nullopt);

    Slot unsaved = slotOf(0, {appWith(1, "100")});
    unsaved.phrase.id.reset();
    EXPECT_TRUE(book.needing(unsaved).empty());
    EXPECT_EQ(book.dueDate(unsaved, 1200, 1800), std::nullopt);
}

// ---------------------------------------------------------------------------------------------------
// The status of one app in one page

struct StatusCase {
    const char* name;
    SearchPage page;
    std::string storeID;
    // The depth an absent app is reported against when the page gives no reason to claim less. It
    // does not bound a found rank: position 3 under a cap of 2 is still measured(3).
    int64_t cap;
    ObservationStatus expected;
};

// A page listing `ids` while its total says `total` (none: no total).
SearchPage cutPage(std::vector<std::string> ids, std::optional<int64_t> total) {
    SearchPage page = pageOf(std::move(ids));
    page.totalCount = total;
    return page;
}

// A Google Play page whose first `featured` ids are featured cards.
SearchPage withCards(std::vector<std::string> ids, int64_t featured) {
    SearchPage page = pageOf(std::move(ids));
    page.featured = featured;
    return page;
}

// The number in notRanked says how deep the list was really read. Five ids of a total of 4127
// under a cap of 250 give 5, as nothing is known of place 6 on. A list that reaches its total,
// reaches the cap or has no total gives the cap. Featured cards alone give the number of cards. A
// found app takes its first place, counted from 1, and a corrected page keeps its term whether or
// not the app is there.
TEST(SampleStatus, FromThePage) {
    const std::vector<StatusCase> cases = {
        {"absent from a list cut short of its total", cutPage({"a", "b", "c", "d", "e"}, 4127), "j", 250,
         ObservationStatus::notRanked(5)},
        {"found in a cut list", cutPage({"a", "b", "c", "d", "e"}, 4127), "c", 250,
         ObservationStatus::measured(3)},
        {"absent from a list as long as its total", cutPage({"a", "b"}, 2), "c", 250,
         ObservationStatus::notRanked(250)},
        {"absent from a list as long as the cap", cutPage({"a", "b"}, 4127), "c", 2,
         ObservationStatus::notRanked(2)},
        {"absent from a list without a total", cutPage({"a"}, std::nullopt), "c", 250,
         ObservationStatus::notRanked(250)},
        {"first position ranks 1", pageOf({"100", "200"}), "100", 250, ObservationStatus::measured(1)},
        {"first of two places", pageOf({"200", "100", "100"}), "100", 250, ObservationStatus::measured(2)},
        {"rank not bounded by cap", pageOf({"a", "b", "c"}), "c", 2, ObservationStatus::measured(3)},
        {"absent from a Play page", pageOf({"com.a", "com.b"}), "com.c", 30,
         ObservationStatus::notRanked(30)},
        {"corrected, found", pageOf({"100", "200"}, "pandas"), "200", 250,
         ObservationStatus::corrected("pandas", 2)},
        {"corrected, absent", pageOf({"100"}, "pandas"), "300", 250,
         ObservationStatus::corrected("pandas", std::nullopt)},
        {"a featured card alone is its app's first place", withCards({"com.card"}, 1), "com.card", 30,
         ObservationStatus::measured(1)},
        {"absent from a featured card alone", withCards({"com.card"}, 1), "com.c", 30,
         ObservationStatus::notRanked(1)},
        {"absent from two featured cards alone", withCards({"com.card", "com.other"}, 2), "com.c", 30,
         ObservationStatus::notRanked(2)},
        {"absent from a featured card and its list", withCards({"com.card", "com.a"}, 1), "com.c", 30,
         ObservationStatus::notRanked(30)},
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(sampleStatus(c.page, c.storeID, c.cap), c.expected) << c.name;
}

// A sample an answer listing no result left out: not ranked in an answer of no results, or within
// the featured cards alone it showed; never a ranked app, a full or a cut list's "not ranked".
TEST(SampleStatus, ASampleLeftOutByAnAnswerListingNoResult) {
    struct Case {
        const char* name;
        ObservationStatus status;
        // Tells apart answers that left the same status: notRanked(30) with a total of 0 came from
        // an empty answer, while with 19 or 30 it came from a real list the app was not on.
        std::optional<int64_t> total;
        bool expected;
    };
    const Case cases[] = {
        {"an answer of no results", ObservationStatus::notRanked(30), 0, true},
        {"an answer without a total", ObservationStatus::notRanked(250), std::nullopt, true},
        {"within a featured card alone", ObservationStatus::notRanked(1), 1, true},
        {"a featured card's own app", ObservationStatus::measured(1), 1, false},
        {"a list as long as its total", ObservationStatus::notRanked(30), 19, false},
        {"a list as long as the cap", ObservationStatus::notRanked(30), 30, false},
        {"a list cut short of its total", ObservationStatus::notRanked(5), 4127, false},
        {"failed", ObservationStatus::failed(FailureReason::formatChanged), std::nullopt, false},
    };
    // The 30 is the cap. It lets notRanked(1) with a total of 1 be read as a lone featured card,
    // while notRanked(5) with a total of 4127 is a list cut short.
    for (const Case& c : cases)
        EXPECT_EQ(leftOutByNoResults(c.status, c.total, 30), c.expected) << c.name;
    // The same question asked of the page itself: cards do not count as results, so one card alone
    // lists nothing, and a card followed by one more id does.
    EXPECT_TRUE(listsNoResults(pageOf({})));
    EXPECT_TRUE(listsNoResults(withCards({"com.card"}, 1)));
    EXPECT_FALSE(listsNoResults(withCards({"com.card", "com.a"}, 1)));
    EXPECT_FALSE(listsNoResults(pageOf({"com.a"})));
}

// ---------------------------------------------------------------------------------------------------
// Runs on a database

class Sampling : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    std::shared_ptr<VirtualSleeper> clock = std::make_shared<VirtualSleeper>(morning);
    // Built from the three members above, so it must stay declared after them. A test that
    // replaces db or search must build the runner again, or it would go on working with the old
    // ones.
    MeasurementRunner runner = quorvel::testing::runnerOver(db, search, clock);

    // Returns what upsert gives back, as that value carries the id the database assigned. The
    // value built here has none and could not be tracked.
    TrackedApp addApp(Store store, const std::string& storeID) {
        TrackedApp app;
        app.store = store;
        app.storeID = storeID;
        app.name = "App " + storeID;
        return db->upsert(app);
    }
    // Makes a concept of its own for each phrase, even when the same text is added for several
    // countries.
    Phrase addPhrase(const Market& market, const std::string& text) {
        return db->addPhrase(db->addConcept(text).id.value(), market, text);
    }
    // Dereferences both ids, so the app and the phrase must be the ones returned by addApp and
    // addPhrase.
    void track(const TrackedApp& app, const Phrase& phrase) { db->track(*app.id, *phrase.id, today); }

    // One sampling at the clock's instant, as a run started now.
    struct Taken {
        RunReport report;
        MeasurementRunner::Unnamed unnamed;
        int64_t runID = 0;
    };
    // The day is today on each call, however far the clock was advanced, so repeated calls are
    // later runs of one measuring day. The storefronts are optional; without them a run judges its
    // pages by its own searches.
    Taken take(Storefronts* storefronts = nullptr) {
        Taken taken;
        // The run row has to exist first: observations refer to it by a foreign key, and writing
        // them without it throws.
        taken.runID = RunStore::beginRun(*db, today, "manual", clock->now());
        taken.unnamed =
            runner.takeSamples(today, db->trackings(), taken.runID, clock->now(), taken.report, storefronts);
        return taken;
    }

    std::vector<RankObservation> samples(int64_t appID, int64_t phraseID) const {
        return ObservationStore::observations(*db, appID, phraseID, today, today, std::nullopt);
    }
};

// Twelve ids, the first eleven named in `top` except "a3", with a face for "a1".
SearchResult longPage() {
    SearchPage page = pageOf({"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12"});
    // Far above the twelve ids, which makes this a list cut short of its total: an absent app is
    // not ranked within 12, not within 250.
    page.totalCount = 400;
    for (const std::string& id : page.ids) {
        // a3 is in the top ten without a name, so it must be reported as unnamed. a11 has a name
        // but lies outside the ten, so it must not be stored; a12 has no name and lies outside
        // too, so it must not be reported.
        if (id != "a3" && id != "a12")
            page.top.push_back(SearchEntry{id, "Name " + id, std::nullopt});
    }
    AppFace face;
    face.ratingCount = 1234;
    page.faces["a1"] = face;
    return SearchResult::page(page, "raw/2024-03-05/panda.json.gz", "143441");
}

// Follows one answer into each place it is written to: the observations, the top list, the names
// still missing and the stored apps.
TEST_F(Sampling, FirstSampleWritesObservationsTopListAndStoreApps) {
    const TrackedApp mine = addApp(Store::appStore, "a2");
    const TrackedApp other = addApp(Store::appStore, "zz");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en", "143441"), "panda");
    track(mine, panda);
    track(other, panda);
    search->onSearch("panda", {longPage()});

    const Taken taken = take();

    // Two tracked apps share the phrase, so a single search serves both and writes a row for each.
    EXPECT_EQ(taken.report.searches, 1);
    EXPECT_FALSE(taken.report.stoppedOffline);
    const std::vector<RankObservation> ranked = samples(*mine.id, *panda.id);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0].day, today);
    EXPECT_EQ(ranked[0].sample, 0);
    // a2 stands second in the list.
    EXPECT_EQ(ranked[0].status, ObservationStatus::measured(2));
    EXPECT_EQ(ranked[0].samples, std::nullopt);
    EXPECT_EQ(ranked[0].totalCount, 400);
    EXPECT_EQ(ranked[0].measuredAt, morning);
    EXPECT_EQ(ranked[0].source, "appstore-native@143441");
    EXPECT_EQ(ranked[0].rawRef, "raw/2024-03-05/panda.json.gz");
    // Ties the row to the run begun in take().
    EXPECT_EQ(ranked[0].runID, taken.runID);
    const std::vector<RankObservation> absent = samples(*other.id, *panda.id);
    ASSERT_EQ(absent.size(), 1u);
    // Twelve of 400 were read: the app is not among those twelve, which says nothing of the 250.
    EXPECT_EQ(absent[0].status, ObservationStatus::notRanked(12));

    // The top ten, an id without a name keeping its place with an empty one.
    const std::vector<SearchEntry> top = ObservationStore::serp(*db, today, *panda.id);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (SearchEntry{"a1", "Name a1", std::nullopt}));
    EXPECT_EQ(top[2], (SearchEntry{"a3", "", std::nullopt}));
    EXPECT_EQ(top[9].id, "a10");
    // Keyed by country. a3 is the one id of the top ten without a name; a12 is nameless as well
    // but beyond the ten.
    EXPECT_EQ(taken.unnamed, (MeasurementRunner::Unnamed{{"us", {"a3"}}}));

    const auto storeApps =
        StoreAppStore::storeApps(*db, Store::appStore, std::vector<std::string>{"a1", "a11"}, "us");
    ASSERT_TRUE(storeApps.contains("a1"));
    EXPECT_EQ(storeApps.at("a1").name, "Name a1");
    EXPECT_EQ(storeApps.at("a1").face.ratingCount, 1234);
    // The page names a11, but it is eleventh, and just the apps of the top list are stored.
    EXPECT_FALSE(storeApps.contains("a11"));
}

// The counterpart for Google Play: com.x and com.y have no names either, yet they are not reported
// as unnamed, unlike a3 on the App Store.
TEST_F(Sampling, ShortPlayPageGivesShortTopListAndNoUnnamed) {
    const TrackedApp app = addApp(Store::googlePlay, "com.panda");
    const Phrase phrase = addPhrase(Market::make(Store::googlePlay, "fr", "fr"), "panda");
    track(app, phrase);
    search->onSearch("panda", {pageResult({"com.x", "com.y"})});

    const Taken taken = take();

    // The page gives no total, so the absent app is reported against the full cap of 30 and not
    // against the two ids shown.
    EXPECT_EQ(samples(*app.id, *phrase.id)[0].status, ObservationStatus::notRanked(30));
    EXPECT_EQ(samples(*app.id, *phrase.id)[0].source, "play-web");
    const std::vector<SearchEntry> top = ObservationStore::serp(*db, today, *phrase.id);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], (SearchEntry{"com.x", "", std::nullopt}));
    EXPECT_TRUE(taken.unnamed.empty());
}

TEST_F(Sampling, NextSampleDueAfterSpacingAndNotBefore) {
    const TrackedApp app = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    track(app, panda);
    // The second page has just two ids, so a top list that still holds ten after the second run
    // must come from the first.
    search->onSearch("panda", {longPage(), pageResult({"b1", "a2"})});
    take();
    EXPECT_EQ(runner.nextDue(false), plus(morning, 1200));

    // One second short of the spacing of 1200 s: the run starts, finds nothing due and does not
    // touch the search service.
    clock->advance(1199);
    EXPECT_EQ(take().report.searches, 0);
    EXPECT_EQ(search->searchedTerms().size(), 1u);

    clock->advance(1);
    const Taken second = take();
    EXPECT_EQ(second.report.searches, 1);
    const std::vector<RankObservation> series = samples(*app.id, *panda.id);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[1].sample, 1);
    EXPECT_EQ(series[1].status, ObservationStatus::measured(2));
    // The instant comes from the run's clock and so matches the moment the sample fell due.
    EXPECT_EQ(series[1].measuredAt, plus(morning, 1200));
    // Only the first sample keeps the top list and finds unnamed apps.
    EXPECT_EQ(ObservationStore::serp(*db, today, *panda.id).size(), 10u);
    EXPECT_TRUE(second.unnamed.empty());
}

// Takes a failed sample through its life: the row and alert it leaves, the wait, and the retry
// that replaces it.
TEST_F(Sampling, FailedSampleRetriedAfterRetryDelayWithHostAlert) {
    const TrackedApp app = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    track(app, panda);
    search->onSearch("panda", {SearchResult::failed(FailureReason::formatChanged), longPage()});

    // A search that failed still counts as a search made.
    EXPECT_EQ(take().report.searches, 1);
    const std::vector<RankObservation> failed = samples(*app.id, *panda.id);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].status, ObservationStatus::failed(FailureReason::formatChanged));
    // A failure has no page behind it, so there is no total, no raw reference and no top list to
    // keep.
    EXPECT_EQ(failed[0].totalCount, std::nullopt);
    EXPECT_EQ(failed[0].rawRef, std::nullopt);
    EXPECT_EQ(failed[0].source, "appstore-native");
    EXPECT_TRUE(ObservationStore::serp(*db, today, *panda.id).empty());
    const std::vector<Alert> alerts = AlertStore::alerts(*db, today);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::formatChanged);
    // The alert is about the host and not about the phrase or the app.
    EXPECT_EQ(alerts[0].subject, "search.itunes.apple.com");

    EXPECT_EQ(runner.nextDue(false), std::nullopt);  // failed samples are not waited for
    // The retry falls due 1800 s after the failure, longer than the spacing of 1200 s between
    // successful samples.
    EXPECT_EQ(runner.nextDue(true), plus(morning, 1800));

    clock->advance(1799);
    EXPECT_EQ(take().report.searches, 0);
    clock->advance(1);
    EXPECT_EQ(take().report.searches, 1);
    // The retry writes over the failed row of sample 0, so the first entry of the series is now
    // the success: a2 at place 2.
    EXPECT_EQ(samples(*app.id, *panda.id)[0].status, ObservationStatus::measured(2));
}

TEST_F(Sampling, OnlyFormatChangedAndBlockedRaiseHostAlerts) {
    const std::vector<std::pair<FailureReason, std::optional<AlertKind>>> cases = {
        {FailureReason::transient, std::nullopt},
        {FailureReason::invalidResponse, std::nullopt},
        {FailureReason::blocked, AlertKind::hostBlocked},
    };
    for (const auto& [reason, kind] : cases) {
        // Gives each reason a day of its own, so an alert raised for one case cannot be counted in
        // another.
        const Day on = today.adding(static_cast<int64_t>(reason) + 1);
        runner.raiseHostAlert(reason, Market::make(Store::googlePlay, "us", "en"), on);
        const std::vector<Alert> alerts = AlertStore::alerts(*db, on);
        // An ASSERT, because the lines below read the first alert.
        ASSERT_EQ(alerts.size(), kind ? 1u : 0u);
        if (kind) {
            EXPECT_EQ(alerts[0].kind, *kind);
            EXPECT_EQ(alerts[0].subject, "play.google.com");
        }
    }
}

// A changed results page reads as an empty list, and a store may refuse this client with one. One
// empty answer is a rare term; every search of a storefront finding nothing, three or more of two or
// more phrases, or of two or more phrases one of which had results on its last measured day, is the
// answer that changed: failed, the host stopped for the day with its alert, the seal interrupted.
TEST_F(Sampling, EverySearchOfARunAnsweringNothingIsAChangedFormat) {
    struct Search {
        Store store;
        std::string country;
        std::string term;
        std::vector<std::string> ids;
        std::optional<int64_t> before{};  // the result count of the phrase's search the day before
    };
    struct Case {
        std::string what;
        std::vector<Search> searches;
        bool changed;
    };
    // Two empty searches suffice once one of their phrases listed before, as with 30 and no
    // history; a past count of 0 is no such proof. One term in three countries counts as three
    // phrases. As soon as one country lists something, each country is judged alone: us and gb
    // then have one phrase each, too few to decide, so nothing is stopped although both listed 30
    // the day before.
    const std::vector<Case> cases = {
        {"three phrases, all empty",
         {{Store::googlePlay, "us", "panda", {}},
          {Store::googlePlay, "us", "chess", {}},
          {Store::googlePlay, "us", "qqzzx", {}}},
         true},
        // Where no storefront of the store lists, the store changed everywhere: its storefronts'
        // phrases count together.
        {"two phrases of one country and one of another, all empty",
         {{Store::googlePlay, "us", "panda", {}},
          {Store::googlePlay, "us", "chess", {}},
          {Store::googlePlay, "gb", "chess", {}}},
         true},
        {"one of them found something",
         {{Store::googlePlay, "us", "panda", {}},
          {Store::googlePlay, "us", "chess", {"com.x"}},
          {Store::googlePlay, "gb", "chess", {}}},
         false},
        {"only two searches",
         {{Store::googlePlay, "us", "panda", {}}, {Store::googlePlay, "us", "chess", {}}},
         false},
        {"one phrase in three countries",
         {{Store::googlePlay, "us", "zzqxv", {}},
          {Store::googlePlay, "gb", "zzqxv", {}},
          {Store::googlePlay, "fr", "zzqxv", {}}},
         true},
        {"one phrase in each of two countries, one of which had results",
         {{Store::googlePlay, "us", "panda", {}, 30}, {Store::googlePlay, "gb", "chess", {}}},
         true},
        {"one phrase in each of two countries, a third country listing",
         {{Store::googlePlay, "us", "panda", {}, 30},
          {Store::googlePlay, "fr", "chess", {"com.x"}},
          {Store::googlePlay, "gb", "chess", {}, 30}},
         false},
        {"two searches, one of a phrase that had results",
         {{Store::googlePlay, "us", "panda", {}, 30}, {Store::googlePlay, "us", "chess", {}}},
         true},
        {"two searches of phrases that never had results",
         {{Store::googlePlay, "us", "panda", {}, 0}, {Store::googlePlay, "us", "chess", {}, 0}},
         false},
        {"the App Store, three phrases, all empty",
         {{Store::appStore, "us", "panda", {}},
          {Store::appStore, "us", "chess", {}},
          {Store::appStore, "us", "qqzzx", {}}},
         true},
        {"the App Store, two phrases that had results",
         {{Store::appStore, "us", "panda", {}, 250}, {Store::appStore, "us", "chess", {}, 4}},
         true},
        {"the App Store, one phrase in each of two storefronts that had results",
         {{Store::appStore, "us", "panda", {}, 250}, {Store::appStore, "gb", "panda", {}, 250}},
         true},
        {"the App Store, one of them found something",
         {{Store::appStore, "us", "panda", {}, 250}, {Store::appStore, "us", "chess", {"95"}, 4}},
         false},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        // Each case starts with an empty database and a fresh script, and the runner is made again
        // over them. Rows, alerts and stopped hosts of the case before would otherwise change the
        // counts.
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        runner = quorvel::testing::runnerOver(db, search, clock);
        std::vector<std::pair<TrackedApp, Phrase>> pairs;
        for (const Search& one : c.searches) {
            const Market market =
                Market::make(one.store, one.country, "en", one.store == Store::appStore ? "143441" : "");
            // The position in the case makes the store id unique: "90", "91" or "com.mine0",
            // "com.mine1". None of these is on a scripted page, so each tracked app is absent and
            // an unchanged case ends as not ranked throughout.
            const TrackedApp app =
                addApp(one.store, one.store == Store::appStore ? "9" + std::to_string(pairs.size())
                                                               : "com.mine" + std::to_string(pairs.size()));
            const Phrase phrase = addPhrase(market, one.term);
            track(app, phrase);
            if (one.before) {
                // Yesterday's search is one observation of sample 0. The status is the same
                // whatever the count; the total set below is what says whether the phrase had
                // results.
                RankObservation before = quorvel::testing::observationOf(
                    today.adding(-1), *app.id, *phrase.id, 0,
                    ObservationStatus::notRanked(searchCap(one.store)), plus(morning, -86400), "");
                before.totalCount = *one.before;
                ObservationStore::record(*db, before);
            }
            // Scripted by term and market, since one term is used in several countries with
            // different answers.
            search->onSearch(one.term, market, {pageResult(one.ids)});
            pairs.emplace_back(app, phrase);
        }

        const Taken taken = take();
        EXPECT_EQ(taken.report.searches, static_cast<int64_t>(c.searches.size()));
        for (size_t at = 0; at < pairs.size(); ++at) {
            const std::vector<RankObservation> series = samples(*pairs[at].first.id, *pairs[at].second.id);
            // One row per phrase even where the rule applies: the searches made before the pattern
            // was clear end up as failed too, in place of their "not ranked" and not beside it.
            ASSERT_EQ(series.size(), 1u) << at;
            EXPECT_EQ(series[0].status, c.changed
                                            ? ObservationStatus::failed(FailureReason::formatChanged)
                                            : ObservationStatus::notRanked(searchCap(c.searches[at].store)))
                << at;
        }
        // Each case uses a single store, so the first search names the host for all of them.
        const std::string host(searchHost(c.searches.front().store));
        const std::vector<Alert> alerts = AlertStore::alerts(*db, today);
        // One alert for the host, however many phrases and countries failed.
        ASSERT_EQ(alerts.size(), c.changed ? 1u : 0u);
        if (c.changed) {
            EXPECT_EQ(alerts[0].kind, AlertKind::formatChanged);
            EXPECT_EQ(alerts[0].subject, host);
            EXPECT_EQ(DatabaseCircuitStore(db).stopped(today), std::vector<std::string>{host});
            // A stopped host leaves the app's day interrupted, with the store and the reason,
            // instead of passing off empty answers as a measured day.
            EXPECT_EQ(Seal::state(db, pairs[0].first, today, clock->now()),
                      (SealState::Interrupted{c.searches.front().store, FailureReason::formatChanged,
                                              std::nullopt}));
        } else {
            EXPECT_TRUE(DatabaseCircuitStore(db).stopped(today).empty());
        }
    }
}

// Answers that did not read because another term answered (TermMismatch) are one odd answer each; the
// answers of two different terms in a row unreadable are the host's answers that changed: the second
// is failed(formatChanged), the host stopped for the day with its alert, as a page whose key moved.
TEST_F(Sampling, UnreadableAnswersOfTwoTermsInARowAreAChangedFormat) {
    const SearchResult unreadable = SearchResult::failed(FailureReason::invalidResponse);
    struct Search {
        std::string country;
        std::string term;
        SearchResult answer;
        // What the phrase's own row must hold. The rule does not reach back: the first unreadable
        // answer keeps invalidResponse and the second one becomes formatChanged.
        ObservationStatus recorded;
    };
    struct Case {
        std::string what;
        Store store;
        std::vector<Search> searches;  // in the line's order
        bool changed;
    };
    const ObservationStatus invalid = ObservationStatus::failed(FailureReason::invalidResponse);
    const ObservationStatus changedStatus = ObservationStatus::failed(FailureReason::formatChanged);
    // The count needs two different terms in one storefront with no readable answer of that
    // storefront between them. One term in gb and us stays at one. In us a readable panda breaks
    // the row between chess and zebra, but a readable panda in us does not break the row of chess
    // and zebra in gb, so there zebra is the second and stops the host.
    const std::vector<Case> cases = {
        {"two terms, both unreadable",
         Store::googlePlay,
         {{"us", "chess", unreadable, invalid}, {"us", "panda", unreadable, changedStatus}},
         true},
        {"the App Store, two terms, both unreadable",
         Store::appStore,
         {{"us", "chess", unreadable, invalid}, {"us", "panda", unreadable, changedStatus}},
         true},
        {"one term in two countries",
         Store::googlePlay,
         {{"gb", "panda", unreadable, invalid}, {"us", "panda", unreadable, invalid}},
         false},
        {"a readable answer between them",
         Store::googlePlay,
         {{"us", "chess", unreadable, invalid},
          {"us", "panda", pageResult({"com.mine1"}), ObservationStatus::measured(1)},
          {"us", "zebra", unreadable, invalid}},
         false},
        // Each storefront counts its own: another country's answers neither add to the count nor
        // break it.
        {"two terms in a row, each of another country",
         Store::googlePlay,
         {{"us", "chess", unreadable, invalid}, {"gb", "panda", unreadable, invalid}},
         false},
        {"the App Store, two terms in a row, each of another storefront",
         Store::appStore,
         {{"us", "chess", unreadable, invalid}, {"gb", "panda", unreadable, invalid}},
         false},
        {"another country's readable answer between two terms of one",
         Store::googlePlay,
         {{"gb", "chess", unreadable, invalid},
          {"us", "panda", pageResult({"com.mine1"}), ObservationStatus::measured(1)},
          {"gb", "zebra", unreadable, changedStatus}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        runner = quorvel::testing::runnerOver(db, search, clock);
        std::vector<std::pair<TrackedApp, Phrase>> pairs;
        for (const Search& one : c.searches) {
            const Market market =
                Market::make(c.store, one.country, "en", c.store == Store::appStore ? "143441" : "");
            // The index makes the second app "com.mine1", the very id the readable answers in the
            // table contain, which is why those searches are expected to be measured at place 1.
            const TrackedApp app = addApp(
                c.store, (c.store == Store::appStore ? "9" : "com.mine") + std::to_string(pairs.size()));
            const Phrase phrase = addPhrase(market, one.term);
            track(app, phrase);
            search->onSearch(one.term, market, {one.answer});
            pairs.emplace_back(app, phrase);
        }
        take();
        for (size_t at = 0; at < pairs.size(); ++at) {
            const std::vector<RankObservation> series = samples(*pairs[at].first.id, *pairs[at].second.id);
            ASSERT_EQ(series.size(), 1u) << at;
            // Checks each answer by itself, as within one case the statuses differ.
            EXPECT_EQ(series[0].status, c.searches[at].recorded) << at;
        }
        const std::string host(searchHost(c.store));
        const std::vector<Alert> alerts = AlertStore::alerts(*db, today);
        ASSERT_EQ(alerts.size(), c.changed ? 1u : 0u);
        if (c.changed) {
            EXPECT_EQ(alerts[0].kind, AlertKind::formatChanged);
            EXPECT_EQ(alerts[0].subject, host);
            EXPECT_EQ(DatabaseCircuitStore(db).stopped(today), std::vector<std::string>{host});
        } else {
            EXPECT_TRUE(DatabaseCircuitStore(db).stopped(today).empty());
        }
    }
}

// A page whose list the reader no longer finds reads as an empty list. After a day whose
// searches had results, that empty list fails its market's check: the day is suspect there, never
// complete, even with too few searches for the changed-format rule, and so on the days after while
// the list stays empty.
TEST_F(Sampling, AnEmptyListAfterADayWithResultsMakesTheDaySuspect) {
    struct Case {
        std::string what;
        Store store;
        std::optional<int64_t> yesterday;  // the result count of yesterday's search, if there was one
        bool suspect;
        std::optional<int64_t> dayBefore = std::nullopt;  // the count of the search the day before that
    };
    // The comparison is with the last day that had results, not simply with yesterday: 0 yesterday
    // after 30 the day before is still suspect. With no earlier search, or with 0 on both days, an
    // empty list is believable and the day can be completed.
    const std::vector<Case> cases = {
        {"results yesterday", Store::googlePlay, 30, true},
        {"nothing yesterday either", Store::googlePlay, 0, false},
        {"never searched before", Store::googlePlay, std::nullopt, false},
        {"the App Store", Store::appStore, 250, true},
        {"emptied yesterday too, after a day with results", Store::googlePlay, 0, true, 30},
        {"nothing on either day", Store::googlePlay, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        runner = quorvel::testing::runnerOver(db, search, clock);
        const Market market = Market::make(c.store, "us", "en", c.store == Store::appStore ? "143441" : "");
        const TrackedApp app = addApp(c.store, c.store == Store::appStore ? "91" : "com.mine");
        const Phrase phrase = addPhrase(market, "panda");
        track(app, phrase);
        // Writes the one or two earlier days. A missing count writes no row at all, which is a
        // different history from a row with a count of 0.
        for (const auto& [back, count] : {std::pair{1, c.yesterday}, std::pair{2, c.dayBefore}}) {
            if (!count)
                continue;
            RankObservation before = quorvel::testing::observationOf(
                today.adding(-back), *app.id, *phrase.id, 0, ObservationStatus::notRanked(searchCap(c.store)),
                plus(morning, -86400 * back), "play-web");
            before.totalCount = *count;
            ObservationStore::record(*db, before);
        }
        search->onSearch("panda", market, {pageResult({})});

        take();
        // The finals have to be worked out from today's samples and recorded before the seal is
        // read below; they bring the failed check into the app's result.
        for (const RankObservation& final :
             DayResults::results(today, db->trackings(), true, ObservationStore::observations(*db, today),
                                 *db, clock->now())
                 .finals)
            ObservationStore::record(*db, final);

        const std::vector<CanaryRecord> checks = CanaryStore::canaries(*db, today);
        // A believable empty list leaves no check row at all, not one that passed.
        ASSERT_EQ(checks.size(), c.suspect ? 1u : 0u);
        if (c.suspect) {
            EXPECT_EQ(checks[0].market, market.key());
            // The kind names the phrase, so several emptied phrases of one market can be told
            // apart.
            EXPECT_EQ(checks[0].kind, "emptyList:panda");
            EXPECT_EQ(checks[0].passed, false);
            // The suspect state lists the markets whose check failed, here the single one.
            EXPECT_EQ(Seal::state(db, app, today, clock->now()), (SealState::Suspect{{market.key()}}));
            EXPECT_EQ(samples(*app.id, *phrase.id).front().status, ObservationStatus::suspect("canary"));
        } else {
            // The get call gives a pointer that is null unless the state is Complete, so this also
            // rules out suspect and interrupted.
            EXPECT_NE(Seal::state(db, app, today, clock->now()).get<SealState::Complete>(), nullptr);
        }
    }
}

// Google Play answers an app's exact name with that app's featured card alone. Beside a page of the
// run that lists results, such a page is the phrase's real answer, whatever the phrase listed
// before: its other apps are not ranked within the card. Beside a page that shows an app, a phrase
// the store answers with its own no-results notice is answered too, and stops nothing. Where no page
// of the run lists results, a card alone after a longer answer is held, and pages that show no app
// count toward the changed-format stop as before.
TEST_F(Sampling, ACardAloneBesideAListIsThePhrasesAnswer) {
    // The four pages a search can get here: two ordinary results, one featured card alone, an
    // empty page with the store's no-results notice, and an empty page without it.
    enum class Kind { list, card, notice, emptied };
    struct Search {
        std::string term;
        Kind kind;
        std::optional<int64_t> before{};  // the result count of the phrase's search the day before
        ObservationStatus absent{};       // the status of the phrase's app the page does not show
        bool held = false;                // the phrase's answer held as emptied (emptyList)
        std::string country = "us";
    };
    struct Case {
        std::string what;
        std::vector<Search> searches;  // in the line's order
        bool stopped = false;
        // The countries whose answers to the run's name checks listed results.
        std::set<std::string> listed{};
    };
    // One card was read, so an app missing from it is not ranked within 1. The full depth of 30 is
    // used for lists and for accepted notices.
    const ObservationStatus withinCard = ObservationStatus::notRanked(1);
    const ObservationStatus withinPlay = ObservationStatus::notRanked(30);
    const ObservationStatus changed = ObservationStatus::failed(FailureReason::formatChanged);
    // A card after 30 results is believed once its own country lists something, through a search
    // or a name check, and in either order of searching. Beside another card or another country's
    // list it is held, but keeps its status. One card also lets two notices stand, where three
    // notices alone stop the host. An emptied list that had 30 results, beside a card and a
    // notice, stops it and fails all three.
    const std::vector<Case> cases = {
        {"a card alone beside a list, after the phrase listed 30",
         {{"panda", Kind::card, 30, withinCard}, {"chess", Kind::list, 30, withinPlay}}},
        {"a list first, then a card alone after the phrase listed 30",
         {{"chess", Kind::list, 30, withinPlay}, {"panda", Kind::card, 30, withinCard}}},
        {"a card alone beside another card alone, after the phrase listed 30",
         {{"panda", Kind::card, 30, withinCard, true}, {"chess", Kind::card, std::nullopt, withinCard}}},
        {"a card alone beside two phrases the store found nothing for",
         {{"panda", Kind::card, std::nullopt, withinCard},
          {"zzqxv", Kind::notice, std::nullopt, withinPlay},
          {"qqzzx", Kind::notice, std::nullopt, withinPlay}}},
        {"a card alone beside a notice for a phrase that listed 30",
         {{"panda", Kind::card, 30, withinCard, true}, {"zzqxv", Kind::notice, 30, withinPlay, true}}},
        {"three phrases the store found nothing for",
         {{"panda", Kind::notice, std::nullopt, changed},
          {"zzqxv", Kind::notice, std::nullopt, changed},
          {"qqzzx", Kind::notice, std::nullopt, changed}},
         true},
        {"a card alone beside a notice and an emptied list that listed 30",
         {{"panda", Kind::card, std::nullopt, changed},
          {"zzqxv", Kind::notice, std::nullopt, changed},
          {"chess", Kind::emptied, 30, changed}},
         true},
        // Each storefront is judged by its own pages: another country's list vouches for no card
        // and hides no change.
        {"a card alone beside another country's list, after the phrase listed 30",
         {{"panda", Kind::card, 30, withinCard, true}, {"chess", Kind::list, 30, withinPlay, false, "gb"}}},
        {"two emptied lists beside another country's list, after they listed 30",
         {{"panda", Kind::emptied, 30, changed},
          {"chess", Kind::list, 30, withinPlay, false, "gb"},
          {"zzqxv", Kind::emptied, 30, changed}},
         true},
        // Once the host stopped for a changed format, a storefront that listed nothing of its own
        // fails with it; one that listed keeps what it read.
        {"an emptied list and a card alone, each of one more country, beside a changed country and a "
         "listing one",
         {{"panda", Kind::emptied, 30, changed},
          {"chess", Kind::list, 30, withinPlay, false, "fr"},
          {"zzqxv", Kind::emptied, 30, changed},
          {"qqzzx", Kind::emptied, 30, changed, false, "gb"},
          {"koala", Kind::card, 30, changed, false, "de"}},
         true},
        {"a card alone beside a list of its storefront's name check, after the phrase listed 30",
         {{"panda", Kind::card, 30, withinCard}},
         false,
         {"us"}},
        {"a card alone beside a list of another country's name check, after the phrase listed 30",
         {{"panda", Kind::card, 30, withinCard, true}},
         false,
         {"gb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh database, script and runner for each case, so that held answers and stopped
        // hosts do not carry over.
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        runner = quorvel::testing::runnerOver(db, search, clock);
        std::vector<std::pair<TrackedApp, Phrase>> pairs;
        for (const Search& one : c.searches) {
            const Market market = Market::make(Store::googlePlay, one.country, "en");
            // No scripted page contains an id of this form, so each tracked app is absent from its
            // page and the expected status is the one for an app not shown.
            const TrackedApp app = addApp(Store::googlePlay, "com.mine" + std::to_string(pairs.size()));
            const Phrase phrase = addPhrase(market, one.term);
            track(app, phrase);
            if (one.before) {
                RankObservation before = quorvel::testing::observationOf(
                    today.adding(-1), *app.id, *phrase.id, 0, withinPlay, plus(morning, -86400), "play-web");
                before.totalCount = *one.before;
                ObservationStore::record(*db, before);
            }
            // The starting page is empty and serves both the notice and the emptied list; the flag
            // set below is all that separates these two.
            SearchPage page = pageOf({});
            if (one.kind == Kind::list)
                page = pageOf({"com.a", "com.b"});
            if (one.kind == Kind::card) {
                page = pageOf({"com.card" + std::to_string(pairs.size())});
                // As many featured cards as ids, which makes it a page that lists no results
                // although it shows an app.
                page.featured = 1;
            }
            page.noResultsNotice = one.kind == Kind::notice;
            search->onSearch(one.term, market, {SearchResult::page(page)});
            pairs.emplace_back(app, phrase);
        }

        Storefronts listed;
        // Stands in for the name checks of a run: the countries are noted before sampling starts,
        // because the run reads them when it judges its own pages.
        for (const std::string& country : c.listed)
            listed.note(Market::make(Store::googlePlay, country, "en"), pageOf({"com.a", "com.b"}));
        take(&listed);
        std::set<std::string> held;
        for (const CanaryRecord& check : CanaryStore::canaries(*db, today)) {
            // Held answers are the one kind of check these runs write, and each must be a failed
            // one; an unexpected passing check would show here.
            EXPECT_EQ(check.passed, false) << check.kind;
            held.insert(check.kind);
        }
        for (size_t at = 0; at < pairs.size(); ++at) {
            const Search& one = c.searches[at];
            const std::vector<RankObservation> series = samples(*pairs[at].first.id, *pairs[at].second.id);
            ASSERT_EQ(series.size(), 1u) << one.term;
            EXPECT_EQ(series[0].status, one.absent) << one.term;
            // Compared in both directions, so a phrase held without reason fails as surely as one
            // that should have been held.
            EXPECT_EQ(held.contains("emptyList:" + one.term), one.held) << one.term;
        }
        // Several countries may fail in one case, but they share a host, so there is at most one
        // stop and one alert.
        EXPECT_EQ(DatabaseCircuitStore(db).stopped(today).size(), c.stopped ? 1u : 0u);
        EXPECT_EQ(AlertStore::alerts(*db, today).size(), c.stopped ? 1u : 0u);
    }
}

TEST_F(Sampling, SecondAppFailedIsSearchedAloneAndKeepsTheOtherSample) {
    const TrackedApp a = addApp(Store::appStore, "a1"), b = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    track(a, panda);
    track(b, panda);
    // The rows written below need a run they can refer to, and it has to be an earlier one than
    // the run under test.
    const int64_t earlier = RunStore::beginRun(*db, today, "manual", morning);
    RankObservation measuredA = seen(*a.id, 0, ObservationStatus::measured(5), morning);
    RankObservation failedB = seen(*b.id, 0, ObservationStatus::failed(FailureReason::transient), morning);
    // seen() fills in phrase 7 and no run, so the rows get the real phrase, a source and the
    // earlier run before they are stored.
    for (RankObservation* observation : {&measuredA, &failedB}) {
        observation->phraseID = *panda.id;
        observation->source = "appstore-native";
        observation->runID = earlier;
    }
    ObservationStore::record(*db, std::vector<RankObservation>{measuredA, failedB});
    search->onSearch("panda", {longPage()});

    // Exactly the retry delay after b's failure at morning, the first moment at which b is due
    // again.
    clock->advance(1800);
    EXPECT_EQ(take().report.searches, 1);
    // The whole row is compared. The new page lists a1 first, so had the search been recorded for
    // a as well, its 5 would have turned into a 1.
    EXPECT_EQ(samples(*a.id, *panda.id), std::vector<RankObservation>{measuredA});
    EXPECT_EQ(samples(*b.id, *panda.id)[0].status, ObservationStatus::measured(2));
}

TEST_F(Sampling, OnPageCalledOncePerPageAfterItsWrite) {
    const TrackedApp app = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    track(app, panda);
    search->onSearch("panda", {longPage()});
    std::vector<int64_t> pages;
    runner.onPage = [&](const Market& market, const std::string& term, int64_t sample, const SearchPage& page,
                        Instant when) {
        EXPECT_EQ(market.country, "us");
        EXPECT_EQ(term, "panda");
        EXPECT_EQ(page.ids.front(), "a1");
        // When sample n is announced its row is already stored: one row at sample 0, three at
        // sample 2. A callback may therefore read the database and find the page it is told about.
        EXPECT_EQ(samples(*app.id, *panda.id).size(), static_cast<size_t>(sample) + 1);
        EXPECT_EQ(when, clock->now());
        pages.push_back(sample);
    };
    // Four runs 1200 s apart, but a day has three samples, so the last one searches nothing and
    // calls nothing back.
    for (int run = 0; run < 4; ++run) {
        take();
        clock->advance(1200);
    }
    EXPECT_EQ(pages, (std::vector<int64_t>{0, 1, 2}));
}

TEST_F(Sampling, DatabaseErrorEndsTheRun) {
    const TrackedApp app = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    track(app, panda);
    search->onSearch("panda", {longPage()});
    RunReport report;
    // No run row 999: the observation's foreign key fails.
    EXPECT_ANY_THROW(runner.takeSamples(today, db->trackings(), 999, morning, report));
    // The error comes out of takeSamples instead of being noted as a failed sample, and it leaves
    // no row behind.
    EXPECT_TRUE(samples(*app.id, *panda.id).empty());
}

TEST_F(Sampling, OfflineMacLineCancelsTheAppStoreLine) {
    const TrackedApp iphone = addApp(Store::appStore, "a2");
    const TrackedApp mac = addApp(Store::mac, "m1");
    std::vector<Phrase> phrases;
    // Three phrases, so that the cancellation finds one finished, one in the middle of its search
    // and one not yet started.
    for (const char* text : {"one", "two", "three"}) {
        phrases.push_back(addPhrase(Market::make(Store::appStore, "us", "en"), text));
        track(iphone, phrases.back());
        search->onSearch(text, {longPage()});
    }
    const Phrase desk = addPhrase(Market::make(Store::mac, "us", "en"), "desk");
    track(mac, desk);
    search->onSearch("desk", {SearchResult::offline()});

    // The Mac answers offline only while the App Store line is in its second search, which then waits
    // for its cancellation.
    std::atomic<bool> busy = false;
    // The lines of the two stores call this at the same time from their own threads, which is why
    // the flag they share is atomic.
    search->beforeAnswer([&](const FakeSearchService::Call& call) {
        // Bounds both waits, so if the cancellation or the other line never comes, the test fails
        // on its expectations instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        if (call.text == "two") {
            busy = true;
            // Holds the second App Store search open until its task is cancelled, which happens
            // once the Mac line has found the computer offline.
            while (!Task::isCancelled() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (call.text == "desk") {
            while (!busy && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    const Taken taken = take();

    EXPECT_TRUE(taken.report.stoppedOffline);
    EXPECT_EQ(taken.report.searches, 2);  // "one" and the offline "desk"
    std::vector<std::string> terms = search->searchedTerms();
    // The two lines run side by side and the order of their searches is not fixed, so the terms
    // are sorted before comparing. "three" is missing because its line was cancelled before
    // reaching it.
    std::sort(terms.begin(), terms.end());
    EXPECT_EQ(terms, (std::vector<std::string>{"desk", "one", "two"}));
    EXPECT_EQ(samples(*iphone.id, *phrases[0].id).size(), 1u);
    // The search for "two" was begun, but a cancelled search leaves no row and is not counted in
    // the report.
    EXPECT_TRUE(samples(*iphone.id, *phrases[1].id).empty());
    // Offline is not recorded as a failed sample either, so no retry delay applies and the phrase
    // stays due.
    EXPECT_TRUE(samples(*mac.id, *desk.id).empty());

    // What the cancelled lines left stays due.
    search->beforeAnswer({});
    search->onSearch("desk", {pageResult({"m1"})});
    EXPECT_EQ(runner.nextDue(false), clock->now());
    const Taken later = take();
    EXPECT_FALSE(later.report.stoppedOffline);
    // "two", "three" and "desk". The phrase "one" has its first sample, and its second is not due
    // before 1200 s have passed.
    EXPECT_EQ(later.report.searches, 3);
    EXPECT_EQ(samples(*mac.id, *desk.id)[0].status, ObservationStatus::measured(1));
}

TEST_F(Sampling, NextDueOverTheDay) {
    const TrackedApp app = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    EXPECT_EQ(runner.nextDue(false), std::nullopt);  // nothing tracked
    track(app, panda);
    EXPECT_EQ(runner.nextDue(false), morning);  // sample 0 due at once
    // One scripted page serves all three searches of this test.
    search->onSearch("panda", {longPage()});
    take();
    clock->advance(1200);
    take();
    clock->advance(600);
    // The clock stands at 1200 + 600 = 1800 s and sample 1 was taken at 1200, so sample 2 falls
    // due at 2400.
    EXPECT_EQ(runner.nextDue(false), plus(morning, 2400));  // sample 2 in ten minutes
    clock->advance(1000);
    // The clock is now at 2800 s, past 2400. What comes back is the present instant and not the
    // missed one, so a caller does not get a time in the past.
    EXPECT_EQ(runner.nextDue(false), clock->now());  // overdue
    take();
    EXPECT_EQ(runner.nextDue(false), std::nullopt);  // all done
    // Nothing failed during the day, so asking for retries as well adds nothing.
    EXPECT_EQ(runner.nextDue(true), std::nullopt);
}

TEST_F(Sampling, NextDueWithRetriesAfterTheFailureHasPassed) {
    const TrackedApp app = addApp(Store::appStore, "a2");
    const Phrase panda = addPhrase(Market::make(Store::appStore, "us", "en"), "panda");
    track(app, panda);
    search->onSearch("panda", {SearchResult::failed(FailureReason::transient)});
    take();
    // A transient failure concerns one answer and raises no alert about the host.
    EXPECT_TRUE(AlertStore::alerts(*db, today).empty());
    clock->advance(4000);
    // The retry was due at 1800 s and the clock stands at 4000, so the answer is moved up to now,
    // as for an overdue sample.
    EXPECT_EQ(runner.nextDue(true), clock->now());
    // Without retries the failed sample is not waited for, and the later samples cannot be dated
    // while sample 0 has not succeeded.
    EXPECT_EQ(runner.nextDue(false), std::nullopt);
}

}  // namespace SamplingTests
