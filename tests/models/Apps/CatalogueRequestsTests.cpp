// The apps page's developer-catalogue requests through a session: their checks and failure texts,
// and what each does to the open chooser.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/Apps/AppsRequests.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Shared/CatalogueModel.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace CatalogueRequestsTests {

using namespace quorvel;
using namespace quorvel::testing;

// Sends the catalogue requests one at a time to a session and compares both the reply and the
// chooser that the apps state holds afterwards. CatalogueRig::openChooser puts a hand-built
// chooser in that state, so most tests need no reading, while send numbers each request and picks
// out its reply. Apps are named by a store prefix and a store id, as in ios:3. The last two tests
// open the chooser by request instead and serve the queue before checking how the reading and the
// add ended.
CatalogueApp app(Store store, std::string storeID, std::string name) {
    return CatalogueApp{store, std::move(storeID), std::move(name)};
}

// A session without a database, and a chooser of two lists to act on: ios:1 is followed already, and
// android:com.both stands in both lists.
struct CatalogueRig : ServerRig {
    CatalogueRig() { start(); }
    // With a database in a fresh data folder; every outside request answers 404.
    struct WithDatabase {};
    explicit CatalogueRig(WithDatabase) {
        // The members below are initialised before this body runs, so transport already exists.
        // The inner lambda holds its own share of it and hands out the same transport on each
        // call, whatever the two numbers passed.
        start([this] {
            return Runtime::live(
                DataPaths::live(), Calendar::utc(), 15,
                [t = transport](double, double) -> std::shared_ptr<HTTPTransport> { return t; },
                std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000")));
        });
    }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();

    int64_t nextID = 1;

    // Ticks start empty and the state is set to read by hand, as if a reading had ended. The
    // caller gets a share of the same chooser the session holds, so changes made through either
    // are seen by both.
    std::shared_ptr<CatalogueModel> openChooser() {
        auto chooser =
            std::make_shared<CatalogueModel>(std::set<std::string>{"ios:1"}, false, std::set<std::string>{});
        chooser->lists = {
            CatalogueList{Store::appStore,
                          CatalogueList::Source::account(),
                          {app(Store::appStore, "1", "Tide"), app(Store::mac, "2", "Tide for Mac"),
                           app(Store::appStore, "3", "Moon")}},
            CatalogueList{
                Store::googlePlay,
                CatalogueList::Source::developerPage("Tide Works", true),
                {app(Store::googlePlay, "com.both", "Both"), app(Store::googlePlay, "com.tide", "Tide")}},
        };
        chooser->state = CatalogueModel::State::read;
        AppsRequests::state(*session).catalogue = chooser;
        return chooser;
    }
    // Null while no chooser is open. The pointer is borrowed, so a test that needs the chooser
    // after it is closed or replaced keeps a shared pointer of its own.
    CatalogueModel* chooser() { return AppsRequests::state(*session).catalogue.untracked().get(); }

    // The reply to one request.
    JSON send(const std::string& method, const JSON& params = JSON::object()) {
        JSON line = {{"id", nextID++}, {"method", method}};
        // Empty params are left out of the line altogether, so a case with an empty object tests a
        // request that has no params key.
        if (!params.empty())
            line["params"] = params;
        clear();
        handle(line.dump());
        for (const JSON& message : messages())
            if (message.contains("id") && message["id"] == line["id"])
                return message;
        // No reply gives null, whose result is not equal to done, so a missing answer fails the
        // test instead of passing it.
        return JSON();
    }
};

const JSON done = JSON::parse(R"({"done":true})");

TEST(CatalogueRequests, ChecksAndTheirFailureTexts) {
    struct Case {
        const char* method;
        JSON params;
        bool open;
        std::string failure;
    } cases[] = {
        {"catalogueToggle", {{"id", "ios:3"}}, false, "catalogueToggle: which?"},
        {"catalogueToggle", JSON::object(), true, "catalogueToggle: which?"},
        {"catalogueToggle", {{"id", 3}}, true, "catalogueToggle: which?"},
        {"catalogueToggle", {{"id", "ios:4"}}, true, "catalogueToggle: which?"},
        // Whole texts, exactly: neither a store id alone nor another case names an app.
        {"catalogueToggle", {{"id", "3"}}, true, "catalogueToggle: which?"},
        {"catalogueToggle", {{"id", "IOS:3"}}, true, "catalogueToggle: which?"},
        {"catalogueChoose", {{"index", 0}}, false, "catalogueChoose: which list?"},
        {"catalogueChoose", JSON::object(), true, "catalogueChoose: which list?"},
        {"catalogueChoose", {{"index", 2}}, true, "catalogueChoose: which list?"},
        {"catalogueChoose", {{"index", -1}}, true, "catalogueChoose: which list?"},
        {"catalogueChoose", {{"index", "0"}}, true, "catalogueChoose: which list?"},
        {"catalogueChoose", {{"index", 1e300}}, true, "catalogueChoose: which list?"},
    };
    // Each case has a rig of its own, so ticks or a chooser left by one can't hide a failure in
    // the next.
    for (const Case& test : cases) {
        CatalogueRig rig;
        if (test.open)
            rig.openChooser();
        const JSON reply = rig.send(test.method, test.params);
        EXPECT_FALSE(reply.contains("result")) << test.method << " " << test.params.dump();
        EXPECT_EQ(reply.value("error", ""), test.failure) << test.method << " " << test.params.dump();
        if (test.open) {
            // openChooser ticks nothing, so an empty set here shows that the refused request left
            // no tick behind.
            EXPECT_TRUE(rig.chooser()->chosen.untracked().empty()) << "nothing changed";
        } else {
            EXPECT_EQ(rig.chooser(), nullptr);
        }
    }
}

TEST(CatalogueRequests, FilterSetsTheOpenChoosersTextAndWithoutOneDoesNothing) {
    CatalogueRig rig;
    EXPECT_EQ(rig.send("catalogueFilter", {{"text", "tide"}})["result"], done);
    EXPECT_EQ(rig.chooser(), nullptr);

    const std::shared_ptr<CatalogueModel> chooser = rig.openChooser();
    EXPECT_EQ(rig.send("catalogueFilter", {{"text", " Tide "}})["result"], done);
    EXPECT_EQ(chooser->filter.untracked(), " Tide ");
    // No text, or no text parameter: the filter is emptied.
    for (const JSON& params : {JSON::object(), JSON{{"text", 4}}}) {
        // Filled again on each pass, or the second would find the filter already empty and prove
        // nothing.
        chooser->filter = "moon";
        EXPECT_EQ(rig.send("catalogueFilter", params)["result"], done);
        EXPECT_EQ(chooser->filter.untracked(), "");
    }
}

TEST(CatalogueRequests, ToggleFlipsOneTickByIdAndNeverOneFollowedAlready) {
    CatalogueRig rig;
    const std::shared_ptr<CatalogueModel> chooser = rig.openChooser();
    EXPECT_EQ(rig.send("catalogueToggle", {{"id", "android:com.both"}})["result"], done);
    EXPECT_EQ(rig.send("catalogueToggle", {{"id", "mac:2"}})["result"], done);
    EXPECT_EQ(chooser->chosen.untracked(), (std::set<std::string>{"android:com.both", "mac:2"}));
    // The second toggle of mac:2 takes its tick away. ios:1 is in the chooser's followed set, so
    // its toggle is answered with done yet adds no tick, unlike an unknown id, which fails.
    EXPECT_EQ(rig.send("catalogueToggle", {{"id", "mac:2"}})["result"], done);
    EXPECT_EQ(rig.send("catalogueToggle", {{"id", "ios:1"}})["result"], done);
    EXPECT_EQ(chooser->chosen.untracked(), (std::set<std::string>{"android:com.both"}));
}

// The filter and the followed set narrow what a list may tick. With the filter tide on index 0,
// Moon is not shown and Tide is ios:1, followed already, which leaves mac:2. Index 1.7 becomes 1,
// the Google Play list, so com.tide joins the com.both ticked before.
TEST(CatalogueRequests, ChooseTicksOrUnticksTheShownAppsOfOneList) {
    // com.more stands in neither list, so it shows whether a request touches ticks beyond the
    // chosen list.
    const std::set<std::string> ticked = {"android:com.both", "android:com.more"};
    struct Case {
        const char* what;
        JSON params;
        std::string filter;
        std::set<std::string> before;
        std::set<std::string> after;
    } cases[] = {
        // Never the followed ios:1.
        {"all by default", {{"index", 0}}, "", {}, {"mac:2", "ios:3"}},
        {"all", {{"index", 0}, {"all", true}}, "", {}, {"mac:2", "ios:3"}},
        {"only what the filter shows", {{"index", 0}}, "tide", {}, {"mac:2"}},
        {"a fraction is cut off",
         {{"index", 1.7}},
         "",
         ticked,
         {"android:com.both", "android:com.tide", "android:com.more"}},
        // Ticks of apps outside the list stay.
        {"none", {{"index", 1}, {"all", false}}, "", ticked, {"android:com.more"}},
        {"an all that is no flag counts as absent",
         {{"index", 1}, {"all", "no"}},
         "",
         ticked,
         {"android:com.both", "android:com.tide", "android:com.more"}},
    };
    for (const Case& test : cases) {
        CatalogueRig rig;
        const std::shared_ptr<CatalogueModel> chooser = rig.openChooser();
        chooser->chosen = test.before;
        chooser->filter = test.filter;
        EXPECT_EQ(rig.send("catalogueChoose", test.params)["result"], done) << test.what;
        EXPECT_EQ(chooser->chosen.untracked(), test.after) << test.what;
    }
}

TEST(CatalogueRequests, CancelClosesTheChooser) {
    CatalogueRig rig;
    // Cancelling with nothing open is no failure, unlike toggling or choosing.
    EXPECT_EQ(rig.send("catalogueCancel")["result"], done);
    rig.openChooser();
    EXPECT_EQ(rig.send("catalogueCancel")["result"], done);
    EXPECT_EQ(rig.chooser(), nullptr);
}

TEST(CatalogueRequests, OpenStartsAReadingAndAddAddsTheTickedApps) {
    // Without a database: the reading ends in nothing, and the add keeps the chooser open with its
    // failed outcome.
    CatalogueRig rig;
    EXPECT_EQ(rig.send("catalogueOpen")["result"], done);
    const std::shared_ptr<CatalogueModel> chooser = AppsRequests::state(*rig.session).catalogue.untracked();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->keepsForLater);
    EXPECT_TRUE(chooser->here.empty());
    rig.serve();
    EXPECT_EQ(chooser->state.untracked(), CatalogueModel::State::nothing);

    // Ticked in the set directly, as the toggle request takes only an id that stands in one of the
    // lists.
    chooser->chosen = {"ios:3"};
    EXPECT_EQ(rig.send("catalogueAdd")["result"], done);
    rig.serve();
    EXPECT_EQ(rig.chooser(), chooser.get());
    EXPECT_FALSE(chooser->working.untracked());
    ASSERT_TRUE(chooser->outcome.untracked());
    EXPECT_FALSE(chooser->outcome.untracked()->succeeded);

    // Opening again replaces the chooser.
    EXPECT_EQ(rig.send("catalogueOpen")["result"], done);
    // The local pointer keeps the first chooser alive, so the new one can't have been given its
    // address, and a difference proves a new object.
    EXPECT_NE(rig.chooser(), chooser.get());
}

TEST(CatalogueRequests, AnAddThatSucceedsClosesTheChooserAndBecomesThePagesMessage) {
    TempFolder folder{"keldra-catalogue-requests"};
    // The variables point into the temporary folder and are declared between it and the rig. They
    // are set before the rig works out its data paths and, being destroyed in reverse order, they
    // outlast the rig and are put back before the folder goes.
    ScopedVariable home{"HOME", (folder.path() / "home").string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    ScopedVariable dataHome{"XDG_DATA_HOME", (folder.path() / "share").string()};
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    CatalogueRig rig(CatalogueRig::WithDatabase{});
    rig.handle().runtime()->db->upsert(TrackedApp{std::nullopt, Store::appStore, "1", "Tide", true, {}});
    rig.handle().runtime()->db->upsert(TrackedApp{std::nullopt, Store::appStore, "7", "Rival", false, {}});
    // The two apps were written straight to the database, so the model is refreshed before the
    // chooser opens and looks at what is followed.
    ASSERT_TRUE(awaitOnMain(rig.queue, rig.handle().refresh()));

    EXPECT_EQ(rig.send("catalogueOpen")["result"], done);
    const std::shared_ptr<CatalogueModel> chooser = AppsRequests::state(*rig.session).catalogue.untracked();
    ASSERT_NE(chooser, nullptr);
    // The user's own apps are here already; a competitor's is not.
    EXPECT_EQ(chooser->here, (std::set<std::string>{"ios:1"}));
    rig.serve();
    // The own app's developer page does not answer.
    EXPECT_EQ(chooser->state.untracked(), CatalogueModel::State::nothing);

    // Put in place only after the reading has ended. The state is still nothing, but the toggle
    // below finds ios:3 all the same, for it goes by the lists.
    chooser->lists = {CatalogueList{Store::appStore,
                                    CatalogueList::Source::account(),
                                    {app(Store::appStore, "1", "Tide"), app(Store::appStore, "3", "Moon")}}};
    EXPECT_EQ(rig.send("catalogueToggle", {{"id", "ios:3"}})["result"], done);
    EXPECT_EQ(rig.send("catalogueAdd")["result"], done);
    rig.serve();
    EXPECT_EQ(rig.chooser(), nullptr);
    // The count is of the apps just added, here ios:3 alone, not of those followed before.
    EXPECT_EQ(AppsRequests::state(*rig.session).message.untracked(),
              (ActionOutcome{"1 app added: its keywords are set up from its own page.", true}));
    // Tide and Rival from the start plus the added Moon make three.
    EXPECT_EQ(rig.handle().runtime()->db->apps().size(), 3u);
}

}  // namespace CatalogueRequestsTests
