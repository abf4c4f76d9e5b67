// The launch-plan page: its step lines, keyword rows and gauges, the view of the shown app's plan, and
// the step buttons the server carries out.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/LaunchPlan/LaunchPlanPresenter.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// An app not launched yet, with a draft store ID and nothing planned: no brief, keyword or
// listing. A test that needs a launched app replaces the store ID.
LaunchPlanModel planOf(Store store = Store::appStore) {
    LaunchPlanModel model;
    model.app = TrackedApp{1, store, "draft-1a2b3c4d", "Soon", true, std::nullopt};
    return model;
}

// The count of small apps decides how many apps are known: 8 when a count is given, even 0, and
// none when it is missing. This keeps "no small app" apart from "nothing known yet".
LaunchKeyword row(int64_t id, std::optional<int64_t> small, std::vector<std::string> ids = {}) {
    LaunchKeyword keyword;
    keyword.phraseID = id;
    keyword.keyword = "notes";
    keyword.country = "fr";
    keyword.smallApps = small;
    keyword.known = small ? 8 : 0;
    keyword.smallAppIDs = std::move(ids);
    return keyword;
}

}  // namespace

TEST(LaunchPlanLines, OnlyTheFirstStepToDoIsPrimary) {
    // On an empty plan several steps are still to do, yet just one button is emphasised, that of
    // the first such step.
    LaunchPlanModel model = planOf();
    std::vector<LaunchStepLine> lines = LaunchPlanLines::steps(model);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].primary);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.primary; }), 1);
    EXPECT_EQ(lines[0].detail, Strings::Plan::briefMissing());
    EXPECT_EQ(lines[1].detail, Strings::Plan::noKeyword());
    EXPECT_EQ(lines[2].detail, Strings::Plan::listingNeedsKeywords());
    EXPECT_EQ(lines[2].state, LaunchStep::State::toDo);
    EXPECT_EQ(lines[3].action, LaunchStepLine::Action::linkIt);

    // Replacing the draft ID with a store number is what turns the last step from "link it" into
    // linked.
    model.app.storeID = "123456";
    model.brief = AppBrief{1, "Recipes", {}};
    // The number of keywords and the countries are fields of their own, not derived from the rows,
    // so the test fills them all. The detail then reads 2 keywords in 1 country.
    model.keywords = 2;
    model.countries = {"fr"};
    model.rows = {row(1, std::nullopt), row(2, std::nullopt)};
    model.listings = {LaunchListing{ProposalLanguage("fr", "fr-FR"), true}};
    lines = LaunchPlanLines::steps(model);
    // With each step carried out no button is left to emphasise, so the primary mark does not fall
    // back on the first or the last line.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const auto& line) { return line.primary; }));
    EXPECT_EQ(lines[1].detail, Strings::Plan::keywordsMeasured(2, 1));
    EXPECT_EQ(lines[3].detail, Strings::Plan::launchLinked());
}

TEST(LaunchPlanLines, ABlankBriefAndAListingWrittenInPart) {
    LaunchPlanModel model = planOf();
    // A brief of spaces and line breaks counts as missing. The first step therefore stays to do
    // and primary, even though the listing step further down has been started.
    model.brief = AppBrief{1, " \n ", {}};
    model.listings = {LaunchListing{ProposalLanguage("fr", "fr-FR"), true},
                      LaunchListing{ProposalLanguage("de", "de-DE"), false}};
    const std::vector<LaunchStepLine> lines = LaunchPlanLines::steps(model);
    EXPECT_EQ(lines[0].detail, Strings::Plan::briefMissing());
    EXPECT_EQ(lines[0].state, LaunchStep::State::toDo);
    EXPECT_TRUE(lines[0].primary);
    // One listing written out of two makes the step partly done, and its detail names the written
    // language first and the missing one second.
    EXPECT_EQ(lines[2].state, LaunchStep::State::partly);
    EXPECT_EQ(lines[2].detail,
              Strings::Plan::writtenInNotYet(Strings::languageName("fr-FR"), Strings::languageName("de-DE")));
    EXPECT_EQ(lines[2].stateWord, Strings::Plan::stepPartly());
}

TEST(LaunchPlanLines, TheGauges) {
    struct Case {
        const char* name;
        LaunchGauge gauge;
        int64_t value;
        double fraction;
        std::string figure;
    };
    PopularityEstimate estimate;
    estimate.value = 37;
    // Popularity is held between 0 and 100, so -3 gives 0 and 140 gives 100, and the fraction is
    // the held value over 100. An estimate keeps its number, 37, and is marked by the "~" in its
    // figure. For difficulty, a single review already counts as known and gives 0.
    const std::vector<Case> cases = {
        {"no popularity", LaunchPlanLines::popularity(PopularityFigure{int64_t{-3}}), 0, 0.0, "0"},
        {"above the top", LaunchPlanLines::popularity(PopularityFigure{int64_t{140}}), 100, 1.0, "100"},
        {"an estimate", LaunchPlanLines::popularity(PopularityFigure{estimate}), 37, 0.37, "~37"},
        {"one review", LaunchPlanLines::difficulty(Competition{1, 5, Competition::Level::low}), 0, 0.0, "0"},
        {"a thousand reviews", LaunchPlanLines::difficulty(Competition{1000, 5, Competition::Level::high}),
         60, 0.6, "60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gauge.value, c.value) << c.name;
        // The fraction comes from floating-point arithmetic, so it is compared with a tolerance of
        // a few last places instead of exactly.
        EXPECT_DOUBLE_EQ(c.gauge.fraction, c.fraction) << c.name;
        EXPECT_EQ(c.gauge.figure, c.figure) << c.name;
        EXPECT_EQ(c.gauge.hue, Hue::signal) << c.name;
    }
    // The second argument tells the help text that the figure is an estimate. Popularity gauges
    // have no word beside them, whereas a difficulty takes the word of its level.
    EXPECT_EQ(cases[2].gauge.help, Strings::Plan::popularityHelp(37, true));
    EXPECT_FALSE(cases[2].gauge.word);
    EXPECT_EQ(cases[4].gauge.word, Strings::Competition::high());
}

TEST(LaunchPlanLines, TheSmallAppsOfATopTen) {
    LaunchPlanModel model = planOf();
    // Three cases: nothing known, known to be none, and five of the eight known apps.
    model.rows = {row(1, std::nullopt), row(2, 0), row(3, 5, {"a", "b", "c", "d", "e"})};
    const std::vector<LaunchKeywordLine> lines = LaunchPlanLines::keywords(model);
    EXPECT_EQ(lines[0].small, Strings::Plan::noRatingsYet());
    EXPECT_FALSE(lines[0].smallHelp);
    EXPECT_FALSE(lines[0].smallKnown);
    EXPECT_TRUE(lines[0].smallIDs.empty());
    // Zero is a real count with its own text and is marked as known, unlike the row before it.
    EXPECT_EQ(lines[1].small, Strings::Plan::smallApps(0));
    EXPECT_TRUE(lines[1].smallKnown);
    // Only the first three IDs are kept, in their order, while the help still gives the full
    // count, 5 out of 8.
    EXPECT_EQ(lines[2].smallIDs, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lines[2].smallHelp, Strings::Plan::smallAppsHelp(5, 8));
    EXPECT_EQ(lines[2].country, Strings::countryName("fr"));
}

TEST(LaunchPlanLines, TheHeaderNamesTheStore) {
    // Without a keyword the header has a wording of its own, and an iPad app is named by its store
    // and its device.
    EXPECT_EQ(LaunchPlanLines::header(planOf(Store::iPad)),
              Strings::Plan::headerNoKeyword("App Store · iPad"));
    LaunchPlanModel model = planOf(Store::googlePlay);
    model.keywords = 1;
    model.countries = {"fr", "de"};
    // The countries are joined into one phrase in the order of the model, not sorted.
    EXPECT_EQ(LaunchPlanLines::header(model),
              Strings::Plan::header("Google Play", 1,
                                    Strings::list({Strings::countryName("fr"), Strings::countryName("de")})));
}

namespace {

// A running model with two unlaunched apps, each in its own product, opened on the plan of the
// first. The two members are set up before the constructor body runs, which is why the products
// can use them.
struct ShownPlan : AppModelRig {
    TrackedApp soon = follow(Store::appStore, "draft-1", "Soon", true);
    TrackedApp later = follow(Store::appStore, "draft-2", "Later", true);
    ShownPlan() {
        handle().products = {product("Soon", true, {soon}), product("Later", true, {later})};
        // Chooses the product whose plan is read; the second app is there to stand for a plan that
        // must not appear.
        handle().lastProductID = "mine|Soon";
        handle().page = Page::launchPlan();
        // Comes last so that the reads called for by the product and the page are done before a
        // test looks at the plan.
        settle();
    }
};

}  // namespace

TEST(LaunchPlanPresenter, TheShownAppsPlanOnly) {
    ShownPlan rig;
    std::optional<LaunchPlanPresenter::View> view = LaunchPlanPresenter::present(*rig.model);
    // Both levels are tested: there can be a view without a plan in it, as further down.
    ASSERT_TRUE(view && view->plan);
    EXPECT_EQ(view->plan->appName, "Soon");
    EXPECT_EQ(view->plan->brief, "");
    EXPECT_EQ(view->plan->briefCount, (BriefCount{0, "0/500", false, false}));
    EXPECT_EQ(view->plan->shownAtFirst, 6);
    EXPECT_EQ(view->plan->editor.limit, 500);
    const JSON json = *view;
    EXPECT_EQ(json["plan"]["glyphs"]["magnifyingGlass"], 58124);
    EXPECT_FALSE(json.contains("problem"));

    // Another app's plan (as just after switching) is not shown; without a problem the view is empty.
    LaunchPlanModel other = *rig.handle().reads().launchPlan.untracked();
    // The plan read is kept but now belongs to the other app, while the shown product is still the
    // first. The presenter has to compare the two and hold the plan back.
    other.app = rig.later;
    rig.handle().reads().launchPlan = other;
    view = LaunchPlanPresenter::present(*rig.model);
    EXPECT_EQ(JSON(*view), JSON::object());
    // A problem is reported even while the plan is held back, so the page does not stay silently
    // empty.
    rig.handle().problems.mutate([](auto& all) { all["launchPlan"] = "Couldn’t read"; });
    EXPECT_EQ(LaunchPlanPresenter::present(*rig.model)->problem, "Couldn’t read");

    // Away from the plan page there is no view at all, which differs from the empty view above
    // that becomes an empty JSON object.
    rig.handle().page = Page::ideas();
    EXPECT_FALSE(LaunchPlanPresenter::present(*rig.model));
}

TEST(LaunchPlanPresenter, ABriefOverTheLimitIsCountedOver) {
    LaunchPlanModel model = planOf();
    // One character more than the 500 allowed; the brief is still counted in full and marked, not
    // cut.
    model.brief = AppBrief{1, std::string(501, 'b'), {}};
    EXPECT_TRUE(LaunchPlanPresenter::plan(model).briefCount.over);
    // Spaces at the ends are neither counted nor taken as a change, so "  abc " has 3 characters
    // and equals the saved "abc".
    EXPECT_EQ(briefCount("  abc ", "abc"), (BriefCount{3, "3/500", false, false}));
    EXPECT_TRUE(briefCount("abcd", "abc").changed);
}

// "Measured today." stands above the keyword table only once one of its rows has a figure: above
// rows that all say "not measured yet" (and above no row) there is no note.
TEST(LaunchPlanPresenter, TheTableSaysMeasuredTodayOnlyOverAMeasuredRow) {
    LaunchPlanModel model = planOf();
    EXPECT_EQ(LaunchPlanPresenter::plan(model).keywordsNote, "");
    model.rows = {row(1, std::nullopt), row(2, std::nullopt)};
    EXPECT_EQ(LaunchPlanPresenter::plan(model).keywordsNote, "");
    // One row gets only a popularity and the other only a competition, to show that either figure
    // is enough for the note. The loop variable is a copy because the body fills it in.
    for (LaunchKeyword measured : {row(3, std::nullopt), row(4, std::nullopt)}) {
        if (measured.phraseID == 3)
            measured.popularity = PopularityFigure{int64_t{40}};
        else
            measured.competition = Competition{20, 5, Competition::Level::low};
        // A fresh copy of the model in each round keeps the first measured row from making the
        // second check pass.
        LaunchPlanModel some = model;
        some.rows.push_back(measured);
        EXPECT_EQ(LaunchPlanPresenter::plan(some).keywordsNote, Strings::Plan::keywordsBeforeLaunchNote())
            << measured.phraseID;
    }
}

TEST(LaunchPlanPresenter, TheStepButtons) {
    ShownPlan rig;
    // Accepted although the page does not change: the return value tells whether the name is a
    // known action, not whether the user was moved.
    EXPECT_TRUE(LaunchPlanPresenter::perform("edit", *rig.model));
    EXPECT_EQ(rig.handle().page.untracked(), Page::launchPlan());
    // Names are matched exactly, so another case or an empty name is refused.
    EXPECT_FALSE(LaunchPlanPresenter::perform("Edit", *rig.model));
    EXPECT_FALSE(LaunchPlanPresenter::perform("", *rig.model));
    EXPECT_TRUE(LaunchPlanPresenter::perform("findMore", *rig.model));
    EXPECT_EQ(rig.handle().page.untracked(), Page::ideas());
    // Carried out from the ideas page, where the step before has led, so the action does not
    // depend on the plan page being open.
    EXPECT_TRUE(LaunchPlanPresenter::perform("writeListing", *rig.model));
    EXPECT_EQ(rig.handle().page.untracked(), Page::proposer());
    // Lets the work started by the page changes finish while the rig still exists.
    rig.settle();
}
