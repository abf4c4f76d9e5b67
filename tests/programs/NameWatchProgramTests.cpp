// The name watch page through the built quorvel-server, on a data folder keldra-seed filled and a
// name search added on top: the view the page draws, then the dismissal of its alert.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AlertDismissalStore.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "programs/AgentProcess.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace NameWatchProgramTests {

using namespace quorvel;
using namespace quorvel::testing;

const std::filesystem::path bin = quorvel::testpaths::binaries();
const std::string intruder = "777000777";

class NameWatchProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-namewatch"};
    std::filesystem::path data = home.path() / "data";
    Calendar calendar = Calendar::current();
    Day today = Day::of(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()), calendar);
    std::string subject;

    // The seeded month, then two days of searches for "Pocket Ledger" on which another app shows up,
    // and the alert raised about it.
    void SetUp() override {
        quorvel::testing::installSystemctl(home.path() / "systemd-bin");
        const AgentExit seeded =
            runProcess({(bin / "keldra-seed").string(), data.string()}, {}, home.path() / "seed");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;

        auto db = QuorvelDatabase::open(data / "quorvel.sqlite", 5);
        std::optional<TrackedApp> mine;
        for (const TrackedApp& app : db->apps())
            if (app.name == "Pocket Ledger")
                mine = app;
        ASSERT_TRUE(mine);
        const Day yesterday = today.adding(-1, calendar);
        const Day before = today.adding(-2, calendar);
        const auto keep = [&](Day day, int64_t theirs, int64_t yours) {
            NameWatchStore::keepNameSearch(
                *db,
                {{day, "ios:us", *mine->id, "Pocket Ledger", 0, theirs, intruder, "Ledger Pro", false},
                 {day, "ios:us", *mine->id, "Pocket Ledger", 0, yours, mine->storeID, std::nullopt, true}},
                day, "ios:us", *mine->id, "Pocket Ledger");
        };
        keep(before, 3, 1);
        keep(yesterday, 1, 7);  // the user's app out of the top 5
        subject = NameWatch::subject(*mine, intruder);
        Alert alert;
        alert.day = yesterday;
        alert.kind = AlertKind::anotherAppOnName;
        alert.subject = subject;
        alert.message = "Ledger Pro shows up on your name";
        alert.createdAt =
            std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
        AlertStore::raiseOrUpdate(*db, alert);
    }

    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", (home.path() / "systemd-bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"QUORVEL_DATA_DIR", data.string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", "en"}};
    }
};

// Opens the name watch once the server knows the apps (its start page, the overview, has come),
// then asks for the view until `done` holds; the last view. Opening it again on every try would
// start a new load each time, each overtaking the one before it.
template <typename Done>
JSON viewWhen(ServerProcess& server, Done done) {
    server.askUntil("overview", "{}", [](JSON answer) { return !answer["result"].is_null(); });
    server.ask("openNameWatch", "{\"storeID\":\"" + intruder + "\"}", 10);
    return server.askUntil("nameWatch", "{}", done);
}

TEST_F(NameWatchProgram, ShowsTheOtherAppAndDismissesItsAlert) {
    ServerProcess server(bin / "quorvel-server", environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());

    const JSON view = viewWhen(server, [](JSON answer) {
        return answer.contains("result") && answer["result"].is_object() && answer["result"].contains("page");
    });
    ASSERT_TRUE(view["result"].contains("page")) << view << testfiles::text(home.path() / "errors.txt");
    const JSON& page = view["result"]["page"];
    EXPECT_EQ(view["result"]["backGlyph"], 0xE138);
    EXPECT_EQ(page["storeID"], intruder);
    EXPECT_EQ(page["store"], "ios");
    EXPECT_EQ(page["title"], "Ledger Pro now shows up when people search “Pocket Ledger”");
    EXPECT_EQ(page["listing"]["url"], "https://apps.apple.com/us/app/id" + intruder);
    EXPECT_EQ(page["dismiss"]["title"], "Dismiss");
    ASSERT_EQ(page["strips"].size(), 1u);
    EXPECT_EQ(page["strips"][0]["cards"][0]["storeID"], intruder);

    // One point per shown day: 0 out of the top, null on the days without a search.
    const JSON& chart = page["chart"]["charts"][0];
    ASSERT_EQ(chart["yours"].size(), 14u);
    const size_t last = chart["yours"].back().is_null() ? 12 : 13;  // today may not be shown yet
    EXPECT_EQ(chart["yours"][last], 0);
    EXPECT_EQ(chart["yours"][last - 1], 1);
    EXPECT_TRUE(chart["yours"][0].is_null());
    EXPECT_EQ(chart["theirs"][last], 1);
    EXPECT_EQ(chart["theirs"][last - 1], 3);
    EXPECT_EQ(chart["theirRuns"], JSON::array({JSON::array({last - 1, last + 1})}));

    EXPECT_EQ(server.ask("dismissNameWatch", "{}", 10)["result"], JSON::parse(R"({"done":true})"));
    JSON after = server.askUntil("nameWatch", "{}", [](JSON answer) { return answer["result"].is_null(); });
    EXPECT_TRUE(after["result"].is_null()) << after;  // back on the day page
    server.closeInput();
    EXPECT_EQ(server.wait(), 0);

    auto db = QuorvelDatabase::open(data / "quorvel.sqlite", 5);
    EXPECT_EQ(AlertDismissalStore::alertDismissals(*db).count("anotherAppOnName " + subject), 1u);
}

}  // namespace NameWatchProgramTests
