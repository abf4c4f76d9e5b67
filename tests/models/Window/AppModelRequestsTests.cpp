// The navigation requests through the session, with the change watch armed as the server arms it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/AppModel/Product.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

using namespace quorvel;
using namespace quorvel::testing;

TEST(AppModelRequests, SelectingAProductAnswersDoneAndGivesOneChangeEvent) {
    TempFolder folder;
    // Set before the rig opens its database, so the data lands in the temporary folder. The folder
    // is declared first and so is removed last.
    ScopedVariable data("QUORVEL_DATA_DIR", (folder.path() / "data").string());
    ServerRig rig;
    // Only what the sidebar reads is watched here: the products, the page and the shown product (the
    // page load's later store choice would be a second burst for the toolbar's read).
    rig.tables->reads = WatchedReads{};
    // The values are read only for the sake of being tracked, so the results are dropped. The
    // expectations below use `untracked` instead.
    rig.tables->reads.set(WatchedRead::sidebar, [](ServerSession& session) {
        (void)ModelHandle(session.model()).products.get();
        (void)ModelHandle(session.model()).page.get();
        (void)ModelHandle(session.model()).shownProduct();
    });
    rig.start(ModelHandle::openLive);
    TrackedApp app;
    app.store = Store::googlePlay;
    app.storeID = "com.alpha";
    app.name = "Alpha";
    app.isMine = true;
    // `upsert` returns the stored record, which replaces the local one so that the product refers
    // to the app as the database knows it.
    app = rig.handle().runtime()->db->upsert(app);
    Product alpha{"mine|Alpha", "Alpha", true};
    alpha.android = app;
    rig.handle().products = {alpha};
    // Armed after the products are in place, so the setup itself gives no change event.
    rig.session->watchChanges();

    rig.handle(R"({"id":1,"method":"selectProduct","params":{"id":"mine|Alpha"}})");
    rig.serve();
    // The full output is compared: the answer comes before the event, and a second event would
    // fail the test.
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":1,\"result\":{\"done\":true}}\n",
                                                     "{\"event\":\"changed\"}\n"}));
    EXPECT_EQ(rig.handle().page.untracked(), Page::today("mine|Alpha"));
    EXPECT_EQ(rig.handle().store.untracked(), Store::googlePlay);  // the page load chose its store
}

TEST(AppModelRequests, MissingParametersFailWithTheirQuestion) {
    ServerRig rig;
    rig.start();
    // Each refusal answers under its own request's id and leaves the session able to go on. An
    // offset of 0.4 and the unknown store "iphone" are refused just as a missing parameter is, and
    // `back` then still succeeds.
    rig.handle(R"({"id":1,"method":"selectProduct"})");
    rig.handle(R"({"id":2,"method":"showApp","params":{"offset":0.4}})");
    rig.handle(R"({"id":3,"method":"setStore","params":{"store":"iphone"}})");
    rig.handle(R"({"id":4,"method":"back"})");
    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0]["error"], "selectProduct: which product?");
    EXPECT_EQ(messages[1]["error"], "showApp: which way?");
    EXPECT_EQ(messages[2]["error"], "setStore: which store?");
    EXPECT_EQ(messages[3], JSON::parse(R"({"id":4,"result":{"done":true}})"));
}

TEST(AppModelRequests, KeywordDaysTakesOnlyADayCountThePageOffers) {
    ServerRig rig;
    rig.start();
    struct DaysCase {
        const char* days;
        std::optional<int64_t> stored;  // nothing: refused, the count left as it was
    };
    // `days` is raw JSON text placed into the request, so the quoted "90" arrives as a string and
    // is refused. Whole counts from 1 to 3650 pass at both ends, and 3651 doesn't. A fraction is
    // cut off, not rounded: 60.7 is stored as 60.
    const DaysCase cases[] = {{"90", 90},
                              {"3650", 3650},
                              {"60.7", 60},
                              {"1", 1},
                              {"3651", std::nullopt},
                              {"20000000", std::nullopt},
                              {"0", std::nullopt},
                              {"-30", std::nullopt},
                              {"\"90\"", std::nullopt}};
    int64_t id = 0;
    for (const DaysCase& c : cases) {
        // Reset on each pass to a value no accepted case stores, so a refused count can be seen to
        // have left it alone.
        rig.handle().keywordDays = 30;
        // The doubled braces are fmt's way of writing single ones, which JSON needs here.
        rig.handle(fmt::format(R"({{"id":{},"method":"keywordDays","params":{{"days":{}}}}})", ++id, c.days));
        const JSON answer = rig.messages().back();
        if (c.stored) {
            EXPECT_EQ(answer, JSON::parse(fmt::format(R"({{"id":{},"result":{{"done":true}}}})", id)))
                << c.days;
            EXPECT_EQ(rig.handle().keywordDays.untracked(), *c.stored) << c.days;
        } else {
            EXPECT_EQ(answer, JSON::parse(fmt::format(R"({{"id":{},"error":"keywordDays: how many?"}})", id)))
                << c.days;
            EXPECT_EQ(rig.handle().keywordDays.untracked(), 30) << c.days;
        }
    }
}

TEST(AppModelRequests, MeasureNowAndRetryAnswerDoneAtOnce) {
    // Without a database nothing is measured and the retry's refresh reads nothing: the rows are
    // answered done before any of their work, which the model keeps in its own state.
    ServerRig rig;
    // Started without `openLive`, unlike the product test above, so there is no database.
    rig.start();
    rig.handle(R"({"id":1,"method":"measureNow"})");
    rig.handle(R"({"id":2,"method":"retryProblems"})");
    rig.serve();
    const std::vector<JSON> messages = rig.messages();
    // Serving may add further messages after the answers, so only the first two are fixed.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_EQ(messages[1], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    EXPECT_FALSE(rig.handle().measuring.untracked());
    // The retry doesn't clear the database problem, since its cause remains.
    EXPECT_TRUE(rig.handle().problems.untracked().contains("database"));
}

TEST(AppModelRequests, DownloadAndUpdateOpenTheHomePageAndAnswerDone) {
    TempFolder tools("keldra-open");
    const std::filesystem::path opened = tools.path() / "opened.txt";
    {
        std::ofstream script(tools.path() / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    }
    // A file made through a stream isn't executable, so the permission has to be added.
    std::filesystem::permissions(tools.path() / "xdg-open", std::filesystem::perms::owner_all);
    // PATH holds only this folder, so no real browser can be opened. The script still runs, as it
    // names its shell by full path.
    ScopedVariable path("PATH", tools.path().string());
    ServerRig rig;
    rig.start();
    rig.handle(R"({"id":1,"method":"download"})");
    rig.handle(R"({"id":2,"method":"update"})");
    const std::vector<JSON> messages = rig.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_EQ(messages[1], JSON::parse(R"({"id":2,"result":{"done":true}})"));
    const std::string home = ModelHandle::homePage();
    // The opener runs as a separate program and may write after the answers are out, hence the
    // repeated check. Both requests open the same page, so its address is expected twice.
    EXPECT_TRUE(eventually([&] { return testfiles::text(opened) == home + "\n" + home + "\n"; }))
        << testfiles::text(opened);
}
