// keldra-seed, run as the browser tests run it: the data folder it leaves reads back through the
// database as a month of use, and a folder that already holds apps is refused untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "programs/AgentProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {
namespace SeedProgramTests {

std::filesystem::path seedProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "keldra-seed";
}

TEST(SeedProgram, LeavesTwoOwnAppsTwoCompetitorsAndAMonthOfFinalsInThreeCountries) {
    TempFolder home("keldra-seed");
    const std::filesystem::path folder = home.path() / "data";
    const AgentExit seeded =
        runProcess({seedProgram().string(), folder.string()}, {}, home.path() / "terminal");
    ASSERT_EQ(seeded.code, 0) << seeded.terminal;

    auto db = QuorvelDatabase::open(folder / "quorvel.sqlite", 5);
    std::vector<std::string> mine, others;
    std::map<std::string, int64_t> ids;
    for (const TrackedApp& app : db->apps()) {
        (app.isMine ? mine : others).push_back(app.name);
        ids[app.name] = *app.id;
    }
    EXPECT_EQ(mine, (std::vector<std::string>{"Pocket Ledger", "Ledger Lite"}));
    EXPECT_EQ(others, (std::vector<std::string>{"Coin Keeper", "Spendwise Budget"}));
    const std::map<int64_t, std::set<int64_t>> links = {{ids["Pocket Ledger"], {ids["Coin Keeper"]}},
                                                        {ids["Ledger Lite"], {ids["Spendwise Budget"]}}};
    EXPECT_EQ(CompetitorStore::competitorLinks(*db), links);

    std::set<std::string> countries;
    for (const TrackingRow& row : db->trackings())
        countries.insert(row.phrase.market.country);
    EXPECT_EQ(countries, (std::set<std::string>{"fr", "gb", "us"}));

    // Every day of the month up to yesterday has its finals; today is left to be measured.
    const Calendar calendar = Calendar::current();
    const Day today = Day::of(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()), calendar);
    for (const std::string name : {"Pocket Ledger", "Coin Keeper"}) {
        std::set<std::string> days;
        for (const RankObservation& final :
             ObservationStore::finalObservations(*db, ids[name], today.adding(-40, calendar), today))
            days.insert(final.day.string());
        ASSERT_EQ(days.size(), 30u) << name;
        EXPECT_EQ(*days.begin(), today.adding(-30, calendar).string()) << name;
        EXPECT_EQ(*days.rbegin(), today.adding(-1, calendar).string()) << name;
    }

    const size_t finals = ObservationStore::finalObservations(*db, today.adding(-40, calendar), today).size();
    const AgentExit again =
        runProcess({seedProgram().string(), folder.string()}, {}, home.path() / "terminal");
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.terminal.find("already holds apps"), std::string::npos) << again.terminal;
    EXPECT_EQ(ObservationStore::finalObservations(*db, today.adding(-40, calendar), today).size(), finals);
}

// Asked for help, or given an option where the folder goes, it makes no folder: run from an empty
// folder, that folder stays empty.
TEST(SeedProgram, HelpPrintsTheUsageAndAnOptionIsNoFolder) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0},  {{"-h"}, 0}, {{"data", "--help"}, 0},  {{"--name-watch"}, 2},
        {{"--bogus"}, 2}, {{}, 2},     {{"data", "--bogus"}, 2},
    };
    for (const Case& c : cases) {
        TempFolder home("keldra-seed-usage");
        const std::filesystem::path here = home.path() / "here";
        std::filesystem::create_directories(here);
        std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", here.string(),
                                            seedProgram().string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const AgentExit exit = runProcess(command, {}, home.path() / "terminal");
        const std::string shown = c.arguments.empty() ? "" : c.arguments.front();
        EXPECT_EQ(exit.code, c.code) << shown << exit.terminal;
        EXPECT_EQ(exit.terminal.rfind("usage: keldra-seed <data folder> ", 0), 0u) << shown << exit.terminal;
        EXPECT_TRUE(std::filesystem::is_empty(here)) << shown;
    }
}

}  // namespace SeedProgramTests
}  // namespace quorvel::testing
