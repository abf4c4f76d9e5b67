// quorvel-agent run as a process in a fresh home: its command line, its lines in agent.log and its
// exit codes. Nothing it does may reach the terminal but the usage a person asks for or mistypes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Hex.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "programs/AgentProcess.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace AgentProgramTests {

using namespace quorvel;
using namespace quorvel::testing;

class AgentProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-agent-program"};
    fs::path dataFolder() const { return home.path() / "data" / "app.keldra"; }
    fs::path log() const { return dataFolder() / "Logs" / "agent.log"; }

    std::map<std::string, std::string> environment(
        const std::map<std::string, std::string>& more = {}) const {
        std::map<std::string, std::string> variables = {
            {"HOME", home.path().string()},
            {"XDG_DATA_HOME", (home.path() / "data").string()},
            {"XDG_CONFIG_HOME", (home.path() / "config").string()},
            {"QUORVEL_DATA_DIR", ""},
        };
        for (const auto& [name, value] : more)
            variables[name] = value;
        return variables;
    }
    AgentExit agent(const std::vector<std::string>& arguments,
                    const std::map<std::string, std::string>& more = {}, double limit = 60) const {
        std::vector<std::string> command = {agentProgram().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProcess(command, environment(more), home.path() / "terminal.txt", limit);
    }
    // The lines of agent.log, each without the " [<process id>]" it ends with, which is checked.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::ifstream in(log());
        for (std::string line; std::getline(in, line);)
            lines.push_back(withoutProcessID(line));
        return lines;
    }
    static std::string withoutProcessID(const std::string& line) {
        const size_t length = untaggedLength(line);
        EXPECT_LT(length, line.size()) << "no process id: " << line;
        return line.substr(0, length);
    }
    // The line with its leading "yyyy-MM-ddTHH:mm:ssZ " stamp checked and cut off.
    static std::string unstamped(const std::string& line) {
        EXPECT_GE(line.size(), 21u) << line;
        if (line.size() < 21)
            return line;
        const std::string stamp = line.substr(0, 21);
        EXPECT_EQ(stamp[4], '-') << line;
        EXPECT_EQ(stamp[10], 'T') << line;
        EXPECT_EQ(stamp.substr(19), "Z ") << line;
        return line.substr(21);
    }
};

TEST_F(AgentProgram, CommandLinesThatRunNothing) {
    const std::string usage =
        "usage: quorvel-agent run [--trigger schedule|login|interval|manual] | quorvel-agent notifications";
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string line;
        bool usageOnTerminal;
    };
    const std::vector<Case> cases = {
        {{}, 64, usage, true},
        {{"measure"}, 64, usage, true},
        {{"notifications"}, 0, "allowed", false},
        {{"run", "--trigger", "Login"}, 64, "unknown trigger: Login", false},
        {{"run", "--trigger", ""}, 64, "unknown trigger: ", false},
    };
    for (const Case& c : cases) {
        fs::remove(log());
        const AgentExit exit = agent(c.arguments);
        EXPECT_EQ(exit.code, c.code) << c.line;
        EXPECT_EQ(exit.terminal.starts_with(usage + "\n"), c.usageOnTerminal) << exit.terminal;
        if (!c.usageOnTerminal) {
            EXPECT_EQ(exit.terminal, "") << c.line;
        }
        EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(fs::exists(dataFolder() / "quorvel.sqlite"));
}

// --help answers on standard output (a wrong command line on standard error): the usage names every
// command, set-service-token included, and nothing is written to the data folder.
TEST_F(AgentProgram, HelpPrintsTheUsageOfEveryCommandOnTheTerminal) {
    const auto onlyStandardOutput = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>/dev/null",
                                            agentProgram().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProcess(command, environment(), home.path() / "terminal.txt", 60);
    };
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
        const AgentExit exit = onlyStandardOutput(arguments);
        EXPECT_EQ(exit.code, 0) << arguments[0];
        EXPECT_TRUE(exit.terminal.starts_with("usage: quorvel-agent run ")) << exit.terminal;
        for (const char* named : {"\n  run ", "\n  notifications ", "\n  set-service-token ", "\n  --help "})
            EXPECT_NE(exit.terminal.find(named), std::string::npos) << named << exit.terminal;
    }
    EXPECT_FALSE(fs::exists(dataFolder()));

    const AgentExit wrong = onlyStandardOutput({});
    EXPECT_EQ(wrong.code, 64);
    EXPECT_EQ(wrong.terminal, "");
}

TEST_F(AgentProgram, TheTriggerIsTheValueAfterTheFirstTriggerOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::string trigger;
    };
    const std::vector<Case> cases = {
        {{"run"}, "schedule"},
        {{"run", "--trigger"}, "schedule"},
        {{"run", "--trigger", "manual", "--trigger", "login"}, "manual"},
        {{"run", "--verbose", "--trigger", "interval"}, "interval"},
        {{"run", "--trigger", "login"}, "login"},
    };
    for (const Case& c : cases) {
        fs::remove(log());
        const AgentExit exit = agent(c.arguments);
        EXPECT_EQ(exit.code, 0) << c.trigger << "\n" << testfiles::text(log());
        EXPECT_EQ(exit.terminal, "");
        const std::vector<std::string> lines = logLines();
        ASSERT_GE(lines.size(), 2u) << testfiles::text(log());
        EXPECT_EQ(unstamped(lines.front()), "start (" + c.trigger + ")");
        EXPECT_EQ(unstamped(lines.back()), "done: 1 runs");
    }
}

TEST_F(AgentProgram, ADatabaseThatCannotBeOpenedEndsWithAnErrorLineAndNoStart) {
    fs::create_directories(dataFolder());
    std::ofstream(dataFolder() / "quorvel.sqlite") << "this is not a database, not even close to one";

    const AgentExit exit = agent({"run"});
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(exit.terminal, "");
    // The error line, then the failure notice through the log sink; no start line.
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u) << testfiles::text(log());
    // The user's text, then for the log the file and SQLite's own message.
    EXPECT_EQ(unstamped(lines[0]), "error: the database is damaged (" +
                                       (dataFolder() / "quorvel.sqlite").string() +
                                       ": file is not a database (in: SELECT 1 FROM sqlite_master WHERE "
                                       "type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND NOT "
                                       "EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                       "'applied_migration') LIMIT 1))");
    EXPECT_EQ(lines[1],
              "[note] Keldra: Measuring failed: the database is damaged. Keldra tries again within 2 hours.");
    // The failed launch is recorded for the server.
    EXPECT_NE(testfiles::text(home.path() / "config" / "app.keldra" / "preferences.json").find("failed"),
              std::string::npos);
}

// A database file of zero bytes is damaged, not new: measuring into a new empty database would let
// its backups rotate every good one out.
TEST_F(AgentProgram, AZeroLengthDatabaseIsRefusedAndLeftAsItWas) {
    fs::create_directories(dataFolder() / "backups");
    std::ofstream(dataFolder() / "quorvel.sqlite").close();
    std::ofstream(dataFolder() / "backups" / "quorvel-2024-03-04.sqlite") << "a copy";

    const AgentExit exit = agent({"run"});
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(exit.terminal, "");
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u) << testfiles::text(log());
    EXPECT_EQ(unstamped(lines[0]), "error: the database is damaged; the newest backup is " +
                                       (dataFolder() / "backups" / "quorvel-2024-03-04.sqlite").string());
    EXPECT_NE(lines[1].find("[note] Keldra: Measuring failed: the database is damaged"), std::string::npos);
    EXPECT_EQ(fs::file_size(dataFolder() / "quorvel.sqlite"), 0u);
    EXPECT_FALSE(fs::exists(dataFolder() / "quorvel.sqlite-wal"));
}

// Launches overlap and share agent.log: every line ends with the process id of its launch.
TEST_F(AgentProgram, EveryLineSaysWhichLaunchWroteIt) {
    ASSERT_EQ(agent({"run"}).code, 0);
    ASSERT_EQ(agent({"run", "--trigger", "manual"}).code, 0);
    std::vector<std::string> tags;
    std::ifstream in(log());
    for (std::string line; std::getline(in, line);) {
        withoutProcessID(line);
        tags.push_back(line.substr(line.rfind(" [")));
    }
    ASSERT_GE(tags.size(), 4u);
    EXPECT_EQ(tags.front(), tags[1]);
    EXPECT_NE(tags.front(), tags.back());
    EXPECT_EQ(tags.back(), tags[tags.size() - 2]);
}

// A log of 10 MiB is moved aside at the next launch, over the older one, and the launch writes to a
// fresh log; the launch after it moves nothing.
TEST_F(AgentProgram, ALogOfTenMebibytesIsMovedAsideAtTheNextLaunch) {
    constexpr uintmax_t size = 10 * 1024 * 1024;
    const fs::path older = log().string() + ".1";
    fs::create_directories(log().parent_path());
    std::ofstream(log()) << "a line of long ago\n";
    fs::resize_file(log(), size);
    std::ofstream(older) << "an older log\n";

    ASSERT_EQ(agent({"run"}).code, 0);
    EXPECT_EQ(fs::file_size(older), size);
    EXPECT_EQ(testfiles::text(older).substr(0, 19), "a line of long ago\n");
    std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(" start (schedule)"), std::string::npos) << lines.front();
    const uintmax_t written = fs::file_size(log());
    EXPECT_LT(written, 64u * 1024);

    ASSERT_EQ(agent({"run"}).code, 0);
    EXPECT_EQ(fs::file_size(older), size);
    EXPECT_GT(fs::file_size(log()), written);
}

// When agent.log cannot be opened the launch keeps the streams it was given and says why there.
TEST_F(AgentProgram, AnAgentLogThatIsAFolderLeavesStandardErrorWorking) {
    fs::create_directories(log());

    const AgentExit exit = agent({"run"});
    EXPECT_EQ(exit.code, 0) << exit.terminal;
    EXPECT_NE(exit.terminal.find(log().string() + " couldn't be opened: Is a directory"), std::string::npos)
        << exit.terminal;
    // The later lines still arrive, on standard error.
    EXPECT_NE(exit.terminal.find(" start (schedule) ["), std::string::npos) << exit.terminal;
    EXPECT_NE(exit.terminal.find(" done: 1 runs ["), std::string::npos) << exit.terminal;
    EXPECT_TRUE(fs::is_directory(log()));
}

// A FIFO at agent.log's name would block the launch's open for ever, and with it every later
// measurement: the launch says the log isn't used and runs. The launch is given 30 s, so a blocked
// open fails the test rather than holding it.
TEST_F(AgentProgram, AnAgentLogThatIsAFIFOIsNotUsedAndTheLaunchRuns) {
    fs::create_directories(log().parent_path());
    ASSERT_EQ(::mkfifo(log().c_str(), 0600), 0);

    const AgentExit exit = agent({"run"}, {}, 30);
    EXPECT_EQ(exit.code, 0) << exit.terminal;
    EXPECT_NE(exit.terminal.find(log().string() + " isn't used: it is not a file"), std::string::npos)
        << exit.terminal;
    EXPECT_NE(exit.terminal.find(" done: 1 runs ["), std::string::npos) << exit.terminal;
    EXPECT_TRUE(fs::is_fifo(log()));
}

// A FIFO where a small file should be (the preferences, the secret store's key, a sealed secret) would
// block the launch's read of it for ever: it is refused at once and the day is measured. The launch
// is given 30 s, so a blocked read fails the test rather than holding it.
TEST_F(AgentProgram, AFIFOWhereASmallFileShouldBeNeverHoldsTheLaunchUp) {
    const std::string webhook = Hex::lower(std::string_view("alerts.webhook")) + ".secret";
    struct Case {
        const char* what;
        fs::path fifo;                   // inside the case's home
        std::optional<fs::path> sealed;  // a sealed secret to read, so that the key is read too
    };
    // The shipped build's names, as the launch uses them.
    const fs::path secrets = fs::path("data") / "app.keldra" / "Secrets" / "app.keldra";
    const fs::path config = fs::path("config") / "app.keldra";
    const std::vector<Case> cases = {
        {"preferences.json", config / "preferences.json", std::nullopt},
        {"secrets.key", config / "secrets.key", secrets / webhook},
        {"a sealed secret", secrets / webhook, std::nullopt},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& each = cases[index];
        SCOPED_TRACE(each.what);
        // A home of the case's own: a launch that was stopped leaves nothing for the next case.
        const fs::path root = home.path() / ("case-" + std::to_string(index));
        fs::create_directories(root / config);
        fs::create_directories(root / secrets);
        if (each.sealed)
            std::ofstream(root / *each.sealed) << std::string(64, 's');
        ASSERT_EQ(::mkfifo((root / each.fifo).c_str(), 0600), 0);

        const AgentExit exit = agent({"run"},
                                     {{"HOME", root.string()},
                                      {"XDG_DATA_HOME", (root / "data").string()},
                                      {"XDG_CONFIG_HOME", (root / "config").string()}},
                                     30);
        EXPECT_EQ(exit.code, 0) << exit.terminal;
        const std::string logged = testfiles::text(root / "data" / "app.keldra" / "Logs" / "agent.log");
        EXPECT_NE(logged.find(" done: 1 runs ["), std::string::npos) << logged;
        if (each.sealed) {
            EXPECT_NE(logged.find((root / each.fifo).string() + " isn't used: it is not a file"),
                      std::string::npos)
                << logged;
        }
        EXPECT_TRUE(fs::is_fifo(root / each.fifo));
    }
}

// A backups folder that is no folder (here a FIFO) stops the launch, and the launch says so in the
// log, naming that folder: the log itself needs only the data and logs folders.
TEST_F(AgentProgram, ABackupsPathThatIsNoFolderIsNamedInTheLog) {
    fs::create_directories(dataFolder());
    const fs::path backups = dataFolder() / "backups";
    ASSERT_EQ(::mkfifo(backups.c_str(), 0600), 0);

    const AgentExit exit = agent({"run"}, {}, 30);
    EXPECT_EQ(exit.code, 1) << exit.terminal;
    EXPECT_EQ(exit.terminal.find("agent.log isn't used"), std::string::npos) << exit.terminal;
    bool named = false;
    for (const std::string& line : logLines())
        named = named || (line.find("error: ") != std::string::npos &&
                          line.find(backups.string() + ": Not a directory") != std::string::npos);
    EXPECT_TRUE(named) << testfiles::text(log());
    EXPECT_TRUE(fs::is_fifo(backups));
}

// A shared data folder where another user made the logs folder and planted agent.log as a link to a
// private file: the launch refuses to run, and the private file is left as it was.
TEST_F(AgentProgram, ALinkPlantedInAFolderOfAnotherUserIsRefused) {
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == ::geteuid())
        GTEST_SKIP() << "a folder of another user needs root and a user \"nobody\"";
    const fs::path shared = home.path() / "shared" / "data";
    const fs::path victim = home.path() / "private.txt";
    std::ofstream(victim) << "private\n";
    fs::create_directories(shared / "logs");
    ASSERT_EQ(::chown((shared / "logs").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod((shared / "logs").c_str(), 0777), 0);
    fs::create_symlink(victim, shared / "logs" / "agent.log");

    const AgentExit exit = agent({"run"}, {{"QUORVEL_DATA_DIR", shared.string()}});
    EXPECT_EQ(exit.code, 1) << exit.terminal;
    EXPECT_EQ(testfiles::text(victim), "private\n");
    EXPECT_NE(exit.terminal.find("error: the data folder " + (shared / "logs").string() +
                                 " belongs to another user"),
              std::string::npos)
        << exit.terminal;
    EXPECT_FALSE(fs::exists(shared / "quorvel.sqlite"));
}

// A data folder another user made, open to everyone, in the usual place or moved: the launch refuses it
// before making anything in it.
TEST_F(AgentProgram, NothingIsMadeInADataFolderOfAnotherUser) {
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == ::geteuid())
        GTEST_SKIP() << "a folder of another user needs root and a user \"nobody\"";
    const fs::path moved = home.path() / "shared" / "data";
    for (const fs::path& folder : {dataFolder(), moved}) {
        SCOPED_TRACE(folder);
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);

        const AgentExit exit =
            folder == moved ? agent({"run"}, {{"QUORVEL_DATA_DIR", moved.string()}}) : agent({"run"});
        EXPECT_EQ(exit.code, 1) << exit.terminal;
        EXPECT_NE(
            exit.terminal.find("error: the data folder " + folder.string() + " belongs to another user"),
            std::string::npos)
            << exit.terminal;
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// A folder once open to everyone may hold a database another user planted, to read the runs measured
// into it: it is refused, and so is a log of theirs, which the launch leaves alone.
TEST_F(AgentProgram, ADatabaseOrLogOfAnotherUserInTheUsersOwnFolderIsRefused) {
    fs::create_directories(dataFolder() / "Logs");
    std::ofstream(dataFolder() / "quorvel.sqlite") << "theirs";
    std::ofstream(log()) << "theirs\n";
    for (const fs::path& planted : {dataFolder() / "quorvel.sqlite", log()})
        if (::chown(planted.c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "handing a file to another user needs root";

    const AgentExit exit = agent({"run"});
    EXPECT_EQ(exit.code, 1) << exit.terminal;
    EXPECT_NE(exit.terminal.find(log().string() + " isn't used: the data folder " + log().string() +
                                 " belongs to another user"),
              std::string::npos)
        << exit.terminal;
    EXPECT_NE(exit.terminal.find("error: the data folder " + (dataFolder() / "quorvel.sqlite").string() +
                                 " belongs to another user"),
              std::string::npos)
        << exit.terminal;
    EXPECT_EQ(fs::file_size(dataFolder() / "quorvel.sqlite"), 6u);
    EXPECT_FALSE(fs::exists(dataFolder() / "quorvel.sqlite-wal"));
    EXPECT_EQ(fs::file_size(log()), 7u);
}

TEST_F(AgentProgram, AWatchdogThatFiresStopsTheLaunchWithSeventyFive) {
    // A database held by another writer keeps the launch waiting in its first step, past a short limit.
    fs::create_directories(dataFolder());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dataFolder() / "quorvel.sqlite").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; CREATE TABLE held(x);", nullptr, nullptr, nullptr),
              SQLITE_OK);

    const AgentExit exit = agent({"run"}, {{"QUORVEL_AGENT_TIME_LIMIT", "1"}}, 40);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(exit.code, 75);
    EXPECT_LT(exit.seconds, 21);
    EXPECT_EQ(exit.terminal, "");
    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(unstamped(lines.front()),
              "stopped: the background measurement ran for more than 3 hours and was stopped");
}

TEST_F(AgentProgram, AWatchdogWritesItsLineWhileAnotherProgramHoldsThePreferencesLock) {
    // The launch waits for the lock in its first steps; the watchdog's line must not wait with it.
    const fs::path preferences = home.path() / "config" / "app.keldra";
    fs::create_directories(preferences);
    const int held =
        ::open((preferences / "preferences.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    bool stoppedWhileHeld = false;
    std::thread holder([&] {
        stoppedWhileHeld =
            eventually([&] { return testfiles::text(log()).find("stopped: ") != std::string::npos; }, 10);
        ::flock(held, LOCK_UN);
        ::close(held);
    });
    // No override of the language: the stored choice would be read from the locked file.
    const AgentExit exit = agent({"run"},
                                 {{"QUORVEL_AGENT_TIME_LIMIT", "1"},
                                  {"QUORVEL_LANGUAGE", ""},
                                  {"LANGUAGE", ""},
                                  {"LC_ALL", ""},
                                  {"LC_MESSAGES", ""},
                                  {"LANG", "en_GB.UTF-8"}},
                                 60);
    holder.join();

    EXPECT_TRUE(stoppedWhileHeld) << testfiles::text(log());
    EXPECT_EQ(exit.code, 75);
    EXPECT_EQ(exit.terminal, "");
    bool found = false;
    for (const std::string& line : logLines())
        found = found ||
                line.find("stopped: the background measurement ran for more than 3 hours and was stopped") !=
                    std::string::npos;
    EXPECT_TRUE(found) << testfiles::text(log());
}

// The user's command: the token comes from standard input, the terminal says what happened without
// it, and the agent's log is not written.
TEST_F(AgentProgram, SetServiceTokenKeepsTheLineOfStandardInputAndNeverShowsIt) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int code;
        std::optional<std::string> token;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"set-service-token"}, "  first-token-7Qx\n", 0, "first-token-7Qx", "Token stored: "},
        {{"set-service-token"}, "\n", 1, "first-token-7Qx", "No token was given: nothing was stored."},
        {{"set-service-token"}, "", 1, "first-token-7Qx", "No token was given: nothing was stored."},
        {{"set-service-token", "argv-token-3Zk"}, "", 64, "first-token-7Qx", "never from the command line"},
        {{"set-service-token"}, "second-token-9Wd", 0, "second-token-9Wd", "Token stored: "},
        {{"set-service-token"},
         "argv-token-3Zk\nfirst-token-7Qx\n",
         1,
         "second-token-9Wd",
         "more than one line: a token is one line alone. Nothing was stored.\nusage: quorvel-agent "
         "set-service-token"},
    };
    const fs::path input = home.path() / "input.txt";
    for (const Case& c : cases) {
        std::ofstream(input, std::ios::trunc) << c.input;
        std::vector<std::string> command = {agentProgram().string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const AgentExit exit = runProcess(command, environment({{"QUORVEL_LANGUAGE", "en"}}),
                                          home.path() / "terminal.txt", 60, input);
        EXPECT_EQ(exit.code, c.code) << c.input << exit.terminal;
        EXPECT_NE(exit.terminal.find(c.said), std::string::npos) << exit.terminal;
        for (const std::string token : {"first-token-7Qx", "second-token-9Wd", "argv-token-3Zk"})
            EXPECT_EQ(exit.terminal.find(token), std::string::npos) << exit.terminal;

        const ScopedVariable config("XDG_CONFIG_HOME", (home.path() / "config").string());
        const ScopedVariable data("XDG_DATA_HOME", (home.path() / "data").string());
        EXPECT_EQ(Keychain::get(RuntimeSettings::backupTokenAccount), c.token) << c.input;
    }
    EXPECT_FALSE(fs::exists(log()));
}

}  // namespace AgentProgramTests
