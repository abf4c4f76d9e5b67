// The self-checks of a run: which markets and apps are checked with which names, what is recorded,
// which alerts follow, what is kept for the name watch, and the naming of unnamed App Store results.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/Canaries.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/FakeSearchService.h"
#include "support/RecordBuilders.h"
#include "support/RunnerRig.h"
#include "support/Values.h"

namespace RunChecksTests {

using namespace quorvel;
using quorvel::testing::FakeSearchService;
using quorvel::testing::pageOf;
using quorvel::testing::pageResult;
using quorvel::testing::webList;
using testvalues::at;
using testvalues::day;

using quorvel::testing::runday::iosUS;
using quorvel::testing::runday::morning;
using quorvel::testing::runday::today;

// Builds a row without a database. The phrase id is 1 in each row, even for different texts, so
// these rows suit code that goes by the app and not by the phrase id.
TrackingRow rowOf(TrackedApp app, Market market, std::string text, Day since = today) {
    TrackingRow row;
    row.app = std::move(app);
    row.phrase.id = 1;
    row.phrase.market = std::move(market);
    row.phrase.text = std::move(text);
    row.since = since;
    return row;
}

// The id is set by hand because nothing is saved, and code that excludes apps by id needs one. The
// store keeps its default value.
TrackedApp ownApp(int64_t id, std::string storeID, std::string name,
                  std::optional<std::string> label = std::nullopt) {
    TrackedApp app;
    app.id = id;
    app.storeID = std::move(storeID);
    app.name = std::move(name);
    app.isMine = true;
    app.label = std::move(label);
    return app;
}

TEST(RunChecksOwnApps, OwnAppsInRowOrderOnceWithoutUnreleased) {
    const TrackedApp a = ownApp(1, "100", "A"), b = ownApp(2, "200", "B"), c = ownApp(3, "300", "C");
    TrackedApp rival = ownApp(4, "400", "R");
    rival.isMine = false;
    // App b comes first and again fourth, so the result b, a, c shows that order follows the first
    // appearance and not the id, and that repeats are dropped. The rival is left out because it is
    // not the user's own app.
    const std::vector<TrackingRow> rows = {rowOf(b, iosUS, "x"), rowOf(rival, iosUS, "x"),
                                           rowOf(a, iosUS, "x"), rowOf(b, iosUS, "y"), rowOf(c, iosUS, "x")};

    EXPECT_EQ(MeasurementRunner::ownApps(rows, {}), (std::vector<TrackedApp>{b, a, c}));
    // The second argument holds the ids of unreleased apps; id 1 takes out app a and leaves the
    // order of the others alone.
    EXPECT_EQ(MeasurementRunner::ownApps(rows, {1}), (std::vector<TrackedApp>{b, c}));
    EXPECT_TRUE(MeasurementRunner::ownApps({}, {}).empty());
}

// The runner is built over the same database, fake search and clock that the tests hold, so a
// scripted answer reaches the runner and its writes can be read back directly. A test that
// replaces the database or the search must hand the new one to the runner too. The runner is
// declared last because its initialiser uses the other three.
class RunChecks : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    std::shared_ptr<VirtualSleeper> clock = std::make_shared<VirtualSleeper>(morning);
    MeasurementRunner runner = quorvel::testing::runnerOver(db, search, clock);

    // Returns the saved app, whose id the other helpers dereference. The same store id in
    // different stores gives separate apps, which the market order test relies on.
    TrackedApp addApp(Store store, const std::string& storeID, const std::string& name, bool mine = true,
                      std::optional<std::string> label = std::nullopt) {
        TrackedApp app;
        app.store = store;
        app.storeID = storeID;
        app.name = name;
        app.isMine = mine;
        app.label = std::move(label);
        return db->upsert(app);
    }
    // Each text becomes its own concept with one phrase in the given market. A start day after
    // today leaves the row out of today's checks.
    void track(const TrackedApp& app, const Market& market, const std::string& text, Day since = today) {
        const Phrase phrase = db->addPhrase(db->addConcept(text).id.value(), market, text);
        db->track(*app.id, *phrase.id, since);
    }
    // Saves a listing that holds only a name, for one country and one day, which is what the
    // choice of the searched name depends on.
    void saveName(const TrackedApp& app, const std::string& country, Day on, const std::string& name) {
        ListingSnapshot snapshot;
        snapshot.fields[ListingField::name] = name;
        ListingStore::saveSnapshot(*db, on, *app.id, country, snapshot, morning);
    }

    // Panda, own, tracked on "zebra" in the US; its name search found it and one other app on each of
    // the three days before today.
    TrackedApp watchedPanda() {
        // The three earlier pages give the name watch its history: 100 and 555 are known on this
        // name, so any other id that shows up today is new.
        const TrackedApp app = addApp(Store::appStore, "100", "Panda");
        track(app, iosUS, "zebra", day("2024-03-01"));
        for (const char* earlier : {"2024-03-02", "2024-03-03", "2024-03-04"}) {
            const Day on = day(earlier);
            const NamePage page{"Panda", 0, pageOf({"100", "555"})};
            NameWatchStore::keepNameSearch(*db, NameWatch::results(page, app, *app.id, on, "ios:us"), on,
                                           "ios:us", *app.id, "Panda");
        }
        return app;
    }

    struct Checked {
        RunReport report;
        MeasurementRunner::SideOutcomes side;
    };
    // Reads the trackings at the moment of the call and starts with an empty report and side
    // result. Calling it twice therefore acts like two runs of one day, where the second knows of
    // the first only through the database and the runner.
    Checked check() {
        Checked checked;
        runner.runCanaries(today, db->trackings(), checked.report, checked.side);
        return checked;
    }

    // Lists the markets of the native searches in call order. Lookups and web lists go through the
    // same call log and are filtered out, so the web half of a cross-check does not show here.
    std::vector<std::string> searchedMarkets() const {
        std::vector<std::string> keys;
        for (const FakeSearchService::Call& call : search->calls()) {
            if (call.operation == FakeSearchService::Operation::search)
                keys.push_back(call.market->key());
        }
        return keys;
    }
    // Filters by kind because the day's alerts can also hold those of the name watch, which would
    // spoil the counts.
    std::vector<Alert> canaryAlerts() const {
        std::vector<Alert> found;
        for (const Alert& alert : AlertStore::alerts(*db, today)) {
            if (alert.kind == AlertKind::canaryFailed)
                found.push_back(alert);
        }
        return found;
    }
};

TEST_F(RunChecks, CanaryNameFromTheDaysSnapshotElseTheLatestBefore) {
    const TrackedApp app = addApp(Store::appStore, "100", "Panda");
    // The app record itself is named "Panda", yet nothing is returned: this name comes from saved
    // listings alone.
    EXPECT_EQ(runner.canaryName(app, "us", today), std::nullopt);

    // For the US the listing of March 3 beats the one of March 1. The French one is from today,
    // but it does not stand in for the US, since names are looked up per country.
    saveName(app, "us", day("2024-03-01"), "Panda Old");
    saveName(app, "us", day("2024-03-03"), "Panda US");
    saveName(app, "fr", today, "Panda FR");
    EXPECT_EQ(runner.canaryName(app, "us", today), "Panda US");
    EXPECT_EQ(runner.canaryName(app, "fr", today), "Panda FR");

    saveName(app, "us", today, "Panda Today");
    EXPECT_EQ(runner.canaryName(app, "us", today), "Panda Today");

    // Snapshots are stored under the app's id, so an app without an id has none to find, even
    // though its store id is known.
    TrackedApp unsaved = app;
    unsaved.id.reset();
    EXPECT_EQ(runner.canaryName(unsaved, "us", today), std::nullopt);
}

// The listed name is saved as today's US listing when present, and searched is the full order of
// terms expected when no search finds the app.
struct CandidateCase {
    const char* name;
    std::string appName;
    std::optional<std::string> label;
    std::optional<std::string> listed;
    std::vector<std::string> searched;
};

TEST_F(RunChecks, NameCandidatesAreSearchedInOrder) {
    // The order is the listed name, then the app's own name, then a short form. The short form is
    // the label if there is one, else the part before the first separator. In "Panda – Notes -
    // Diary: x" the dash after "Panda" comes before the hyphen and the colon, so the cut gives
    // "Panda" without the trailing space. When listing and app name are both "Panda", it is
    // searched once.
    const std::vector<CandidateCase> cases = {
        {"colon cut, listing first",
         "Panda: Bamboo Diary",
         std::nullopt,
         "Panda Local",
         {"Panda Local", "Panda: Bamboo Diary", "Panda"}},
        {"label wins over the colon",
         "Panda: Bamboo Diary",
         "Bamboo",
         std::nullopt,
         {"Panda: Bamboo Diary", "Bamboo"}},
        {"earliest separator, trimmed",
         "Panda – Notes - Diary: x",
         std::nullopt,
         std::nullopt,
         {"Panda – Notes - Diary: x", "Panda"}},
        {"no separator, repeats dropped", "Panda", std::nullopt, "Panda", {"Panda"}},
    };
    int64_t next = 1;
    for (const CandidateCase& c : cases) {
        // Each case gets an empty database and a fresh call log, so apps and searches of the case
        // before cannot leak in. The runner keeps its own pointers and must be given both.
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        runner.db = db;
        runner.search = search;
        const TrackedApp app = addApp(Store::appStore, std::to_string(next++), c.appName, true, c.label);
        if (c.listed)
            saveName(app, "us", today, *c.listed);
        track(app, iosUS, "zebra");
        // Every name search finds the app absent, so each candidate is tried.
        for (const std::string& term : c.searched)
            search->onSearch(term, {pageResult({"other"})});

        check();
        std::vector<std::string> names;
        for (const std::string& term : search->searchedTerms()) {
            // A search for the tracked phrase would belong to the cross-check and not to the name
            // candidates, so it is left out of the comparison.
            if (term != "zebra")
                names.push_back(term);
        }
        EXPECT_EQ(names, c.searched) << c.name;
    }
}

TEST_F(RunChecks, NoRowYetChecksNothing) {
    const TrackedApp app = addApp(Store::appStore, "100", "Panda");
    // The tracking starts on March 6, the day after today, so the row exists but is not due.
    // Nothing is searched or recorded, and this must not look like an offline stop.
    track(app, iosUS, "zebra", day("2024-03-06"));

    const Checked checked = check();

    EXPECT_TRUE(search->calls().empty());
    EXPECT_TRUE(CanaryStore::canaries(*db, today).empty());
    EXPECT_EQ(checked.report.searches, 0);
    EXPECT_FALSE(checked.report.stoppedOffline);
}

TEST_F(RunChecks, UnreleasedOwnAppIsNotChecked) {
    const TrackedApp shown = addApp(Store::googlePlay, "com.shown", "Shown");
    const TrackedApp hidden = addApp(Store::googlePlay, "com.hidden", "Hidden");
    const Market play = Market::make(Store::googlePlay, "us", "en");
    track(shown, play, "zebra");
    track(hidden, play, "zebra");
    // The flag is stored apart from the tracking, so the hidden app still has a row like the shown
    // one and has to be dropped by the check itself.
    StoreAppStore::setUnreleased(*db, *hidden.id, true);
    search->onSearch("Shown", {pageResult({"com.shown"})});

    check();

    EXPECT_EQ(search->searchedTerms(), std::vector<std::string>{"Shown"});
    const std::vector<CanaryRecord> records = CanaryStore::canaries(*db, today);
    // One record is enough to prove the point, since a Google Play market gets no cross-check that
    // would add a second.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, "name:com.shown");
}

TEST_F(RunChecks, MarketsInKeyOrderAndResultsRecorded) {
    const TrackedApp phone = addApp(Store::appStore, "100", "Panda");
    const TrackedApp tablet = addApp(Store::iPad, "100", "Panda");
    const TrackedApp desk = addApp(Store::mac, "100", "Panda");
    const TrackedApp droid = addApp(Store::googlePlay, "com.panda", "Panda");
    // The rows are added in an order unlike the sorted keys, so the expected list proves that
    // markets are sorted by key and not taken in tracking order.
    track(desk, Market::make(Store::mac, "us", "en", "143441"), "zebra");
    track(phone, Market::make(Store::appStore, "us", "en", "143441"), "zebra");
    track(tablet, Market::make(Store::iPad, "gb", "en", "143444"), "zebra");
    track(phone, Market::make(Store::appStore, "fr", "fr", "143442"), "zebra");
    track(droid, Market::make(Store::googlePlay, "us", "en"), "zebra");
    // One answer serves all five markets: it holds the Play id first and the App Store id second.
    // Second place still passes a name check.
    search->onSearch("Panda", {pageResult({"com.panda", "100"})});

    const Checked checked = check();

    // Only the iPhone App Store gets a cross-check; no web list came, so it searched nothing natively.
    const std::vector<std::string> expected = {"android:us", "ios:fr", "ios:us", "ipad:gb", "mac:us"};
    EXPECT_EQ(searchedMarkets(), expected);
    EXPECT_EQ(checked.report.searches, 5);
    EXPECT_EQ(checked.side.webAnswered, 0);
    // The two unanswered web lists are those of ios:fr and ios:us, the two iPhone markets.
    EXPECT_EQ(checked.side.webUnanswered, 2);

    std::map<std::string, std::optional<bool>> verdicts;
    for (const CanaryRecord& record : CanaryStore::canaries(*db, today)) {
        EXPECT_EQ(record.checkedAt, morning);
        verdicts[record.market + " " + record.kind] = record.passed;
    }
    // An undecided cross-check is written as a record without a verdict, so it is visible for the
    // day, yet it raises no alert.
    const std::map<std::string, std::optional<bool>> expectedVerdicts = {
        {"android:us name:com.panda", true}, {"ios:fr name:100", true},
        {"ios:fr crosscheck", std::nullopt}, {"ios:us name:100", true},
        {"ios:us crosscheck", std::nullopt}, {"ipad:gb name:100", true},
        {"mac:us name:100", true},
    };
    EXPECT_EQ(verdicts, expectedVerdicts);
    EXPECT_TRUE(canaryAlerts().empty());
}

TEST_F(RunChecks, PassedCrossCheckIsSkippedLaterThatDayFailedOneIsRetried) {
    // The rival is not an own app, so no name is checked and all searches below come from the
    // cross-check.
    const TrackedApp rival = addApp(Store::appStore, "900", "Rival", false);
    track(rival, iosUS, "zebra");
    track(rival, iosUS, "apple");  // the cross-check term is the first text in order
    search->onSearch("apple", {pageResult({"1", "2", "3", "4", "5", "6", "7", "8"})});
    search->onWebTop("apple", {webList({"1", "2", "3", "4", "5", "6", "7", "8"})});

    Checked first = check();
    EXPECT_EQ(first.side.webAnswered, 1);
    EXPECT_EQ(search->searchedTerms(), std::vector<std::string>{"apple"});
    ASSERT_EQ(CanaryStore::canaries(*db, today).size(), 1u);
    EXPECT_EQ(CanaryStore::canaries(*db, today)[0].passed, true);

    // The passed record of the first run is found in the database, so the second run makes no call
    // at all, not even for the web list.
    const size_t callsBefore = search->calls().size();
    check();
    EXPECT_EQ(search->calls().size(), callsBefore);

    // In another market the order differs: failed, so the next run checks it again.
    const Market gb = Market::make(Store::appStore, "gb", "en", "143444");
    track(rival, gb, "apple");
    // The web list for "apple" still runs from 1 to 8 while this market's native answer is
    // reversed, so the order cannot match.
    search->onSearch("apple", gb, {pageResult({"8", "7", "6", "5", "4", "3", "2", "1"})});
    check();
    // Counts what one failed check costs in searches without fixing the number of attempts here.
    // The next run must add the same amount again, which gives twice the count.
    const int64_t gbSearches = [&] {
        int64_t n = 0;
        for (const std::string& key : searchedMarkets())
            n += key == "ios:gb" ? 1 : 0;
        return n;
    }();
    // With zero searches the comparison below would hold as 0 = 2 * 0 and prove nothing.
    ASSERT_GT(gbSearches, 0);
    check();
    int64_t again = 0;
    for (const std::string& key : searchedMarkets())
        again += key == "ios:gb" ? 1 : 0;
    EXPECT_EQ(again, 2 * gbSearches);
    // The check failed in two runs, but the market has one alert for the day.
    ASSERT_EQ(canaryAlerts().size(), 1u);
    EXPECT_EQ(canaryAlerts()[0].subject, "ios:gb");
    EXPECT_EQ(canaryAlerts()[0].message, Strings::canaryFailed(Store::appStore, "gb", "crosscheck"));
}

// The cross-check compares the web page with the native answer of one term: the first in text order
// whose latest answer (its top list of the day, else of its last day before) listed six results or
// more, so a first phrase with a short list never leaves the check without an order to compare.
TEST_F(RunChecks, CrossCheckTermIsTheFirstWhoseLatestAnswerListedSixResults) {
    // A list length of 4 or 5 is too short and 6 is just enough. The term is the phrase whose
    // check is expected to run.
    struct Case {
        std::string what;
        std::vector<std::pair<Day, size_t>> apple;  // days of "apple"'s top lists and their lengths
        std::vector<std::pair<Day, size_t>> mango;
        std::string term;
    };
    const Day yesterday = today.adding(-1), before = today.adding(-2);
    // In the fourth case "apple" listed ten yesterday but four today; today's list decides, so the
    // check moves on to "mango" with eight. In the fifth the list of yesterday, nine, hides the
    // older one of four. When no phrase reaches six, the first in text order is used after all.
    const std::vector<Case> cases = {
        {"no answer yet", {}, {}, "apple"},
        {"the first listed four", {{yesterday, 4}}, {{yesterday, 10}}, "mango"},
        {"the first listed six", {{yesterday, 6}}, {{yesterday, 10}}, "apple"},
        {"today's answer counts first", {{yesterday, 10}, {today, 4}}, {{today, 8}}, "mango"},
        {"the last day before counts", {{before, 4}, {yesterday, 9}}, {{yesterday, 10}}, "apple"},
        {"none listed six", {{yesterday, 4}}, {{yesterday, 5}}, "apple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        runner = quorvel::testing::runnerOver(db, search, clock);
        const TrackedApp rival = addApp(Store::appStore, "900", "Rival", false);
        // "mango" is saved before "apple", so "apple" can come first only by its text and not by
        // its id.
        for (const auto& [text, lists] : {std::pair{"mango", c.mango}, std::pair{"apple", c.apple}}) {
            const Phrase phrase = db->addPhrase(db->addConcept(text).id.value(), iosUS, text);
            db->track(*rival.id, *phrase.id, before);
            for (const auto& [on, length] : lists) {
                std::vector<SearchEntry> entries;
                // Names stay empty and ids are just the ranks, because only the length of the
                // stored list matters for choosing the term.
                for (size_t rank = 1; rank <= length; ++rank)
                    entries.push_back(SearchEntry{std::to_string(rank), "", std::nullopt});
                ObservationStore::recordSearch(
                    *db,
                    {quorvel::testing::observationOf(on, *rival.id, *phrase.id, 0,
                                                     ObservationStatus::notRanked(250), morning, "")},
                    ObservationStore::SearchTop{on, *phrase.id, entries}, {});
            }
        }
        // Only the expected term gets a web list and a native answer, so a check of the other
        // phrase could not end with the same order.
        search->onWebTop(c.term, {webList({"1", "2", "3", "4", "5", "6"})});
        search->onSearch(c.term, {pageResult({"1", "2", "3", "4", "5", "6"})});

        check();
        const std::vector<CanaryRecord> checks = CanaryStore::canaries(*db, today);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].passed, true);
        // The detail names the term, which proves the choice, and shows that the first attempt
        // already matched.
        EXPECT_EQ(checks[0].detail, "« " + c.term + " »: same order (attempt 1)");
    }
}

// A first phrase with fewer than six results on the web page leaves the day's check undecided: no
// failed check, no alert, the next run tries again.
TEST_F(RunChecks, ShortWebListLeavesTheCrossCheckUndecided) {
    const TrackedApp rival = addApp(Store::appStore, "900", "Rival", false);
    track(rival, iosUS, "apple");
    // Web and native lists agree completely, so it is the length of four and not the order that
    // keeps the check from passing.
    search->onWebTop("apple", {webList({"1", "2", "3", "4"})});
    search->onSearch("apple", {pageResult({"1", "2", "3", "4"})});

    const Checked checked = check();
    // The web page did answer, so it counts as answered even though its list was too short to
    // compare.
    EXPECT_EQ(checked.side.webAnswered, 1);
    const std::vector<CanaryRecord> checks = CanaryStore::canaries(*db, today);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].passed, std::nullopt);
    EXPECT_EQ(checks[0].detail, "« apple »: too few web results (4)");
    EXPECT_TRUE(canaryAlerts().empty());
}

TEST_F(RunChecks, TwoFailedChecksOfOneMarketGiveOneAlert) {
    const TrackedApp a = addApp(Store::googlePlay, "com.a", "Alpha");
    const TrackedApp b = addApp(Store::googlePlay, "com.b", "Beta");
    const Market play = Market::make(Store::googlePlay, "de", "de");
    track(a, play, "zebra");
    track(b, play, "zebra");
    // Alpha's app is there but in fourth place, outside the top 3, and Beta's is absent from a
    // list that is not empty. Both are real failures, unlike an empty answer, which stays
    // undecided.
    search->onSearch("Alpha", {pageResult({"x", "y", "z", "com.a"})});
    search->onSearch("Beta", {pageResult({"x"})});

    check();

    for (const CanaryRecord& record : CanaryStore::canaries(*db, today))
        EXPECT_EQ(record.passed, false) << record.kind;
    const std::vector<Alert> alerts = canaryAlerts();
    // Two failed records of the kind "name" in one market are told in one message, because the
    // alert's subject is the market and not the app.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].subject, "android:de");
    EXPECT_EQ(alerts[0].message, Strings::canaryFailed(Store::googlePlay, "de", "name"));
    EXPECT_EQ(alerts[0].createdAt, morning);
    EXPECT_FALSE(alerts[0].notified);
}

// A name check that read an empty list is undecided and raises no alert; the day's samples tell why
// its answer listed nothing.
TEST_F(RunChecks, ANameCheckOverAnEmptyListWaitsForTheSamples) {
    // The flags describe what the rest of the run would have found out after the name check, and
    // passed and detail are the verdict expected once that is known. The trailing members have
    // defaults so that simple cases can leave them out.
    struct Case {
        std::string what;
        bool hostChanged;    // the samples stopped the host for a changed format
        bool phraseEmptied;  // the samples found the phrase of the app's name emptied
        std::optional<bool> passed;
        std::string detail;
        std::string phrase = "Panda";  // the emptied phrase, as it is tracked
        bool card = false;             // the name answered another app's featured card alone
        bool listed = false;           // a page of the storefront listed results in the run
        // Another storefront's answers stopped the host for a changed format, its own listing.
        bool otherChanged = false;
    };
    // A failed verdict needs three things together: another app's card as the answer, a list seen
    // in this storefront, and no change of this storefront's own answers. Any other mix stays
    // undecided, and the detail gives the reason found, with a changed format, an emptied phrase
    // or, failing both, an answer that listed nothing.
    const std::vector<Case> cases = {
        // An app's name answering nothing is no "no longer in the top 3" on its own.
        {"nothing explains it", false, false, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the answer listed nothing"},
        {"the host's answers changed", true, false, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the store's answers changed"},
        {"the phrase's own answer emptied", false, true, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the answer was emptied"},
        // The store searches "Panda" and "panda" as one term: the name's answer is the phrase's.
        {"the phrase's own answer emptied, the phrase in lower case", false, true, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the answer was emptied", "panda"},
        // Another app's card alone beside a list of the storefront is the store's answer to the name.
        {"another app's card beside a list", false, false, false, "\u00AB Panda \u00BB: absent", "Panda",
         true, true},
        {"another app's card, nothing listed", false, false, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the answer listed nothing", "Panda", true},
        {"another app's card beside a list, the host's answers changed", true, false, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the store's answers changed", "Panda", true, true},
        // Another storefront's change says nothing of a storefront that lists; one that lists nothing
        // of its own changed with the host.
        {"another app's card beside a list, another storefront's answers changed", false, false, false,
         "\u00AB Panda \u00BB: absent", "Panda", true, true, true},
        {"another app's card, nothing listed, another storefront's answers changed", false, false,
         std::nullopt, "\u00AB Panda \u00BB: absent \u00B7 undecided: the store's answers changed", "Panda",
         true, false, true},
        {"an empty list beside a list", false, false, std::nullopt,
         "\u00AB Panda \u00BB: absent \u00B7 undecided: the answer listed nothing", "Panda", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db = QuorvelDatabase::inMemory();
        search = std::make_shared<FakeSearchService>();
        // Stopping the host below leaves its mark on the runner, so each case needs a new one
        // besides a new database and search.
        runner = quorvel::testing::runnerOver(db, search, clock);
        const TrackedApp app = addApp(Store::appStore, "100", "Panda");
        track(app, iosUS, c.phrase);
        SearchPage card = pageOf({"com.other"});
        // The page has one entry and one featured place, so the whole answer is a card and no
        // ordinary result was listed.
        card.featured = 1;
        const SearchResult answer = c.card ? SearchResult::page(card) : pageResult({});
        search->onSearch("Panda", {answer});
        // The phrase is scripted as well, because in one case it is "panda" and not the app's name
        // as written.
        search->onSearch(c.phrase, {answer});

        // The order matters: the check first parks its verdict in heldChecks, then the facts from
        // the samples are added to the same side result, and settleChecks decides last. No alert
        // may exist before that, since the verdict can still change.
        Checked checked = check();
        if (c.listed)
            checked.side.storefronts.note(iosUS, pageOf({"com.a", "com.b"}));
        ASSERT_EQ(checked.side.heldChecks.size(), 1u);
        EXPECT_TRUE(canaryAlerts().empty());

        // Both flags stop the host in the same way. What tells them apart is the note on the
        // storefront itself, which is set below only when this storefront listed results; one that
        // listed nothing is taken to have changed with the host.
        if (c.hostChanged || c.otherChanged)
            runner.stopHost(FailureReason::formatChanged, iosUS, today);
        if (c.hostChanged && c.listed)
            checked.side.storefronts.noteChanged(iosUS);
        // Writes the failed record that the samples would leave for an emptied phrase. Its kind is
        // made from the phrase as tracked, and "panda" must still explain the empty answer for
        // "Panda".
        if (c.phraseEmptied)
            CanaryStore::recordCanary(*db, CanaryRecord{today, "ios:us", Canaries::emptyListKindOf(c.phrase),
                                                        false, c.phrase, morning});
        runner.settleChecks(checked.side, today);

        // Only a verdict of false raises an alert; an undecided one settles silently with its
        // reason in the detail.
        EXPECT_EQ(canaryAlerts().size(), c.passed == false ? 1u : 0u);
        std::optional<CanaryRecord> name;
        // The market's cross-check can leave a record too, so the name check is picked out by its
        // kind.
        for (const CanaryRecord& record : CanaryStore::canaries(*db, today)) {
            if (record.kind == "name:100")
                name = record;
        }
        ASSERT_TRUE(name);
        EXPECT_EQ(name->passed, c.passed);
        EXPECT_EQ(name->detail, c.detail);
    }
}

TEST_F(RunChecks, OfflineStopsAtTheCurrentMarket) {
    const TrackedApp a = addApp(Store::googlePlay, "com.a", "Alpha");
    const TrackedApp b = addApp(Store::googlePlay, "com.b", "Beta");
    const Market de = Market::make(Store::googlePlay, "de", "de");
    const Market fr = Market::make(Store::googlePlay, "fr", "fr");
    track(a, de, "zebra");
    track(b, de, "zebra");
    track(a, fr, "zebra");
    search->onSearch("Alpha", {pageResult({"com.a"})});
    // Going offline at the second app of the first market ends the checks there. Beta gets no
    // record, because being offline says nothing about its name, and the French market is not
    // searched at all.
    search->onSearch("Beta", {SearchResult::offline()});

    const Checked checked = check();

    EXPECT_TRUE(checked.report.stoppedOffline);
    EXPECT_EQ(searchedMarkets(), (std::vector<std::string>{"android:de", "android:de"}));
    const std::vector<CanaryRecord> records = CanaryStore::canaries(*db, today);
    // Alpha's result, known before the connection was lost, is kept.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].market, "android:de");
    EXPECT_EQ(records[0].kind, "name:com.a");
}

TEST_F(RunChecks, NamePagesAreKeptForTheNameWatch) {
    const TrackedApp app = addApp(Store::appStore, "100", "Panda: Diary");
    track(app, iosUS, "zebra");
    // Fourth place misses the top 3, so the short name is searched next as attempt 1. Both pages
    // are kept, not just the one that passed.
    search->onSearch("Panda: Diary", {pageResult({"555", "666", "777", "100"})});
    search->onSearch("Panda", {pageResult({"100", "555"})});

    check();

    const std::vector<NameResult> kept = NameWatchStore::nameResults(*db, *app.id, today, today);
    std::set<std::pair<std::string, int64_t>> terms;
    for (const NameResult& row : kept) {
        EXPECT_EQ(row.market, "ios:us");
        terms.insert({row.term, row.attempt});
    }
    EXPECT_EQ(terms, (std::set<std::pair<std::string, int64_t>>{{"Panda: Diary", 0}, {"Panda", 1}}));
    // Each result on a page becomes one row: four from the first search and two from the second.
    EXPECT_EQ(kept.size(), 6u);
}

TEST_F(RunChecks, KeepNamesWithoutAnAppOrIdKeepsNothing) {
    const TrackedApp app = addApp(Store::appStore, "100", "Panda");
    const std::vector<NamePage> pages = {NamePage{"Panda", 0, pageOf({"100"})}};
    TrackedApp unsaved = app;
    unsaved.id.reset();

    // Rows are kept under the app's id, so without an app or without its id there is nothing to
    // file them under, and the call returns quietly. The third call, with the saved app, shows
    // that the same pages are otherwise kept.
    runner.keepNames(pages, std::nullopt, today, iosUS);
    runner.keepNames(pages, unsaved, today, iosUS);
    EXPECT_TRUE(NameWatchStore::nameResults(*db, *app.id, today, today).empty());

    runner.keepNames(pages, app, today, iosUS);
    EXPECT_EQ(NameWatchStore::nameResults(*db, *app.id, today, today).size(), 1u);
}

TEST_F(RunChecks, NameWithAnEmptyMapLooksNothingUp) {
    runner.name({}, today);
    // A country with no ids is treated like no country: it must not cost a lookup.
    runner.name({{"us", {}}}, today);
    EXPECT_TRUE(search->calls().empty());
}

TEST_F(RunChecks, NameLooksUpSortedIdsAndWritesNamesAndStoreApps) {
    const TrackedApp rival = addApp(Store::appStore, "900", "Rival", false);
    const Phrase phrase = db->addPhrase(db->addConcept("zebra").id.value(), iosUS, "zebra");
    db->track(*rival.id, *phrase.id, today);
    // The list is saved without names, with b2 ahead of a1, so the test can tell a name being
    // filled in from entries being moved.
    ObservationStore::saveSerp(*db, today, *phrase.id,
                               {SearchEntry{"b2", "", std::nullopt}, SearchEntry{"a1", "", std::nullopt}});
    LookupReading reading;
    reading.name = "Bee Two";
    reading.icon = "https://example.invalid/icon.png";
    reading.rating = 4.5;
    reading.ratingCount = 12;
    // Only b2 gets an answer. The ids a1 and zz are asked for as well, but nothing is known about
    // them afterwards.
    search->onLookup("us", {{"b2", reading}});

    // Countries are asked in sorted order, fr before us, and the ids b2 and a1 go out as a1 and
    // b2, which keeps the calls predictable.
    runner.name({{"us", {"b2", "a1"}}, {"fr", {"zz"}}}, today);

    const std::vector<FakeSearchService::Call> calls = search->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].country, "fr");
    EXPECT_EQ(calls[1].country, "us");
    EXPECT_EQ(calls[1].ids, (std::vector<std::string>{"a1", "b2"}));

    const std::vector<SearchEntry> top = ObservationStore::serp(*db, today, *phrase.id);
    ASSERT_EQ(top.size(), 2u);
    // The name is filled in at its old rank, while the entry whose lookup gave nothing keeps its
    // empty name.
    EXPECT_EQ(top[0].name, "Bee Two");
    EXPECT_EQ(top[1].name, "");
    const auto seen =
        StoreAppStore::storeApps(*db, Store::appStore, std::vector<std::string>{"b2", "zz"}, "us");
    // Stops the test here if the entry is missing, since the at() calls below would throw.
    ASSERT_TRUE(seen.contains("b2"));
    EXPECT_EQ(seen.at("b2").name, "Bee Two");
    EXPECT_EQ(seen.at("b2").face.icon, "https://example.invalid/icon.png");
    EXPECT_EQ(seen.at("b2").face.ratingCount, 12);
    EXPECT_EQ(seen.at("b2").seenAt, morning);
    EXPECT_FALSE(seen.contains("zz"));
}

namespace {

TEST_F(RunChecks, NameWatchRaisesTheDaysIntruderAfterTheChecks) {
    const TrackedApp app = watchedPanda();
    // The newcomer's name is needed for the alert's text.
    SearchPage today3 = pageOf({"100", "999", "555"});
    // The first page listed only 100 and 555 on earlier days, so 999 is the newcomer. The app
    // still ranks first, so its name check passes and the alert comes from the name watch alone.
    today3.top.push_back(SearchEntry{"999", "Bamboo Rival", std::nullopt});
    search->onSearch("Panda", {SearchResult::page(today3)});

    check();

    std::vector<std::string> subjects;
    for (const Alert& alert : AlertStore::alerts(*db, today)) {
        if (alert.kind == AlertKind::anotherAppOnName)
            subjects.push_back(alert.subject);
    }
    EXPECT_EQ(subjects, std::vector<std::string>{NameWatch::subject(app, "999")});
}

}  // namespace

namespace {

// A trigger makes SQLite abort each insert into the one table while all others stay writable, so a
// test can let a single step fail. The table has to exist already, and its name is part of the
// trigger's name, so several tables can be blocked in one database.
void refuseInserts(QuorvelDatabase& db, const std::string& table) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table +
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
}

TEST_F(RunChecks, RecordErrorIsThrownAfterTheNameWatchStep) {
    // The failing write of the check record must not cost the day its name watch. The alert can
    // only come from the rows saved here, because today's scripted answer lists the app alone and
    // no 999.
    const TrackedApp app = watchedPanda();
    // Today's rows written before the checks, as an earlier run of the day would have.
    SearchPage page = pageOf({"100", "999"});
    page.top.push_back(SearchEntry{"999", "Bamboo Rival", std::nullopt});
    NameWatchStore::keepNameSearch(
        *db, NameWatch::results(NamePage{"Panda", 0, page}, app, *app.id, today, "ios:us"), today, "ios:us",
        *app.id, "Panda");
    search->onSearch("Panda", {pageResult({"100"})});
    refuseInserts(*db, "canary");

    RunReport report;
    MeasurementRunner::SideOutcomes side;
    // Called directly and not through check(), because the exception would take the report with
    // it. Here the report outlives the throw and still shows the one search that was made.
    EXPECT_ANY_THROW(runner.runCanaries(today, db->trackings(), report, side));

    EXPECT_EQ(report.searches, 1);
    int64_t raised = 0;
    for (const Alert& alert : AlertStore::alerts(*db, today))
        raised += alert.kind == AlertKind::anotherAppOnName ? 1 : 0;
    EXPECT_EQ(raised, 1);
}

TEST_F(RunChecks, NamePagesThatCannotBeKeptDoNotStopTheChecks) {
    const TrackedApp app = addApp(Store::googlePlay, "com.panda", "Panda");
    track(app, Market::make(Store::googlePlay, "us", "en"), "zebra");
    search->onSearch("Panda", {pageResult({"com.panda"})});
    // The reverse of the test above: failing to keep the name pages is swallowed, since they only
    // feed the name watch, while the check itself must still be recorded with its verdict.
    refuseInserts(*db, "name_watch");

    EXPECT_NO_THROW(check());

    const std::vector<CanaryRecord> records = CanaryStore::canaries(*db, today);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].passed, true);
    EXPECT_TRUE(NameWatchStore::nameResults(*db, *app.id, today, today).empty());
}

}  // namespace

}  // namespace RunChecksTests
