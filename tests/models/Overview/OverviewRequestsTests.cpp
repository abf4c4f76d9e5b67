// The overview's answer through a server session: the change watch makes the view ahead of the
// page's ask, the ask it prompts gets that text, and an app's entrance is still claimed once, at
// the ask, never by the watch.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Overview/OverviewRequests.h"
#include "QuorvelModels/Overview/OverviewWindowState.h"
#include "support/AppModelRig.h"
#include "support/ServerRig.h"

using namespace quorvel;
using quorvel::testing::ServerRig;

namespace OverviewRequestsTests {

struct OverviewRig {
    ServerRig rig;
    TrackedApp app{7, Store::appStore, "111", "Alpha", true};
    Product product = quorvel::testing::product("Alpha", true, {app});
    std::vector<int64_t> claims;  // every claim of an entrance, in order
    std::set<int64_t> claimed;

    OverviewRig() {
        rig.start();
        OverviewRequests::state(*rig.session).claim = [this](int64_t id) {
            claims.push_back(id);
            return claimed.insert(id).second;
        };
        quorvel::testing::ModelHandle model = rig.handle();
        model.products = {product};
        model.lastProductID = product.id;
        model.page = Page::today(product.id);
        load(12);
    }

    // The app's read models, as a refresh assigns them.
    void load(int64_t keywords) {
        TodayModel today;
        today.app = app;
        OverviewModel overview;
        overview.app = app;
        overview.keywords = keywords;
        rig.handle().reads().todayRead = today;
        rig.handle().reads().overviewRead = overview;
    }

    // Changes the overview's keyword count without telling anyone: a view made again shows it, a
    // kept text does not.
    void changeUnseen(int64_t keywords) {
        auto& read = const_cast<std::optional<OverviewModel>&>(rig.handle().reads().overviewRead.untracked());
        read->keywords = keywords;
    }

    JSON ask() {
        const JSON line = rig.answer(R"({"id":1,"method":"overview"})");
        return line.contains("result") ? line["result"] : JSON();
    }
};

}  // namespace OverviewRequestsTests

using OverviewRequestsTests::OverviewRig;

TEST(OverviewRequests, TheViewTheWatchMadeAnswersTheAskAndItsEntranceIsClaimedThere) {
    OverviewRig o;
    o.rig.session->watchChanges();
    EXPECT_TRUE(o.claims.empty()) << "the watch made the view without claiming the entrance";

    o.load(20);
    o.rig.serve();
    EXPECT_EQ(o.rig.lines().back(), "{\"event\":\"changed\"}\n");
    EXPECT_TRUE(o.claims.empty());

    // Made by the watch at its arming: the ask sends that text, with the entrance claimed now.
    o.changeUnseen(99);
    const JSON first = o.ask();
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["appID"], 7);
    EXPECT_EQ(first["motion"], JSON::parse(R"({"sweep":true,"atOnce":false})"));
    const std::string seeAll = first["seeAll"].get<std::string>();
    EXPECT_NE(seeAll.find("20"), std::string::npos) << seeAll;
    EXPECT_EQ(o.claims, std::vector<int64_t>{7});

    // The same kept text again, no longer sweeping in: the entrance is given once.
    const JSON second = o.ask();
    EXPECT_EQ(second["motion"], JSON::parse(R"({"sweep":false,"atOnce":false})"));
    EXPECT_EQ(second["seeAll"], first["seeAll"]);
    JSON rest = second;
    rest["motion"] = first["motion"];
    EXPECT_EQ(rest, first);
    EXPECT_EQ(o.claims, (std::vector<int64_t>{7, 7}));
}

TEST(OverviewRequests, AnAskWithoutTheWatchSweepsInOnceAndKeepsTheText) {
    OverviewRig o;
    const JSON first = o.ask();
    EXPECT_EQ(first["motion"]["sweep"], true);
    // The text without the entrance was kept: what changed unseen does not show until a read moves.
    o.changeUnseen(99);
    const JSON second = o.ask();
    EXPECT_EQ(second["motion"]["sweep"], false);
    EXPECT_EQ(second["seeAll"], first["seeAll"]);
    o.load(30);
    const JSON third = o.ask();
    EXPECT_EQ(third["motion"]["sweep"], false);
    EXPECT_NE(third["seeAll"].get<std::string>().find("30"), std::string::npos);
    EXPECT_EQ(o.claims, (std::vector<int64_t>{7, 7, 7}));
}

TEST(OverviewRequests, NoEntranceIsClaimedForAPageWithoutAnOverview) {
    OverviewRig o;
    o.rig.handle().page = Page::settings();
    EXPECT_TRUE(o.ask().is_null());
    o.rig.session->watchChanges();
    EXPECT_TRUE(o.claims.empty());
}

TEST(OverviewRequests, OneTextServesTheDayPageAndThePagesDrawnOverIt) {
    OverviewRig o;
    const JSON onDay = o.ask();
    ASSERT_TRUE(onDay.is_object());
    // Made again, the view would show what changed unseen: the text kept for the day page is sent.
    o.changeUnseen(99);
    for (const Page& over : {Page::keyword(7, 1), Page::keyword(7, 2), Page::market(7, "DE")}) {
        o.rig.handle().page = over;
        const JSON shown = o.ask();
        ASSERT_TRUE(shown.is_object());
        EXPECT_EQ(shown["seeAll"], onDay["seeAll"]);
    }
    // A page without the overview answers none; a read that moves is shown on every page again.
    o.rig.handle().page = Page::keywordTable();
    EXPECT_TRUE(o.ask().is_null());
    o.load(40);
    o.rig.handle().page = Page::keyword(7, 1);
    EXPECT_NE(o.ask()["seeAll"].get<std::string>().find("40"), std::string::npos);
}

TEST(OverviewRequests, TheStepsSayNothingIsToChangeOnlyOnceTheReportIsComputed) {
    OverviewRig o;
    const JSON before = o.ask()["steps"];
    EXPECT_EQ(before["title"], "What to Do Next");
    EXPECT_FALSE(before.contains("empty")) << before.dump();
    EXPECT_TRUE(before["rows"].empty());

    nextStepsOf(o.rig.session->model()).report = NextStepsReport{Day{2025, 3, 10}, {}};
    EXPECT_EQ(o.ask()["steps"]["empty"],
              "Nothing to change for now: Keldra suggests changes as soon as your measurements show one.");
}
