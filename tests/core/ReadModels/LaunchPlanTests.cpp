// The launch plan of an app not out yet: its steps, its keyword rows with their top ten, its listing
// languages, their order and its export table.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "support/PlanRows.h"
#include "support/ReadModelRig.h"
#include "support/Values.h"

namespace LaunchPlanTests {

using namespace quorvel;
using namespace quorvel::testing;
using State = LaunchStep::State;
using Kind = LaunchStep::Kind;

// Passed to each plan in place of the clock, so that "today's" and "yesterday's" results stay
// fixed.
const Day today = testvalues::day("2025-03-10");

// The country code also serves as the second argument of the language; the steps look only at
// whether a listing is written.
LaunchListing listing(const std::string& country, bool written) {
    return LaunchListing{ProposalLanguage(country, country), written};
}

// Reduces the steps to their states in order, so that one comparison checks the whole plan.
std::vector<State> states(const std::vector<LaunchStep>& steps) {
    std::vector<State> all;
    for (const LaunchStep& step : steps)
        all.push_back(step.state);
    return all;
}

// An empty ratings value stands for a stored app whose count is not known, which the plan must
// tell apart from an app with few ratings. The store is left at its default.
StoreApp stored(const std::string& id, std::optional<int64_t> ratings, const std::string& country = "us") {
    StoreApp app;
    app.storeID = id;
    app.country = country;
    app.name = "App " + id;
    app.face.ratingCount = ratings;
    app.seenAt = testvalues::at("2025-03-09 06:00:00.000");
    return app;
}

// The four states follow the brief, the keywords, the listings and the link, in that order. No
// step waits for an earlier one: the launch can be done while the listings are still to do.
TEST(LaunchPlanSteps, EachStepFollowsItsOwnInput) {
    struct Case {
        const char* name;
        std::optional<std::string_view> brief;
        int64_t keywords;
        std::vector<LaunchListing> listings;
        bool linked;
        std::vector<State> want;
        int64_t done;
    };
    // A brief of white space counts as none. With one of three listings written the third step is
    // partly done, and it does not add to the count, which stays at 2. No listings at all means to
    // do, not "all written", and a negative keyword count is treated like 0.
    const std::vector<Case> cases = {
        {"nothing yet", std::nullopt, 0, {}, false, {State::toDo, State::toDo, State::toDo, State::toDo}, 0},
        {"a blank brief",
         " \n\t \r\n",
         3,
         {},
         false,
         {State::toDo, State::done, State::toDo, State::toDo},
         1},
        {"one of three written",
         "Notes for cooks",
         1,
         {listing("us", true), listing("fr", false), listing("de", false)},
         false,
         {State::done, State::done, State::partly, State::toDo},
         2},
        {"none written",
         "x",
         1,
         {listing("us", false), listing("fr", false)},
         true,
         {State::done, State::done, State::toDo, State::done},
         3},
        {"all written",
         "x",
         2,
         {listing("us", true), listing("fr", true), listing("de", true)},
         true,
         {State::done, State::done, State::done, State::done},
         4},
        {"negative count",
         "x",
         -1,
         {listing("us", true)},
         false,
         {State::done, State::toDo, State::done, State::toDo},
         2},
    };
    for (const Case& test : cases) {
        const std::vector<LaunchStep> steps =
            LaunchPlan::steps(test.brief, test.keywords, test.listings, test.linked);
        // Fatal on failure, because steps[3] is read below.
        ASSERT_EQ(steps.size(), 4u) << test.name;
        EXPECT_EQ(steps[0].kind, Kind::whatItDoes);
        EXPECT_EQ(steps[3].kind, Kind::launch);
        EXPECT_EQ(states(steps), test.want) << test.name;
        EXPECT_EQ(LaunchPlan::done(steps), test.done) << test.name;
    }
}

// Pins the numbers and texts of the enums, so that reordering or renaming a value is noticed. A
// number outside 0 to 3 gives no kind instead of an invalid one.
TEST(LaunchPlanSteps, KindsAndStatesHaveTheirRawValues) {
    EXPECT_EQ(launchStepKind(0), Kind::whatItDoes);
    EXPECT_EQ(launchStepKind(3), Kind::launch);
    EXPECT_FALSE(launchStepKind(4));
    EXPECT_FALSE(launchStepKind(-1));
    EXPECT_EQ(storedValue(State::toDo), "toDo");
    EXPECT_EQ(storedValue(State::partly), "partly");
    EXPECT_EQ(storedValue(State::done), "done");
}

// Without tracked keywords there are no countries, no rows and no listing languages, yet the plan
// is returned rather than refused, and the brief alone completes its first step.
TEST(LaunchPlanModelTests, AnAppWithoutKeywordsHasAnEmptyPlanWithItsBrief) {
    ReadModelRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-1", "Soon", true);
    writeBrief(*rig.db, *app.id, "Recipes for one");
    const LaunchPlanModel plan = LaunchPlan::model(*rig.db, app, today);
    EXPECT_EQ(plan.app, app);
    EXPECT_EQ(plan.day, today);
    ASSERT_TRUE(plan.brief);
    EXPECT_EQ(plan.brief->text, "Recipes for one");
    EXPECT_EQ(plan.brief->appID, *app.id);
    EXPECT_EQ(plan.keywords, 0);
    EXPECT_TRUE(plan.countries.empty());
    EXPECT_TRUE(plan.rows.empty());
    EXPECT_TRUE(plan.listings.empty());
    EXPECT_EQ(states(plan.steps()), (std::vector<State>{State::done, State::toDo, State::toDo, State::toDo}));
}

// Whether the app is linked follows from the app passed in. relink returns the updated record, and
// the second plan has to use that one, as draft still holds the old store id.
TEST(LaunchPlanModelTests, ADraftIsLinkedOnceItHasItsStoreID) {
    ReadModelRig rig;
    const TrackedApp draft = rig.app(Store::appStore, "draft-2", "Soon", true);
    const LaunchPlanModel before = LaunchPlan::model(*rig.db, draft, today);
    EXPECT_FALSE(before.linked());
    EXPECT_EQ(before.steps()[3].state, State::toDo);

    const TrackedApp linked = StoreAppStore::relink(*rig.db, *draft.id, "123456", "Soon");
    const LaunchPlanModel after = LaunchPlan::model(*rig.db, linked, today);
    EXPECT_TRUE(after.linked());
    EXPECT_EQ(after.steps()[3].state, State::done);
}

// An app that was never saved is refused with a clear error.
TEST(LaunchPlanModelTests, AnAppWithoutIdIsRefusedAndAFailedReadEndsThePlan) {
    ReadModelRig rig;
    const std::optional<StorageError> refused = testvalues::thrown<StorageError>([&] {
        LaunchPlan::model(*rig.db, TrackedApp{std::nullopt, Store::appStore, "draft-3", "X", true}, today);
    });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text(), "app without id");

    const TrackedApp app = rig.app(Store::appStore, "draft-4", "Soon", true);
    // With the table gone the brief cannot be read. The plan must throw then, as an empty brief
    // would look like a step still to do.
    rig.sql("DROP TABLE app_brief");
    EXPECT_THROW(LaunchPlan::model(*rig.db, app, today), std::exception);
}

// Only the first ten results count, and only apps with a known rating count enter the figures.
// Small means below 100, so app 3 with exactly 100 is known but not small. The median of an even
// number of counts is cut to a whole number: 99.5 becomes 99.
TEST(LaunchPlanModelTests, EachRowCountsTheSmallAppsOfItsTopTen) {
    ReadModelRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-5", "Soon", true);
    const Market us = Market::appStore("us", "en");
    const Phrase today10 = rig.trackedOn(app, us, "ten known", "2025-03-01");
    const Phrase yesterday = rig.trackedOn(app, us, "only yesterday", "2025-03-01");
    const Phrase never = rig.trackedOn(app, us, "never searched", "2025-03-01");
    const Phrase unknown = rig.trackedOn(app, us, "nobody known", "2025-03-01");

    // Fourteen results, of which the last four (all small) lie beyond the top ten; six of the ten
    // have a known count, three of them below 100, and one has exactly 100.
    rig.results(today10, "2025-03-10",
                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"});
    // Of the top ten, 5 and 9 are never stored, while 2 and 8 are stored without a count, so 1, 3,
    // 4, 6, 7 and 10 remain as the six known. Apps 11 to 14 would raise the small ones from 3 to 7
    // if the cut at ten were missed.
    StoreAppStore::saveStoreApps(
        *rig.db, {stored("1", 50), stored("2", std::nullopt), stored("3", 100), stored("4", 5),
                  stored("6", 2000), stored("7", 99), stored("8", std::nullopt), stored("10", 300),
                  stored("11", 1), stored("12", 1), stored("13", 1), stored("14", 1)});
    rig.results(yesterday, "2025-03-09", {"4", "7"});
    rig.results(unknown, "2025-03-10", {"90", "91", "92"});

    const LaunchPlanModel plan = LaunchPlan::model(*rig.db, app, today);
    ASSERT_EQ(plan.rows.size(), 4u);
    // Looked up by phrase, so that this test does not depend on the order of the rows.
    std::map<int64_t, LaunchKeyword> byPhrase;
    for (const LaunchKeyword& row : plan.rows)
        byPhrase[row.phraseID] = row;

    struct Case {
        const char* name;
        int64_t phraseID;
        int64_t known;
        std::optional<int64_t> small;
        std::vector<std::string> smallIDs;
        bool competition;
    };
    // Yesterday's list still gives the small apps but no competition, which needs today's results.
    // Where no count is known the number of small apps is empty, not 0, since 0 would claim that
    // the top ten holds none.
    const std::vector<Case> cases = {
        {"top ten of fourteen", *today10.id, 6, 3, {"1", "4", "7"}, true},
        {"yesterday's list", *yesterday.id, 2, 2, {"4", "7"}, false},
        {"no list at all", *never.id, 0, std::nullopt, {}, false},
        {"no known count", *unknown.id, 0, std::nullopt, {}, false},
    };
    for (const Case& test : cases) {
        const LaunchKeyword& row = byPhrase.at(test.phraseID);
        EXPECT_EQ(row.known, test.known) << test.name;
        EXPECT_EQ(row.smallApps, test.small) << test.name;
        EXPECT_EQ(row.smallAppIDs, test.smallIDs) << test.name;
        EXPECT_EQ(row.competition.has_value(), test.competition) << test.name;
        EXPECT_EQ(row.country, "us") << test.name;
    }
    // The median of 50, 100, 5, 2000, 99 and 300: (99 + 100) / 2.
    EXPECT_EQ(byPhrase.at(*today10.id).competition->medianReviews, 99);
    EXPECT_EQ(byPhrase.at(*today10.id).competition->known, 6);
}

// The keywords are tracked in nearly the reverse of the expected order, so the order of saving
// cannot pass for the right one. Popularity comes first and lifts fr:popular above the us rows;
// rows without a figure follow by country, then by keyword, with the capital "B" before "a".
TEST(LaunchPlanModelTests, RowsGoByPopularityThenCountryOrderThenKeyword) {
    ReadModelRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-6", "Soon", true);
    const Market us = Market::appStore("us", "en");
    const Market fr = Market::appStore("fr", "fr");
    const Market ar = Market::appStore("ar", "es");
    const Market at = Market::appStore("at", "de");
    rig.trackedOn(app, ar, "b", "2025-03-01");
    rig.trackedOn(app, at, "b", "2025-03-01");
    rig.trackedOn(app, fr, "b", "2025-03-01");
    rig.trackedOn(app, us, "b", "2025-03-01");
    rig.trackedOn(app, us, "B", "2025-03-01");
    rig.trackedOn(app, us, "a", "2025-03-01");
    rig.trackedOn(app, fr, "popular", "2025-03-01");
    // The figure belongs to the week that ended the day before today, and the plan still uses it.
    PopularityStore::savePopularity(*rig.db, {{"popular", "fr", "2025-W10", 60}},
                                    testvalues::at("2025-03-09 06:00:00.000"));

    const LaunchPlanModel plan = LaunchPlan::model(*rig.db, app, today);
    // The order of the countries is not that of their codes: at comes before ar.
    EXPECT_EQ(plan.countries, (std::vector<std::string>{"us", "fr", "at", "ar"}));
    // Counted per country: "b" alone makes four of the seven.
    EXPECT_EQ(plan.keywords, 7);
    std::vector<std::string> order;
    for (const LaunchKeyword& row : plan.rows)
        order.push_back(row.country + ":" + row.keyword);
    EXPECT_EQ(order,
              (std::vector<std::string>{"fr:popular", "us:B", "us:a", "us:b", "fr:b", "at:b", "ar:b"}));
    ASSERT_TRUE(plan.rows.front().popularity);
    EXPECT_EQ(*plan.rows.front().popularity->apple(), 60);
}

// Tracked as de, us, fr, but listed as us, fr, de: the listings take the order of the language
// choices, not that of the tracking.
TEST(LaunchPlanModelTests, ListingsFollowTheLanguagesAndTheirProposals) {
    ReadModelRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-7", "Soon", true);
    rig.trackedOn(app, Market::appStore("de", "de"), "kochen", "2025-03-01");
    rig.trackedOn(app, Market::appStore("us", "en"), "cook", "2025-03-01");
    rig.trackedOn(app, Market::appStore("fr", "fr"), "cuisine", "2025-03-01");
    const std::vector<ProposalLanguage> languages = ProposalLanguage::choices(*rig.db, app, today);
    ASSERT_EQ(languages.size(), 3u);
    // The choices come in the same order as the listings, so index 1 is French. One written
    // listing of three leaves the listing step partly done.
    writeProposal(*rig.db, *app.id, languages[1].locale);

    const LaunchPlanModel plan = LaunchPlan::model(*rig.db, app, today);
    ASSERT_EQ(plan.listings.size(), 3u);
    EXPECT_EQ(plan.listings[0].language.country, "us");
    EXPECT_EQ(plan.listings[1].language.country, "fr");
    EXPECT_EQ(plan.listings[2].language.country, "de");
    EXPECT_FALSE(plan.listings[0].written);
    EXPECT_TRUE(plan.listings[1].written);
    EXPECT_FALSE(plan.listings[2].written);
    EXPECT_EQ(plan.steps()[2].state, State::partly);
    // Reading the plan again without a change in between gives an equal one.
    EXPECT_EQ(plan, LaunchPlan::model(*rig.db, app, today));
}

// The table needs nothing but the model, so the plan is filled by hand and no database is opened.
TEST(LaunchPlanTable, NamesThePlanAndLeavesUnknownFiguresEmpty) {
    LaunchPlanModel plan;
    // The title of the table keeps only the part of the name before the colon, "Soup".
    plan.app = TrackedApp{1, Store::appStore, "draft-8", "Soup: Recipes - for one", true};
    plan.day = testvalues::day("2025-03-05");
    // No popularity, competition or small apps are set here, and their cells must come out empty,
    // as a 0 would read like a measured figure.
    LaunchKeyword bare{7, "soup", "us"};
    LaunchKeyword full{8, "broth", "fr"};
    full.popularity = PopularityFigure{int64_t{42}};
    full.competition = Competition{1000, 5, Competition::Level::high};
    full.smallApps = 2;
    full.known = 5;
    // Deliberately not in alphabetical order: the table keeps the rows as the plan has them. It
    // also writes the country codes in capitals.
    plan.rows = {full, bare};

    const DataTable table = DataTables::launchPlan(plan);
    EXPECT_EQ(table.name, "Soup · Launch Plan · 2025-03-05");
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Keyword", "Country", "Popularity", "Difficulty",
                                                       "Apps Under 100 Ratings in Its Top 10"}));
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"broth", "FR", "42", "60", "2"},
                                                                 {"soup", "US", "", "", ""}}));
}

}  // namespace LaunchPlanTests
