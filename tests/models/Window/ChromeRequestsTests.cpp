// The window's requests for icons, links, folders, the clipboard and moves between pages, through
// the session as the page sends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Shared/KeywordFilter.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace ChromeRequestsTests {

using namespace quorvel;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ServerRig;

// Programs on a PATH of their own that write their first argument, or their input, into a file.
struct FakeTools {
    // Must stay above path, whose initializer reads it: members are built in the order they are
    // declared and destroyed in reverse.
    TempFolder folder{"keldra-chrome-tools"};
    ScopedVariable path{"PATH", folder.path().string()};
    void add(const std::string& name, const std::string& body) {
        const auto file = folder.path() / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    void opener() { add("xdg-open", "printf '%s' \"$1\" > '" + file("opened.txt").string() + "'"); }
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
    // Polls because the program writes its file on its own time. If nothing arrives, the failure
    // is recorded without ending the test, and the text as it then stands is returned for the
    // caller to compare.
    std::string waitFor(const std::string& name) const {
        EXPECT_TRUE(quorvel::testing::eventually([&] { return !testfiles::text(file(name)).empty(); }))
            << name;
        return testfiles::text(file(name));
    }
};

struct Rig {
    // Declared before the rig so that the folder is still there while the rig, whose runtime keeps
    // its data and logs in it, is being destroyed.
    TempFolder home{"keldra-chrome"};
    ServerRig rig;
    // Most handlers need only the model, so the plain start is the default. Icons and folders need
    // real paths, and for those the rig gets a live runtime under the temporary home.
    explicit Rig(bool database = false) {
        if (database)
            rig.start([this] {
                return Runtime::live(DataPaths{home.path() / "data", home.path() / "logs"},
                                     Calendar::current(), 1);
            });
        else
            rig.start();
    }
    quorvel::testing::ModelHandle model() { return rig.handle(); }
    // Sends one request and expects exactly one message back. Null params leave the key out of the
    // request altogether, which is how the tests ask without params; an empty object is sent as it
    // is.
    JSON ask(const std::string& method, const JSON& params = JSON()) {
        JSON request = {{"id", 5}, {"method", method}};
        if (!params.is_null())
            request["params"] = params;
        // Drops what earlier requests left, so that the count below covers this answer alone.
        rig.clear();
        rig.handle(request.dump());
        std::vector<JSON> messages = rig.messages();
        EXPECT_EQ(messages.size(), 1u) << method;
        // front() on an empty vector is undefined, so a missing answer becomes null JSON and the
        // caller's comparison fails in the ordinary way.
        return messages.empty() ? JSON() : messages.front();
    }
};

// Carries the same id 5 that ask sends, so whole answers can be compared.
JSON failure(const std::string& text) {
    return {{"id", 5}, {"error", text}};
}
const JSON done = JSON::parse(R"({"id":5,"result":{"done":true}})");

// isMine is true here even for the app of a watched product; in these tests it is Product's own
// flag that says whose it is.
TrackedApp app(int64_t id, Store store) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = "id" + std::to_string(id);
    tracked.name = "App";
    tracked.isMine = true;
    return tracked;
}

TEST(ChromeRequests, AnIconIsSentAsADataAddressOnlyFromTheIconFolder) {
    Rig rig(true);
    rig.model().iconsVersion() = 4;
    for (const JSON& params : {JSON{{"store", "iphone"}, {"storeID", "1"}}, JSON{{"store", "ios"}}, JSON()})
        EXPECT_EQ(rig.ask("icon", params), failure("icon: which app?")) << params.dump();
    // A well-formed request for an app without an icon is no error: the answer has the version and
    // simply lacks a url.
    EXPECT_EQ(rig.ask("icon", {{"store", "ios"}, {"storeID", "123"}}),
              JSON::parse(R"({"id":5,"result":{"version":4}})"));

    // The length is given because the signature is raw bytes. Its 8 bytes and the 6 of "pixels"
    // make 14, which is why the base64 below has 20 characters and ends in one "=".
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
    const std::filesystem::path file = rig.model().icons()->file(Store::appStore, "123");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << png;
    EXPECT_EQ(rig.ask("icon", {{"store", "ios"}, {"storeID", "123"}})["result"]["url"],
              "data:image/png;base64,iVBORw0KGgpwaXhlbHM=");

    // A FIFO at an icon's name is never waited on: no icon.
    const std::filesystem::path fifo = rig.model().icons()->file(Store::appStore, "124");
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, so an icon
    // reader that just opened the name would hang the session.
    quorvel::testing::specialfiles::makeFifo(fifo);
    {
        const quorvel::testing::specialfiles::FifoWarden warden(fifo);
        EXPECT_EQ(rig.ask("icon", {{"store", "ios"}, {"storeID", "124"}}),
                  JSON::parse(R"({"id":5,"result":{"version":4}})"));
        EXPECT_FALSE(warden.waited());
    }

    // A store id that walks out of the folder names a file inside it, which does not exist.
    std::ofstream(rig.home.path() / "data" / "secret") << "not an icon";
    // Files are put in the data folder and in an etc folder beside it, so a missing url in the
    // answers below is not just the result of an empty disk.
    std::filesystem::create_directories(rig.home.path() / "etc");
    std::ofstream(rig.home.path() / "etc" / "passwd") << "root";
    // The absolute id is a case of its own: joining an absolute path with the / of std::filesystem
    // drops the folder in front of it.
    for (const char* id : {"../secret", "../../etc/passwd", "/etc/passwd"})
        EXPECT_EQ(rig.ask("icon", {{"store", "ios"}, {"storeID", id}}),
                  JSON::parse(R"({"id":5,"result":{"version":4}})"))
            << id;
}

TEST(ChromeRequests, WithoutADatabaseNoIconIsFound) {
    Rig rig;
    // The request is valid, so the answer is a result without a url, not the "which app?" failure.
    EXPECT_EQ(rig.ask("icon", {{"store", "android"}, {"storeID", "com.example"}}),
              JSON::parse(R"({"id":5,"result":{"version":0}})"));
}

TEST(ChromeRequests, OnlyWebPagesAreOpened) {
    FakeTools tools;
    tools.opener();
    Rig rig;
    // JSON() stands for a request with no url key, and 3 for a url that is not text; both are
    // refused with the same words as a scheme other than the web's.
    for (const JSON& url : {JSON("ftp://example.com/file"), JSON("not an address"),
                            JSON("file:///etc/passwd"), JSON("javascript:alert(1)"), JSON(3), JSON()})
        EXPECT_EQ(rig.ask("openLink", url.is_null() ? JSON::object() : JSON{{"url", url}}),
                  failure("openLink: which page?"))
            << url.dump();
    // Has to come before the good link, which creates this very file.
    EXPECT_FALSE(std::filesystem::exists(tools.file("opened.txt")));
    EXPECT_EQ(rig.ask("openLink", {{"url", "https://example.com/a%20b?x=1"}}), done);
    // The escape and the query reach the opener unchanged, neither decoded nor encoded a second
    // time.
    EXPECT_EQ(tools.waitFor("opened.txt"), "https://example.com/a%20b?x=1");
}

TEST(ChromeRequests, ALinkIsAnsweredDoneEvenWithoutAnOpener) {
    FakeTools tools;
    Rig rig;
    // PATH holds an empty folder, so nothing can open the link. The answer is still done, unlike
    // copyText, which reports a missing program.
    EXPECT_EQ(rig.ask("openLink", {{"url", "http://example.com"}}), done);
}

TEST(ChromeRequests, TextIsCopiedThroughTheClipboardProgram) {
    FakeTools tools;
    tools.add("wl-copy", "/bin/cat > '" + tools.file("clipboard.txt").string() + "'");
    Rig rig;
    EXPECT_EQ(rig.ask("copyText"), failure("copyText: what?"));
    // The tab and the shell syntax must arrive as plain text on the program's input; had the text
    // been put into a command line, $(...) would have been run.
    EXPECT_EQ(rig.ask("copyText", {{"text", "a\tb; $(rm -rf x)"}}), done);
    EXPECT_EQ(tools.waitFor("clipboard.txt"), "a\tb; $(rm -rf x)");
}

// The page shows "copied" only on the answer, so a copy with nothing to copy through must fail.
TEST(ChromeRequests, TextWithoutAClipboardProgramIsAFailure) {
    FakeTools tools;
    Rig rig;
    EXPECT_EQ(rig.ask("copyText", {{"text", "a"}}), failure("copyText: no clipboard program"));
}

TEST(ChromeRequests, FoldersOpenTheDataFolderUnlessTheBackupsAreAsked) {
    {
        Rig rig;
        EXPECT_EQ(rig.ask("openFolder"), failure("openFolder: which?"));
    }
    FakeTools tools;
    tools.opener();
    Rig rig(true);
    // "logs" is answered with the data folder: a name other than "backups" is not refused here,
    // only a missing one is.
    EXPECT_EQ(rig.ask("openFolder", {{"which", "logs"}}), done);
    EXPECT_EQ(tools.waitFor("opened.txt"), "file://" + (rig.home.path() / "data").string());
    // Without this, waitFor would find the first address still in the file and return it before
    // the second opener had written.
    std::filesystem::remove(tools.file("opened.txt"));
    EXPECT_EQ(rig.ask("openFolder", {{"which", "backups"}}), done);
    EXPECT_EQ(tools.waitFor("opened.txt"), "file://" + (rig.home.path() / "data" / "backups").string());
}

TEST(ChromeRequests, SidebarItemsOpenTheirPages) {
    Rig rig;
    quorvel::testing::ModelHandle model = rig.model();
    Product draft{"mine|D", "D", true, app(1, Store::appStore)};
    Product live{"mine|L", "L", true, app(2, Store::appStore)};
    model.products = {draft, live};
    // Holds app ids, so app 1 makes the first product one that is not out yet. With no product
    // selected, overview then leads to the launch plan and not to the daily page.
    model.unreleased = {1};
    const std::vector<std::pair<std::string, Page>> cases = {
        {"keywords", Page::keywordTable()},
        {"competitors", Page::competitors()},
        {"reviews", Page::reviews()},
        {"traffic", Page::storeHistory()},
        {"toDo", Page::nextSteps()},
        {"listing", Page::proposer()},
        {"findKeywords", Page::ideas()},
        {"niche", Page::niche()},
        {"apps", Page::apps()},
        {"settings", Page::settings()},
        {"overview", Page::launchPlan()},
    };
    for (const auto& [item, page] : cases) {
        EXPECT_EQ(rig.ask("open", {{"item", item}}), done) << item;
        EXPECT_EQ(model.page.untracked(), page) << item;
    }
    // Items are matched exactly, and reportBug is refused because open takes only items that have
    // a page.
    for (const JSON& item : {JSON("Overview"), JSON("reportBug"), JSON(""), JSON()})
        EXPECT_EQ(rig.ask("open", item.is_null() ? JSON::object() : JSON{{"item", item}}),
                  failure("open: which item?"));

    EXPECT_EQ(rig.ask("selectProduct"), failure("selectProduct: which product?"));
    EXPECT_EQ(rig.ask("selectProduct", {{"id", "mine|L"}}), done);
    EXPECT_EQ(model.page.untracked(), Page::today("mine|L"));
    // The reverse of overview above: for the released product, asking for the launch plan lands on
    // its daily page.
    EXPECT_EQ(rig.ask("open", {{"item", "launchPlan"}}), done);
    EXPECT_EQ(model.page.untracked(), Page::today("mine|L"));
}

TEST(ChromeRequests, StoresAndShortcutsChangeThePage) {
    Rig rig;
    quorvel::testing::ModelHandle model = rig.model();
    for (const char* store : {"iphone", "IOS", ""})
        EXPECT_EQ(rig.ask("setStore", {{"store", store}}), failure("setStore: which store?"));
    EXPECT_EQ(rig.ask("setStore", {{"store", "ipad"}}), done);
    EXPECT_EQ(model.store.untracked(), Store::iPad);

    // Both are set to something else first, because openKeywords has to show the whole table with
    // no filter or country left from before.
    model.keywordFilter = KeywordFilter::topTen();
    model.keywordCountry = "fr";
    EXPECT_EQ(rig.ask("openKeywords"), done);
    EXPECT_EQ(model.keywordFilter.untracked(), KeywordFilter::all());
    EXPECT_EQ(model.keywordCountry.untracked(), std::nullopt);
    EXPECT_EQ(model.page.untracked(), Page::keywordTable());
    for (const auto& [method, page] : std::vector<std::pair<std::string, Page>>{
             {"openSteps", Page::nextSteps()}, {"addByLink", Page::apps()}, {"openApps", Page::apps()}}) {
        // Reset for each method, since two of them lead to the same page and the second would
        // otherwise pass without moving.
        model.page = Page::settings();
        EXPECT_EQ(rig.ask(method), done);
        EXPECT_EQ(model.page.untracked(), page) << method;
    }
    model.failure = "Broken";
    EXPECT_EQ(rig.ask("dismissFailure"), done);
    EXPECT_EQ(model.failure.untracked(), std::nullopt);
}

TEST(ChromeRequests, ShowAppStepsThroughTheOwnProductsWithWrapAround) {
    Rig rig;
    quorvel::testing::ModelHandle model = rig.model();
    // The watched product lies between own ones on purpose: stepping must skip it, so the ring is
    // P1, P2, P3.
    model.products = {Product{"mine|P1", "P1", true, app(1, Store::appStore)},
                      Product{"watched|W", "W", false, app(9, Store::appStore)},
                      Product{"mine|P2", "P2", true, app(2, Store::appStore)},
                      Product{"mine|P3", "P3", true, app(3, Store::appStore)}};
    EXPECT_EQ(rig.ask("showApp", {{"offset", 0}}), failure("showApp: which way?"));
    // A fraction that would cut down to 0 gives no direction either and is refused like 0 itself.
    EXPECT_EQ(rig.ask("showApp", {{"offset", 0.4}}), failure("showApp: which way?"));
    EXPECT_EQ(rig.ask("showApp"), failure("showApp: which way?"));
    for (const auto& [offset, shown] : std::vector<std::pair<int64_t, std::string>>{
             {1, "mine|P1"}, {-1, "mine|P2"}, {5, "mine|P2"}, {-4, "mine|P2"}, {INT64_MIN + 1, "mine|P1"}}) {
        // Each step starts from P3, place 2 of 0 to 2. An offset of 1 gives 3, which wraps to 0,
        // P1; 5 gives 7, which wraps to 1, P2; -4 gives -2, which also wraps to 1.
        model.page = Page::today("mine|P3");
        EXPECT_EQ(rig.ask("showApp", {{"offset", offset}}), done);
        EXPECT_EQ(model.page.untracked(), Page::today(shown)) << offset;
    }
    // A competitor shown: the first own product forward, the last one back.
    model.page = Page::today("watched|W");
    // From outside the ring only the direction counts: -2 lands on the last product, P3, and not
    // on the one before it.
    rig.ask("showApp", {{"offset", -2}});
    EXPECT_EQ(model.page.untracked(), Page::today("mine|P3"));
    // Pages of no product stay, with the product changed under them.
    model.page = Page::competitors();
    // The step goes on from P3, the product shown last, so one forward wraps to P1.
    rig.ask("showApp", {{"offset", 1}});
    EXPECT_EQ(model.page.untracked(), Page::competitors());
    EXPECT_EQ(model.lastProductID.get(), "mine|P1");
}

TEST(ChromeRequests, DetailPagesOpenForTheShownAppAndGoBackWhereTheyCameFrom) {
    Rig rig;
    quorvel::testing::ModelHandle model = rig.model();
    model.products = {Product{"mine|A", "A", true, app(1, Store::appStore)}};
    EXPECT_EQ(rig.ask("openKeyword"), failure("openKeyword: which?"));
    EXPECT_EQ(rig.ask("openCountry"), failure("openCountry: which?"));
    EXPECT_EQ(rig.ask("openNameWatch"), failure("openNameWatch: which app?"));

    model.page = Page::today("mine|A");
    // The page pairs the id of the product's app in the shown store, here 1, with the keyword's
    // id.
    EXPECT_EQ(rig.ask("openKeyword", {{"id", 42}}), done);
    EXPECT_EQ(model.page.untracked(), Page::keyword(1, 42));
    rig.ask("openCountry", {{"country", "fr"}});
    EXPECT_EQ(model.page.untracked(), Page::market(1, "fr"));
    rig.ask("openKeyword", {{"id", 7}});
    rig.ask("openNameWatch", {{"storeID", "555"}});
    EXPECT_EQ(model.page.untracked(), Page::nameWatch(1, "555"));
    // Four detail pages were opened one from another, yet a single back leaves them all for the
    // page the first was opened from, and the kept return page is used up.
    EXPECT_EQ(rig.ask("back"), done);
    EXPECT_EQ(model.page.untracked(), Page::today("mine|A"));
    EXPECT_EQ(model.keywordReturn, std::nullopt);

    // No app in the shown store: nothing opens.
    model.store = Store::googlePlay;
    rig.ask("openKeyword", {{"id", 42}});
    EXPECT_EQ(model.page.untracked(), Page::today("mine|A"));
    model.page = Page::keywordTable();
    // No return page is kept at this point, so back falls to the daily page of the product.
    rig.ask("back");
    EXPECT_EQ(model.page.untracked(), Page::today("mine|A"));
}

}  // namespace ChromeRequestsTests
