// The window's root and its notice strip, through the session as the page asks for them.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextStepsReport.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Chrome/NoticePresenter.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Onboarding/OnboardingRequests.h"
#include "QuorvelModels/Onboarding/RootPresenter.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "support/AppModelRig.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

namespace RootAndNoticesTests {

using namespace quorvel;
using quorvel::testing::ServerRig;

JSON ask(ServerRig& rig, const std::string& method) {
    rig.clear();
    rig.handle(R"({"id":7,"method":")" + method + R"("})");
    std::vector<JSON> messages = rig.messages();
    EXPECT_EQ(messages.size(), 1u) << method;
    return messages.empty() ? JSON() : messages.front();
}

TEST(RootPresenter, FollowsTheFirstRunFlowAndTheShownPage) {
    ServerRig rig;
    rig.start();
    EXPECT_EQ(RootPresenter::present(*rig.model), (RootPresenter::Root{"main", false}));
    rig.handle().page = Page::settings();
    EXPECT_EQ(RootPresenter::present(*rig.model, true), (RootPresenter::Root{"onboarding", false}));
    EXPECT_EQ(RootPresenter::present(*rig.model), (RootPresenter::Root{"main", true}));
    EXPECT_EQ(ask(rig, "root"), JSON::parse(R"({"id":7,"result":{"mode":"main","drawn":true}})"));
}

TEST(RootPresenter, ARootOutsideTheFirstRunFlowForgetsItsAppearance) {
    ServerRig rig;
    rig.start();
    OnboardingRequests::state(*rig.session).appeared = true;
    ask(rig, "root");
    EXPECT_FALSE(OnboardingRequests::state(*rig.session).appeared);
}

TEST(ViewRequests, TheChromeViewsAlwaysAnswerAndAPagesViewIsNullWhileItIsNotShown) {
    ServerRig rig;
    rig.start();
    for (std::string_view method : ViewRequests::views) {
        const JSON answer = ask(rig, std::string(method));
        ASSERT_TRUE(answer.contains("result")) << method << " " << answer.dump();
        if (method == "root" || method == "notices" || method == "sidebar" || method == "toolbar")
            EXPECT_TRUE(answer["result"].is_object()) << method;
        else
            EXPECT_TRUE(answer["result"].is_null()) << method;
    }
}

// With no app, a page about one draws nothing of its own (no search without a country, no to-do
// headings over nothing): the window's no-app state takes its place.
TEST(ViewRequests, WithNoAppEveryPageOfAnAppLeavesItsPlaceToTheNoAppState) {
    ServerRig rig;
    rig.start();
    struct Case {
        Page page;
        const char* view;
    };
    const Case cases[] = {{Page::ideas(), "ideas"},
                          {Page::nextSteps(), "nextSteps"},
                          {Page::proposer(), "proposer"},
                          {Page::keywordTable(), "keywords"}};
    // A report read before the last app went: the page has nothing of it to show or export.
    rig.handle().nextSteps().report = NextStepsReport{*Day::parse("2026-03-10")};
    for (const Case& c : cases) {
        rig.handle().page = c.page;
        EXPECT_TRUE(ask(rig, c.view)["result"].is_null()) << c.view;
        EXPECT_EQ(ask(rig, "notices")["result"]["noApp"],
                  "No app to show: choose one at the top of the sidebar, or add one.")
            << c.view;
        EXPECT_FALSE(ask(rig, "toolbar")["result"].contains("export")) << c.view;  // nothing to export
    }
}

// The sidebar rows marked chosen, in every list.
std::vector<std::string> chosenRows(const JSON& sidebar) {
    std::vector<std::string> chosen;
    for (const char* list : {"rows", "improveRows", "newAppRows", "bottomRows"})
        for (const JSON& row : sidebar[list])
            if (row["chosen"] == true)
                chosen.push_back(row["item"]);
    return chosen;
}

// With no app, the overview row leads to the window's no-app state from any page, marked in the
// sidebar; the window's own pages carry no no-app note.
TEST(ViewRequests, WithNoAppTheOverviewRowShowsTheNoAppStateFromEveryPage) {
    ServerRig rig;
    rig.start();
    rig.handle().productsRead = true;
    struct Case {
        Page page;
        const char* name;
        const char* item;
        bool ofAnApp;
    };
    const Case cases[] = {{Page::niche(), "niche", "niche", false},
                          {Page::apps(), "apps", "apps", false},
                          {Page::settings(), "settings", "settings", false},
                          {Page::keywordTable(), "keywords", "keywords", true},
                          {Page::storeHistory(), "storeHistory", "traffic", true}};
    for (const Case& c : cases) {
        rig.handle().page = c.page;
        EXPECT_EQ(chosenRows(ask(rig, "sidebar")["result"]), std::vector<std::string>{c.item}) << c.name;
        EXPECT_EQ(ask(rig, "notices")["result"].contains("noApp"), c.ofAnApp) << c.name;

        rig.clear();
        rig.handle(R"({"id":8,"method":"open","params":{"item":"overview"}})");
        EXPECT_EQ(rig.handle().page.untracked(), std::nullopt) << c.name;
        EXPECT_EQ(chosenRows(ask(rig, "sidebar")["result"]), std::vector<std::string>{"overview"}) << c.name;
        EXPECT_EQ(ask(rig, "notices")["result"]["noApp"], Strings::Notice::noApp()) << c.name;
    }
}

// The fixed texts are written whatever the strip holds, the one for a page not chosen among them.
TEST(NoticePresenter, AnEmptyStripHasItsFixedKeysOnly) {
    ServerRig rig;
    rig.start();
    rig.handle().problems = {};
    EXPECT_EQ(ask(rig, "notices")["result"], JSON::parse(R"({"canRetry":false,"tryAgain":"Try Again",
        "close":"Close","notYet":"This page comes to Linux in the next version.",
        "warningCircle":58594,"warning":58592,"x":58614})"));
    rig.handle().failure = "It failed";
    rig.handle().page = Page::settings();
    EXPECT_EQ(ask(rig, "notices")["result"]["notYet"], "This page comes to Linux in the next version.");
}

TEST(NoticePresenter, ShowsTheProblemOfTheDatabaseThenThePageThenTheSmallestOtherKey) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.page = Page::keywordTable();
    struct Case {
        std::map<std::string, std::string> problems;
        std::optional<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{{"database", "D"}, {"keywordTable", "K"}, {"apps", "A"}}, "D"},
        {{{"keywordTable", "K"}, {"apps", "A"}}, "K"},
        {{{"today", "T"}, {"schedule", "S"}, {"apps", "A"}}, "A"},
        {{{"today", "T"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        model.problems = c.problems;
        EXPECT_EQ(NoticePresenter::present(model.model).problem, c.shown);
    }
    model.failure = "It failed";
    model.problems = {};
    const JSON answer = ask(rig, "notices")["result"];
    EXPECT_EQ(answer["failure"], "It failed");
    EXPECT_FALSE(answer.contains("notice"));
    EXPECT_FALSE(answer.contains("problem"));
}

TEST(NoticePresenter, APageWithoutItsViewShowsOnlyItsOwnProblemOrThatNoAppIsOnScreen) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.page = Page::keywordTable();
    struct Case {
        std::map<std::string, std::string> problems;
        std::optional<std::string> pageProblem;
    };
    // The daily measurement's failure is the strip's, never the page's body.
    const std::vector<Case> cases = {
        {{{"schedule", "S"}}, std::nullopt},
        {{{"apps", "A"}, {"schedule", "S"}}, std::nullopt},
        {{{"keywordTable", "K"}, {"schedule", "S"}}, "K"},
        {{{"database", "D"}, {"keywordTable", "K"}}, "D"},
        {{{"competitors", "C"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        model.problems = c.problems;
        EXPECT_EQ(NoticePresenter::present(model.model).pageProblem, c.pageProblem);
    }
    model.problems = {{"schedule", "S"}};
    JSON answer = ask(rig, "notices")["result"];
    EXPECT_EQ(answer["problem"], "S");
    EXPECT_FALSE(answer.contains("pageProblem"));
    EXPECT_EQ(answer["noApp"], "No app to show: choose one at the top of the sidebar, or add one.");

    // With an app on screen the page has its own view to show.
    const TrackedApp app{1, Store::appStore, "42", "Notes", true, std::nullopt};
    model.products = {quorvel::testing::product("Notes", true, {app})};
    model.lastProductID = "mine|Notes";
    EXPECT_FALSE(NoticePresenter::present(model.model).noApp);
    // No page and no app: before the apps are read nothing is known; once they are, there is none.
    model.products = {};
    model.page = std::nullopt;
    EXPECT_FALSE(NoticePresenter::present(model.model).noApp);
    model.productsRead = true;
    EXPECT_EQ(NoticePresenter::present(model.model).noApp, Strings::Notice::noApp());
    // No page yet while apps exist: the start page is being chosen.
    model.products = {quorvel::testing::product("Notes", true, {app})};
    EXPECT_FALSE(NoticePresenter::present(model.model).noApp);
}

TEST(NoticePresenter, ARetryIsOfferedWhenTheModelHasItsDatabase) {
    TempFolder folder{"keldra-notices"};
    ServerRig rig;
    rig.start([&] {
        return Runtime::live(DataPaths{folder.path() / "data", folder.path() / "logs"}, Calendar::current(),
                             1);
    });
    EXPECT_TRUE(NoticePresenter::present(*rig.model).canRetry);
}

}  // namespace RootAndNoticesTests
