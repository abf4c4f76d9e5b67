// The sidebar view and the switcher, through the session's requests.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Chrome/SidebarPresenter.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

namespace SidebarPresenterTests {

using namespace quorvel;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ServerRig;

// Checks the sidebar in two ways: by asking the session for JSON, and by calling
// SidebarPresenter::present on the model to look at its typed view. The tests set products,
// counts, store and page straight on the model, then ask or present again, since a view already
// taken does not follow later changes. Tests that look at the recent list create Preferences
// before the rig, so the session's preferences are read and written in a temporary folder.
TrackedApp app(int64_t id, Store store, bool mine) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = "id" + std::to_string(id);
    tracked.name = "App " + std::to_string(id);
    tracked.isMine = mine;
    return tracked;
}

std::vector<std::string> items(const std::vector<SidebarPresenter::Row>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row.item);
    return result;
}

// Looks through the four groups but not reportBug, which stands apart from them. The pointer leads
// into the view passed in, so it must not be used after that view is assigned again or gone. Null
// means no group has the item.
const SidebarPresenter::Row* find(const SidebarPresenter::View& view, const std::string& item) {
    for (const auto* group : {&view.rows, &view.improveRows, &view.newAppRows, &view.bottomRows})
        for (const auto& row : *group)
            if (row.item == item)
                return &row;
    return nullptr;
}

// Preferences kept in a folder of the test's own.
struct Preferences {
    // The folder comes first because the variable's value is made from its path; on destruction
    // the variable is put back before the folder goes.
    TempFolder folder{"keldra-sidebar"};
    ScopedVariable config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    // Reads what has been stored, not the session's own list, and is empty until something has
    // been written.
    std::optional<std::string> recent() const {
        return Linux::string(ServerSession::recentKey, AppIdentity::current().preferencesDomain);
    }
};

JSON ask(ServerRig& rig, const std::string& line) {
    rig.clear();
    rig.handle(line);
    std::vector<JSON> messages = rig.messages();
    // Exactly one message is expected, so an event slipping in beside the reply fails here too.
    EXPECT_EQ(messages.size(), 1u) << line;
    return messages.empty() ? JSON() : messages.front()["result"];
}

TEST(SidebarPresenter, WithoutAProductTheFullRowsShowWithNothingToCount) {
    Preferences preferences;
    ServerRig rig;
    rig.start();
    const JSON view = ask(rig, R"({"id":1,"method":"sidebar"})");
    // The whole object is compared, so a name, stage or icon appearing while no product is shown
    // would fail.
    EXPECT_EQ(view["switcher"], JSON::parse(R"({"addApp":"Add an App","help":")" + Strings::Nav::switchApp() +
                                            R"(","caret":57664})"));
    std::vector<std::string> rows, improve;
    for (const JSON& row : view["rows"])
        rows.push_back(row["item"]);
    for (const JSON& row : view["improveRows"])
        improve.push_back(row["item"]);
    EXPECT_EQ(rows, (std::vector<std::string>{"overview", "keywords", "competitors", "reviews", "traffic"}));
    EXPECT_EQ(improve, (std::vector<std::string>{"toDo", "listing", "findKeywords"}));
    EXPECT_FALSE(view.contains("note"));
    // A count of 0 is still written for keywords, while overview, which counts nothing, has no
    // such key at all.
    EXPECT_EQ(view["rows"][1]["count"], 0);
    EXPECT_FALSE(view["rows"][0].contains("count"));
    EXPECT_FALSE(view["rows"][0].contains("badge"));
    EXPECT_EQ(view["improveRows"][0]["badge"], 0);
    EXPECT_EQ(view["newAppRows"][1], JSON::parse(R"({"item":"planApp","title":"Plan an App","glyph":60746,
        "chosen":false,"help":"Plan an App"})"));
    EXPECT_EQ(view["bottomRows"][0]["item"], "apps");
    EXPECT_EQ(view["bottomRows"][1]["item"], "settings");
    EXPECT_EQ(view["reportBug"]["item"], "reportBug");
    EXPECT_EQ(view["reportBug"]["glyph"], 0xE5F4);
    EXPECT_EQ(view["appearance"], JSON::parse(R"([{"value":"system","label":"System","glyph":57740},
        {"value":"light","label":"Light","glyph":58482},{"value":"dark","label":"Dark","glyph":58160}])"));
    // Nothing is shown, so the recent list is left alone.
    EXPECT_EQ(preferences.recent(), std::nullopt);
}

TEST(SidebarPresenter, TheToDoHelpCountsChangesOnlyOnceTheReportIsComputed) {
    Preferences preferences;
    ServerRig rig;
    rig.start();
    // Asked afresh on each call, so before and after are two replies with the report set between
    // them.
    const auto toDo = [&] { return ask(rig, R"({"id":1,"method":"sidebar"})")["improveRows"][0]; };
    // Before the first report its count of 0 counts nothing: the row's help is its title.
    const JSON before = toDo();
    EXPECT_EQ(before["item"], "toDo");
    EXPECT_EQ(before["badge"], 0);
    EXPECT_EQ(before["help"], before["title"]);

    // A report with nothing in it also gives a badge of 0, so the help is what tells a computed
    // zero from no report.
    nextStepsOf(rig.session->model()).report = NextStepsReport{Day{2025, 3, 10}, {}};
    const JSON after = toDo();
    EXPECT_EQ(after["badge"], 0);
    EXPECT_EQ(after["help"], Strings::Nav::toDoHelp(0));
}

TEST(SidebarPresenter, AnOwnProductNotOutYetShowsTheLaunchRowsAndTheNote) {
    Preferences preferences;
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    Product draft{"mine|Draft",
                  "Draft",
                  true,
                  app(1, Store::appStore, true),
                  std::nullopt,
                  std::nullopt,
                  app(2, Store::googlePlay, true)};
    model.products = {draft};
    // Both apps must be listed here for the product to be not out; taking out 1 further down is
    // enough to turn it live.
    model.unreleased = {1, 2};
    model.appPhraseCounts = {{1, 4}, {2, 9}};
    model.page = Page::launchPlan();
    SidebarPresenter::View view = SidebarPresenter::present(model.model, {});
    EXPECT_EQ(items(view.rows), (std::vector<std::string>{"launchPlan", "keywords", "competitors"}));
    EXPECT_EQ(items(view.improveRows), (std::vector<std::string>{"listing", "findKeywords"}));
    EXPECT_EQ(view.note, Strings::SideNav::notOutNote());
    EXPECT_TRUE(find(view, "launchPlan")->chosen);
    // The row counts only the App Store app, which gives 4; the popover's detail below adds both
    // apps, 4 and 9, to 13.
    EXPECT_EQ(find(view, "keywords")->count, 4);
    EXPECT_EQ(find(view, "keywords")->help, Strings::Nav::keywordsHelp(4));
    EXPECT_EQ(view.switcher.name, "Draft");
    EXPECT_EQ(view.switcher.iconStore, "ios");
    EXPECT_EQ(view.switcher.iconStoreID, "id1");
    EXPECT_EQ(view.switcher.stage, "Not out yet, App Store and Google Play");
    ASSERT_EQ(view.popover.mine.size(), 1u);
    EXPECT_TRUE(view.popover.mine[0].notOut);
    EXPECT_EQ(view.popover.mine[0].detail, Strings::SideNav::draftKeywords(13));
    // Absent rather than 0 while the product is not out.
    EXPECT_EQ(view.popover.mine[0].topTen, std::nullopt);

    // One app out of two released: the product is out.
    model.unreleased = {2};
    view = SidebarPresenter::present(model.model, {});
    EXPECT_EQ(items(view.rows).front(), "overview");
    EXPECT_EQ(view.note, std::nullopt);
    EXPECT_EQ(view.switcher.stage, "Live, App Store and Google Play");
}

TEST(SidebarPresenter, CountsTheAppOfTheShownStoreAndNeverChoosesPlanApp) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    Product own{"mine|A", "A", true, app(1, Store::appStore, true)};
    model.products = {own};
    model.appPhraseCounts = {{1, 7}};
    model.topTens = {{1, 3}};
    model.page = Page::keyword(1, 5);
    // A keyword page takes its row from the page it returns to; without this the overview row
    // would be chosen.
    model.keywordReturn = Page::keywordTable();
    SidebarPresenter::View view = SidebarPresenter::present(model.model, {});
    EXPECT_TRUE(find(view, "keywords")->chosen);
    EXPECT_EQ(find(view, "keywords")->count, 7);
    EXPECT_EQ(view.popover.mine[0].topTen, 3);
    EXPECT_EQ(view.popover.mine[0].topTenHelp, Strings::SideNav::inTopTenHelp(3));
    EXPECT_TRUE(view.popover.mine[0].current);
    // No app in Google Play: nothing to count, while the head still shows the first app.
    model.store = Store::googlePlay;
    view = SidebarPresenter::present(model.model, {});
    EXPECT_EQ(find(view, "keywords")->count, 0);
    EXPECT_EQ(view.switcher.iconStore, "ios");
    for (const auto* group : {&view.rows, &view.improveRows, &view.newAppRows, &view.bottomRows})
        for (const auto& row : *group)
            EXPECT_FALSE(row.item == "planApp" && row.chosen);
    EXPECT_FALSE(view.reportBug.chosen);
}

TEST(SidebarPresenter, ACompetitorShownLeadsTheRecentSectionAndSeeAllCountsTheRest) {
    Preferences preferences;
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    Product own{"mine|A", "A", true, app(1, Store::appStore, true)};
    std::vector<Product> all = {own};
    for (int i = 0; i < 4; ++i)
        all.push_back(Product{"watched|W" + std::to_string(i), "W" + std::to_string(i), false,
                              app(10 + i, Store::appStore, false)});
    model.products = all;
    // App 12 is W2 and app 1 is A, which is where the detail "Competitor of A" below comes from.
    model.owners = {{12, 1}};
    model.page = Page::today("watched|W2");
    const JSON view = ask(rig, R"({"id":1,"method":"sidebar"})");
    EXPECT_EQ(view["switcher"]["stage"], "Competitor, App Store");
    const JSON& recent = view["popover"]["recent"];
    // Four competitors exist but three are listed, the shown one first although it comes third
    // among them in the model. The 4 in the see-all text is the number of all four, listed or not.
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0],
              JSON::parse(R"({"id":"watched|W2","name":"W2","detail":"Competitor of A","notOut":false,
        "current":true,"iconStore":"ios","iconStoreID":"id12"})"));
    EXPECT_EQ(view["popover"]["seeAll"], Strings::SideNav::seeAll(4));
    // The list is written off the main queue.
    EXPECT_TRUE(rig.serveUntil([&] { return preferences.recent() == "watched|W2"; }))
        << preferences.recent().value_or("none");

    // Asking again with the same product first writes nothing more.
    Linux::set(ServerSession::recentKey, "changed elsewhere", AppIdentity::current().preferencesDomain);
    // The stored value was just replaced from outside, so it stays readable only if this request
    // writes nothing.
    ask(rig, R"({"id":2,"method":"sidebar"})");
    rig.serve();
    EXPECT_EQ(preferences.recent(), "changed elsewhere");
    model.page = Page::today("watched|W0");
    ask(rig, R"({"id":3,"method":"sidebar"})");
    // The new list is made from the session's own copy: W0 goes in front of W2, one to a line, and
    // the text stored from outside is overwritten, not read back.
    EXPECT_TRUE(rig.serveUntil([&] { return preferences.recent() == "watched|W0\nwatched|W2"; }))
        << preferences.recent().value_or("none");
    EXPECT_EQ(rig.session->recent, (std::vector<std::string>{"watched|W0", "watched|W2"}));
}

TEST(SidebarPresenter, TheSearchEchoesTheQueryAndSaysWhenNothingMatches) {
    ServerRig rig;
    rig.start();
    quorvel::testing::ModelHandle model = rig.handle();
    model.products = {Product{"watched|Alpha Fox", "Alpha Fox", false, app(1, Store::appStore, false)},
                      Product{"watched|Mafoxa", "Mafoxa", false},
                      Product{"mine|Fox Tail", "Fox Tail", true, app(3, Store::googlePlay, true)}};
    // For matching, the query is trimmed and its case ignored, but it is echoed with its spaces.
    JSON found = ask(rig, R"({"id":1,"method":"switcherSearch","params":{"query":" fox "}})");
    EXPECT_EQ(found["query"], " fox ");
    std::vector<std::string> names;
    for (const JSON& choice : found["choices"])
        names.push_back(choice["name"]);
    // The order is not the model's: Fox Tail, last there, leads, followed by Alpha Fox, where fox
    // begins a word, and Mafoxa, where it stands inside one.
    EXPECT_EQ(names, (std::vector<std::string>{"Fox Tail", "Alpha Fox", "Mafoxa"}));
    // Mafoxa has no app in any store, so its choice carries no icon key.
    EXPECT_FALSE(found["choices"][2].contains("iconStore"));
    // Fox Tail is the user's own and has no top-ten entry in the model, which reads as 0.
    EXPECT_EQ(found["choices"][0]["topTen"], 0);
    EXPECT_FALSE(found.contains("more"));
    EXPECT_FALSE(found.contains("none"));

    found = ask(rig, R"({"id":2,"method":"switcherSearch","params":{"query":" bear"}})");
    EXPECT_EQ(found, JSON::parse(R"({"query":" bear","choices":[],"none":"No app matches “bear”."})"));
    // A missing query counts as an empty one. Empty and blank queries give no choices and no text
    // about nothing matching, since nothing was searched for.
    EXPECT_EQ(ask(rig, R"({"id":3,"method":"switcherSearch"})"), JSON::parse(R"({"query":"","choices":[]})"));
    EXPECT_EQ(ask(rig, R"({"id":4,"method":"switcherSearch","params":{"query":"  "}})"),
              JSON::parse(R"({"query":"  ","choices":[]})"));

    std::vector<Product> many;
    for (int i = 0; i < 53; ++i)
        many.push_back(Product{"watched|" + std::to_string(i), "Fox " + std::to_string(i), false});
    model.products = many;
    found = ask(rig, R"({"id":5,"method":"switcherSearch","params":{"query":"fox"}})");
    // The choices stop at 50; of the 53 matches the other 3 are only counted, in more.
    EXPECT_EQ(found["choices"].size(), 50u);
    EXPECT_EQ(found["more"], Strings::SideNav::moreMatches(3));
}

}  // namespace SidebarPresenterTests
