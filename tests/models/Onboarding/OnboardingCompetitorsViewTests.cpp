// The block the page draws for the first-run competitors step: the user's place per store, the
// competitor columns and their states, the rival search's answer per store, and the JSON of each record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+CompetitorsStep.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepViewJSON.h"
#include "support/MainAwait.h"

namespace OP = quorvel::OnboardingPresenter;

namespace OnboardingCompetitorsViewTests {

using namespace quorvel;
using namespace quorvel::testing;

using Step = OP::CompetitorsStep;
using Searching = OnboardingModel::Searching;

// The country and store must be a pair the table holds, because the result is dereferenced without
// a check.
Market market(const std::string& country, Store store) {
    return *OnboardingCountries::market(country, store);
}

// Both of the user's apps carry the same first field, 1, and the same name, so store and store id
// are what tell them apart.
TrackedApp own(Store store, const std::string& storeID) {
    return TrackedApp{1, store, storeID, "Notes Keeper", true, std::nullopt};
}

// Store ids "r1" ... "rN", unnamed, then the user's app.
SearchResult ownAt(int64_t place) {
    // The loop stops one short of the place, so ownAt(4) gives r1, r2, r3, 42 and the app is 4th,
    // while ownAt(1) gives 42 alone. The 42 must stay equal to the App Store id in finderOf, or
    // the app would count as absent.
    std::vector<std::string> ids;
    for (int64_t i = 1; i < place; ++i)
        ids.push_back("r" + std::to_string(i));
    ids.push_back("42");
    return pageResult(ids);
}

// Keeps the column's order, so a comparison checks ranking as well as membership. A row id is the
// store's code and the store id, as in "ios:1".
std::vector<std::string> rowIDs(const Step::Column& column) {
    std::vector<std::string> all;
    for (const Step::Row& row : column.rows)
        all.push_back(row.id);
    return all;
}

class CompetitorsView : public ::testing::Test {
  protected:
    // The rig must be declared before flow, since members are built in that order and flow refers
    // to the model inside it. Each test gets a new fixture, so nothing set on flow reaches the
    // next test.
    OnboardingRig rig;
    OnboardingModel& flow = rig.flow();

    void SetUp() override {
        // The smallest plan, one store and one country; tests that need more replace these lists
        // before calling block().
        flow.stores = {Store::appStore};
        flow.countries = {"us"};
    }
    // A finder over the keywords for the user's app in the App Store (42) and Google Play (com.notes).
    static CompetitorFinder finderOf(const std::vector<std::string>& keywords) {
        // One of the user's apps per store, so the same finder can take answers from both. Result
        // pages must use these ids for the user's app to be recognised.
        return CompetitorFinder(keywords, {own(Store::appStore, "42"), own(Store::googlePlay, "com.notes")});
    }
    static void answer(CompetitorFinder& finder, const std::string& keyword, Store store,
                       const SearchResult& result, const std::string& country = "us") {
        // Hands a finished result straight to the finder, in place of a running search. The market
        // made here sets the flag a place is shown with, hence the country parameter.
        finder.add(result, CompetitorSearch{keyword, market(country, store)});
    }
    // Five named apps ahead of the user's app on "notes" in the App Store.
    void fiveAhead() {
        // The user's app is 6th, so five rivals stand before it: more than the three rows a folded
        // column shows, and exactly the number that fills a store.
        CompetitorFinder finder = finderOf({"notes"});
        answer(finder, "notes", Store::appStore,
               namedPage({{"1", "Bear"},
                          {"2", "Day One"},
                          {"3", "Journey"},
                          {"4", "Diarium"},
                          {"5", "Penzu"},
                          {"42", "Notes Keeper"}}));
        flow.finder = finder;
    }
    // Both helpers build their records anew from the present state of flow. Tests rely on this:
    // they change flow and call again, while a record kept from an earlier call still shows the
    // earlier state.
    Step block() { return OP::competitorsStep(flow); }
    Step::Column column(Store store = Store::appStore) { return OP::competitorColumn(store, flow); }
};

TEST_F(CompetitorsView, TheHeadingAndTheFixedTextsInEnglish) {
    // Without a finder or a rival search, place, rivalMessage, rivalAnswering and found have
    // nothing to say. Their keys are therefore missing below, which leaves 11 of the 15 keys a
    // full block has.
    const JSON json = jsonOf(block());
    EXPECT_EQ(json["heading"], JSON::parse(R"({"eyebrow":"Step 5 of 6","title":"Who’s Ahead of You",
        "lead":"Your keywords, searched just now as your customers search them: where your app stands, and the apps that show before it. Tick the ones to follow: they’re measured in your own searches, at no extra cost.",
        "leadWidth":720})"));
    EXPECT_EQ(json["notListed"], "Not in the List?");
    EXPECT_EQ(json["rivalQuery"], "");
    EXPECT_EQ(json["rivalPlaceholder"], "A competitor’s name, or its App Store or Google Play link");
    EXPECT_EQ(json["search"], "Search");
    EXPECT_EQ(json["busy"], false);
    EXPECT_EQ(json["follow"], "Follow");
    EXPECT_EQ(json["following"], "Following");
    EXPECT_EQ(json["followHelp"], "Measured in the same searches as your app: no extra search.");
    EXPECT_EQ(json["glyphs"],
              JSON::parse(R"({"corrected":57484,"checkCircle":57732,"warning":58592,"wifiX":58612,
        "magnifyingGlass":58124,"check":57730})"));
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"heading", "columns", "notListed", "rivalQuery", "rivalPlaceholder",
                                        "search", "busy", "follow", "following", "followHelp", "glyphs"}));
}

// An empty column has three states: "searching" while discovery runs, "noAnswer" when the store's
// searches all failed, and "nobody" otherwise, which also covers having no finder. Only "noAnswer"
// splits its text into a title and a message.
TEST_F(CompetitorsView, AColumnWithoutRowsSaysWhy) {
    // A case holds a function instead of a ready model because every case is applied to a rig of
    // its own.
    struct Case {
        std::string what;
        std::function<void(OnboardingModel&)> setUp;
        std::string state;
        std::string message;
        std::optional<std::string> messageTitle;
    };
    const std::vector<Case> cases = {
        {"no finder at all", [](OnboardingModel&) {}, "nobody",
         "No other app in your keywords’ top 10s on the App Store.", std::nullopt},
        {"discovery under way", [](OnboardingModel& model) { model.discovering = true; }, "searching",
         "Searching your keywords as your customers do…", std::nullopt},
        {"every search of the store failed",
         [](OnboardingModel& model) {
             // finderOf and answer are static, which is what lets this lambda call them without
             // capturing the fixture. A passing failure and being offline both count as no answer
             // here.
             CompetitorFinder finder = finderOf({"notes", "diary"});
             answer(finder, "notes", Store::appStore, SearchResult::failed(FailureReason::transient));
             answer(finder, "diary", Store::appStore, SearchResult::offline());
             model.finder = finder;
         },
         "noAnswer", "Add your competitors below, or later.", "No answer from the App Store"},
        {"answered, nobody else in the results",
         [](OnboardingModel& model) {
             // The "notes" search did answer, and its only app is the user's own, which is never
             // listed as its own rival. The column is thus "nobody" and not "noAnswer", although
             // another search failed.
             CompetitorFinder finder = finderOf({"notes"});
             answer(finder, "notes", Store::appStore, namedPage({{"42", "Notes Keeper"}}));
             answer(finder, "diary", Store::appStore, SearchResult::failed(FailureReason::transient));
             model.finder = finder;
         },
         "nobody", "No other app in your keywords’ top 10s on the App Store.", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig per case, since a finder or the discovering flag left by one case would change
        // the next. This rig doesn't pass through SetUp; the column gets its store as an argument
        // instead.
        OnboardingRig fresh;
        OnboardingModel& model = fresh.flow();
        c.setUp(model);
        const Step::Column shown = OP::competitorColumn(Store::appStore, model);
        EXPECT_EQ(shown.store, "ios");
        EXPECT_EQ(shown.title, "App Store");
        EXPECT_EQ(shown.state, c.state);
        EXPECT_TRUE(shown.rows.empty());
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.messageTitle, c.messageTitle);
        // Absent even in the "searching" case: this line goes with rows that may still move, and
        // with no rows the message already says that a search is running.
        EXPECT_FALSE(shown.stillSearching);
        EXPECT_FALSE(shown.cap);
        EXPECT_FALSE(shown.toggle);
    }
}

// A failed answer doesn't count as a searched keyword, so a finder holding nothing else gives no
// place, just as no finder does. Once another keyword has answered, the failed one does get a row,
// as TheRowOfEachKindOfPlace shows.
TEST_F(CompetitorsView, BeforeAnyKeywordIsSearchedThereIsNoPlace) {
    EXPECT_FALSE(block().place);
    CompetitorFinder finder = finderOf({"notes"});
    answer(finder, "notes", Store::appStore, SearchResult::failed(FailureReason::transient));
    flow.finder = finder;
    EXPECT_FALSE(block().place);
    // An absent place is a missing key, not a null.
    EXPECT_FALSE(jsonOf(block()).contains("place"));
}

// Five rivals are known but three are shown, and the toggle is held back until discovery ends. The
// detail line counts searches, asked out of toAsk, and not rows: 3 of 10 here.
TEST_F(CompetitorsView, WhileDiscoveryRunsTheRowsSayItIsStillSearchingAndCannotFold) {
    fiveAhead();
    flow.discovering = true;
    flow.asked = 3;
    flow.toAsk = 10;
    Step::Column running = column();
    EXPECT_EQ(running.state, "rows");
    EXPECT_EQ(rowIDs(running), (std::vector<std::string>{"ios:1", "ios:2", "ios:3"}));
    EXPECT_EQ(running.detail, "searching · 3 of 10");
    EXPECT_EQ(running.stillSearching, "Still searching: the list moves as the stores answer.");
    EXPECT_FALSE(running.toggle);
    EXPECT_FALSE(running.message);

    // Only the flag changes; asked and toAsk keep 3 and 10. The detail must therefore depend on
    // discovering and not on whether the counts have met.
    flow.discovering = false;
    const Step::Column done = column();
    EXPECT_EQ(done.detail, "ahead of you in your searches");
    EXPECT_FALSE(done.stillSearching);
    // Five rivals less the three shown leaves the 2 that both texts name.
    EXPECT_EQ(done.toggle, (Step::Toggle{"more", "Show 2 More", "+ 2 more in your keywords’ top 10s"}));

    // Unfolding is kept per store. All five rows now show, and the toggle stays so that the list
    // can be folded again, this time without a help text.
    flow.expanded = {Store::appStore};
    const Step::Column unfolded = column();
    EXPECT_EQ(rowIDs(unfolded), (std::vector<std::string>{"ios:1", "ios:2", "ios:3", "ios:4", "ios:5"}));
    EXPECT_EQ(unfolded.toggle, (Step::Toggle{"less", "Show Less", std::nullopt}));
}

// The user's app is 1st and both rivals come after it. The column's detail stays the same whatever
// the ranks are; the why line of each row tells the real relation.
TEST_F(CompetitorsView, AListOfAppsNeverAheadIsHeadedAheadOfYouAsEveryList) {
    CompetitorFinder finder = finderOf({"notes"});
    answer(finder, "notes", Store::appStore,
           namedPage({{"42", "Notes Keeper"}, {"1", "Bear"}, {"2", "Day One"}}));
    flow.finder = finder;
    const Step::Column below = column();
    EXPECT_EQ(rowIDs(below), (std::vector<std::string>{"ios:1", "ios:2"}));
    EXPECT_EQ(below.rows[0].why, "In your keywords’ top 10s, never ahead of you");
    EXPECT_EQ(below.detail, "ahead of you in your searches");
}

TEST_F(CompetitorsView, ARowOfDiscoveryNamesWhyAndWhereItLeads) {
    CompetitorFinder finder = finderOf({"notes"});
    // The page is built bare first, because a face has to be added before it is wrapped in a
    // result. Only app 7 gets one, so Day One shows how a row without a rating looks.
    SearchPage page = namedPageOf({{"7", "Bear"}, {"8", "Day One"}, {"42", "Notes Keeper"}});
    page.faces["7"] = AppFace{std::nullopt, 4.6, 1200};
    answer(finder, "notes", Store::appStore, SearchResult::page(page));
    flow.finder = finder;
    flow.competitors = {found(Store::appStore, "7", "Bear")};

    const Step::Column shown = column();
    ASSERT_EQ(shown.rows.size(), 2u);
    const Step::Row& bear = shown.rows[0];
    EXPECT_EQ(bear.id, "ios:7");
    EXPECT_EQ(bear.store, "ios");
    EXPECT_EQ(bear.storeID, "7");
    EXPECT_EQ(bear.name, "Bear");
    // The expected text comes from the same function the app uses, so this test doesn't fix its
    // wording. The next check is needed because two empty values would also compare equal.
    EXPECT_EQ(bear.rating, Strings::rating(AppFace{std::nullopt, 4.6, 1200}));
    EXPECT_TRUE(bear.rating);
    EXPECT_TRUE(bear.following);
    EXPECT_TRUE(bear.enabled);
    EXPECT_EQ(bear.why, "Ahead of you on your keyword");
    // Bear is 1st and the user's app 3rd on the page above; the flag is that of the US market
    // which answer() uses by default.
    EXPECT_EQ(bear.lead, "1st on “notes” 🇺🇸, where you’re 3rd");
    EXPECT_FALSE(shown.rows[1].following);
    EXPECT_FALSE(shown.rows[1].rating);
    EXPECT_FALSE(jsonOf(shown.rows[1]).contains("rating"));
}

TEST_F(CompetitorsView, AFullStoreShowsItsCapAndDisablesEveryRowAndFoundApp) {
    // Two stores, to show that the limit of five holds for each store by itself: five App Store
    // apps are followed and none on Google Play.
    flow.stores = {Store::appStore, Store::googlePlay};
    fiveAhead();
    flow.expanded = {Store::appStore};
    // Each call ticks one more app, up to the limit. The name "Rival" differs from the names on
    // the page, yet the rows show as followed, so the match doesn't go by name.
    for (const char* id : {"1", "2", "3", "4", "5"})
        flow.toggleCompetitor(found(Store::appStore, id, "Rival"));
    // Answers appear as found only in this state; setting rivalAnswers alone would not be enough.
    flow.rivalSearching = Searching::answered;
    flow.rivalAnswers = {
        {Store::appStore, StoreAnswer::found({found(Store::appStore, "9", "Polar")})},
        {Store::googlePlay, StoreAnswer::found({found(Store::googlePlay, "p.nine", "Polar")})}};

    const Step shown = block();
    // Columns and found blocks follow the order of flow.stores: 0 is the App Store and 1 is Google
    // Play.
    const Step::Column& apple = shown.columns.at(0);
    EXPECT_EQ(apple.cap, "5 apps followed a store: untick one to follow another.");
    ASSERT_EQ(apple.rows.size(), 5u);
    // At the limit enabled is false on followed rows too, so following and enabled have to be read
    // separately.
    for (const Step::Row& row : apple.rows) {
        EXPECT_TRUE(row.following) << row.id;
        EXPECT_FALSE(row.enabled) << row.id;
    }
    EXPECT_FALSE(shown.columns.at(1).cap);
    ASSERT_TRUE(shown.found);
    // Polar isn't followed in either store. It is disabled where five apps are followed and
    // enabled where there are none.
    EXPECT_FALSE(shown.found->at(0).apps.at(0).enabled);
    EXPECT_FALSE(shown.found->at(0).apps.at(0).following);
    EXPECT_TRUE(shown.found->at(1).apps.at(0).enabled);

    // One unticked: room again, for every row.
    flow.toggleCompetitor(found(Store::appStore, "5", "Rival"));
    // Four are followed now, so the cap text goes and every row is enabled, including the one just
    // unticked.
    const Step::Column room = column();
    EXPECT_FALSE(room.cap);
    for (const Step::Row& row : room.rows)
        EXPECT_TRUE(row.enabled) << row.id;
}

// One keyword for each figure: 4th is in the top 10, 25th is further down, and a page of three
// others is not found. A row without a place has no flag, and its text gives the number of results
// looked through.
TEST_F(CompetitorsView, AStandingCountsTheTopTenFurtherDownAndNotFound) {
    CompetitorFinder finder = finderOf({"notes", "diary", "journal"});
    answer(finder, "notes", Store::appStore, ownAt(4));
    answer(finder, "diary", Store::appStore, ownAt(25));
    answer(finder, "journal", Store::appStore, pageResult({"r1", "r2", "r3"}));
    flow.finder = finder;

    const std::optional<Step::Place> place = block().place;
    // Ends the test here if there is no place, since the lines below dereference it.
    ASSERT_TRUE(place);
    ASSERT_EQ(place->stores.size(), 1u);
    const Step::Standing& standing = place->stores[0];
    EXPECT_EQ(standing.store, "ios");
    EXPECT_EQ(standing.title, "App Store");
    EXPECT_EQ(standing.logo, Ph::appStoreLogo);
    EXPECT_EQ(standing.searched, "3 keywords searched");
    EXPECT_FALSE(standing.name);
    EXPECT_EQ(
        jsonOf(standing.figures),
        jsonOf(std::vector<Step::Figure>{{"1", "in the top 10"}, {"1", "further down"}, {"1", "not found"}}));
    EXPECT_EQ(jsonOf(standing.places), jsonOf(std::vector<Step::PlaceRow>{
                                           {"notes", "ranked", "4th", "🇺🇸", true},
                                           {"diary", "ranked", "25th", "🇺🇸", false},
                                           {"journal", "other", "not in its 3 results", std::nullopt, false},
                                       }));
    // With a single store the longest list is its three rows, and the "show all" text carries the
    // same number.
    EXPECT_EQ(place->longest, 3);
    EXPECT_EQ(place->showAll, "Show All 3");
    EXPECT_EQ(place->title, "Your Place Today");
    EXPECT_EQ(place->detail, "one search each, just now");
    EXPECT_EQ(place->showLess, "Show Less");
    EXPECT_FALSE(place->corrected);
}

// Covers both sides of the top 10 limit: 10th still counts as top and 11th doesn't. The flag is
// that of the searched market, France, though the flow's own country is still "us".
TEST_F(CompetitorsView, TheRowOfEachKindOfPlace) {
    std::vector<std::string> others;
    for (int i = 1; i <= 250; ++i)
        others.push_back("r" + std::to_string(i));
    CompetitorFinder finder = finderOf({"a", "b", "c", "d", "e"});
    answer(finder, "a", Store::appStore, ownAt(10), "fr");
    answer(finder, "b", Store::appStore, ownAt(11), "fr");
    // The second argument is the wording the store searched instead. The row then reports the
    // correction and not the missing app.
    answer(finder, "c", Store::appStore, pageResult({"r1"}, "bee"));
    answer(finder, "d", Store::appStore, pageResult(others));
    answer(finder, "e", Store::appStore, SearchResult::failed(FailureReason::transient));
    flow.finder = finder;

    // Copied and not held by reference: block() returns a temporary, and a reference into it would
    // dangle after this line.
    const Step::Standing standing = block().place->stores.at(0);
    EXPECT_EQ(jsonOf(standing.places), jsonOf(std::vector<Step::PlaceRow>{
                                           {"a", "ranked", "10th", "🇫🇷", true},
                                           {"b", "ranked", "11th", "🇫🇷", false},
                                           {"c", "corrected", "searched as “bee”", std::nullopt, false},
                                           {"d", "other", "not in the top 250", std::nullopt, false},
                                           {"e", "other", "no answer yet", std::nullopt, false},
                                       }));
    // The failed keyword "e" keeps its row but is left out of every count: 4 of 5 were searched,
    // and the figures add up to the same, 1 + 1 + 2. The corrected "c" and the absent "d" make up
    // the 2 not found.
    EXPECT_EQ(standing.searched, "4 keywords searched");
    EXPECT_EQ(
        jsonOf(standing.figures),
        jsonOf(std::vector<Step::Figure>{{"1", "in the top 10"}, {"1", "further down"}, {"2", "not found"}}));
}

// Three searches were corrected, but the note names only one: "notez", which comes before "notess"
// in keyword order and is in the store listed first. The others still show their correction in
// their own rows.
TEST_F(CompetitorsView, TheFirstCorrectedKeywordOfTheFirstStoreGivesTheNote) {
    flow.stores = {Store::appStore, Store::googlePlay};
    CompetitorFinder finder = finderOf({"notes", "notez", "notess"});
    answer(finder, "notes", Store::appStore, ownAt(2));
    answer(finder, "notez", Store::appStore, pageResult({"r1"}, "notes app"));
    answer(finder, "notess", Store::appStore, pageResult({"r1"}, "notes"));
    answer(finder, "notes", Store::googlePlay, pageResult({"p1"}, "note"));
    flow.finder = finder;

    const Step::Place place = *block().place;
    EXPECT_EQ(place.corrected,
              "People typing “notez” see the results for “notes app”: your app may not show for it.");
    // Rows follow the finder's keyword order, so index 1 is "notez". The same keyword can differ
    // by store: "notes" is ranked on the App Store and corrected on Google Play.
    EXPECT_EQ(place.stores.at(0).places.at(1).kind, "corrected");
    EXPECT_EQ(place.stores.at(1).places.at(0).kind, "corrected");
    EXPECT_EQ(place.stores.at(1).logo, Ph::googlePlayLogo);
}

// Position 3 is the last that counts as found. Position 4 gives a warning although the app is in
// the results, and so do an absent app and a corrected name.
TEST_F(CompetitorsView, TheNameLineFindsTheAppOnlyInTheTopThree) {
    struct Case {
        YourPlace place;
        bool found;
        std::string text;
    };
    const std::vector<Case> cases = {
        {YourPlace::ranked(3), true, "People typing “Notes Keeper” find your app in position 3."},
        {YourPlace::ranked(4), false,
         "People typing “Notes Keeper” find your app only in position 4: someone looking for it can miss "
         "it."},
        {YourPlace::absent(30), false,
         "People typing “Notes Keeper” don’t find your app in the store’s results."},
        {YourPlace::corrected("notes keep"), false,
         "People typing “Notes Keeper” see the results for “notes keep”: your app may not show for its own "
         "name."},
    };
    // The name line sits inside a store's standing, so one answered keyword is needed for there to
    // be a place at all. Its rank on "notes" has no part in the texts checked.
    CompetitorFinder finder = finderOf({"notes"});
    answer(finder, "notes", Store::appStore, ownAt(1));
    flow.finder = finder;
    for (const Case& c : cases) {
        flow.nameChecks = {{Store::appStore, OnboardingModel::NameCheck{"Notes Keeper", c.place}}};
        const Step::Standing standing = block().place->stores.at(0);
        ASSERT_TRUE(standing.name);
        EXPECT_EQ(standing.name->found, c.found) << c.text;
        EXPECT_EQ(standing.name->text, c.text);
    }
    // A check made for Google Play must not appear in the App Store's standing.
    flow.nameChecks = {{Store::googlePlay, OnboardingModel::NameCheck{"Notes Keeper", YourPlace::ranked(1)}}};
    EXPECT_FALSE(block().place->stores.at(0).name);
}

// The extra sentence starts at the fourth country. With three, all are searched and the plain note
// stands; with four, "first 3" is the limit and "all 4" the size of the plan.
TEST_F(CompetitorsView, TheNoteTellsWhenOnlyTheFirstThreeCountriesWereSearched) {
    const std::string placeNote =
        "The daily measure searches 3 times and keeps the middle one: these places can still move a little.";
    CompetitorFinder finder = finderOf({"notes"});
    answer(finder, "notes", Store::appStore, ownAt(1));
    flow.finder = finder;
    flow.listing = {KeywordCandidate{"notes", KeywordCandidate::Source::name()}};
    flow.ticked = {"notes"};

    flow.countries = {"us", "fr", "de"};
    EXPECT_EQ(block().place->note, placeNote);
    flow.countries = {"us", "fr", "de", "gb"};
    EXPECT_EQ(block().place->note,
              placeNote + " Searched in your first 3 countries; the first measurement covers all 4.");
}

// Two things make the block busy, a running rival search and an app being added, but only the
// search shows the line about the stores answering.
TEST_F(CompetitorsView, WhileTheRivalSearchRunsNothingIsFoundYet) {
    flow.rivalSearching = Searching::searching;
    const Step running = block();
    EXPECT_TRUE(running.busy);
    EXPECT_EQ(running.rivalAnswering, "The stores are answering…");
    EXPECT_FALSE(running.found);

    // Set back to idle first, so that busy can come only from adding.
    flow.rivalSearching = Searching::idle;
    flow.adding = true;
    const Step adding = block();
    EXPECT_TRUE(adding.busy);
    EXPECT_FALSE(adding.rivalAnswering);

    flow.adding = false;
    // The model's message is passed on word for word. It shows even when nothing is running and no
    // answers are in.
    flow.rivalMessage = "Bear is one of your apps: it can’t also be a competitor.";
    const JSON idle = jsonOf(block());
    EXPECT_EQ(idle["busy"], false);
    EXPECT_EQ(idle["rivalMessage"], "Bear is one of your apps: it can’t also be a competitor.");
    EXPECT_FALSE(idle.contains("rivalAnswering"));
    EXPECT_FALSE(idle.contains("found"));
}

TEST_F(CompetitorsView, OnceAnsweredEveryChosenStoreHasABlock) {
    // Makes 42 the user's own app, so that the search below has one to leave out of its answer.
    rig.follow(Store::appStore, "42", "Notes Keeper", true);
    flow.stores = {Store::appStore, Store::iPad, Store::mac, Store::googlePlay};
    // The scripted query and market must match what runRivalSearch asks for: the text of
    // rivalQuery in the first planned country, here "us".
    rig.search->onSearch("bear", market("us", Store::appStore),
                         {namedPage({{"1", "Bear"}, {"42", "Notes Keeper"}, {"3", "Bear Notes"}})});
    rig.search->onSearch("bear", market("us", Store::googlePlay),
                         {SearchResult::failed(FailureReason::transient)});
    flow.rivalQuery = "bear";
    // The search is asynchronous, so the queue has to run it to its end before block() is read;
    // the test stops here if it doesn't finish.
    ASSERT_TRUE(awaitOnMain(rig.queue, flow.runRivalSearch()));

    const Step shown = block();
    EXPECT_FALSE(shown.busy);
    EXPECT_FALSE(shown.rivalAnswering);
    ASSERT_TRUE(shown.found);
    // One block per chosen store in the order of flow.stores, whether it found apps, found none or
    // failed.
    ASSERT_EQ(shown.found->size(), 4u);
    const Step::Found& apple = shown.found->at(0);
    EXPECT_EQ(apple.store, "ios");
    EXPECT_EQ(apple.title, "App Store");
    std::vector<std::string> listed;
    for (const Step::Found::FoundApp& app : apple.apps)
        listed.push_back(app.id);
    EXPECT_EQ(listed, (std::vector<std::string>{"ios:1", "ios:3"}));  // never the user's own app
    EXPECT_FALSE(apple.message);
    EXPECT_FALSE(apple.noAnswer);

    EXPECT_EQ(shown.found->at(1).title, "App Store · iPad");
    // The iPad block has a title of its own, but its message names the App Store, while the Mac
    // block's message names the Mac App Store.
    EXPECT_EQ(shown.found->at(1).message, "No app under this name on the App Store (United States).");
    EXPECT_EQ(shown.found->at(2).message, "No app under this name on the Mac App Store (United States).");
    EXPECT_TRUE(shown.found->at(2).apps.empty());

    // A failed search fills noAnswer and tryAgain; message is kept for a store that answered with
    // nothing to show.
    const Step::Found& play = shown.found->at(3);
    EXPECT_EQ(play.noAnswer, "No answer from Google Play");
    EXPECT_EQ(play.tryAgain, "Try again in a moment.");
    EXPECT_FALSE(play.message);
}

// The second line is the subtitle, else the rating, else the store id. The first app has both a
// subtitle and a rating, which proves that the subtitle wins.
TEST_F(CompetitorsView, TheSecondLineOfAFoundApp) {
    quorvel::FoundApp subtitled = found(Store::appStore, "1", "Bear");
    subtitled.subtitle = "Markdown notes";
    subtitled.face = AppFace{std::nullopt, 4.6, 1200};
    quorvel::FoundApp rated = found(Store::appStore, "2", "Polar");
    rated.face = AppFace{std::nullopt, 4.2, 80};
    const quorvel::FoundApp bare = found(Store::appStore, "3", "Jot");
    flow.rivalSearching = Searching::answered;
    flow.rivalAnswers = {{Store::appStore, StoreAnswer::found({subtitled, rated, bare})}};
    flow.competitors = {rated};

    const Step::Found shown = OP::rivalFound(Store::appStore, flow);
    ASSERT_EQ(shown.apps.size(), 3u);
    EXPECT_EQ(shown.apps[0].second, "Markdown notes");
    EXPECT_EQ(shown.apps[1].second, *Strings::rating(rated.face));
    EXPECT_EQ(shown.apps[2].second, "3");
    EXPECT_FALSE(shown.apps[0].following);
    EXPECT_TRUE(shown.apps[1].following);
    EXPECT_EQ(shown.apps[2].id, "ios:3");
    EXPECT_EQ(shown.apps[2].store, "ios");
    EXPECT_EQ(shown.apps[2].storeID, "3");
    EXPECT_EQ(shown.apps[2].name, "Jot");
}

// France is used because it comes first, though "us" is planned too. searchCountry counts only
// once the list is empty.
TEST_F(CompetitorsView, TheSearchCountryIsTheFirstPlannedCountryElseTheAppSearchCountry) {
    flow.rivalSearching = Searching::answered;
    flow.rivalAnswers = {{Store::appStore, StoreAnswer::found({})}};
    flow.countries = {"fr", "us"};
    EXPECT_EQ(OP::rivalFound(Store::appStore, flow).message,
              "No app under this name on the App Store (France).");
    flow.countries = {};
    flow.searchCountry = "de";
    EXPECT_EQ(OP::rivalFound(Store::appStore, flow).message,
              "No app under this name on the App Store (Germany).");
}

TEST_F(CompetitorsView, AnAppAddedByItsLinkShowsAsAFollowedRow) {
    // A link is resolved by a lookup of its id and not by a search, so the reply is scripted on
    // the transport. The id in the reply is the one in the link below.
    rig.transport->script(lookupHost, {replyWith(lookupOf("1016366447", "Bear", "software",
                                                          R"(,"supportedDevices":["iPhone15-iPhone15"])"))});
    flow.rivalQuery = "https://apps.apple.com/us/app/bear/id1016366447";
    ASSERT_TRUE(awaitOnMain(rig.queue, flow.runRivalSearch()));

    // An app added by link goes straight into the column as followed: the query is emptied and no
    // found block appears.
    const Step shown = block();
    EXPECT_EQ(shown.rivalQuery, "");
    EXPECT_FALSE(shown.found);
    EXPECT_FALSE(shown.busy);
    const Step::Column& apple = shown.columns.at(0);
    // No finder exists here, so a followed app alone is enough for the "rows" state. With no
    // search to rank it, the row says it was added by hand and has no lead.
    EXPECT_EQ(apple.state, "rows");
    ASSERT_EQ(apple.rows.size(), 1u);
    EXPECT_EQ(apple.rows[0].id, "ios:1016366447");
    EXPECT_TRUE(apple.rows[0].following);
    EXPECT_EQ(apple.rows[0].why, "Added by you: in none of your keywords’ top 10s searched");
    EXPECT_FALSE(apple.rows[0].lead);
}

// The values are fillers, as only the keys and their order are compared. The records are filled by
// position, so adding or moving a field means changing these lines along with the expected keys.
// Every optional is set, so that each key appears once.
TEST_F(CompetitorsView, TheJSONKeysOfEveryRecordFollowItsFields) {
    const Step::NameLine name{"t", true};
    const Step::Figure figure{"1", "l"};
    const Step::PlaceRow row{"k", "ranked", "1st", "🇺🇸", true};
    const Step::Standing standing{"ios", "App Store", Ph::appStoreLogo, "s", name, {figure}, {row}};
    const Step::Place place{"t", "d", "a", "l", 1, {standing}, "c", "n"};
    const Step::Toggle toggle{"more", "t", "h"};
    const Step::Row competitor{"ios:1", "ios", "1", "n", "r", true, false, "w", "l"};
    const Step::Column column{"ios", "t", "d", toggle, "rows", {competitor}, "m", "mt", "s", "c"};
    const Step::Found::FoundApp app{"ios:1", "ios", "1", "n", "s", false, true};
    const Step::Found answer{"ios", "t", "n", "a", "m", {app}};
    // Built empty and completed by name, because its fixed texts and glyphs need no values here;
    // only the optional parts and the columns are set.
    Step all;
    all.place = place;
    all.columns = {column};
    all.rivalMessage = "m";
    all.rivalAnswering = "a";
    all.found = std::vector<Step::Found>{answer};

    using Keys = std::vector<std::string>;
    EXPECT_EQ(keysOf(jsonOf(name)), (Keys{"text", "found"}));
    EXPECT_EQ(keysOf(jsonOf(figure)), (Keys{"value", "label"}));
    EXPECT_EQ(keysOf(jsonOf(row)), (Keys{"keyword", "kind", "text", "flag", "top"}));
    EXPECT_EQ(keysOf(jsonOf(standing)),
              (Keys{"store", "title", "logo", "searched", "name", "figures", "places"}));
    EXPECT_EQ(keysOf(jsonOf(place)),
              (Keys{"title", "detail", "showAll", "showLess", "longest", "stores", "corrected", "note"}));
    EXPECT_EQ(keysOf(jsonOf(toggle)), (Keys{"way", "title", "help"}));
    EXPECT_EQ(keysOf(jsonOf(competitor)),
              (Keys{"id", "store", "storeID", "name", "rating", "following", "enabled", "why", "lead"}));
    EXPECT_EQ(keysOf(jsonOf(column)), (Keys{"store", "title", "detail", "toggle", "state", "rows", "message",
                                            "messageTitle", "stillSearching", "cap"}));
    EXPECT_EQ(keysOf(jsonOf(app)),
              (Keys{"id", "store", "storeID", "name", "second", "following", "enabled"}));
    EXPECT_EQ(keysOf(jsonOf(answer)), (Keys{"store", "title", "noAnswer", "tryAgain", "message", "apps"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Glyphs{})),
              (Keys{"corrected", "checkCircle", "warning", "wifiX", "magnifyingGlass", "check"}));
    EXPECT_EQ(
        keysOf(jsonOf(all)),
        (Keys{"heading", "place", "columns", "notListed", "rivalQuery", "rivalPlaceholder", "search", "busy",
              "rivalMessage", "rivalAnswering", "found", "follow", "following", "followHelp", "glyphs"}));
    // A logo is written to the JSON as a number, not as text.
    EXPECT_EQ(jsonOf(standing)["logo"], 59764);

    // Absent optionals are missing keys.
    EXPECT_EQ(keysOf(jsonOf(Step::PlaceRow{"k", "other", "t", std::nullopt, false})),
              (Keys{"keyword", "kind", "text", "top"}));
    // An empty record shows which fields are optional. Here only name goes missing, while empty
    // lists and texts keep their keys; in Place it is corrected that goes, and note stays.
    EXPECT_EQ(keysOf(jsonOf(Step::Standing{})),
              (Keys{"store", "title", "logo", "searched", "figures", "places"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Place{})),
              (Keys{"title", "detail", "showAll", "showLess", "longest", "stores", "note"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Toggle{"less", "t", std::nullopt})), (Keys{"way", "title"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Row{})),
              (Keys{"id", "store", "storeID", "name", "following", "enabled", "why"}));
    // Half of a column's ten keys are optional: toggle, message, messageTitle, stillSearching and
    // cap.
    EXPECT_EQ(keysOf(jsonOf(Step::Column{})), (Keys{"store", "title", "detail", "state", "rows"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Found{})), (Keys{"store", "title", "apps"}));
}

}  // namespace OnboardingCompetitorsViewTests
