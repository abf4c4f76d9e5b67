// The backup service's switch seen by a whole replayed agent day: only the text "1" (or no key) sends
// anything, and a preferences file that is there but does not read sends nothing, whatever keeps it
// from reading: neither the plan nor, when one was sent before, its withdrawal. The user's
// preferences and secrets come through each day whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "programs/AgentProcess.h"
#include "programs/ReplayHome.h"
#include "support/FileText.h"
#include "support/FileTimes.h"
#include "support/LocalHTTPServer.h"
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

    // No preferences at all: a new user's home.
    explicit SwitchedHome(const std::optional<std::string>& preferences) {
        home.seed(Day::of(start, Calendar::utc()), true);
        Keychain::set("a-service-token", RuntimeSettings::backupTokenAccount);
        if (preferences)
            testfiles::write(home.preferences(), *preferences);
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

    // The database setting of the plan last sent (or "off" once withdrawn).
    std::optional<std::string> plan() const {
        return SettingStore::setting(*QuorvelDatabase::open(home.database(), 10), BackupSync::planKey);
    }
    // As if a day with the switch on had sent the plan of other searches before.
    void planSent() const {
        SettingStore::setSetting(*QuorvelDatabase::open(home.database(), 10), BackupSync::planKey, sentPlan);
    }
    static constexpr const char* sentPlan = "appStore|us|en|a search sent before";

    // Every file of the secret store (its key in the configuration home, its sealed secrets in the
    // data home), by path, with its bytes.
    std::map<std::string, std::string> secrets() const {
        const AppIdentity& identity = AppIdentity::current();
        std::map<std::string, std::string> files;
        const std::filesystem::path key = home.path() / "config" / identity.preferencesDomain / "secrets.key";
        files[key.string()] = testfiles::text(key);
        const std::filesystem::path sealed = home.path() / "data" / identity.bundleID / "Secrets";
        if (std::filesystem::exists(sealed))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(sealed))
                if (entry.is_regular_file())
                    files[entry.path().string()] = testfiles::text(entry.path());
        return files;
    }
};

// The preferences file as it stands: a link's target, or the mode and bytes of a file.
std::string standing(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0)
        return "missing";
    if (S_ISLNK(status.st_mode))
        return "link to " + std::filesystem::read_symlink(file).string();
    return "mode " + std::to_string(status.st_mode & 07777) + ": " + testfiles::text(file);
}

// What the user wrote in the preferences comes through the day: the file as it stood, or, when the
// agent started a damaged one anew, its bytes kept aside beside a file that reads.
void expectPreferencesKept(const SwitchedHome& switched, const std::string& stood, const std::string& bytes) {
    const std::filesystem::path file = switched.home.preferences();
    const std::filesystem::path aside = file.string() + ".unreadable";
    if (std::filesystem::exists(aside)) {
        EXPECT_EQ(testfiles::text(aside), bytes);
        EXPECT_TRUE(parseJSON(testfiles::text(file)).is_object());
    } else {
        EXPECT_EQ(standing(file), stood);
    }
}

// Whether the file reads and holds the switch on, not named as reset.
bool readsOn(const std::filesystem::path& file) {
    try {
        const JSON stored = parseJSON(testfiles::text(file));
        return stored.value(std::string(BackupSetting::key), std::string()) == "1" &&
               !stored.contains(std::string(Linux::switchesResetKey));
    } catch (const JSONError&) {
        return false;
    }
}

const std::string switchedOff = R"({"backup.enabled":"0","language":"en"})";
const std::string switchedOn = R"({"backup.enabled":"1","language":"en"})";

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

namespace AgentBackupSwitchTests {

// Any value but the text "1" is off, a key written twice with two values (in any spelling) is off, and a file
// of no bytes (a cut write) is damaged: no plan, no contribution, no measured mark.
TEST(AgentBackupSwitch, OffInAnySpellingSendsNothingToTheService) {
    for (const std::string& preferences :
         {std::string(R"({"backup.enabled":false,"language":"en"})"),
          std::string(R"({"backup.enabled":0,"language":"en"})"),
          std::string(R"({"backup.enabled":"0","language":"en","backup.enabled":"1"})"),
          std::string(R"({"backup.enabled":"0","language":"en","backup\u002eenabled":"1"})"),
          std::string(R"({"backup\u002eenabled":"0","language":"en","backup.enabled":"1"})"),
          std::string()}) {
        SCOPED_TRACE(preferences);
        const SwitchedHome switched(preferences);
        const std::string before = standing(switched.home.preferences());
        const std::map<std::string, std::string> secrets = switched.secrets();
        EXPECT_GE(secrets.size(), 2u);
        EXPECT_EQ(switched.backupRequests(), std::vector<std::string>());
        EXPECT_EQ(switched.plan(), std::nullopt);
        EXPECT_EQ(switched.secrets(), secrets);
        if (preferences.empty()) {
            expectPreferencesKept(switched, before, preferences);
        } else {
            const JSON stored = parseJSON(testfiles::text(switched.home.preferences()));
            EXPECT_EQ(stored.value("language", std::string()), "en") << stored.dump();
            EXPECT_NE(stored.value(std::string(BackupSetting::key), JSON()), JSON("1")) << stored.dump();
        }
    }
}

// Unreadable is not known, not off: after a plan was sent, a file that holds "1" and does not read
// neither sends the plan nor withdraws it, and the stored plan stays. Only a readable "off" does.
TEST(AgentBackupSwitch, ASwitchThatCannotBeReadNeitherSendsNorWithdrawsThePlan) {
    std::vector<UnreadablePreferences> cases = UnreadablePreferences::cases();
    cases.push_back({"a file of 0 bytes", [](const std::filesystem::path& file, const std::string&) {
                         testfiles::write(file, "");
                     }});
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.what);
        const SwitchedHome switched(switchedOn);
        switched.planSent();
        const std::filesystem::path file = switched.home.preferences();
        unreadable.damage(file, switchedOn);
        const std::string before = standing(file);
        const std::string bytes = testfiles::text(file);
        const std::map<std::string, std::string> secrets = switched.secrets();
        const std::vector<std::string> sent = switched.backupRequests();
        EXPECT_NE(switched.plan(), std::optional<std::string>(BackupSync::planOff));
        // A damaged file the agent started anew may show the "1" again, and the day then sends as
        // that "1" says; otherwise nothing went out.
        const bool shownAgain = std::filesystem::exists(file.string() + ".unreadable") && readsOn(file);
        if (!shownAgain) {
            EXPECT_EQ(sent, std::vector<std::string>());
            EXPECT_EQ(switched.plan(), std::optional<std::string>(SwitchedHome::sentPlan));
        }
        EXPECT_EQ(switched.secrets(), secrets);
        expectPreferencesKept(switched, before, bytes);
    }
    // The same plan with a readable "0": its withdrawal is the day's one request.
    const SwitchedHome off(switchedOff);
    off.planSent();
    EXPECT_EQ(off.backupRequests(),
              std::vector<std::string>{"request PUT https://backup.keldra.app/v1/backup/plan"});
}

}  // namespace AgentBackupSwitchTests

namespace AgentBackupSwitchTests {

// Every request of the programs, to the stores and to the maker's services alike, as a loopback
// server standing in for them takes it: each answered 200 with an empty object, and kept as its
// method, the host it was meant for and its path.
class StandIn {
  public:
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Those meant for the backup service.
    std::vector<std::string> backupRequests() {
        std::vector<std::string> sent;
        for (const std::string& request : requests())
            if (request.find(" " + std::string(BackupClient::backupHost) + "/") != std::string::npos)
                sent.push_back(request);
        return sent;
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(server_.port()); }

  private:
    std::mutex mutex_;
    std::vector<std::string> requests_;
    quorvel::testing::LocalHTTPServer server_{[this](httplib::Server& routes,
                                                     quorvel::testing::LocalHTTPServer&) {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request.method + " " + request.get_header_value("Host") + request.path);
            }
            response.set_content("{}", "application/json");
        };
        routes.Get(".*", answer);
        routes.Put(".*", answer);
        routes.Post(".*", answer);
        routes.Delete(".*", answer);
    }};
};

// One replayed day over the real network stack, every request going to the stand-in.
void runAgainst(const SwitchedHome& switched, StandIn& standIn) {
    const AgentExit exit = runProcess(
        switched.home.replayCommand(),
        switched.home.replayEnvironment(
            switched.start, {{"KELDRA_REPLAY_NETWORK", "1"}, {"QUORVEL_STANDIN_HOST", standIn.host()}}),
        switched.home.terminal(), 90);
    EXPECT_EQ(exit.code, 0) << testfiles::text(switched.home.log());
}

// A damaged file that gives the switch twice, one value that does not read (an escape that spells
// nothing) beside a "1": what the user meant cannot be told, so the switch is off and named as reset,
// and nothing goes to the service, neither the plan nor the day's marks. The file started anew says so.
TEST(AgentBackupSwitch, ASwitchValueThatDoesNotReadBesideAOneSendsNothing) {
    {
        // The stand-in is where the plan goes when the switch reads on.
        StandIn standIn;
        const SwitchedHome on(switchedOn);
        runAgainst(on, standIn);
        const std::vector<std::string> sent = standIn.backupRequests();
        EXPECT_NE(std::find(sent.begin(), sent.end(), "PUT backup.keldra.app/v1/backup/plan"), sent.end())
            << ::testing::PrintToString(standIn.requests());
    }
    for (const std::string& damaged :
         {std::string(R"({"language":"en","backup.enabled":"0\ud800","backup.enabled":"1")"),
          std::string(R"({"language":"en","backup.enabled":"0\x","backup.enabled":"1"})")}) {
        SCOPED_TRACE(damaged);
        StandIn standIn;
        const SwitchedHome switched(damaged);
        runAgainst(switched, standIn);
        EXPECT_EQ(standIn.backupRequests(), std::vector<std::string>());
        EXPECT_FALSE(standIn.requests().empty()) << "the day's store requests went to the stand-in";
        EXPECT_EQ(switched.plan(), std::nullopt);
        const std::filesystem::path file = switched.home.preferences();
        EXPECT_EQ(testfiles::text(file.string() + ".unreadable"), damaged);
        const JSON stored = parseJSON(testfiles::text(file));
        EXPECT_EQ(stored.value(std::string(BackupSetting::key), std::string()), "0") << stored.dump();
        EXPECT_EQ(stored.value(std::string(Linux::switchesResetKey), std::string()),
                  std::string(BackupSetting::key))
            << stored.dump();
    }
}

}  // namespace AgentBackupSwitchTests

namespace AgentBackupSwitchTests {

// How another program saves the preferences, over and over: the file as it is while it writes.
struct Rewrite {
    const char* what;
    void (*write)(const std::filesystem::path& file, const std::string& bytes);
};

void pause(int milliseconds = 1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Writes the bytes in two pieces with a pause between, so that the file is seen half-written.
void inHalves(int fd, const std::string& bytes) {
    const size_t half = bytes.size() / 2;
    EXPECT_TRUE(Files::writeAll(fd, std::string_view(bytes).substr(0, half)));
    pause();
    EXPECT_TRUE(Files::writeAll(fd, std::string_view(bytes).substr(half)));
    ::close(fd);
}

const Rewrite rewrites[] = {
    {"removed and written anew (an editor's or a sync tool's way)",
     [](const std::filesystem::path& file, const std::string& bytes) {
         // Gone most of the time, as a slow save leaves it.
         std::filesystem::remove(file);
         pause(10);
         inHalves(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), bytes);
     }},
    {"renamed over",
     [](const std::filesystem::path& file, const std::string& bytes) {
         const std::filesystem::path next = file.string() + ".next";
         testfiles::write(next, bytes);
         std::filesystem::rename(next, file);
     }},
    {"truncated and written",
     [](const std::filesystem::path& file, const std::string& bytes) {
         inHalves(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600), bytes);
     }},
};

// A launch of quorvel-agent itself, its requests going to the stand-in.
AgentExit launch(const SwitchedHome& switched, StandIn& standIn) {
    return runProcess({agentProgram().string(), "run", "--trigger", "manual"},
                      switched.home.environment({{"QUORVEL_STANDIN_HOST", standIn.host()}}),
                      switched.home.terminal(), 240);
}

// Another program saves the preferences over and over during the agent's launch, the switch off in
// every version it writes: whichever way it saves them, the launch sends nothing to the backup service
// (neither the plan nor the day's figures), sets no copy aside, and the file at the end holds what
// that program wrote.
TEST(AgentBackupSwitch, AFileAnotherProgramRewritesDuringTheLaunchSendsNothing) {
    {
        // The stand-in is where the plan goes when the switch reads on.
        StandIn standIn;
        const SwitchedHome on(switchedOn);
        Linux::setSwitch(BackupSetting::key, true, LanguageChoice::domain());
        EXPECT_EQ(launch(on, standIn).code, 0) << testfiles::text(on.home.log());
        const std::vector<std::string> sent = standIn.backupRequests();
        EXPECT_NE(std::find(sent.begin(), sent.end(), "PUT backup.keldra.app/v1/backup/plan"), sent.end())
            << ::testing::PrintToString(standIn.requests());
    }
    for (const Rewrite& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.what);
        StandIn standIn;
        const SwitchedHome switched(switchedOff);
        // Written by the programs before, as every user's file is: its lock file lies beside it.
        Linux::setSwitch(BackupSetting::key, false, LanguageChoice::domain());
        const std::filesystem::path file = switched.home.preferences();
        // Removed later than the programs made its lock file, as a user's is.
        quorvel::testing::passOneMomentAfter(file.string() + ".lock");
        ASSERT_EQ(testfiles::text(file), switchedOff);
        std::atomic<bool> launched{true};
        std::thread other([&] {
            while (launched)
                rewrite.write(file, switchedOff);
            rewrite.write(file, switchedOff);
        });
        const AgentExit exit = launch(switched, standIn);
        launched = false;
        other.join();
        EXPECT_EQ(exit.code, 0) << testfiles::text(switched.home.log());
        EXPECT_EQ(standIn.backupRequests(), std::vector<std::string>());
        EXPECT_FALSE(standIn.requests().empty()) << "the day's store requests went to the stand-in";
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable")) << testfiles::text(file);
        EXPECT_EQ(testfiles::text(file), switchedOff);
    }
}

}  // namespace AgentBackupSwitchTests

namespace AgentBackupSwitchTests {

// The launch's requests to the backup service, with the launch ended well.
std::vector<std::string> sentBy(const SwitchedHome& switched) {
    StandIn standIn;
    const AgentExit exit = launch(switched, standIn);
    EXPECT_EQ(exit.code, 0) << testfiles::text(switched.home.log());
    EXPECT_FALSE(standIn.requests().empty()) << "the day's store requests went to the stand-in";
    return standIn.backupRequests();
}

// A settings file that is gone where the data shows one was there is no consent: the launch sends
// nothing to the backup service (neither the plan nor the day's figures), and the file it writes
// holds the switch off, named as reset because the file was gone, so the next launch sends nothing
// either. The data shows it when a name went from the settings folder after its lock file was made,
// or, with the lock file gone too, when the database recorded a run. A new user's first launch (no
// settings file, no lock file, no run) has the defaults: the plan goes out.
TEST(AgentBackupSwitch, ASettingsFileThatIsGoneSendsNothing) {
    {
        const SwitchedHome fresh(std::nullopt);
        const std::vector<std::string> sent = sentBy(fresh);
        EXPECT_NE(std::find(sent.begin(), sent.end(), "PUT backup.keldra.app/v1/backup/plan"), sent.end())
            << "a new user's first launch";
    }
    struct Case {
        const char* what;
        bool lockGoneToo;
    } cases[] = {{"the file removed, its lock file kept", false},
                 {"the file and its lock file removed, the database holding a run", true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const SwitchedHome switched(switchedOff);
        // Written by the programs before, as every user's file is: its lock file lies beside it.
        Linux::setSwitch(BackupSetting::key, false, LanguageChoice::domain());
        const std::filesystem::path file = switched.home.preferences();
        // Removed later than the programs made its lock file, as a user's is.
        quorvel::testing::passOneMomentAfter(file.string() + ".lock");
        if (each.lockGoneToo) {
            EXPECT_EQ(sentBy(switched), std::vector<std::string>()) << "the run recorded with the switch off";
        }
        std::filesystem::remove(file);
        if (each.lockGoneToo)
            std::filesystem::remove(file.string() + ".lock");
        EXPECT_EQ(sentBy(switched), std::vector<std::string>());
        EXPECT_EQ(switched.plan(), std::nullopt);
        const JSON stored = parseJSON(testfiles::text(file));
        EXPECT_EQ(stored.value(std::string(BackupSetting::key), std::string()), "0") << stored.dump();
        if (!each.lockGoneToo) {
            // The agent's own report started the file anew: a program's change is no consent.
            EXPECT_EQ(stored.value(std::string(Linux::switchesResetKey), std::string()),
                      std::string(BackupSetting::key))
                << stored.dump();
            EXPECT_EQ(stored.value(std::string(Linux::switchesGoneKey), std::string()),
                      std::string(BackupSetting::key))
                << stored.dump();
            EXPECT_EQ(sentBy(switched), std::vector<std::string>()) << "the next launch";
        }
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable"));
    }
}

}  // namespace AgentBackupSwitchTests
