// The state of an app's weekly better-keyword search over a real database, and the to-do page's
// lines for each of its shapes.
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/HostDayStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "support/RecordBuilders.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace BetterKeywordsWeekTests {

using BetterKeywords::Found;
using BetterKeywords::Week;
using testvalues::day;

const Day wednesday = day("2024-05-15");
// Both this day and 19 May, when the next search is due, are Sundays. The week named 5 May is the
// one in progress on Wednesday 15 May, so its searches below fall between 12 and 15 May.
const Day scanWeek = day("2024-05-05");
const Instant now = testvalues::at("2024-05-15 10:00:00.000");

struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp app = testing::followApp(*db, Store::appStore, "900", "Dreamy", true);

    // Rank, popularity and difficulty stay unset because the state of the week depends on which
    // searches were made, when and where, not on how good the finds are.
    void find(const Market& market, const std::string& term, Day on, Day week, bool answered = true) {
        Found made;
        made.term = term;
        made.answered = answered;
        made.depth = 250;
        made.day = on;
        OpportunityStore::saveOpportunity(*db, made, *app.id, market, week, now);
    }
    // Everything is read from the database at the time of the call, so a test can change one thing
    // and ask again. Passing reasons as true also works out which markets have few figures to
    // compare with.
    std::optional<Week> week(const TrackedApp& which, bool reasons = false) const {
        return BetterKeywords::week(*db, which, wednesday, StoreAppStore::unreleasedApps(*db),
                                    db->trackings(), reasons);
    }
};

// The first check is the control: an own, released App Store app has a week. Each of the four
// others departs from it in one respect, be it the store, the draft id, the ownership or the
// unreleased mark, so each exclusion is tested separately.
TEST(BetterKeywordsWeek, OnlyReleasedOwnAppsOutsideTheMacStoreHaveAWeek) {
    Rig rig;
    EXPECT_TRUE(rig.week(rig.app));
    const TrackedApp mac = testing::followApp(*rig.db, Store::mac, "77", "Desk", true);
    const TrackedApp draft = testing::followApp(*rig.db, Store::appStore, "draft-2", "Draft", true);
    const TrackedApp rival = testing::followApp(*rig.db, Store::appStore, "88", "Rival", false);
    const TrackedApp soon = testing::followApp(*rig.db, Store::appStore, "99", "Soon", true);
    // The mark is stored apart from the app record, and the helper passes the list of unreleased
    // apps anew on each call, so it has to be set before the loop below.
    StoreAppStore::setUnreleased(*rig.db, *soon.id, true);
    for (const TrackedApp& app : {mac, draft, rival, soon})
        EXPECT_EQ(rig.week(app), std::nullopt) << app.name;
}

TEST(BetterKeywordsWeek, TheWeekItsSearchesAndWhenTheNextComes) {
    Rig rig;
    const Market us = Market::appStore("us", "en");
    const Market gb = Market::appStore("gb", "en");
    const Market ae = Market::appStore("ae", "en");
    rig.find(gb, "white noise", day("2024-05-13"), scanWeek);
    rig.find(us, "White  noise", day("2024-05-14"), scanWeek);
    rig.find(ae, "rain", day("2024-05-15"), scanWeek);
    // Being the earliest search, it would also move the first day to 12 May if it were counted.
    // The expected range starts on 13 May.
    rig.find(us, "dreamy", day("2024-05-12"), scanWeek, false);  // an app's name: not counted
    rig.find(Market::googlePlay("us", "en"), "storm", day("2024-05-13"), scanWeek);

    const Week searching = *rig.week(rig.app);
    // The count of 3 covers the answered App Store finds of the three markets. The countries come
    // in display order, neither by search day nor by alphabet. There is no next day yet, because
    // the week is not marked as finished.
    EXPECT_EQ(searching,
              (Week{scanWeek,
                    Store::appStore,
                    false,
                    std::nullopt,
                    Week::Searches{scanWeek, 3, {"us", "gb", "ae"}, day("2024-05-13"), day("2024-05-15")},
                    {},
                    false}));

    // The stored text is the date of the week that was finished. It must equal scanWeek for the
    // state to turn to done, and the next search then falls 14 days after that date, on 19 May.
    SettingStore::setSetting(*rig.db, OpportunityScan::weekKey, "2024-05-05");
    const Week done = *rig.week(rig.app);
    EXPECT_TRUE(done.done);
    EXPECT_EQ(done.next, day("2024-05-19"));
}

TEST(BetterKeywordsWeek, LastWeeksSearchesStandInWhenThisWeekFoundNothing) {
    Rig rig;
    // This search belongs to the week of 28 April. The result keeps that older date in its
    // searches, which is how the summary can tell them from those of the current week.
    rig.find(Market::appStore("us", "en"), "rain", day("2024-05-08"), scanWeek.adding(-7));
    const Week week = *rig.week(rig.app);
    ASSERT_TRUE(week.latest);
    EXPECT_EQ(week.latest->week, scanWeek.adding(-7));
}

// The line depends on three things: whether the week is done, whether there are searches, and
// whether these belong to the current week. Old searches count while the week is open, but once it
// is done they are ignored and the line says that there was nothing to search.
TEST(BetterKeywordsWeek, TheSummaryLineOfEachShape) {
    const Day next = day("2024-05-19");
    // First and last day are equal, which selects the wording with a single date. The two-day
    // value below gets the wording with a range.
    const Week::Searches oneDay{scanWeek, 2, {"us"}, day("2024-05-13"), day("2024-05-13")};
    const Week::Searches twoDays{scanWeek, 12, {"us", "fr"}, day("2024-05-13"), day("2024-05-14")};
    // It spans 6 to 8 May, and the line quotes the last day, 8 May.
    const Week::Searches lastWeek{scanWeek.adding(-7), 1, {"us"}, day("2024-05-06"), day("2024-05-08")};
    namespace ToDo = Strings::ToDo;
    const std::vector<std::pair<Week, std::string>> cases = {
        {Week{scanWeek, Store::appStore, false, std::nullopt, std::nullopt, {}, false}, ToDo::firstSearch()},
        {Week{scanWeek, Store::appStore, true, next, std::nullopt, {}, false},
         ToDo::nothingToSearch("19 May")},
        {Week{scanWeek, Store::appStore, false, std::nullopt, twoDays, {}, false},
         ToDo::searching(ToDo::phrases(12), "United States and France")},
        {Week{scanWeek, Store::appStore, true, next, oneDay, {}, false},
         ToDo::searchedOn("13 May", ToDo::phrases(2), "United States", "19 May")},
        {Week{scanWeek, Store::appStore, true, next, twoDays, {}, false},
         ToDo::searchedFrom("13 May", "14 May", ToDo::phrases(12), "United States and France", "19 May")},
        {Week{scanWeek, Store::appStore, false, std::nullopt, lastWeek, {}, false},
         ToDo::lastSearched("8 May", ToDo::phrases(1), "United States")},
        {Week{scanWeek, Store::appStore, true, next, lastWeek, {}, false}, ToDo::nothingToSearch("19 May")},
    };
    for (const auto& [week, line] : cases)
        EXPECT_EQ(week.summary(), line);
}

TEST(BetterKeywordsWeek, TheSummaryInFrench) {
    const Week::Searches twoDays{scanWeek, 12, {"us", "fr"}, day("2024-05-13"), day("2024-05-14")};
    const Week done{scanWeek, Store::appStore, true, day("2024-05-19"), twoDays, {}, false};
    // The expected text is built inside the same language scope as the summary, because the phrase
    // count and the sentence also change with the language. Dates become day and month in figures,
    // and the country names are translated.
    textcases::in(UILanguage::fr, [&] {
        EXPECT_EQ(done.summary(), Strings::ToDo::searchedFrom("13/05", "14/05", Strings::ToDo::phrases(12),
                                                              "États-Unis et France", "19/05"));
    });
}

// The title depends on whether the week is done: finished gives the final wording, unfinished the
// one that says not yet. The lines below it then collect each reason that applies, in a fixed
// order.
TEST(BetterKeywordsWeek, TheEmptyStateSaysWhyNoBetterKeywordCame) {
    namespace ToDo = Strings::ToDo;
    const Week::Searches searched{scanWeek, 4, {"us"}, day("2024-05-13"), day("2024-05-13")};
    // Done, with searches of its own week, so the first line can say that nothing found beats the
    // user's keywords. The two countries are then named together in one line.
    const Week done{scanWeek, Store::appStore, true, day("2024-05-19"), searched, {"us", "gb"}, false};
    EXPECT_EQ(done.emptyTitle(), ToDo::noBetter());
    EXPECT_EQ(done.emptyLines(),
              (std::vector<std::string>{ToDo::noneBeatsYours(),
                                        ToDo::fewToCompare("United States and United Kingdom")}));
    // The store itself brings the first reason and the busy flag the second, with no searches
    // needed for either.
    const Week play{scanWeek, Store::googlePlay, false, std::nullopt, std::nullopt, {}, true};
    EXPECT_EQ(play.emptyTitle(), ToDo::noBetterYet());
    EXPECT_EQ(play.emptyLines(),
              (std::vector<std::string>{ToDo::playTopThirtyOnly(),
                                        ToDo::storeBusy(Strings::storeSubject(Store::googlePlay))}));
}

TEST(BetterKeywordsWeek, AStoppedSearchHostIsBusyUntilTheWeekIsDoneAndFewFiguresAreNamed) {
    Rig rig;
    const Phrase phrase =
        rig.db->addPhrase(rig.db->addConcept("sleep").id.value(), Market::appStore("us", "en"), "sleep");
    rig.db->track(*rig.app.id, *phrase.id, wednesday.adding(-9));
    // The state is saved for the same day that the rig passes as today, and under the host that
    // searches the App Store, so this app's search is the one affected.
    HostDayStore::saveHostDayState(*rig.db, wednesday, searchHost(Store::appStore),
                                   R"({"openings":3,"stopped":"blocked"})");

    // The single tracked phrase has neither popularity nor stored results, so us lacks figures of
    // both kinds and is named.
    const Week busy = *rig.week(rig.app, true);
    EXPECT_TRUE(busy.storeBusy);
    EXPECT_EQ(busy.fewToCompare, std::vector<std::string>{"us"});
    EXPECT_TRUE(rig.week(rig.app, false)->fewToCompare.empty());

    // The stopped host is still in the database. Finishing the week is what clears the flag,
    // because no search is waiting for that host any more.
    SettingStore::setSetting(*rig.db, OpportunityScan::weekKey, "2024-05-05");
    EXPECT_FALSE(rig.week(rig.app, true)->storeBusy);
}

// A tracked text of the market and the figures it has: Apple's popularity, else an estimate, and the
// stored results its difficulty comes from.
struct Text {
    // With all three left false, this is a tracked text with no figures: it takes a place among
    // the texts but adds nothing to the counts.
    bool popularity = false;
    bool estimate = false;
    bool difficulty = false;
};

// The popularity count is the larger of Apple's figures and the estimates, never their sum, and
// the difficulties are counted separately. A market has few figures when either count is below
// three.
TEST(BetterKeywordsWeek, AMarketHasFewFiguresWhenItsTextsGiveFewerThanThreeOfAKind) {
    const Market us = Market::appStore("us", "en");
    const auto blanks = [](size_t count) { return std::vector<Text>(count); };
    // The first list is taken by value so that it can be extended and returned while the caller's
    // list stays unchanged.
    const auto joined = [](std::vector<Text> a, const std::vector<Text>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Text> three(3, Text{true, false, true});
    struct Case {
        std::string name;
        std::vector<Text> texts;
        bool few;
    };
    // The long runs of blanks place the figures far down the tracked texts, so a count that gave
    // up early would wrongly report few. The third case shows that the figures need not belong to
    // the same texts. In the last one, two of Apple's and two estimates give 2, which is too few
    // despite three difficulties.
    const std::vector<Case> cases = {
        {"three texts with both figures", three, false},
        {"the figures only after forty texts without", joined(blanks(40), three), false},
        {"difficulties first, popularities after forty texts",
         joined(joined(std::vector<Text>(3, Text{false, false, true}), blanks(40)),
                std::vector<Text>(3, Text{true, false, false})),
         false},
        {"none among sixty texts", blanks(60), true},
        {"three popularities but two difficulties",
         joined(blanks(20), {{true, false, true}, {true, false, true}, {true, false, false}}), true},
        {"two of Apple's and two estimates do not make three",
         joined(blanks(10),
                {{true, false, true}, {true, false, true}, {false, true, true}, {false, true, false}}),
         true},
    };
    for (const Case& c : cases) {
        // A new database for each case, so figures saved for one cannot raise the counts of the
        // next.
        Rig rig;
        std::vector<StoreApp> stored;
        std::vector<SearchEntry> results;
        // One set of six apps serves each text that should have a difficulty. They are stored
        // once, before the texts, and linked to them through the ids in the results.
        for (int64_t i = 1; i <= 6; ++i) {
            results.push_back({"s" + std::to_string(i), "App", std::nullopt});
            StoreApp app;
            app.store = Store::appStore;
            app.storeID = "s" + std::to_string(i);
            app.country = "us";
            app.name = "App";
            app.face = AppFace{std::nullopt, 4.0, i * 100};
            stored.push_back(app);
        }
        StoreAppStore::saveStoreApps(*rig.db, stored);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // The number makes each text different, which matters because equal texts in a market
            // count once.
            const std::string text = "word " + std::to_string(i);
            const Phrase phrase = rig.db->addPhrase(rig.db->addConcept(text).id.value(), us, text);
            rig.db->track(*rig.app.id, *phrase.id, wednesday.adding(-9));
            if (c.texts[i].popularity)
                PopularityStore::savePopularity(*rig.db, {{text, "us", "2024-W19", 40}}, now);
            if (c.texts[i].estimate)
                PopularityStore::savePopularityEstimate(*rig.db,
                                                        PopularityEstimate::made(2, 1, "wo", wednesday), text,
                                                        Store::appStore, "us", now);
            // Results are attached to the phrase id and to the day treated as today, whereas the
            // popularity figures above are found by text and country.
            if (c.texts[i].difficulty)
                ObservationStore::saveSerp(*rig.db, wednesday, *phrase.id, results);
        }
        // The counts of the market's whole baseline, read at once, say the same.
        const std::vector<TrackingRow> rows = rig.db->trackings();
        std::vector<int64_t> ids;
        for (const TrackingRow& row : rows)
            ids.push_back(*row.phrase.id);
        const auto read = BetterKeywords::tops(*rig.db, ids, wednesday);
        const BetterKeywords::Baseline whole =
            BetterKeywords::baseline(*rig.db, us, rows, BetterKeywords::topsRead(read));
        // Worked through for the last case: two of Apple's figures and two estimates give a
        // maximum of 2, below the minimum, so this is true whatever the difficulties. The casts
        // bring the unsigned sizes to the signed type before the comparison.
        const bool wholeFew = static_cast<int64_t>(std::max(whole.apple.size(), whole.estimated.size())) <
                                  BetterKeywords::fewestTracked ||
                              static_cast<int64_t>(whole.difficulty.size()) < BetterKeywords::fewestTracked;
        EXPECT_EQ(wholeFew, c.few) << c.name;
        // The week must reach the same verdict as the full baseline above. Checking both against
        // the expected flag shows which of the two went wrong when they part.
        EXPECT_EQ(rig.week(rig.app, true)->fewToCompare,
                  c.few ? std::vector<std::string>{"us"} : std::vector<std::string>{})
            << c.name;
    }
}

}  // namespace BetterKeywordsWeekTests
}  // namespace quorvel
