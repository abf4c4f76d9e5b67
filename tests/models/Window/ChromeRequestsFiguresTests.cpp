// The session's own small services: the bug report and the pages behind the overview's figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QuorvelCore/Agent/BugReport.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Shared/KeywordFilter.h"
#include "QuorvelModels/Window/ChromeRequests.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

using namespace quorvel;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ServerRig;

namespace {

// A folder for PATH holding programs that write what they were given into files beside them.
struct FakeTools {
    // Declared first in each test that uses it, so it outlives the PATH value and the rig built
    // after it.
    TempFolder folder{"keldra-tools"};
    // The stream is a temporary that closes at the end of its statement, so the script is written
    // out before it is made executable. It names /bin/sh by full path and therefore starts
    // whatever PATH holds.
    void add(const std::string& name, const std::string& body) {
        const auto path = folder.path() / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::filesystem::path file(const std::string& name) const { return folder.path() / name; }
};

TrackedApp app(int64_t id, Store store, bool mine) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = "app" + std::to_string(id);
    tracked.name = "App " + std::to_string(id);
    tracked.isMine = mine;
    return tracked;
}

}  // namespace

TEST(ServerSessionFigures, ABugReportCountsTheAppsAndKeywordsAndCopiesWhenNoMailProgramStarts) {
    FakeTools tools;
    // cat is called by its full path because PATH will hold only this folder. With wl-copy there
    // and no xdg-open, the report has to take the clipboard.
    tools.add("wl-copy", "/bin/cat > '" + tools.file("clipboard.txt").string() + "'");
    ScopedVariable path("PATH", tools.folder.path().string());
    ServerRig rig;
    rig.start();
    Product own{"mine|A", "A", true, app(1, Store::appStore, true)};
    own.android = app(2, Store::googlePlay, true);
    TrackedApp draft = app(0, Store::mac, true);
    // A draft without an id has no count to look up in appPhraseCounts, yet its product still
    // counts among the user's own.
    draft.id.reset();
    Product second{"mine|B", "B", true, std::nullopt, std::nullopt, draft};
    Product theirs{"watched|C", "C", false, app(3, Store::appStore, false)};
    rig.handle().products = {own, second, theirs};
    // Keyed by app id: the own apps 1 and 2 give 5 + 2 = 7 keywords, while the 40 of the watched
    // app 3 must stay out of the report.
    rig.handle().appPhraseCounts = {{1, 5}, {2, 2}, {3, 40}};
    // The overview of A's App Store app is on screen with its day loaded.
    rig.handle().selectProduct("mine|A");
    TodayModel today;
    today.app = *own.ios;
    today.day = Day{2026, 12, 20};
    today.countryCount = 3;
    today.sealText = "Complete";
    rig.handle().reads().todayRead = today;

    ChromeRequests::reportBug(*rig.session);
    EXPECT_EQ(rig.handle().notice.untracked(), Strings::BugReport::copied());
    // The shell creates the file before cat has written to it, so the test waits first for the
    // file and then for its text.
    ASSERT_TRUE(
        quorvel::testing::eventually([&] { return std::filesystem::exists(tools.file("clipboard.txt")); }));
    ASSERT_TRUE(
        quorvel::testing::eventually([&] { return !testfiles::text(tools.file("clipboard.txt")).empty(); }));

    BugContext context = BugContext::thisMac();
    context.mine = 2;
    context.others = 1;
    context.keywords = 7;
    context.countries = 3;
    context.lastMeasurement = "2026-12-20 \u00B7 Complete";
    context.page = SidebarLayout::title(SidebarLayout::Item::overview);
    EXPECT_EQ(testfiles::text(tools.file("clipboard.txt")), std::string(BugReport::address) + "\n" +
                                                                Strings::BugReport::subject(context.version) +
                                                                "\n\n" + BugReport::body(context));
}

TEST(ServerSessionFigures, ABugReportWithoutADayOrAPageLeavesThemOut) {
    FakeTools tools;
    // printf adds no newline and the quotes keep the argument in one piece, so the address can be
    // compared whole.
    tools.add("xdg-open", "printf '%s' \"$1\" > '" + tools.file("opened.txt").string() + "'");
    ScopedVariable path("PATH", tools.folder.path().string());
    ServerRig rig;
    rig.start();
    rig.handle().products = {Product{"mine|A", "A", true, app(1, Store::appStore, true)}};
    rig.handle().page = Page::apps();  // no day loaded
    ChromeRequests::reportBug(*rig.session);
    ASSERT_TRUE(
        quorvel::testing::eventually([&] { return !testfiles::text(tools.file("opened.txt")).empty(); }));
    // Fields not set here keep their thisMac() values, so a day or a keyword count slipping into
    // this mail would make the texts differ.
    BugContext context = BugContext::thisMac();
    context.mine = 1;
    context.page = SidebarLayout::title(SidebarLayout::Item::apps);
    EXPECT_EQ(testfiles::text(tools.file("opened.txt")), BugReport::mail(context));
}

TEST(ServerSessionFigures, ABugReportOpensTheMailAddressWhenItCan) {
    FakeTools tools;
    tools.add("xdg-open", "printf '%s' \"$1\" > '" + tools.file("opened.txt").string() + "'");
    ScopedVariable path("PATH", tools.folder.path().string());
    ServerRig rig;
    rig.start();
    ChromeRequests::reportBug(*rig.session);
    // The notice is read at once, since reportBug has set it by the time it returns; what xdg-open
    // writes may come later and is waited for.
    EXPECT_EQ(rig.handle().notice.untracked(), Strings::BugReport::opened());
    ASSERT_TRUE(
        quorvel::testing::eventually([&] { return !testfiles::text(tools.file("opened.txt")).empty(); }));
    EXPECT_EQ(testfiles::text(tools.file("opened.txt")), BugReport::mail(BugContext::thisMac()));
}

TEST(ServerSessionFigures, EachFigureOpensThePageThatExplainsIt) {
    struct Case {
        const char* target;
        Page page;
        // For a target that isn't about keywords this equals the filter set before opening, which
        // must be left alone.
        KeywordFilter filter;
    };
    const Case cases[] = {
        {"keywords:topTen", Page::keywordTable(), KeywordFilter::topTen()},
        {"keywords:ranked", Page::keywordTable(), KeywordFilter::ranked()},
        {"traffic", Page::storeHistory(), KeywordFilter::notRanked()},
        {"settings", Page::settings(), KeywordFilter::notRanked()},
        {"reviews", Page::reviews(), KeywordFilter::notRanked()},
        {"findKeywords", Page::ideas(), KeywordFilter::notRanked()},
        {"competitors", Page::competitors(), KeywordFilter::notRanked()},
    };
    for (const Case& c : cases) {
        ServerRig rig;
        rig.start();
        rig.handle().keywordFilter = KeywordFilter::notRanked();
        rig.handle().keywordCountry = "fr";
        EXPECT_TRUE(ChromeRequests::open(*rig.session, c.target)) << c.target;
        EXPECT_EQ(rig.handle().page.untracked(), c.page) << c.target;
        EXPECT_EQ(rig.handle().keywordFilter.untracked(), c.filter) << c.target;
        // Only the keywords: targets clear the country: "fr" is gone after keywords:topTen and
        // still there after traffic.
        const bool keywords = std::string_view(c.target).starts_with("keywords:");
        EXPECT_EQ(rig.handle().keywordCountry.untracked(),
                  keywords ? std::nullopt : std::optional<std::string>("fr"));
    }
}

TEST(ServerSessionFigures, AnUnknownFigureChangesNothing) {
    ServerRig rig;
    rig.start();
    rig.handle().page = Page::apps();
    // Near misses: a name without its filter, a wrong capital, nothing at all, and a filter in the
    // wrong case. Targets are matched exactly.
    for (const char* target : {"keywords", "Traffic", "", "keywords:topten"}) {
        EXPECT_FALSE(ChromeRequests::open(*rig.session, target)) << target;
        EXPECT_EQ(rig.handle().page.untracked(), Page::apps());
    }
    // A wrong target and a request without params get the same error, each under its own id.
    rig.handle(R"({"id":1,"method":"openFigure","params":{"target":"Traffic"}})");
    rig.handle(R"({"id":2,"method":"openFigure"})");
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{"{\"id\":1,\"error\":\"openFigure: what?\"}\n",
                                                     "{\"id\":2,\"error\":\"openFigure: what?\"}\n"}));
}

TEST(ServerSessionFigures, TheSameFigureAgainKeepsThePageButItsReturnPageGoes) {
    ServerRig rig;
    rig.start();
    rig.handle().keywordFilter = KeywordFilter::ranked();
    rig.handle().keywordCountry = "fr";
    rig.handle().page = Page::keywordTable();
    rig.handle().keywordReturn = Page::today("mine|A");
    int changes = 0;
    // The first function reads the two values to be watched, the second counts a reported change.
    // The filter and page already hold what keywords:ranked asks for, so the count must stay 0
    // even though the country and the return page are cleared.
    Observation::track(
        [&] {
            (void)rig.handle().keywordFilter.get();
            (void)rig.handle().page.get();
        },
        [&] { ++changes; });
    EXPECT_TRUE(ChromeRequests::open(*rig.session, "keywords:ranked"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rig.handle().keywordCountry.untracked(), std::nullopt);
    EXPECT_EQ(rig.handle().page.untracked(), Page::keywordTable());
    EXPECT_FALSE(rig.handle().keywordReturn);
}

TEST(ServerSessionFigures, ABugReportThatCanNeitherOpenNorCopySaysSo) {
    FakeTools tools;
    // The folder is empty, so neither a mail opener nor a clipboard program is found.
    ScopedVariable path("PATH", tools.folder.path().string());
    ServerRig rig;
    rig.start();
    ChromeRequests::reportBug(*rig.session);
    EXPECT_EQ(rig.handle().notice.untracked(), Strings::BugReport::notCopied());
    // With no mail and no copy, the notice itself has to give the user the address.
    EXPECT_NE(Strings::BugReport::notCopied().find(BugReport::address), std::string::npos);
}
