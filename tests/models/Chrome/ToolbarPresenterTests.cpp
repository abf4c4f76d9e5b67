// The toolbar view and the export file name, through the session's requests.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/NextSteps/NextStepsReport.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Chrome/ToolbarPresenter.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/ServerRig.h"

namespace ToolbarPresenterTests {

using namespace quorvel;
using quorvel::testing::ServerRig;

// Checks the toolbar along two paths over one rig: ask sends a request through the session and
// reads the reply as JSON, while other checks call ToolbarPresenter directly on the same model.
// Cases set products, page and reads through the model handle, then look at the back button, the
// store segments, the measure button and the export menu. Two cases also present the toolbar
// inside Observation::track, to check that a read landing later is reported.
TrackedApp app(int64_t id, Store store) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = "id" + std::to_string(id);
    tracked.name = "App";
    tracked.isMine = true;
    return tracked;
}

JSON ask(ServerRig& rig, const std::string& method) {
    // Output from before is dropped, so the count below covers this request alone.
    rig.clear();
    rig.handle(R"({"id":3,"method":")" + method + R"("})");
    std::vector<JSON> messages = rig.messages();
    // A wrong count is recorded without ending the test, which is why the return still guards
    // against an empty list before calling front().
    EXPECT_EQ(messages.size(), 1u) << method;
    return messages.empty() ? JSON() : messages.front();
}

TEST(ToolbarPresenter, TheTodayPageHasNoBackAndNoStores) {
    ServerRig rig;
    rig.start();
    rig.handle().products = {Product{"mine|A", "A", true, app(1, Store::appStore)}};
    rig.handle().page = Page::today("mine|A");
    const JSON view = ask(rig, "toolbar")["result"];
    // The whole object is compared, so an extra key would fail: this is what shows that "back" and
    // "export" are left out here, while "stores" stays as an empty array.
    EXPECT_EQ(view, JSON::parse(R"({"stores":[],"measure":{"title":"Measure Now","help":")" +
                                Strings::Toolbar::measureHelp() +
                                R"(","glyph":57492,"measuring":false,"enabled":true}})"));
}

TEST(ToolbarPresenter, AKeywordPageGoesBackToWhereItWasOpenedFrom) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.products = {Product{"mine|A", "A", true, app(1, Store::appStore)}};
    model.page = Page::keyword(1, 9);
    // The page the keyword was opened from is kept apart from the page itself, and the back title
    // follows it: the keyword table gives the keywords title, the today page the overview title.
    model.keywordReturn = Page::keywordTable();
    JSON view = ask(rig, "toolbar")["result"];
    EXPECT_EQ(view["back"], JSON({{"title", Strings::Nav::keywords()}, {"glyph", 57656}}));
    model.keywordReturn = Page::today("mine|A");
    EXPECT_EQ(ToolbarPresenter::present(model.model).back->title, Strings::Nav::overview());
    // With no return page noted, the back button still exists and falls back to the overview
    // title.
    model.keywordReturn.reset();
    EXPECT_EQ(ToolbarPresenter::present(model.model).back->title, Strings::Nav::overview());
    model.page = Page::competitors();
    EXPECT_EQ(ToolbarPresenter::present(model.model).back, std::nullopt);
}

TEST(ToolbarPresenter, SegmentsOfferTheProductsStoresAndSayWhichAreNotTracked) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.products = {Product{"mine|A", "A", true, app(1, Store::appStore)}};
    model.page = Page::keywordTable();
    JSON stores = ask(rig, "toolbar")["result"]["stores"];
    // Google Play is offered although the product has no app there: it is neither chosen nor
    // available, and its help says so. Glyphs travel as decimal code points, so 59764 is 0xE974
    // and 58004 is 0xE294.
    EXPECT_EQ(stores, JSON::parse(R"([
        {"store":"ios","title":"App Store","glyph":59764,"chosen":true,"available":true,"help":"App Store"},
        {"store":"android","title":"Google Play","glyph":58004,"chosen":false,"available":false,"help":")" +
                                  Strings::Toolbar::notTracked("Google Play") + R"("}])"));

    model.products = {Product{"mine|A", "A", true, app(1, Store::appStore), app(2, Store::iPad)}};
    model.store = Store::iPad;
    std::vector<ToolbarPresenter::Segment> segments = ToolbarPresenter::segments(model.model);
    // The two stores offered always, plus the iPad the product now has. The iPad also changes the
    // first segment, which becomes "iPhone" with a phone glyph instead of the App Store's.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].title, "iPhone");
    EXPECT_EQ(segments[0].glyph, Ph::deviceMobile);
    EXPECT_EQ(segments[1].store, "ipad");
    EXPECT_TRUE(segments[1].chosen);
    EXPECT_EQ(segments[2].store, "android");

    // Without a product there are no segments at all, not even the two that are otherwise always
    // offered.
    model.products = {};
    EXPECT_TRUE(ToolbarPresenter::present(model.model).stores.empty());
}

TEST(ToolbarPresenter, WhileMeasuringTheButtonSaysSoAndCannotBePressed) {
    ServerRig rig;
    rig.start();
    rig.handle().measuring = true;
    const ToolbarPresenter::Measure measure = ToolbarPresenter::present(*rig.model).measure;
    EXPECT_EQ(measure.title, Strings::Toolbar::measuring());
    EXPECT_TRUE(measure.measuring);
    EXPECT_FALSE(measure.enabled);
}

TEST(ToolbarPresenter, ATablesNameBecomesAFileName) {
    // A middle dot with spaces around it becomes a hyphen, as does a slash, and a colon is
    // dropped, so "10:30" ends as "1030". A middle dot without spaces is kept. An empty name
    // leaves just the extension.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A \u00B7 B/C: D", "A - B-C D.csv"},
        {"A\u00B7B", "A\u00B7B.csv"},
        {"Ranks \u00B7 2024/05/01 \u00B7 10:30", "Ranks - 2024-05-01 - 1030.csv"},
        {"", ".csv"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(ToolbarPresenter::fileName(name), file);
}

TEST(ToolbarPresenter, APageWithoutATableHasNoExportAndNoName) {
    ServerRig rig;
    rig.start();
    rig.handle().page = Page::settings();
    // The request is still answered under its id, with null as the result, whereas the toolbar
    // leaves its "export" key out altogether.
    EXPECT_EQ(ask(rig, "exportName"), JSON::parse(R"({"id":3,"result":null})"));
    EXPECT_FALSE(ask(rig, "toolbar")["result"].contains("export"));
}

// The day pages offer their table once their read of the app on screen has landed, and a toolbar
// presented before that is told when it does.
TEST(ToolbarPresenter, TheExportMenuIsOfferedWhenThePageHasATable) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.products = {Product{"mine|A", "A", true, app(1, Store::appStore)}};
    TodayModel today;
    today.app = app(1, Store::appStore);
    OverviewModel overview;
    overview.app = app(1, Store::appStore);
    // A finished read, but of app 2 while app 1 is on screen.
    OverviewModel another;
    another.app = app(2, Store::appStore);
    struct Case {
        std::string name;
        Page page;
        std::optional<TodayModel> today;
        std::optional<OverviewModel> overview;
        bool offered;
    };
    // The "not read" cases fill in the other page's read, so a page that accepted whichever read
    // is there would fail. The settings case has both reads and still offers nothing.
    const std::vector<Case> cases = {
        {"today, read", Page::today("mine|A"), today, std::nullopt, true},
        {"today, not read", Page::today("mine|A"), std::nullopt, overview, false},
        {"keyword table, read", Page::keywordTable(), std::nullopt, overview, true},
        {"keyword table, not read", Page::keywordTable(), today, std::nullopt, false},
        {"keyword table, another app's read", Page::keywordTable(), today, another, false},
        {"settings", Page::settings(), today, overview, false},
    };
    for (const Case& one : cases) {
        model.page = one.page;
        model.reads().todayRead = one.today;
        model.reads().overviewRead = one.overview;
        // The presenter, the model's current table and the session's reply must agree in each
        // case, or the menu could be offered with no table behind it.
        EXPECT_EQ(ToolbarPresenter::present(model.model).exportMenu.has_value(), one.offered) << one.name;
        EXPECT_EQ(model.currentTable().has_value(), one.offered) << one.name;
        EXPECT_EQ(ask(rig, "toolbar")["result"].contains("export"), one.offered) << one.name;
    }

    model.page = Page::keywordTable();
    // The loop leaves the last case's overview read in place. It is cleared so that the toolbar
    // tracked below is presented without a table.
    model.reads().overviewRead = std::nullopt;
    bool told = false;
    // The view is thrown away; only what presenting it reads matters. It has to touch the overview
    // read even while that is empty, or the read's arrival would go unnoticed.
    Observation::track([&] { (void)ToolbarPresenter::present(model.model); }, [&] { told = true; });
    model.reads().overviewRead = overview;
    // Nothing runs between the assignment and this check, so the callback must have come by the
    // time the assignment returns.
    EXPECT_TRUE(told);
    EXPECT_TRUE(ToolbarPresenter::present(model.model).exportMenu);
}

// The to-do page offers its table once its report is read, told by the report alone: a toolbar
// presented before is told when it comes.
TEST(ToolbarPresenter, TheToDoPageOffersItsTableWithItsReport) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.products = {Product{"mine|A", "A", true, app(1, Store::appStore)}};
    model.page = Page::nextSteps();
    model.nextSteps().report = std::nullopt;
    EXPECT_FALSE(ToolbarPresenter::present(model.model).exportMenu);
    EXPECT_FALSE(model.currentTable());

    bool told = false;
    Observation::track([&] { (void)ToolbarPresenter::present(model.model); }, [&] { told = true; });
    // A report with nothing but its day is enough: the table depends on the report being there,
    // not on what it lists.
    model.nextSteps().report = NextStepsReport{*Day::parse("2026-03-10")};
    EXPECT_TRUE(told);
    EXPECT_TRUE(ToolbarPresenter::present(model.model).exportMenu);
    EXPECT_TRUE(model.currentTable());
    EXPECT_TRUE(ask(rig, "toolbar")["result"].contains("export"));
}

}  // namespace ToolbarPresenterTests
