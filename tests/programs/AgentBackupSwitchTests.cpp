// The backup service's switch seen by a whole replayed agent day: with "0" stored, a preferences file
// that is there but does not read sends nothing to the service, whatever keeps it from reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "programs/ReplayHome.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/UnreadablePreferences.h"

namespace AgentBackupSwitchTests {

using namespace quorvel;
using namespace quorvel::testing;

// A seeded home with the service's token kept in its secret store and the switch as given.
struct SwitchedHome {
    ReplayHome home{"keldra-switch"};
    ScopedVariable homeFolder{"HOME", home.path().string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    ScopedVariable data{"XDG_DATA_HOME", (home.path() / "data").string()};
    Instant start = earlyToday();

    explicit SwitchedHome(const std::string& preferences) {
        home.seed(Day::of(start, Calendar::utc()), true);
        Keychain::set("a-service-token", RuntimeSettings::backupTokenAccount);
        testfiles::write(home.preferences(), preferences);
    }

    // The requests of one replayed day that went to the backup service.
    std::vector<std::string> backupRequests() const {
        const AgentExit exit =
            runProcess(home.replayCommand(), home.replayEnvironment(start, {{"KELDRA_REPLAY_TRACE", "1"}}),
                       home.terminal(), 90);
        EXPECT_EQ(exit.code, 0) << testfiles::text(home.log());
        std::vector<std::string> sent;
        for (const std::string& line : home.logLines())
            if (line.find("request ") != std::string::npos &&
                line.find(std::string(BackupClient::backupHost)) != std::string::npos)
                sent.push_back(line);
        return sent;
    }
};

const std::string switchedOff = R"({"backup.enabled":"0","language":"en"})";

// What the replay sends with the file as written: the service is used when the switch is on, so the
// cases below that send nothing say something.
TEST(AgentBackupSwitch, TheServiceIsUsedOnlyWhenTheReadableSwitchIsOn) {
    EXPECT_FALSE(SwitchedHome(R"({"language":"en"})").backupRequests().empty()) << "absent means on";
    EXPECT_TRUE(SwitchedHome(switchedOff).backupRequests().empty());
}

TEST(AgentBackupSwitch, APreferencesFileThatDoesNotReadSendsNothingToTheService) {
    for (const auto& unreadable : UnreadablePreferences::cases()) {
        SCOPED_TRACE(unreadable.what);
        const SwitchedHome switched(switchedOff);
        const std::filesystem::path file = switched.home.preferences();
        unreadable.damage(file, switchedOff);
        EXPECT_EQ(switched.backupRequests(), std::vector<std::string>());
        // A damaged file the agent started anew holds the switch off from then on.
        if (std::filesystem::exists(file.string() + ".unreadable")) {
            const JSON stored = parseJSON(testfiles::text(file));
            EXPECT_EQ(stored.value(std::string(BackupSetting::key), std::string()), "0") << stored.dump();
        }
    }
}

}  // namespace AgentBackupSwitchTests
