// The competitor keyword search over a real database and a recorded App Store answer: what a run
// stores, how it ends, how a stopped run resumes the same day, and the result read back.
#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Competitors/TheirKeywords+Latest.h"
#include "QuorvelCore/Competitors/TheirKeywords+Run.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/RecordBuilders.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel::TheirKeywords {
namespace {

using testing::FakeSearchService;
using testing::rawMarket;
using testvalues::at;
using testvalues::day;

// The recorded answer lists 1456789012, 987654321, 1122334455, 1300000007.
const std::string mine = "1456789012";
// Third in the recorded answer, with the own app first: the two places a normal run has to store
// for each term.
const std::string theirs = "1122334455";

// The page is parsed on the first call and kept, so the many rigs built by these tests don't read
// the fixture again.
SearchResult recorded() {
    static const SearchPage page = AppStoreNativeSearch::parse(
        fixtures::handMade("appstore-native", "search-small.json"), "habit tracker", "143441");
    return SearchResult::page(page);
}

// Sleep Sounds with the subtitle Rain: the candidates sleep sounds, sleep, sounds, rain.
const std::vector<std::string> nameTerms = {"sleep sounds", "sleep", "sounds", "rain"};

// One competitor, one own app and one fixed day, with a scripted search service. Members are
// initialised in the order they are declared, so the rig has to stay above the own app, which is
// created through it.
struct RunRig {
    testing::RivalRig rig;
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    Market market = rawMarket(Store::appStore, "us", "en");
    TrackedApp yours = rig.app(Store::appStore, mine, "Habit Bloom", true);
    Target target{Store::appStore, theirs, "Sleep Sounds", std::string("Rain"), std::nullopt};
    Day today = day("2025-03-07");
    std::vector<Progress> reports;

    // Gives each candidate the recorded answer by default. A test that needs another answer
    // registers the term again before it calls run.
    RunRig() {
        for (const std::string& term : nameTerms)
            search->onSearch(term, {recorded()});
    }

    // Runs the search inside a task context that carries the given stop source and keeps the
    // current locals. Copies of a stop source share one state, so a test can request the stop from
    // its own copy while the run is going on. Without an argument the run gets a fresh source that
    // nobody stops. The reports add up over several runs of one rig.
    Ending run(std::stop_source stop = {}) {
        TaskContext::Scope scope(TaskContext(stop, TaskContext::current().locals()));
        return TheirKeywords::run(
            target, yours, market, rig.db, search, today, [] { return at("2025-03-07 10:00:00.000"); },
            [this](const Progress& p) { reports.push_back(p); });
    }
    std::vector<TheirKeywords::Searched> stored() const {
        return TheirKeywordStore::theirKeywords(*rig.db, *yours.id, theirs, "us", today);
    }
    // Three answers are possible: nothing when no run was started that day, false when it was
    // started but not finished, true when finished. The country is asked in capitals here and in
    // small letters above, so the tests also hold the store to ignoring case.
    std::optional<bool> finished() const {
        return TheirKeywordStore::theirKeywordsRunFinished(*rig.db, *yours.id, theirs, "US", today);
    }
};

// A full run followed by a second one on the same day. The second has to see the finished run and
// leave the service alone.
TEST(TheirKeywordsRun, StoresBothPlacesOfEveryCandidateAndFinishesOncePerDay) {
    RunRig r;
    EXPECT_EQ(r.run(), Ending::finished);
    const std::vector<TheirKeywords::Searched> rows = r.stored();
    // An assertion that ends the test here, because the loop and the fixed indexes below would
    // read past a shorter list.
    ASSERT_EQ(rows.size(), nameTerms.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].term, nameTerms[i]);
        EXPECT_EQ(rows[i].theirRank, 3);
        EXPECT_EQ(rows[i].yourRank, 1);
    }
    // The pair comes from the name and "rain" from the subtitle, so the stored source is the one
    // the candidate list gave.
    EXPECT_EQ(rows[0].source, TheirKeywords::Source::name);
    EXPECT_EQ(rows[3].source, TheirKeywords::Source::subtitle);
    EXPECT_EQ(r.finished(), true);
    // Progress before every search, numbered from 0.
    int64_t searching = 0;
    // Reports of other phases are skipped. Those of the searching phase must carry 0, 1, 2, 3: the
    // count of terms already done, not the number of the one starting.
    for (const Progress& p : r.reports)
        if (p.phase == Phase::searching) {
            EXPECT_EQ(p.done, searching++);
        }
    EXPECT_EQ(searching, 4);

    // Counts calls of every kind, not just searches, so the second run may not ask the service for
    // anything at all.
    const int64_t asked = static_cast<int64_t>(r.search->calls().size());
    EXPECT_EQ(r.run(), Ending::alreadyToday);
    EXPECT_EQ(static_cast<int64_t>(r.search->calls().size()), asked);
}

// Stops a run in the middle of its second search, then starts it again on the same day. The stored
// terms are what tells the second run where to go on.
TEST(TheirKeywordsRun, AStoppedRunKeepsItsTermsAndResumesWithoutSearchingThemAgain) {
    RunRig r;
    std::stop_source stop;
    // The hook fires before an answer is handed out. Once two terms have been searched, the answer
    // for "sleep" is still pending, so only "sleep sounds" has been stored by then.
    r.search->beforeAnswer([&](const FakeSearchService::Call& call) {
        if (call.operation == FakeSearchService::Operation::search && r.search->searchedTerms().size() == 2)
            stop.request_stop();
    });
    // The search under way when the stop came is given up, not stored.
    EXPECT_EQ(r.run(stop), Ending::stopped);
    EXPECT_EQ(r.stored().size(), 1u);
    // False and not empty: the run was recorded as started, which lets the same day be resumed.
    EXPECT_EQ(r.finished(), false);

    r.search->beforeAnswer({});
    // The service keeps the terms of both runs. This count marks where the second run begins, so
    // the slice below holds its searches only.
    const size_t before = r.search->searchedTerms().size();
    EXPECT_EQ(r.run(), Ending::finished);
    const std::vector<std::string> searched = r.search->searchedTerms();
    EXPECT_EQ(std::vector<std::string>(searched.begin() + static_cast<long>(before), searched.end()),
              (std::vector<std::string>{"sleep", "sounds", "rain"}));
    EXPECT_EQ(r.stored().size(), 4u);
}

// Each row scripts the answers in candidate order and gives the ending and the number of stored
// terms. Offline and blocked end the run at the first such answer, while transient failures end it
// only after three in a row. In the last row the success in third place starts the count again, so
// the fourth failure doesn't end the run. A failed search stores no row, but terms stored before
// it stay.
TEST(TheirKeywordsRun, EndsByHowTheStoreAnswers) {
    struct Case {
        const char* name;
        std::vector<SearchResult> answers;  // one per candidate, in order
        Ending ending;
        size_t stored;
    } cases[] = {
        {"offline at once", {SearchResult::offline()}, Ending::offline, 0},
        {"blocked at once",
         {recorded(), SearchResult::failed(FailureReason::blocked)},
         Ending::unanswered,
         1},
        {"three failures in a row",
         {SearchResult::failed(FailureReason::transient), SearchResult::failed(FailureReason::transient),
          SearchResult::failed(FailureReason::transient)},
         Ending::unanswered,
         0},
        {"two failures, a success, a failure",
         {SearchResult::failed(FailureReason::transient), SearchResult::failed(FailureReason::transient),
          recorded(), SearchResult::failed(FailureReason::transient)},
         Ending::finished,
         1},
    };
    for (const Case& c : cases) {
        RunRig r;
        // Terms beyond the scripted answers get the recorded page, so a run that goes on too long
        // would store more rows than expected.
        for (size_t i = 0; i < nameTerms.size(); ++i)
            r.search->onSearch(nameTerms[i], {i < c.answers.size() ? c.answers[i] : recorded()});
        EXPECT_EQ(r.run(), c.ending) << c.name;
        EXPECT_EQ(r.stored().size(), c.stored) << c.name;
        // Compared with false, not with an empty value, for the other endings: even a run that is
        // offline at its first search leaves a started row behind.
        EXPECT_EQ(r.finished(), c.ending == Ending::finished) << c.name;
    }
}

// The store answered for "sleep sound" instead of the term asked. Both apps are on that page, at
// places 1 and 2, but those places belong to another term, so ranks and competition stay empty.
// The row itself is still written, and the run finishes as usual.
TEST(TheirKeywordsRun, ACorrectedSearchIsStoredWithoutPlaces) {
    RunRig r;
    SearchPage corrected = testing::pageOf({theirs, mine}, std::string("sleep sound"));
    r.search->onSearch("sleep sounds", {SearchResult::page(corrected)});
    EXPECT_EQ(r.run(), Ending::finished);
    const TheirKeywords::Searched first = r.stored().front();
    EXPECT_EQ(first.term, "sleep sounds");
    EXPECT_EQ(first.theirRank, std::nullopt);
    EXPECT_EQ(first.yourRank, std::nullopt);
    EXPECT_EQ(first.competition, std::nullopt);
}

// The day's limit counts stored searches, whichever terms they were. None of "term 0" to "term 59"
// is a candidate of this name, so it is the count of 60 that leaves nothing to search, not the
// skipping of known terms.
TEST(TheirKeywordsRun, ADayWithSixtyStoredSearchesSearchesNothingMore) {
    RunRig r;
    // The run is started but not finished; a finished one would end as already done today and
    // never reach the limit.
    TheirKeywordStore::startTheirKeywordsRun(*r.rig.db, *r.yours.id, theirs, "us", r.today,
                                             at("2025-03-07 08:00:00.000"));
    for (int i = 0; i < 60; ++i)
        TheirKeywordStore::saveTheirKeyword(
            *r.rig.db,
            TheirKeywords::Searched{
                "term " + std::to_string(i), TheirKeywords::Source::suggested, {}, {}, {}},
            *r.yours.id, theirs, "us", r.today, at("2025-03-07 08:00:00.000"));
    EXPECT_EQ(r.run(), Ending::finished);
    EXPECT_TRUE(r.search->searchedTerms().empty());
}

// The stored rows can't be read back here, since the rig's readers need the id as well. The
// exception and the untouched service are what is checked.
TEST(TheirKeywordsRun, AnOwnAppWithoutIdIsRefusedBeforeAnythingIsWritten) {
    RunRig r;
    r.yours.id.reset();
    EXPECT_THROW(r.run(), StorageError);
    EXPECT_TRUE(r.search->calls().empty());
}

// Takes one run row through its states: absent, started, finished. The country is given as "US",
// "us" and "Us" on purpose, and all must reach the same row.
TEST(TheirKeywordStore, ARunRowKeepsItsFirstStartAndItsFinish) {
    testing::RivalRig rig;
    const TrackedApp app = rig.app(Store::appStore, mine, "Habit Bloom", true);
    const Day today = day("2025-03-07");
    EXPECT_EQ(TheirKeywordStore::theirKeywordsRunFinished(*rig.db, *app.id, theirs, "us", today),
              std::nullopt);
    TheirKeywordStore::startTheirKeywordsRun(*rig.db, *app.id, theirs, "US", today,
                                             at("2025-03-07 08:00:00.000"));
    EXPECT_EQ(TheirKeywordStore::theirKeywordsRunFinished(*rig.db, *app.id, theirs, "us", today), false);
    TheirKeywordStore::finishTheirKeywordsRun(*rig.db, *app.id, theirs, "us", today,
                                              at("2025-03-07 09:00:00.000"));
    // Starting again after the finish must not reopen the run; the next check still expects true.
    TheirKeywordStore::startTheirKeywordsRun(*rig.db, *app.id, theirs, "us", today,
                                             at("2025-03-07 10:00:00.000"));
    EXPECT_EQ(TheirKeywordStore::theirKeywordsRunFinished(*rig.db, *app.id, theirs, "us", today), true);
    // An earlier day written later. The last day is the latest by date, not the one written last,
    // so it stays 7 March.
    TheirKeywordStore::startTheirKeywordsRun(*rig.db, *app.id, theirs, "us", day("2025-03-01"),
                                             at("2025-03-01 10:00:00.000"));
    EXPECT_EQ(TheirKeywordStore::lastTheirKeywordsDay(*rig.db, *app.id, theirs, "Us"), today);

    // The same term again replaces the row and moves it to the end; the level follows the median.
    const Competition crowded{1000, 7, Competition::Level::low};
    TheirKeywordStore::saveTheirKeyword(
        *rig.db, TheirKeywords::Searched{"rain", TheirKeywords::Source::name, 4, {}, crowded}, *app.id,
        theirs, "us", today, at("2025-03-07 08:00:00.000"));
    TheirKeywordStore::saveTheirKeyword(
        *rig.db, TheirKeywords::Searched{"sleep", TheirKeywords::Source::yours, {}, 9, {}}, *app.id, theirs,
        "us", today, at("2025-03-07 08:01:00.000"));
    // Second save of "rain", now with rank 2 instead of 4. Two rows remain, and "sleep" moves to
    // the front because "rain" now has the later save.
    TheirKeywordStore::saveTheirKeyword(
        *rig.db, TheirKeywords::Searched{"rain", TheirKeywords::Source::name, 2, {}, crowded}, *app.id,
        theirs, "us", today, at("2025-03-07 08:02:00.000"));
    const std::vector<TheirKeywords::Searched> rows =
        TheirKeywordStore::theirKeywords(*rig.db, *app.id, theirs, "US", today);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TheirKeywords::Searched{"sleep", TheirKeywords::Source::yours, {}, 9, {}}));
    // Rank 2 comes from the second save. The level was handed in as low and reads back as high, so
    // a caller can't rely on the level it saved.
    EXPECT_EQ(
        rows[1],
        (TheirKeywords::Searched{
            "rain", TheirKeywords::Source::name, 2, {}, Competition{1000, 7, Competition::Level::high}}));
}

// Two days of searches for one competitor, of which only the later may be read. Its three terms
// cover a tie in rank, a term without a place and a term written with two spaces.
TEST(TheirKeywordsLatest, ReadsTheLatestDaysRankedTermsInRankThenTextOrder) {
    testing::RivalRig rig;
    const Market us = rawMarket(Store::googlePlay, "us", "en");
    const TrackedApp app = rig.app(Store::googlePlay, "com.mine", "Mine", true);
    rig.trackedOn(app, us, "Sleep Sounds", "2025-03-01");
    // Tracks "rain" in another market, so it must not count as tracked in the one asked about.
    rig.trackedOn(app, rawMarket(Store::googlePlay, "fr", "fr"), "rain", "2025-03-01");
    // Starts the run of that day before each save and never finishes it, which is why the result
    // below is unfinished. Its parameter hides the helper of the same name, so that one is called
    // by its full name.
    const auto save = [&](const std::string& day, TheirKeywords::Searched searched) {
        TheirKeywordStore::startTheirKeywordsRun(*rig.db, *app.id, "com.theirs", "us", testvalues::day(day),
                                                 at(day + " 08:00:00.000"));
        TheirKeywordStore::saveTheirKeyword(*rig.db, searched, *app.id, "com.theirs", "us",
                                            testvalues::day(day), at(day + " 08:00:00.000"));
    };
    save("2025-03-01", TheirKeywords::Searched{"old", TheirKeywords::Source::name, 1, {}, {}});
    save("2025-03-01", TheirKeywords::Searched{"older", TheirKeywords::Source::name, 2, {}, {}});
    // This term and "rain" both have rank 3, so the text decides and "rain" comes first, though it
    // is saved second.
    save("2025-03-05", TheirKeywords::Searched{"sleep  sounds", TheirKeywords::Source::measured, 3, 7, {}});
    save("2025-03-05", TheirKeywords::Searched{"rain", TheirKeywords::Source::name, 3, {}, {}});
    save("2025-03-05", TheirKeywords::Searched{"unranked", TheirKeywords::Source::name, {}, {}, {}});
    PopularityStore::savePopularityEstimate(
        *rig.db, PopularityEstimate::made(1, 1, std::string("r"), testvalues::day("2025-03-05")), "rain",
        Store::googlePlay, "us", at("2025-03-05 09:00:00.000"));

    // A competitor without any run gives no result, not an empty one.
    EXPECT_EQ(latest(*rig.db, app, "com.other", us), std::nullopt);
    const std::optional<Result> result = latest(*rig.db, app, "com.theirs", us);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->day, testvalues::day("2025-03-05"));
    // Counts all three terms of the day, including the one without a rank, which is missing from
    // the rows.
    EXPECT_EQ(result->searched, 3);
    EXPECT_FALSE(result->finished);
    ASSERT_EQ(result->rows.size(), 2u);
    EXPECT_EQ(result->rows[0].term, "rain");
    EXPECT_FALSE(result->rows[0].tracked);  // tracked in France only
    // Ends the test if the popularity or its estimate is missing, as the next line reads through
    // both.
    ASSERT_TRUE(result->rows[0].popularity && result->rows[0].popularity->estimate());
    EXPECT_EQ(result->rows[0].popularity->estimate()->value, 95);
    EXPECT_EQ(result->rows[1].term, "sleep  sounds");
    // Tracked as "Sleep Sounds" but searched as "sleep  sounds": the match ignores case and
    // repeated spaces. The row keeps its text as searched, and only its id has the single space.
    EXPECT_TRUE(result->rows[1].tracked);
    EXPECT_EQ(result->rows[1].id(), "sleep sounds");
    EXPECT_EQ(result->rows[1].yourRank, 7);

    // Reading for an own app without an id gives nothing, whereas starting a run for one throws.
    TrackedApp withoutID = app;
    withoutID.id.reset();
    EXPECT_EQ(latest(*rig.db, withoutID, "com.theirs", us), std::nullopt);
}

}  // namespace
}  // namespace quorvel::TheirKeywords
