// The overview's window state on an application model: the entrance once per app, drawn at once
// after a product switch, the kept span, the chosen country, and opening a scale segment.
#include <gtest/gtest.h>

#include <set>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"
#include "QuorvelModels/Overview/OverviewWindowState.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"

using namespace quorvel;
using quorvel::testing::AppModelRig;

namespace {

// Drives the overview's window state, the page-area motion and segment opening against a real
// application model built by a test rig. The fixture follows two apps, puts each in its own
// product and hands out states whose claim callback writes back into the fixture, so a test can
// see which entrances were used up. A motion test sets the page and read models with show(), calls
// noteDrawn() and then asks for an answer; the order matters, because noteDrawn() is what tells
// the state that the product has changed. Choices and segment opening are tested on the same model
// without that sequence.
struct WindowRig {
    AppModelRig rig;
    // Must stay below rig, since its initialiser reads the rig's folder. It points the
    // configuration directory there, so that preferences written by a test do not land in the
    // user's own.
    quorvel::testing::ScopedVariable config{"XDG_CONFIG_HOME", (rig.folder.path() / "config").string()};
    TrackedApp a = rig.follow(Store::appStore, "111", "Alpha", true);
    TrackedApp b = rig.follow(Store::appStore, "222", "Beta", true);
    Product productA = quorvel::testing::product("Alpha", true, {a});
    Product productB = quorvel::testing::product("Beta", true, {b});
    std::set<int64_t> claimed;
    // Counts refused claims as well as granted ones, which lets a test prove that no claim was
    // attempted at all.
    int claims = 0;

    WindowRig() { rig.handle().products = {productA, productB}; }

    // The callback captures this fixture, so the returned state must not outlive it. States made
    // from one fixture share the claimed set, as several windows would.
    OverviewWindowState state(std::optional<std::string> domain = std::nullopt) {
        OverviewWindowState state(std::move(domain));
        state.claim = [this](int64_t id) {
            ++claims;
            // insert() reports true the first time an id is added and false after that, which
            // gives one entrance per app.
            return claimed.insert(id).second;
        };
        return state;
    }

    // Shows the page with the app's read models loaded.
    void show(const Page& page, const TrackedApp& app) {
        // Both read models carry just the app and keep their defaults otherwise; that is enough
        // for the state to answer.
        rig.handle().page = page;
        TodayModel today;
        today.app = app;
        OverviewModel overview;
        overview.app = app;
        rig.handle().reads().todayRead = today;
        rig.handle().reads().overviewRead = overview;
    }
};

// Asking has a side effect: an answer can use up the app's entrance, so two calls in a row may
// differ. When there is no answer the test is marked as failed and a default motion is returned,
// so an empty optional is not dereferenced.
OverviewPresenter::Motion motion(OverviewWindowState& state, AppModel& model) {
    const auto view = state.answer(model);
    EXPECT_TRUE(view);
    return view ? view->motion : OverviewPresenter::Motion{};
}

}  // namespace

// The expected pairs hold the product last drawn and the page held quiet.
TEST(PageAreaMotion, QuietHoldsThePageShownAtAProductSwitchUntilAnotherIsDrawn) {
    const Page today = Page::today("mine|B");
    const Page keyword = Page::keyword(2, 5);
    PageAreaMotion area;
    area.note(std::string("mine|A"), Page::today("mine|A"));  // the first product drawn
    EXPECT_EQ(area, (PageAreaMotion{"mine|A", std::nullopt}));
    // The product goes from A to B, so the page drawn at that moment is held. The very first
    // product had nothing to switch from and held none.
    area.note(std::string("mine|B"), today);  // a switch
    EXPECT_EQ(area, (PageAreaMotion{"mine|B", today}));
    area.note(std::string("mine|B"), today);  // the same page again
    EXPECT_EQ(area, (PageAreaMotion{"mine|B", today}));
    area.note(std::string("mine|B"), keyword);  // another page of the same product
    EXPECT_EQ(area, (PageAreaMotion{"mine|B", std::nullopt}));
    // Leaving for no product counts as a switch too, so the settings page is held.
    area.note(std::nullopt, Page::settings());  // to no product
    EXPECT_EQ(area, (PageAreaMotion{std::nullopt, Page::settings()}));
}

TEST(OverviewWindowState, SweepsOncePerAppAndDrawsAtOnceAfterAProductSwitch) {
    WindowRig w;
    OverviewWindowState state = w.state();
    w.show(Page::today(w.productA.id), w.a);
    state.noteDrawn(*w.rig.model);
    EXPECT_EQ(motion(state, *w.rig.model), (OverviewPresenter::Motion{true, false}));
    // App a's id is already in the claimed set, so the same page answers without the entrance.
    EXPECT_EQ(motion(state, *w.rig.model), (OverviewPresenter::Motion{false, false}));

    w.show(Page::today(w.productB.id), w.b);
    state.noteDrawn(*w.rig.model);
    // Beta was never shown before, yet the switch of product wins over its entrance: the first
    // flag stays false and the second is set.
    EXPECT_EQ(motion(state, *w.rig.model), (OverviewPresenter::Motion{false, true}));
    EXPECT_TRUE(w.claimed.count(*w.b.id));  // drawn at once, the entrance is used up all the same

    // Another page of the same product ends the quiet. Beta's entrance is gone as well, so neither
    // flag is set.
    w.show(Page::keyword(*w.b.id, 5), w.b);
    state.noteDrawn(*w.rig.model);
    EXPECT_EQ(motion(state, *w.rig.model), (OverviewPresenter::Motion{false, false}));

    // A page with no overview must give no answer and must not ask for a claim, or an app could
    // lose its entrance without being seen.
    const int before = w.claims;
    w.rig.handle().page = Page::settings();
    EXPECT_FALSE(state.answer(*w.rig.model));
    EXPECT_EQ(w.claims, before);
}

TEST(OverviewWindowState, SpanIsKeptInThePreferencesAndOtherSpansAreIgnored) {
    WindowRig w;
    const std::string domain = "test.overview";
    // Each call to w.state(domain) builds a new state that reads the preferences again; with
    // nothing stored the span is 30.
    EXPECT_EQ(w.state(domain).choices.span, 30);
    OverviewWindowState state = w.state(domain);
    // The second argument is the country and the third the span; an empty optional leaves that
    // choice as it was.
    state.choose(*w.rig.model, std::nullopt, 90);
    EXPECT_EQ(state.choices.span, 90);
    // Neither 60 nor 7 is an accepted span, so both calls leave 90 in the state and in the
    // preferences.
    state.choose(*w.rig.model, std::nullopt, 60);
    state.choose(*w.rig.model, std::nullopt, 7);
    EXPECT_EQ(state.choices.span, 90);
    EXPECT_EQ(Linux::string("overview.days", domain), "90");
    EXPECT_EQ(w.state(domain).choices.span, 90);

    // The stored text is checked on reading too: a 7 put there directly falls back to 30.
    Linux::set("overview.days", std::string("7"), domain);
    EXPECT_EQ(w.state(domain).choices.span, 30);
    OverviewWindowState memory = w.state();
    memory.choose(*w.rig.model, std::nullopt, 90);
    EXPECT_EQ(memory.choices.span, 90);
}

TEST(OverviewWindowState, ACountryIsChosenForTheAppShown) {
    WindowRig w;
    OverviewWindowState state = w.state();
    // The page is set without read models, so the country is taken but there is no app to tie it
    // to.
    w.rig.handle().page = Page::today(w.productA.id);
    state.choose(*w.rig.model, std::string("fr"), std::nullopt);
    EXPECT_EQ(state.choices.country, "fr");
    EXPECT_FALSE(state.choices.appID);  // no overview loaded

    w.show(Page::today(w.productA.id), w.a);
    state.choose(*w.rig.model, std::string("de"), std::nullopt);
    EXPECT_EQ(state.choices.appID, w.a.id);
    state.choose(*w.rig.model, std::nullopt, std::nullopt);
    EXPECT_EQ(state.choices.country, "de");
    // An empty string clears the country, unlike the empty optional above, which kept "de".
    state.choose(*w.rig.model, std::string(""), std::nullopt);
    EXPECT_FALSE(state.choices.country);
}

TEST(OverviewOpenSegment, SetsFilterAndCountryBeforeThePageAndReloadsEveryTime) {
    WindowRig w;
    quorvel::testing::ModelHandle model = w.rig.handle();
    model.page = Page::today(w.productA.id);
    std::optional<KeywordFilter> filterAtPage;
    // The outer optional tells whether the callback ran at all, the inner one whether a country
    // was set then.
    std::optional<std::optional<std::string>> countryAtPage;
    // The first function reads the page and so subscribes to it; the second runs on its change and
    // records the filter and country at that moment. Were the page set first, it would catch the
    // old values.
    Observation::track([&] { (void)model.page.get(); },
                       [&] {
                           filterAtPage = model.keywordFilter.untracked();
                           countryAtPage = model.keywordCountry.untracked();
                       });
    OverviewPresenter::openSegment(model.model, RankSegment::fourToTen, std::string("fr"));
    EXPECT_EQ(filterAtPage, KeywordFilter::segment(RankSegment::fourToTen));
    EXPECT_EQ(countryAtPage, std::optional<std::string>("fr"));
    EXPECT_EQ(model.page.untracked(), Page::keywordTable());

    // The keyword table is already the current page, so no page change can cause the reload; the
    // load run must rise all the same.
    const int64_t run = model.loadRun();
    OverviewPresenter::openSegment(model.model, RankSegment::notRanked, std::nullopt);
    w.rig.settle();
    EXPECT_GT(model.loadRun(), run);
    // Unranked keywords have a filter of their own, and opening without a country clears the "fr"
    // left by the first call.
    EXPECT_EQ(model.keywordFilter.untracked(), KeywordFilter::notRanked());
    EXPECT_FALSE(model.keywordCountry.untracked());
}
