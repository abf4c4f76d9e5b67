// The competitors met in the stored result pages of an app's tracked phrases, and the tallies of the
// competitor finder they are folded into.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "support/RecordBuilders.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {
namespace MeasuredCompetitorsTests {

using testvalues::day;

// Keeps the order of the competitors, so a comparison with a literal list checks the ranking as
// well as who is in it. Tests that care about membership alone sort the result first.
std::vector<std::string> ids(const std::vector<FoundCompetitor>& competitors) {
    std::vector<std::string> out;
    for (const FoundCompetitor& competitor : competitors)
        out.push_back(competitor.app.storeID);
    return out;
}

// The position in the list is the place on the result page, counted from 1. An empty name is
// passed on unchanged, which lets a test hold an app the page does not name.
std::vector<SearchEntry> entries(const std::vector<std::pair<std::string, std::string>>& list) {
    std::vector<SearchEntry> out;
    for (const auto& [id, name] : list)
        out.push_back(SearchEntry{id, name, std::nullopt});
    return out;
}

// The rig must stay declared before the app, because members are initialised in order of
// declaration and the app is created through the rig.
class MeasuredCompetitorsTest : public ::testing::Test {
  protected:
    testing::RivalRig rig;
    TrackedApp mine = rig.app(Store::appStore, "111", "Notes", true);
    Market us = Market::appStore("us", "en");
    Market gb = Market::appStore("gb", "en");
    // Kept as text because observe() appends a time of day to the same string; day() turns it into
    // a Day where one is needed.
    const std::string today = "2025-03-20";
    const std::string yesterday = "2025-03-19";

    // The default start lies well before both days of the fixture, so a phrase counts as tracked
    // unless a test passes a later start.
    Phrase tracked(const TrackedApp& app, const Market& market, const std::string& text,
                   const std::string& since = "2025-01-01") {
        return rig.trackedOn(app, market, text, since);
    }

    // The time is 06:00 whatever the sample, so readings of one day differ by their sample number
    // and not by their time. Both ids are dereferenced, so the app and the phrase must already be
    // stored.
    void observe(const TrackedApp& app, const Phrase& phrase, const std::string& on, int64_t sample,
                 ObservationStatus status) {
        ObservationStore::record(
            *rig.db, {quorvel::testing::observationOf(day(on), *app.id, *phrase.id, sample, std::move(status),
                                                      testvalues::at(on + " 06:00:00.000"))});
    }
};

// Four phrases are in force today, with notes tracked in two countries. Each detail of the setup
// is there to move one of the expected values, so a changed page or reading shifts several of
// them.
TEST_F(MeasuredCompetitorsTest, FoldsTheStoredPagesOfTodayElseYesterday) {
    Phrase jot = tracked(mine, us, "jot");
    Phrase memo = tracked(mine, us, "memo");
    Phrase notesGB = tracked(mine, gb, "notes");
    Phrase notesUS = tracked(mine, us, "notes");
    // Starts the day after today, so neither its keyword nor the competitor F on its page may show
    // up in the reading.
    Phrase future = tracked(mine, us, "future", "2025-03-21");

    // The own app is second here: A is ahead of it, B and C are behind.
    ObservationStore::saveSerp(*rig.db, day(today), *notesUS.id,
                               entries({{"A", "Alpha"}, {"111", "Notes"}, {"B", ""}, {"C", "Gamma"}}));
    // This phrase has no page of today, so yesterday's is read. The own app is not on it, which
    // puts both B and A ahead.
    ObservationStore::saveSerp(*rig.db, day(yesterday), *notesGB.id, entries({{"B", ""}, {"A", "Alpha"}}));
    ObservationStore::saveSerp(*rig.db, day(today), *memo.id, entries({{"A", "Alpha"}, {"C", "Gamma"}}));
    ObservationStore::saveSerp(*rig.db, day(yesterday), *memo.id,
                               entries({{"D", "Delta"}}));  // today's page wins
    ObservationStore::saveSerp(*rig.db, day(today), *jot.id, entries({{"E", "Epsilon"}}));
    ObservationStore::saveSerp(*rig.db, day(today), *future.id, entries({{"F", "Phi"}}));
    // No final value for jot today: the highest sample, a correction, speaks for the page.
    observe(mine, jot, today, 0, ObservationStatus::measured(1));
    // Sample 2 is written before sample 1, so the highest number has to decide and not the last
    // one written. The page of jot then tallies nothing and E stays out.
    observe(mine, jot, today, 2, ObservationStatus::corrected("jots"));
    observe(mine, jot, today, 1, ObservationStatus::measured(1));
    // A final value decides over a later sample.
    observe(mine, memo, today, RankObservation::final, ObservationStatus::notRanked(250));
    // If this sample were heard instead of the final value, the page of memo would drop out and A
    // and C would each lose a keyword.
    observe(mine, memo, today, 3, ObservationStatus::corrected("memos"));

    // Both pages list B with an empty name, so its name has to come from here.
    StoreAppStore::saveStoreApps(
        *rig.db,
        {StoreApp{Store::appStore, "B", "us", "Beta", {}, testvalues::at("2025-03-20 05:00:00.000")}});
    rig.track(rig.app(Store::appStore, "C", "Gamma"), notesUS, "2025-03-01");  // already followed
    rig.app(Store::googlePlay, "A", "Alpha");                                  // followed in another store

    MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, mine, day(today));

    // The two notes phrases fold into one keyword, which gives three keywords from four phrases.
    EXPECT_EQ(measured.finder.keywords(), (std::vector<std::string>{"jot", "memo", "notes"}));
    EXPECT_EQ(measured.keywords(), 3);
    // Pages are counted here, not keywords: jot, memo and notes in two countries make 4. The
    // corrected page of jot counts as answered too.
    EXPECT_EQ(measured.finder.answered(), 4);
    EXPECT_EQ(measured.searchedKeywords(), 3);
    EXPECT_EQ(measured.days, (std::set<Day>{day(today), day(yesterday)}));
    EXPECT_EQ(measured.followed, (std::set<std::string>{"C"}));

    // A and C both have two keywords, but A was met in three searches and C in two. B also has two
    // searches but a single keyword, so it comes last.
    EXPECT_EQ(ids(measured.found()), (std::vector<std::string>{"A", "C", "B"}));
    // B drops out because it was met for one keyword only.
    EXPECT_EQ(ids(measured.close()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(ids(measured.best()), (std::vector<std::string>{"A", "C"}));
    // C is already followed, so it leaves both lists of apps to follow. B is missing from the best
    // but stays among all.
    EXPECT_EQ(ids(measured.bestToFollow()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(ids(measured.allToFollow()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(MeasuredCompetitors::topCount, 5);

    // Three searches compete for the lead of A. In notes us the own app is listed at 2, one
    // behind. In memo us and notes gb it is absent from a page of two, which gives absent(2). A is
    // first in memo and second in notes gb, so memo leads.
    const FoundCompetitor alpha = measured.found()[0];
    EXPECT_EQ(alpha.keywords, (std::vector<std::string>{"memo", "notes"}));
    EXPECT_EQ(alpha.ahead, (std::vector<std::string>{"memo", "notes"}));
    EXPECT_EQ(alpha.searches, 3);
    // A is also first for notes in the same country; the expected place is the one of memo, which
    // comes earlier among the keywords.
    EXPECT_EQ(alpha.best, (BestPlace{1, "memo", "us"}));
    EXPECT_EQ(alpha.countries, (std::vector<std::string>{"us", "gb"}));
    // Absent from a list outweighs a listed place behind the competitor; on an equal gap the better
    // rank leads.
    EXPECT_EQ(alpha.lead, (Lead{"memo", "us", 1, YourPlace::absent(2)}));

    const FoundCompetitor beta = measured.found()[2];
    EXPECT_EQ(beta.app.name, "Beta");  // named from the stored store apps
    // In us B is behind the own app, 3 against 2, but in gb the own app is absent. Being ahead in
    // one country is enough for the keyword.
    EXPECT_EQ(beta.ahead, (std::vector<std::string>{"notes"}));
    EXPECT_EQ(beta.searches, 2);

    // An ASSERT, since the next lines dereference the optional.
    ASSERT_TRUE(measured.changes);
    EXPECT_EQ(measured.changes->store, Store::appStore);
    EXPECT_EQ(measured.changes->today, day(today));
}

// The four cases run one after another on the same database, so every case has to set today's page
// of every phrase anew.
TEST_F(MeasuredCompetitorsTest, EachPhraseHasTodaysPageElseYesterdays) {
    // The pages are read in shares by phrase id: today's pages of either share alone, both or none.
    struct Case {
        std::string name;
        std::function<bool(int64_t)> hasToday;  // by phrase id
    };
    const std::vector<Case> cases = {
        {"none", [](int64_t) { return false; }},
        {"even ids", [](int64_t id) { return id % 2 == 0; }},
        {"odd ids", [](int64_t id) { return id % 2 == 1; }},
        {"all", [](int64_t) { return true; }},
    };
    const std::vector<Phrase> phrases = {tracked(mine, us, "jot"), tracked(mine, us, "memo"),
                                         tracked(mine, us, "notes"), tracked(mine, us, "pad")};
    // Yesterday's pages are written once and stay in place for all the cases.
    for (const Phrase& phrase : phrases)
        ObservationStore::saveSerp(*rig.db, day(yesterday), *phrase.id,
                                   entries({{"Y" + phrase.text, "Old"}}));
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        std::vector<std::string> expected;
        std::set<Day> days;
        for (const Phrase& phrase : phrases) {
            const bool fresh = one.hasToday(*phrase.id);
            // Saving an empty list has to leave the phrase without a page for today. Otherwise the
            // odd case would still read the pages that the even case stored for the even ids.
            ObservationStore::saveSerp(
                *rig.db, day(today), *phrase.id,
                fresh ? entries({{"T" + phrase.text, "New"}}) : std::vector<SearchEntry>{});
            // The first letter tells which day's page was read: for jot, Tjot is today's and Yjot
            // is yesterday's. Expectations follow from the real phrase ids, so they hold whatever
            // ids the database gives out.
            expected.push_back((fresh ? "T" : "Y") + phrase.text);
            // A set, so the case none expects yesterday alone, the case all expects today alone,
            // and a mix expects both.
            days.insert(day(fresh ? today : yesterday));
        }
        MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, mine, day(today));
        // The order of these competitors is not what is tested, so both sides are sorted before
        // they are compared.
        std::vector<std::string> found = ids(measured.found());
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(measured.days, days);
        // One page per phrase in every case: a phrase with pages of both days must not be counted
        // twice.
        EXPECT_EQ(measured.finder.answered(), 4);
    }
}

// Four phrases, each with one page and one competitor, so the ids found tell directly which pages
// were taken as corrected.
TEST_F(MeasuredCompetitorsTest, APageIsCorrectedAsTheReadingOfItsOwnDaySpeaks) {
    Phrase notes = tracked(mine, us, "notes");
    Phrase memo = tracked(mine, us, "memo");
    Phrase jot = tracked(mine, us, "jot");
    Phrase pad = tracked(mine, us, "pad");
    // Yesterday's pages alone, each with the competitor named after its phrase.
    ObservationStore::saveSerp(*rig.db, day(yesterday), *notes.id, entries({{"N", "N"}}));
    ObservationStore::saveSerp(*rig.db, day(yesterday), *memo.id, entries({{"M", "M"}}));
    ObservationStore::saveSerp(*rig.db, day(yesterday), *jot.id, entries({{"J", "J"}}));
    // The one page of today; the reading recorded for this phrase below is of yesterday.
    ObservationStore::saveSerp(*rig.db, day(today), *pad.id, entries({{"P", "P"}}));
    // A later sample that is no correction speaks over an earlier one that is.
    observe(mine, notes, yesterday, 0, ObservationStatus::corrected("nots"));
    // Sample 1 is a plain rank, so the page of notes is tallied and N is found.
    observe(mine, notes, yesterday, 1, ObservationStatus::measured(3));
    observe(mine, memo, yesterday, 0, ObservationStatus::measured(3));
    // The reverse order of the two states: now the later sample is the correction, and M drops
    // out.
    observe(mine, memo, yesterday, 1, ObservationStatus::corrected("memos"));
    // The final speaks over any sample.
    observe(mine, jot, yesterday, RankObservation::final, ObservationStatus::corrected("jots"));
    // The final value is a correction, so J drops out although this sample measured a rank.
    observe(mine, jot, yesterday, 2, ObservationStatus::measured(3));
    // Another day's correction is not this page's.
    observe(mine, pad, yesterday, RankObservation::final, ObservationStatus::corrected("pads"));

    MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, mine, day(today));
    std::vector<std::string> found = ids(measured.found());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"N", "P"}));
    // The corrected pages of memo and jot are answered too, so the count is 4 while two
    // competitors are found.
    EXPECT_EQ(measured.finder.answered(), 4);
    EXPECT_EQ(measured.days, (std::set<Day>{day(today), day(yesterday)}));
}

TEST_F(MeasuredCompetitorsTest, BeforeTheDaysMeasurementYesterdaysPagesStandInForEveryPhrase) {
    // Today has no page at all: yesterday's pages and their corrections are read beside the trackings.
    Phrase notes = tracked(mine, us, "notes");
    Phrase memo = tracked(mine, us, "memo");
    Phrase jot = tracked(mine, gb, "jot");
    // A is ahead of the own app here and behind it on the page of memo, so notes alone is expected
    // among the keywords where A is ahead.
    ObservationStore::saveSerp(*rig.db, day(yesterday), *notes.id,
                               entries({{"A", "Alpha"}, {"111", "Notes"}}));
    ObservationStore::saveSerp(*rig.db, day(yesterday), *memo.id,
                               entries({{"111", "Notes"}, {"A", "Alpha"}}));
    ObservationStore::saveSerp(*rig.db, day(yesterday), *jot.id, entries({{"J", "Jay"}}));
    observe(mine, jot, yesterday, RankObservation::final, ObservationStatus::corrected("jots"));
    // Tracking a phrase for A makes it a followed app, which must appear both in the followed ids
    // and in the apps whose changes are read.
    rig.track(rig.app(Store::appStore, "A", "Alpha"), notes, "2025-03-01");

    MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, mine, day(today));
    EXPECT_EQ(measured.days, (std::set<Day>{day(yesterday)}));
    EXPECT_EQ(measured.finder.answered(), 3);
    // The corrected search for jot still counts as a searched keyword.
    EXPECT_EQ(measured.searchedKeywords(), 3);
    EXPECT_EQ(ids(measured.found()), (std::vector<std::string>{"A"}));  // the corrected page tallies nothing
    EXPECT_EQ(measured.found()[0].ahead, (std::vector<std::string>{"notes"}));
    EXPECT_EQ(measured.followed, (std::set<std::string>{"A"}));
    ASSERT_TRUE(measured.changes);
    EXPECT_EQ(measured.changes->followed.size(), 1u);
}

// The rival is the app the reading is made for and the user has no app in Google Play. The rival
// then takes the user's place: it is left out of the competitors, and they are compared with its
// rank.
TEST_F(MeasuredCompetitorsTest, AppWithoutOwnAppInItsStoreStandsForTheUser) {
    TrackedApp rival = rig.app(Store::googlePlay, "com.rival", "Rival");
    Phrase notes = tracked(rival, Market::googlePlay("us", "en"), "notes");
    ObservationStore::saveSerp(*rig.db, day(today), *notes.id,
                               entries({{"com.rival", "Rival"}, {"com.other", "Other"}}));

    MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, rival, day(today));
    std::vector<FoundCompetitor> found = measured.found();
    ASSERT_EQ(ids(found), (std::vector<std::string>{"com.other"}));
    // The other app is second and the rival first, so there is no keyword where it is ahead and no
    // lead to report.
    EXPECT_TRUE(found[0].ahead.empty());
    EXPECT_FALSE(found[0].lead);
    EXPECT_EQ(measured.days, (std::set<Day>{day(today)}));
}

// Two own apps in one store, each with one linked competitor whose listing changed: each app's reading
// holds its own competitor's changes only.
TEST_F(MeasuredCompetitorsTest, AnAppsChangesAreThoseOfItsOwnCompetitors) {
    // A second own app in the same store as the fixture's, so the store alone cannot tell whose
    // competitor is whose.
    TrackedApp other = rig.app(Store::appStore, "222", "Ledger", true);
    TrackedApp notesRival = rig.app(Store::appStore, "501", "Coin Keeper");
    TrackedApp ledgerRival = rig.app(Store::appStore, "502", "Spendwise");
    // The link names the competitor first and the own app second. No phrase is tracked in this
    // test, so the link is what ties each rival to its app.
    CompetitorStore::recordCompetitor(*rig.db, *notesRival.id, *mine.id, day("2025-01-01"));
    CompetitorStore::recordCompetitor(*rig.db, *ledgerRival.id, *other.id, day("2025-01-01"));
    rig.event(notesRival, "us", ListingField::subtitle, "Old", "New", "2025-03-10");
    rig.event(ledgerRival, "us", ListingField::name, "Spend", "Spendwise", "2025-03-11");

    // Puts the followed apps and the changed apps into one list with different prefixes, so a
    // single comparison covers both. A competitor of the other app in either list would add an
    // entry and fail it.
    const auto changedApps = [&](const TrackedApp& app) {
        MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, app, day(today));
        std::vector<std::string> out;
        for (const TrackedApp& followed : measured.changes->followed)
            out.push_back("followed " + followed.storeID);
        for (const RivalChange& change : measured.changes->all)
            out.push_back("changed " + change.app.storeID);
        return out;
    };
    EXPECT_EQ(changedApps(mine), (std::vector<std::string>{"followed 501", "changed 501"}));
    EXPECT_EQ(changedApps(other), (std::vector<std::string>{"followed 502", "changed 502"}));
}

// A tracked phrase without any stored page still counts as a keyword, but not as a searched one.
// The changes are present all the same, since they do not depend on result pages.
TEST_F(MeasuredCompetitorsTest, NothingMeasuredGivesAnEmptyReading) {
    tracked(mine, us, "notes");
    MeasuredCompetitors measured = CompetitorFinder::measured(*rig.db, mine, day(today));
    EXPECT_EQ(measured.keywords(), 1);
    EXPECT_EQ(measured.searchedKeywords(), 0);
    EXPECT_TRUE(measured.days.empty());
    EXPECT_TRUE(measured.found().empty());
    EXPECT_TRUE(measured.changes);
}

// App 1 is the user's own and app 3 belongs to the Mac store, which counts as a store of its own,
// so 2 is left. A store without apps gives an empty set.
TEST(CompetitorFollow, FollowedAreTheOtherAppsOfTheStore) {
    testing::RivalRig rig;
    rig.app(Store::appStore, "1", "Mine", true);
    rig.app(Store::appStore, "2", "Theirs");
    rig.app(Store::mac, "3", "Mac theirs");
    EXPECT_EQ(CompetitorFollow::followed(Store::appStore, *rig.db), (std::set<std::string>{"2"}));
    EXPECT_TRUE(CompetitorFollow::followed(Store::googlePlay, *rig.db).empty());
}

// The finder on hand-made pages.
class CompetitorFinderTest : public ::testing::Test {
  protected:
    Market us = Market::appStore("us", "en");
    // Built by hand with id 1, as these tests give the finder its pages directly and need no
    // database.
    TrackedApp mine{1, Store::appStore, "mine", "Mine", true, {}};

    // The list of ids gives the ranking, while the entries on top supply names and subtitles.
    // Without entries the page still ranks its apps but names none of them.
    static SearchResult page(std::vector<std::string> list, std::vector<SearchEntry> top = {}) {
        SearchPage result;
        result.ids = std::move(list);
        result.top = std::move(top);
        return SearchResult::page(std::move(result));
    }
};

// The second notes is dropped, while Notes stays because keywords are compared with case.
TEST_F(CompetitorFinderTest, KeywordsKeepFirstOccurrenceAndCase) {
    CompetitorFinder finder({"notes", "Notes", "notes", "memo"}, {mine});
    EXPECT_EQ(finder.keywords(), (std::vector<std::string>{"notes", "Notes", "memo"}));
}

TEST_F(CompetitorFinderTest, TalliesTheFirstTenWithoutTheUsersApps) {
    CompetitorFinder finder({"notes"}, {mine});
    // Twelve apps with the own one at place 3. The cut at ten comes before the own app is taken
    // out, so nine competitors remain, a to i, and j at place 11 is already too far down.
    std::vector<std::string> list = {"a", "b", "mine", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    std::vector<SearchEntry> named;
    for (const std::string& id : list)
        named.push_back(SearchEntry{id, "App " + id, std::string(" \n")});
    finder.add(page(list, named), {"notes", us});
    // A search that was offline or failed counts as unanswered and leaves the tallies alone.
    finder.add(SearchResult::offline(), {"notes", us});
    finder.add(SearchResult::failed(FailureReason::transient), {"notes", us});

    std::vector<FoundCompetitor> all = finder.all(Store::appStore);
    EXPECT_EQ(ids(all), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    // The own app is third, so a and b are ahead and have a lead; c at place 4 is behind and has
    // none.
    EXPECT_EQ(all[0].lead, (Lead{"notes", "us", 1, YourPlace::ranked(3)}));
    EXPECT_EQ(all[1].lead, (Lead{"notes", "us", 2, YourPlace::ranked(3)}));
    EXPECT_FALSE(all[2].lead);
    EXPECT_FALSE(all[0].app.subtitle);  // a subtitle of white space only is none
    EXPECT_EQ(finder.answered(), 1);
    EXPECT_EQ(finder.unanswered(), 2);
    EXPECT_TRUE(finder.all(Store::googlePlay).empty());
}

// The results belong to another spelling than the keyword, so a and b are not tallied, yet the
// search was made and counts as answered and searched.
TEST_F(CompetitorFinderTest, CorrectedPageCountsButTalliesNothing) {
    CompetitorFinder finder({"notse", "memo"}, {mine});
    SearchPage corrected;
    corrected.ids = {"a", "b"};
    corrected.spellCorrection = "notes";
    finder.add(SearchResult::page(corrected), {"notse", us});
    EXPECT_TRUE(finder.all(Store::appStore).empty());
    EXPECT_EQ(finder.answered(), 1);
    EXPECT_EQ(finder.searchedKeywords(Store::appStore), 1);
}

// An empty name does not count as naming the app: the first page leaves a unnamed, the second
// calls it Later, and the third comes too late to change that. The subtitle is kept without the
// spaces around it.
TEST_F(CompetitorFinderTest, NameComesFromTheFirstPageThatNamesIt) {
    CompetitorFinder finder({"notes"}, {mine});
    finder.add(page({"a", "b"}, {SearchEntry{"a", "", std::nullopt}}), {"notes", us});
    finder.add(page({"a"}, {SearchEntry{"a", "Later", std::string("  Sub  ")}}),
               {"notes", Market::appStore("gb", "en")});
    finder.add(page({"a"}, {SearchEntry{"a", "Latest", std::nullopt}}),
               {"notes", Market::appStore("fr", "fr")});
    std::vector<FoundCompetitor> named = finder.ranked(Store::appStore);
    ASSERT_EQ(ids(named), (std::vector<std::string>{"a"}));  // b has no name
    EXPECT_EQ(named[0].app.name, "Later");
    EXPECT_EQ(named[0].app.subtitle, "Sub");
}

TEST_F(CompetitorFinderTest, EqualCompetitorsAreOrderedByNameThenStoreID) {
    CompetitorFinder finder({"one"}, {mine});
    finder.add(
        page({"z", "y", "x"}, {SearchEntry{"z", "Same", std::nullopt}, SearchEntry{"y", "Same", std::nullopt},
                               SearchEntry{"x", "Other", std::nullopt}}),
        {"one", us});
    // This page has no entries, so the names come from the page before. It swaps y and z, which
    // gives both the best rank 1, while x is third on both pages.
    finder.add(page({"y", "z", "x"}), {"one", Market::appStore("gb", "en")});
    // Both z and y: one keyword, two searches, best rank 1.
    EXPECT_EQ(ids(finder.ranked(Store::appStore)), (std::vector<std::string>{"y", "z", "x"}));
    // The names are the same too, so the store id puts y first. By name alone x would lead, since
    // Other sorts before Same, so the rank has to be compared earlier.
    EXPECT_EQ(ids(finder.best(Store::appStore, 2)), (std::vector<std::string>{"y", "z"}));
    // A limit of 0 gives an empty list.
    EXPECT_TRUE(finder.best(Store::appStore, 0).empty());
}

// App a is met for both keywords and b for one alone. Close therefore keeps a, while the ranked
// list still holds both.
TEST_F(CompetitorFinderTest, CloseNeedsTwoKeywordsWhenThereAreTwo) {
    CompetitorFinder finder({"one", "two"}, {mine});
    std::vector<SearchEntry> names = {{"a", "A", std::nullopt}, {"b", "B", std::nullopt}};
    finder.add(page({"a", "b"}, names), {"one", us});
    finder.add(page({"a"}, names), {"two", us});
    EXPECT_EQ(ids(finder.close(Store::appStore)), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ids(finder.ranked(Store::appStore)), (std::vector<std::string>{"a", "b"}));
}

}  // namespace MeasuredCompetitorsTests
}  // namespace quorvel
