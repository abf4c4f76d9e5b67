// The weekly opportunity scan over a real database: the scan week, the candidates it searches from the
// day's recorded autocomplete lists, what it stores of each answer, the popularity it gives, its budget
// spread over launches, and the stops that leave the week unfinished.
#include "QuorvelCore/BetterKeywords/OpportunityScan.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/HostDayStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Database/SuggestionStore.h"
#include "QuorvelCore/GooglePlay/PlaySuggest.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/Demand.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace OpportunityScanTests {

using BetterKeywords::Found;
using BetterKeywords::Source;
using OpportunityScan::Report;
using OpportunityScan::Stop;
using testing::FakeSearchService;
using testing::followApp;
using testvalues::day;

const Market usPlay = Market::googlePlay("us", "en");
const Market usPhone = Market::appStore("us", "en");
// The scan goes back to the Sunday before the current calendar week's own: 16 December lies in the
// week that starts on Sunday the 13th, so the week scanned starts seven days earlier, on the 6th.
const Day today = day("2026-12-16");  // a Wednesday: the scan week is Sunday 6 December
const Day scanWeek = day("2026-12-06");
const Instant now = testvalues::at("2026-12-16 10:00:00.000");

// Google Play's recorded autocomplete answer for "pand": pandora, panda express app, panda, panda vpn,
// panda games.
std::vector<std::string> playOfPand() {
    return PlaySuggest::parse(fixtures::storeFixture("play-autocomplete/pand-en-us-2026.txt"));
}
std::vector<std::string> playPhotoEditors() {
    return PlaySuggest::parse(fixtures::handMade("play-autocomplete", "two-suggestions.txt"));
}

// One database and one scripted search service, shared by every call made on the rig. Calling run
// several times on the same rig therefore plays successive launches that see what the earlier ones
// stored.
struct Rig {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();

    TrackedApp app(Store store, const std::string& storeID, const std::string& name, bool mine = true) {
        return followApp(*db, store, storeID, name, mine);
    }
    // Numbers the concept labels, so that tracking the same text for several apps gives distinct
    // concepts: three calls with "panda" create "panda 1", "panda 2" and "panda 3".
    int64_t concepts = 0;

    // Builds the whole chain a tracking needs, from concept to phrase to tracking, and dates it
    // twenty days before today so that the term counts as tracked well before the scan week.
    void track(const TrackedApp& app, const Market& market, const std::string& text) {
        const std::string label = text + " " + std::to_string(++concepts);
        const Phrase phrase = db->addPhrase(db->addConcept(label).id.value(), market, text);
        db->track(*app.id, *phrase.id, today.adding(-20));
    }
    // The day's lists of the market, as the daily estimation keeps them.
    void lists(const Market& market, const std::string& prefix, const std::vector<std::string>& terms) {
        // The lists must be stored under today and the market's cache key, because that is where
        // the scan looks for its candidates and where an estimate finds a prefix it need not ask
        // for again.
        SuggestionStore::saveSuggestions(*db, today, Demand::cacheKey(market), prefix, terms, now);
    }
    // Without arguments this is an ordinary launch: the full budget and an empty function for the
    // Apple figures. Tests pass a smaller budget to stop a launch part of the way through the
    // week.
    Report run(int64_t budget = OpportunityScan::searchesPerLaunch,
               const OpportunityScan::ApplePopularity& apple = {}) const {
        return OpportunityScan::run(db, search, today, now, apple, budget);
    }
    // Empty until a launch finishes the week, then the scan week's Sunday as text. It is the mark
    // by which a later launch knows that there is nothing left to do.
    std::optional<std::string> weekSetting() const {
        return SettingStore::setting(*db, OpportunityScan::weekKey);
    }
    std::vector<Found> finds(const TrackedApp& app, const Market& market) const {
        return OpportunityStore::opportunities(*db, *app.id, market, scanWeek);
    }
};

// A Google Play app tracked on "panda", with the recorded list of the day as its autocomplete: the
// candidates are "panda express app", "panda games", "panda vpn" and "pandora", in that order.
struct PandaRig : Rig {
    // The base Rig is constructed before this member, so the database that app() writes to already
    // exists when the initialiser runs.
    TrackedApp bamboo = app(Store::googlePlay, "com.bamboo", "Bamboo");

    PandaRig() {
        // The recorded answer holds five terms, but "panda" itself is tracked here and so drops
        // out, which leaves the four candidates.
        track(bamboo, usPlay, "panda");
        lists(usPlay, "panda", playOfPand());
        // This second list lets the estimate of "panda express app" find the term after "pand"
        // without a request. The shorter prefixes "pa" and "pan" have no stored list and are asked
        // for.
        lists(usPlay, "pand", playOfPand());
        // The tracked app stands second on this page, which makes this the one candidate with a
        // rank, and so the one that gets a popularity.
        search->onSearch("panda express app", {testing::pageResult({"com.express", "com.bamboo"})});
        search->onSearch("panda games", {testing::pageResult({"com.games"})});
        // A failure that concerns this term alone does not end the launch: it is stored as an
        // unanswered find and the scan goes on to "pandora". Compare the failures that stop a
        // launch, further down.
        search->onSearch("panda vpn", {SearchResult::failed(FailureReason::appNotFound)});
        // The first result bears the searched word as its own name, so the search counts as
        // navigational: people typing it want that app. It is stored as not answered.
        search->onSearch("pandora", {testing::namedPage({{"com.pandora", "Pandora - Music & Podcasts"}})});
        // Estimating "panda express app": not after "pa" nor "pan", second after "pand".
        search->onSuggestions("pa", playPhotoEditors());
        search->onSuggestions("pan", std::vector<std::string>{});
    }
};

// Builds the row a Google Play search of today is expected to leave, so that whole finds can be
// compared. The fixed depth of 30 is the Play value; App Store finds carry 250.
Found find(std::string term, bool answered, std::optional<int64_t> rank, std::optional<int64_t> popularity,
           bool estimated = true) {
    Found found;
    found.term = std::move(term);
    found.source = Source::suggested;
    found.answered = answered;
    found.rank = rank;
    found.depth = 30;
    found.popularity = popularity;
    // A find without a popularity reads back as not estimated, so the flag has to be cleared here
    // whatever the caller passed, or the comparison with the stored row would fail.
    found.estimated = popularity ? estimated : false;
    found.day = today;
    return found;
}

// The cases cover both ends of a week and a change of year. Saturday 18 May still scans 5 May,
// while Sunday the 19th moves on to the 12th. Friday 1 January 2027 lies in the week of 27
// December, so it scans the 20th.
TEST(OpportunityScanWeek, EveryDayOfACalendarWeekScansTheWeekBefore) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2024-05-12", "2024-05-05"}, {"2024-05-15", "2024-05-05"}, {"2024-05-18", "2024-05-05"},
        {"2024-05-19", "2024-05-12"}, {"2027-01-01", "2026-12-20"}, {"2027-01-03", "2026-12-27"},
    };
    for (const auto& [on, sunday] : cases)
        EXPECT_EQ(OpportunityScan::week(day(on)), day(sunday)) << on;
}

TEST(OpportunityScanRun, SearchesTheCandidatesStoresEachAnswerAndFinishesTheWeek) {
    PandaRig rig;
    int64_t appleAsked = 0;  // Google Play has no Apple figure to ask for
    // Counts its calls and answers no figures, so a call made by mistake for a Google Play market
    // shows in the counter and not in the popularity.
    const OpportunityScan::ApplePopularity apple = [&](const std::vector<std::string>&, const Market&) {
        ++appleAsked;
        return std::optional<std::map<std::string, int64_t>>();
    };
    // Every result page counts as searched, the navigational one too; the unanswered search does not.
    EXPECT_EQ(rig.run(OpportunityScan::searchesPerLaunch, apple), (Report{3, 1, true, std::nullopt}));
    EXPECT_EQ(appleAsked, 0);
    EXPECT_EQ(rig.search->searchedTerms(),
              (std::vector<std::string>{"panda express app", "panda games", "panda vpn", "pandora"}));
    // 95 − 12 × (4 − 1) − 2 × (2 − 1): second after typing "pand".
    EXPECT_EQ(rig.finds(rig.bamboo, usPlay),
              (std::vector<Found>{find("panda express app", true, 2, 57),
                                  find("panda games", true, std::nullopt, std::nullopt),
                                  find("panda vpn", false, std::nullopt, std::nullopt),
                                  find("pandora", false, std::nullopt, std::nullopt)}));
    // The estimate is also kept in the shared popularity table, with what it was derived from: a
    // prefix of 4 letters, position 2 in its list, and the day. That is what a later scan can
    // reuse.
    EXPECT_EQ(PopularityStore::popularityEstimate(*rig.db, "panda express app", Store::googlePlay, "us"),
              PopularityEstimate::made(4, 2, "pand", today));
    EXPECT_EQ(rig.weekSetting(), "2026-12-06");

    // The week is done: a later launch does nothing, and prunes nothing.
    const size_t calls = rig.search->calls().size();
    // A row nine weeks older than the scan week would be pruned by a launch that has work to do.
    // Its survival shows that the check for a finished week comes before the pruning.
    OpportunityStore::saveOpportunity(*rig.db, find("old", true, 1, 40), *rig.bamboo.id, usPlay,
                                      scanWeek.adding(-63), now);
    EXPECT_EQ(rig.run(), (Report{0, 0, true, std::nullopt}));
    EXPECT_EQ(rig.search->calls().size(), calls);
    EXPECT_EQ(OpportunityStore::opportunities(*rig.db, *rig.bamboo.id, usPlay, scanWeek.adding(-63)).size(),
              1u);
}

TEST(OpportunityScanRun, TheBudgetSpreadsTheWeekOverLaunches) {
    PandaRig rig;
    // The two planted rows sit on either side of the pruning limit: 63 days before 6 December is 4
    // October, which goes, and 56 days before is 11 October, which stays.
    OpportunityStore::saveOpportunity(*rig.db, find("older", true, 1, 40), *rig.bamboo.id, usPlay,
                                      scanWeek.adding(-63), now);
    OpportunityStore::saveOpportunity(*rig.db, find("kept", true, 1, 40), *rig.bamboo.id, usPlay,
                                      scanWeek.adding(-56), now);

    // No budget: the first candidate stops the launch, after the old weeks are pruned.
    EXPECT_EQ(rig.run(0), (Report{0, 0, false, Stop::budget}));
    EXPECT_TRUE(rig.search->searchedTerms().empty());
    EXPECT_TRUE(
        OpportunityStore::opportunities(*rig.db, *rig.bamboo.id, usPlay, scanWeek.adding(-63)).empty());
    EXPECT_EQ(OpportunityStore::opportunities(*rig.db, *rig.bamboo.id, usPlay, scanWeek.adding(-56)).size(),
              1u);

    // Two searches, then the popularity work of the market still runs.
    EXPECT_EQ(rig.run(2), (Report{2, 1, false, Stop::budget}));
    EXPECT_EQ(rig.weekSetting(), std::nullopt);
    // An unanswered search counts against the budget but not as searched.
    EXPECT_EQ(rig.run(1), (Report{0, 0, false, Stop::budget}));

    // The next launch searches only what is left, and finishes the week.
    EXPECT_EQ(rig.run(), (Report{1, 0, true, std::nullopt}));
    // The list covers all four launches together: each term appears once, because the rows stored
    // by one launch tell the next which candidates are done.
    EXPECT_EQ(rig.search->searchedTerms(),
              (std::vector<std::string>{"panda express app", "panda games", "panda vpn", "pandora"}));
    EXPECT_EQ(rig.finds(rig.bamboo, usPlay).size(), 4u);
    EXPECT_EQ(rig.weekSetting(), "2026-12-06");
}

TEST(OpportunityScanRun, AStoreThatIsOfflineRefusesOrStaysSilentEndsTheLaunch) {
    // These failures say something about the connection or the host, not about the term, so going
    // on to the next candidate would be pointless. A changed format is reported as blocked, like a
    // refusal.
    const std::vector<std::pair<SearchResult, Stop>> cases = {
        {SearchResult::failed(FailureReason::transient), Stop::unanswered},
        {SearchResult::failed(FailureReason::blocked), Stop::blocked},
        {SearchResult::failed(FailureReason::formatChanged), Stop::blocked},
        {SearchResult::failed(FailureReason::offline), Stop::offline},
        {SearchResult::offline(), Stop::offline},
    };
    for (const auto& [answer, stop] : cases) {
        PandaRig rig;
        // The rig has already scripted a good answer for this first candidate; the failing one set
        // here has to take its place.
        rig.search->onSearch("panda express app", {answer});
        EXPECT_EQ(rig.run(), (Report{0, 0, false, stop})) << answer;
        EXPECT_EQ(rig.search->searchedTerms(), std::vector<std::string>{"panda express app"}) << answer;
        // Unlike a term the store has no answer for, a search cut short this way leaves no row, so
        // the same candidate comes first again at the next launch.
        EXPECT_TRUE(rig.finds(rig.bamboo, usPlay).empty()) << answer;
        EXPECT_EQ(rig.weekSetting(), std::nullopt) << answer;
    }
}

TEST(OpportunityScanRun, OnlyReleasedOwnAppsOutsideTheMacStoreAreScanned) {
    Rig rig;
    const TrackedApp draft = rig.app(Store::googlePlay, "draft-1", "Draft");
    const TrackedApp unreleased = rig.app(Store::googlePlay, "com.soon", "Soon");
    const TrackedApp rival = rig.app(Store::googlePlay, "com.rival", "Rival", false);
    const TrackedApp mac = rig.app(Store::mac, "77", "Desk");
    // The flag alone excludes this app: its store id looks like a published one, whereas the draft
    // is recognisable by its id and the rival by not being the user's own.
    StoreAppStore::setUnreleased(*rig.db, *unreleased.id, true);
    const Market usMac = Market::on(Store::mac, "us", "en");
    for (const TrackedApp& app : {draft, unreleased, rival})
        rig.track(app, usPlay, "panda");
    rig.track(mac, usMac, "panda");
    // The same lists yield four candidates in the other tests. With them in place, the absence of
    // requests comes from the choice of apps and not from a lack of terms.
    rig.lists(usPlay, "panda", playOfPand());
    rig.lists(usMac, "panda", playOfPand());

    // With no app to scan there is nothing left open, so the week is finished at once and later
    // launches need not look again.
    EXPECT_EQ(rig.run(), (Report{0, 0, true, std::nullopt}));
    EXPECT_TRUE(rig.search->calls().empty());
    EXPECT_EQ(rig.weekSetting(), "2026-12-06");
}

TEST(OpportunityScanRun, AMarketWhoseSearchHostHadTroubleTodayIsSkippedAndTheWeekStaysOpen) {
    PandaRig rig;
    // Trouble is read from the host's saved state of the same day, here one recorded opening. The
    // rig's answers are all scripted, so a scan that ignored the state would be seen searching.
    HostDayStore::saveHostDayState(*rig.db, today, searchHost(Store::googlePlay), R"({"openings":1})");
    // A skipped market is not a stop, so the report names none, yet the week is not finished
    // either. Leaving it open lets a launch on another day search the market.
    EXPECT_EQ(rig.run(), (Report{0, 0, false, std::nullopt}));
    EXPECT_TRUE(rig.search->calls().empty());
    EXPECT_EQ(rig.weekSetting(), std::nullopt);
}

TEST(OpportunityScanRun, AMarketWithItsTwentyFindsMakesNoSearchAndKnownTermsAreNotSearchedAgain) {
    PandaRig rig;
    // Differing only by case and spacing from a candidate: the same term.
    OpportunityStore::saveOpportunity(*rig.db, find("Panda  Games", true, std::nullopt, std::nullopt),
                                      *rig.bamboo.id, usPlay, scanWeek, now);
    // Three searches go out for the remaining candidates; "panda vpn" gets no answer, which leaves
    // two counted as searched.
    EXPECT_EQ(rig.run(), (Report{2, 1, true, std::nullopt}));
    EXPECT_EQ(rig.search->searchedTerms(),
              (std::vector<std::string>{"panda express app", "panda vpn", "pandora"}));

    PandaRig full;
    // The planted terms match none of the candidates, so it is their number alone that fills the
    // market. They have no rank either, so no popularity work is left.
    for (int i = 0; i < OpportunityScan::candidatesPerMarket; ++i)
        OpportunityStore::saveOpportunity(*full.db,
                                          find("term " + std::to_string(i), true, std::nullopt, std::nullopt),
                                          *full.bamboo.id, usPlay, scanWeek, now);
    EXPECT_EQ(full.run(), (Report{0, 0, true, std::nullopt}));
    EXPECT_TRUE(full.search->searchedTerms().empty());
}

TEST(OpportunityScanRun, AStoredEstimateYoungerThanAWeekIsReusedAndAnOlderOneIsRenewed) {
    const std::vector<std::pair<int64_t, int64_t>> cases = {{6, 80},
                                                            {7, 57}};  // age in days, popularity given
    for (const auto& [age, popularity] : cases) {
        PandaRig rig;
        // The stored 80 differs from the 57 that a new estimate gives, so the popularity of the
        // find tells which of the two was used. Six days old is still reused; seven is not.
        PopularityStore::savePopularityEstimate(*rig.db,
                                                PopularityEstimate{80, 1, 2, "p", today.adding(-age)},
                                                "panda express app", Store::googlePlay, "us", now);
        EXPECT_EQ(rig.run().popularities, 1) << age;
        EXPECT_EQ(rig.finds(rig.bamboo, usPlay).front().popularity, popularity) << age;
        // Reuse asks for no suggestions. A renewal asks for "pa" and "pan" and then finds the term
        // in the stored list of "pand", which makes two requests.
        EXPECT_EQ(rig.search->count(FakeSearchService::Operation::suggestions), age == 6 ? 0 : 2) << age;
    }
}

TEST(OpportunityScanRun, AppleFiguresComeInOneBatchAndTheRestIsEstimated) {
    Rig rig;
    const TrackedApp dreamy = rig.app(Store::appStore, "900", "Dreamy");
    rig.track(dreamy, usPhone, "sleep sounds");
    rig.lists(usPhone, "sleep", {"sleep timer", "sleep tracker", "white noise"});
    rig.search->onSearch("sleep timer", {testing::pageResult({"900"})});
    // Third place still counts as ranked, so this term wants a popularity too, and with no Apple
    // figure it takes the way through the estimate.
    rig.search->onSearch("sleep tracker", {testing::pageResult({"1", "2", "900"})});
    rig.search->onSearch("white noise", {testing::pageResult({"900"}, "white noises")});
    // "sleep tracker" has no Apple figure: the day's list of "sleep" already holds it, "sl" does not.
    rig.search->onSuggestions("sl", std::vector<std::string>{"slack"});
    rig.search->onSuggestions("sle", std::vector<std::string>{"sleep tracker"});

    // One inner list per call, so the comparison below checks both the terms sent and that they
    // went out in a single batch.
    std::vector<std::vector<std::string>> asked;
    const OpportunityScan::ApplePopularity apple = [&](const std::vector<std::string>& terms,
                                                       const Market& market) {
        EXPECT_EQ(market, usPhone);
        asked.push_back(terms);
        // The figure comes back under other letter case than the term that was sent; it must still
        // reach the find for "sleep timer".
        return std::optional<std::map<std::string, int64_t>>({{"Sleep Timer", 44}});
    };
    EXPECT_EQ(rig.run(OpportunityScan::searchesPerLaunch, apple), (Report{3, 2, true, std::nullopt}));
    // The corrected term is not sent.
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"sleep timer", "sleep tracker"}}));
    const std::vector<Found> finds = rig.finds(dreamy, usPhone);
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_EQ(finds[0].popularity, 44);
    EXPECT_FALSE(finds[0].estimated);
    // Third after typing "sle": 95 − 12 × 2.
    EXPECT_EQ(finds[1].popularity, 71);
    EXPECT_TRUE(finds[1].estimated);
    EXPECT_EQ(finds[2].corrected, "white noises");
    // The store answered for other words than those searched, so the page says nothing about this
    // term: it keeps the correction but gets neither a rank nor a popularity.
    EXPECT_EQ(finds[2].popularity, std::nullopt);
}

TEST(OpportunityScanMarkets, MoreTrackedTermsFirstThenTheCountryOrderThenTheLanguage) {
    Rig rig;
    const TrackedApp app = rig.app(Store::appStore, "900", "Dreamy");
    // The United Arab Emirates come first here and in the alphabet, yet end up behind the United
    // States and Great Britain, which have as many terms. So neither the order of tracking nor the
    // country code decides a tie.
    const std::vector<std::pair<Market, std::vector<std::string>>> tracked = {
        {Market::appStore("ae", "en"), {"a", "b"}},
        {Market::appStore("gb", "en"), {"a", "b"}},
        {Market::appStore("us", "es"), {"a"}},
        {Market::appStore("us", "en"), {"a", "A", "b"}},  // two term keys
        {Market::appStore("fr", "fr"), {"a", "b", "c"}},
        {Market::on(Store::iPad, "us", "en"), {"a", "b", "c", "d"}},  // another store
        {Market::appStore("de", "de"), {"a"}},
    };
    for (const auto& [market, texts] : tracked)
        for (const std::string& text : texts)
            rig.track(app, market, text);
    std::vector<std::string> keys;
    // The markets are computed from the app and the trackings alone. The iPad market has the most
    // terms of all but is left out, because the app belongs to the iPhone store.
    for (const Market& market : OpportunityScan::markets(app, rig.db->trackings()))
        keys.push_back(Demand::cacheKey(market));
    EXPECT_EQ(keys, (std::vector<std::string>{"ios:fr:fr", "ios:us:en", "ios:gb:en", "ios:ae:en", "ios:us:es",
                                              "ios:de:de"}));

    const TrackedApp desk = rig.app(Store::mac, "77", "Desk");
    rig.track(desk, Market::on(Store::mac, "us", "en"), "notes");
    EXPECT_TRUE(OpportunityScan::markets(desk, rig.db->trackings()).empty());
}

TEST(OpportunityScanFound, ANavigationalSearchACorrectionAndARankedSearch) {
    // Made without a database and so without an id: judging a page needs just the app's store and
    // store id.
    const TrackedApp app = [] {
        TrackedApp made;
        made.store = Store::appStore;
        made.storeID = "900";
        return made;
    }();
    const BetterKeywords::Candidate candidate{"pandora", Source::competitor, 6};

    // The app is second on this page, but a navigational search gives no rank, wherever the app
    // stands.
    const SearchPage named = testing::namedPageOf({{"1", "Pandora: Music & Podcasts"}, {"900", "Dreamy"}});
    Found navigational = OpportunityScan::found(candidate, named, app, usPhone, today);
    EXPECT_FALSE(navigational.answered);
    EXPECT_EQ(navigational.rank, std::nullopt);
    EXPECT_EQ(navigational.depth, 250);

    // The app is first on the page, yet gets no rank, because the page belongs to "pandoras" and
    // not to the candidate.
    const Found corrected =
        OpportunityScan::found(candidate, testing::pageOf({"900"}, "pandoras"), app, usPhone, today);
    EXPECT_TRUE(corrected.answered);
    EXPECT_EQ(corrected.rank, std::nullopt);
    EXPECT_EQ(corrected.corrected, "pandoras");

    // Five known rating counts among the first ten: a judged competition.
    SearchPage ranked = testing::pageOf({"1", "2", "3", "4", "5", "900"});
    // Sorted, the counts are 10, 40, 200, 500 and 3000, so the middle one is 200, the value the
    // difficulty is expected to be worked out from.
    for (const auto& [id, count] : std::vector<std::pair<std::string, int64_t>>{
             {"1", 10}, {"2", 200}, {"3", 3000}, {"4", 40}, {"5", 500}})
        ranked.faces[id] = AppFace{std::nullopt, 4.5, count};
    const Found found = OpportunityScan::found(candidate, ranked, app, usPhone, today);
    EXPECT_EQ(found.rank, 6);
    EXPECT_EQ(found.difficulty, Competition::difficulty(200));
    EXPECT_EQ(found.source, Source::competitor);
    // Google Play has no difficulty.
    EXPECT_EQ(OpportunityScan::found(candidate, ranked, app, usPlay, today).difficulty, std::nullopt);
}

}  // namespace OpportunityScanTests
}  // namespace quorvel
