// The real window under a display (the test command runs this program under Xvfb): its size and
// title, the page served from the asset table under its policy, and the call channel driven from
// the page against a stand-in server.
#include "desktop/ShellWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/HostChannel.h"
#include "desktop/SoftwareRendering.h"
#include "support/Eventually.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/WaitLimit.h"

namespace quorvel {
const AssetTable& testAssets();
namespace {

bool haveDisplay() {
    static bool ready = gtk_init_check(nullptr, nullptr);
    return ready;
}

// Runs the main loop until `done` holds or the time is up.
template <typename Done>
bool spinUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The /proc folder of each process this program started whose name (as the kernel keeps it, cut
// to 15 characters) is `name`.
std::vector<std::filesystem::path> childProcesses(std::string_view name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, comm;
        char state = 0;
        pid_t parent = 0;
        if ((stat >> pid >> comm >> state >> parent) && parent == ::getpid() &&
            comm == "(" + std::string(name) + ")")
            found.push_back(entry.path());
    }
    return found;
}

// Whether the process of this /proc folder has ended: gone, or a zombie not reaped yet.
bool ended(const std::filesystem::path& process) {
    std::ifstream stat(process / "stat");
    std::string pid, comm;
    char state = 0;
    return !(stat >> pid >> comm >> state) || state == 'Z';
}

// The memory map of each web process this program started.
std::vector<std::string> webProcessMaps() {
    std::vector<std::string> maps;
    for (const auto& process : childProcesses("WebKitWebProces")) {
        std::ifstream in(process / "maps");
        std::ostringstream text;
        text << in.rdbuf();
        maps.push_back(text.str());
    }
    return maps;
}

class ShellWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveDisplay())
            GTEST_SKIP() << "no display: run under xvfb-run";
        std::signal(SIGPIPE, SIG_IGN);
        setenv("KELDRA_FAKE_SERVER_LOG", (home.path() / "starts").c_str(), 1);
        shell = std::make_unique<ShellWindow>(
            ShellOptions{&testAssets(), std::string(quorvel::testpaths::fixtures()) + "/shell-server",
                         home.path() / "data", home.path() / "cache"});
    }
    // A window's network process writes into the data folder as it ends, after the window is gone:
    // the folder is removed once every one this program started has ended.
    void TearDown() override {
        auto network = childProcesses("WebKitNetworkPr");
        shell.reset();
        EXPECT_TRUE(spinUntil([&] { return std::ranges::all_of(network, ended); }))
            << "a network process of the window's is still running";
    }
    std::string title() const {
        const char* t = webkit_web_view_get_title(shell->view());
        return t ? t : "";
    }
    std::string starts() const {
        std::ifstream in(home.path() / "starts");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder home;
    std::unique_ptr<ShellWindow> shell;
};

TEST_F(ShellWindowTest, OpensAtItsSizeWithItsTitleAndNoSmallerThanItsMinimum) {
    shell->open();
    int width = 0, height = 0;
    ASSERT_TRUE(spinUntil(
        [&] {
            gtk_window_get_size(shell->window(), &width, &height);
            return gtk_widget_get_mapped(GTK_WIDGET(shell->window())) && width == 1440;
        },
        quorvel::testing::waitLimit));
    EXPECT_EQ(height, 900);
    EXPECT_STREQ(gtk_window_get_title(shell->window()), "Keldra");
    // The test command forces software GL: the view then paints on the processor, unaccelerated.
    auto policy =
        webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(shell->view()));
    EXPECT_EQ(policy == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, SoftwareRendering::onThisMachine());
    gtk_window_resize(shell->window(), 800, 600);
    // The new size arrives with the configure event: clamped to the minimum, never below it.
    spinUntil(
        [&] {
            gtk_window_get_size(shell->window(), &width, &height);
            return width != 1440 || height != 900;
        },
        quorvel::testing::waitLimit);
    EXPECT_GE(width, 1120);
    EXPECT_GE(height, 720);
}

TEST_F(ShellWindowTest, ThePageReachesOnlyTheServerAndGetsEveryLineWhole) {
    shell->open();
    ASSERT_TRUE(spinUntil([&] { return title().starts_with("done ") || title().starts_with("failed "); }))
        << "title: " << title();
    ASSERT_TRUE(title().starts_with("done ")) << title();
    auto result = nlohmann::json::parse(title().substr(5));

    EXPECT_EQ(result["inShell"], true);
    EXPECT_EQ(result["bootstrapRan"], true);  // the hashed inline script
    EXPECT_EQ(result["injected"], nullptr);   // an inline handler is refused by the policy
    EXPECT_EQ(result["unhashedRan"], false);  // so is a script the page adds
    EXPECT_EQ(result["eval"], "refused");
    EXPECT_EQ(result["withArgs"], "Keldra starts its server without arguments.");
    EXPECT_EQ(result["other"], "Keldra starts no program but its own server, not “/bin/sh”.");
    EXPECT_EQ(result["unknownService"], "Keldra doesn’t offer the page “run”.");
    EXPECT_EQ(result["path"], "Keldra writes only to a file chosen in its own dialog.");
    EXPECT_EQ(result["twoInOne"], "Keldra passes its server one whole request at a time.");
    EXPECT_EQ(starts(), "0\n");  // exactly one start, with no arguments

    std::vector<std::string> lines = result["lines"];
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("hello from the stand-in"));  // written before the page could ask anything
    EXPECT_TRUE(has("long:200000"));              // longer than any read: still one line
    EXPECT_TRUE(has("first") && has("second"));   // two lines of one write: two events
    // The refused request never reached the server: its call is settled with the refusal.
    EXPECT_TRUE(has(R"({"error":"Keldra writes only to a file chosen in its own dialog.","id":3})"));
    EXPECT_FALSE(has(R"({"id":4,"method":"hello"})"));  // the stand-in echoes what it reads
    // Each line's bytes are let go once the page has it, the long one too.
    EXPECT_TRUE(spinUntil([] { return HostChannel::linesInFlight() == 0; }, quorvel::testing::waitLimit))
        << HostChannel::linesInFlight() << " lines still held";
    auto first = std::find(lines.begin(), lines.end(), "first"),
         second = std::find(lines.begin(), lines.end(), "second");
    EXPECT_LT(first, second);

    pid_t pid = result["pid"];
    EXPECT_EQ(::kill(pid, 0), 0);
    gtk_widget_destroy(GTK_WIDGET(shell->window()));
    EXPECT_TRUE(shell->closed());
    EXPECT_TRUE(spinUntil([&] { return ::kill(pid, 0) == -1; }, std::chrono::seconds(1)))
        << "the server outlived its window";
}

TEST_F(ShellWindowTest, TheServerStartsWhileThePageLoadsAndThePageTakesThatOne) {
    shell->open();
    // The main loop does not run here, so the page cannot have asked for anything yet.
    (void)quorvel::testing::eventually([&] { return !starts().empty(); }, 10);
    ASSERT_EQ(starts(), "0\n") << "no server started before the page asked";
    ASSERT_TRUE(spinUntil([&] { return title().starts_with("done ") || title().starts_with("failed "); }))
        << "title: " << title();
    ASSERT_TRUE(title().starts_with("done ")) << title();
    auto result = nlohmann::json::parse(title().substr(5));
    EXPECT_EQ(starts(), "0\n");  // the page's start took the running server
    // What it wrote before the page took it comes first, then the answers to the page.
    std::vector<std::string> lines = result["lines"];
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "hello from the stand-in");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "long:200000"), lines.end());
}

TEST_F(ShellWindowTest, AServerStartedBeforeTheWindowIsTheOneItsPageTakes) {
    // The program starts it before it opens the display: the window made after starts none of its own.
    shell.reset();
    std::shared_ptr<HostChannel::EarlyServer> early =
        HostChannel::startServerEarly(std::string(quorvel::testpaths::fixtures()) + "/shell-server");
    (void)quorvel::testing::eventually([&] { return !starts().empty(); }, 10);
    ASSERT_EQ(starts(), "0\n") << "the early server did not start";
    shell = std::make_unique<ShellWindow>(
        ShellOptions{&testAssets(), std::string(quorvel::testpaths::fixtures()) + "/shell-server",
                     home.path() / "data", home.path() / "cache", std::move(early)});
    shell->open();
    ASSERT_TRUE(spinUntil([&] { return title().starts_with("done ") || title().starts_with("failed "); }))
        << "title: " << title();
    ASSERT_TRUE(title().starts_with("done ")) << title();
    EXPECT_EQ(starts(), "0\n");  // neither the window nor its page started another
    std::vector<std::string> lines = nlohmann::json::parse(title().substr(5))["lines"];
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "hello from the stand-in");  // written before the window existed
}

TEST_F(ShellWindowTest, TheWebProcessLoadsTheModuleBesideTheProgram) {
    shell = std::make_unique<ShellWindow>(ShellOptions{
        &testAssets(), std::string(quorvel::testpaths::fixtures()) + "/shell-server", home.path() / "data",
        home.path() / "cache", nullptr, std::string(quorvel::testpaths::binaries()) + "/web-process"});
    shell->open();
    ASSERT_TRUE(spinUntil([&] { return title().starts_with("done ") || title().starts_with("failed "); }))
        << "title: " << title();
    EXPECT_TRUE(title().starts_with("done ")) << title();
    // The other tests' windows load none: their web processes, if still ending, do not count.
    std::vector<std::string> maps = webProcessMaps();
    EXPECT_TRUE(std::ranges::any_of(maps,
                                    [](const std::string& map) {
                                        return map.find("/web-process/keldra-web-process.so") !=
                                               std::string::npos;
                                    }))
        << maps.size() << " web processes, none with the module";
}

}  // namespace
}  // namespace quorvel
