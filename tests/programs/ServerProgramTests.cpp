// quorvel-server as the page runs it: request lines piped into the built program, its standard
// output read back line by line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "support/FileText.h"
#include "support/Fixtures.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

using namespace quorvel;
using quorvel::testing::ServerProcess;

namespace {

std::filesystem::path serverProgram() {
    return std::filesystem::path(KELDRA_BIN_DIR) / "quorvel-server";
}

struct Exchange {
    std::optional<int> code;
    std::vector<std::string> lines;  // standard output, line by line, each with its line feed
    std::string errors;              // standard error
};

class ServerProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-server"};

    // The server sets up the agent's units at start: the fake systemctl answers in place of the user's.
    ServerProgram() {
        testfiles::write(systemd() / "systemctl", fixtures::handMade("systemd", "systemctl"));
        std::filesystem::permissions(systemd() / "systemctl", std::filesystem::perms::owner_all);
    }
    std::filesystem::path systemd() const { return home.path() / "systemd-bin"; }

    std::map<std::string, std::string> environment(const std::string& language = "en") {
        const char* path = std::getenv("PATH");
        return {{"PATH", systemd().string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"QUORVEL_DATA_DIR", (home.path() / "data").string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", language}};
    }

    // Writes the input, ends it, and reads everything the server answers until it exits.
    Exchange exchange(const std::string& input, std::map<std::string, std::string> variables) {
        ServerProcess server(serverProgram(), variables, home.path() / "errors.txt");
        EXPECT_TRUE(server.started());
        server.write(input);
        server.closeInput();
        Exchange result;
        while (std::optional<std::string> line = server.readLine(20))
            result.lines.push_back(*line);
        result.code = server.wait();
        result.errors = testfiles::text(home.path() / "errors.txt");
        return result;
    }
    Exchange exchange(const std::string& input) { return exchange(input, environment()); }

    static JSON parsed(const std::string& line) {
        return parseJSON(std::string_view(line).substr(0, line.size() - 1));
    }
};

const char* const helloEnglish = R"({"id":1,"result":{"name":"Keldra","version":"0.1.18","language":"en"}})";

}  // namespace

TEST_F(ServerProgram, HelloAnswersTheProgramAndTheInterfaceLanguage) {
    Exchange english = exchange("{\"id\":1,\"method\":\"hello\"}\n");
    EXPECT_EQ(english.code, 0);
    ASSERT_EQ(english.lines.size(), 1u);
    EXPECT_EQ(parsed(english.lines[0]), JSON::parse(helloEnglish));

    Exchange french = exchange("{\"id\":2,\"method\":\"hello\"}\n", environment("fr"));
    ASSERT_EQ(french.lines.size(), 1u);
    EXPECT_EQ(parsed(french.lines[0])["result"]["language"], "fr");

    // Any other choice resolves to English.
    Exchange other = exchange("{\"id\":3,\"method\":\"hello\"}\n", environment("de"));
    ASSERT_EQ(other.lines.size(), 1u);
    EXPECT_EQ(parsed(other.lines[0])["result"]["language"], "en");
}

TEST_F(ServerProgram, AnswersEveryLineInOrderWhateverItsShape) {
    const std::string input =
        "{\"id\":1,\"method\":\"hello\"}\n"
        "{\"id\":2,\"method\":\"hello\",\"params\":null}\r\n"
        "\n"
        "{\"id\":3,\"method\":\"openFigure\",\"params\":{\"target\":[1,2]}}\n"
        "{\"id\":4,\"method\":\"openFigure\",\"params\":{\"target\":[]}}\n"
        "{\"id\":\"5\",\"method\":\"hello\"}\n"
        "{\"method\":\"hello\"}\n"
        "{\"id\":6.5,\"method\":\"hello\"}\n"
        "{\"id\":7,\"method\":\"Hello\"}\n"
        "{\"id\":8,\"method\":\"openFigure\",\"params\":{\"target\":\"traffic\"}}\n"
        "{\"id\":9,\"method\":\"hello\"}";
    Exchange result = exchange(input);
    EXPECT_EQ(result.code, 0);
    std::vector<JSON> messages;
    for (const std::string& line : result.lines)
        messages.push_back(parsed(line));
    const std::vector<JSON> expected = {
        JSON::parse(R"({"id":1,"result":{"name":"Keldra","version":"0.1.18","language":"en"}})"),
        JSON::parse(R"({"id":2,"result":{"name":"Keldra","version":"0.1.18","language":"en"}})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"id":4,"error":"openFigure: what?"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"id":7,"error":"unknown method Hello"})"),
        JSON::parse(R"({"id":8,"result":{"done":true}})"),
        JSON::parse(R"({"id":9,"result":{"name":"Keldra","version":"0.1.18","language":"en"}})"),
    };
    EXPECT_EQ(messages, expected);
    // Standard output holds protocol lines only, each a compact object with one line feed at its end.
    for (const std::string& line : result.lines) {
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(writeJSON(parsed(line)) + "\n", line);
    }
}

TEST_F(ServerProgram, ReadsALineOfSeveralMegabytesWhole) {
    const std::string padding(6 * 1024 * 1024, 'x');
    Exchange result = exchange("{\"id\":1,\"method\":\"hello\",\"params\":{\"pad\":\"" + padding +
                               "\"}}\n{\"id\":2,\"method\":\"hello\"}\n");
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(parsed(result.lines[0])["id"], 1);
    EXPECT_EQ(parsed(result.lines[1])["id"], 2);
}

TEST_F(ServerProgram, InvalidUTF8InALineIsReplacedRatherThanRefused) {
    Exchange result = exchange("{\"id\":1,\"method\":\"he\xFFllo\"}\n");
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(parsed(result.lines[0]),
              JSON::parse("{\"id\":1,\"error\":\"unknown method he\xEF\xBF\xBDllo\"}"));
}

TEST_F(ServerProgram, EmptyInputEndsAtOnceWithoutALine) {
    Exchange result = exchange("");
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.lines.empty());
}

TEST_F(ServerProgram, ADatabaseThatCannotBeOpenedStillAnswers) {
    // The data folder is a file, so no database can be made in it.
    std::ofstream(home.path() / "not-a-folder") << "x";
    std::map<std::string, std::string> variables = environment();
    variables["QUORVEL_DATA_DIR"] = (home.path() / "not-a-folder").string();
    Exchange result = exchange(
        "{\"id\":1,\"method\":\"hello\"}\n{\"id\":2,\"method\":\"openFigure\",\"params\":{\"target\":"
        "\"reviews\"}}\n",
        variables);
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(parsed(result.lines[0]), JSON::parse(helloEnglish));
    EXPECT_EQ(parsed(result.lines[1]), JSON::parse(R"({"id":2,"result":{"done":true}})"));
    // The failure is told on standard error; standard output keeps to protocol lines.
    EXPECT_NE(result.errors.find("The database couldn\u2019t be opened"), std::string::npos) << result.errors;
}

TEST_F(ServerProgram, KeepsItsFilesPrivateAndOpensTheDatabase) {
    Exchange result = exchange("{\"id\":1,\"method\":\"hello\"}\n");
    EXPECT_EQ(result.code, 0);
    const auto database = home.path() / "data" / "quorvel.sqlite";
    ASSERT_TRUE(std::filesystem::exists(database));
    const auto permissions = std::filesystem::status(database).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(ServerProgram, ExitsAtOnceWhenThePageHasGone) {
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    server.closeOutput();
    // Standard input stays open: only the failed write can end the process.
    server.write("{\"id\":1,\"method\":\"hello\"}\n");
    EXPECT_EQ(server.wait(10), 0);
}

TEST_F(ServerProgram, ABugReportOpensTheMailProgramOrCopiesTheReport) {
    const auto bin = home.path() / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = home.path() / "opened.txt";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    std::map<std::string, std::string> variables = environment();
    variables["PATH"] = bin.string();
    Exchange result = exchange("{\"id\":1,\"method\":\"reportBug\"}\n", variables);
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(parsed(result.lines[0]), JSON::parse(R"({"id":1,"result":{"done":true}})"));
    for (int tries = 0; tries < 200 && !std::filesystem::exists(opened); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string address = testfiles::text(opened);
    EXPECT_TRUE(address.starts_with("mailto:support@keldra.app?subject=Bug%20in%20Keldra%200.1.18"))
        << address;
}

TEST_F(ServerProgram, EndsWithItsInputWithoutWaitingForTasksStillPending) {
    // The bug report leaves a task that clears its notice 4 s later, and the refresh task waits 30 s
    // between refreshes: neither holds the process once its input has ended.
    std::map<std::string, std::string> variables = environment();
    variables["PATH"] = (home.path() / "no-programs").string();
    const auto started = std::chrono::steady_clock::now();
    Exchange result = exchange("{\"id\":1,\"method\":\"reportBug\"}\n", variables);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(parsed(result.lines[0]), JSON::parse(R"({"id":1,"result":{"done":true}})"));
    EXPECT_LT(seconds, 3.0);
}

TEST_F(ServerProgram, StartingOnAFreshDataFolderInstallsTheAgentsUnitsAtTheStandardTime) {
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    server.write("{\"id\":1,\"method\":\"hello\"}\n");
    ASSERT_TRUE(server.readLine(20));
    const auto units = home.path() / "xdg-config" / "systemd" / "user";
    const auto timer = units / "app.keldra.agent.timer";
    const auto calls = systemd() / "calls";
    auto installed = [&] {
        return std::filesystem::exists(calls) && testfiles::text(calls).find("restart") != std::string::npos;
    };
    for (int tries = 0; tries < 1000 && !installed(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.closeInput();
    EXPECT_EQ(server.wait(20), 0);

    EXPECT_NE(testfiles::text(timer).find("OnCalendar=*-*-* 09:07:00\n"), std::string::npos);
    const std::string agent = (std::filesystem::path(KELDRA_BIN_DIR) / "quorvel-agent").string();
    EXPECT_NE(testfiles::text(units / "app.keldra.agent.service").find("ExecStart=\"" + agent + "\" run"),
              std::string::npos);
    // Installing: reload, enable and start the timer, re-arm it; the status reads come after.
    std::string asked = testfiles::text(calls);
    const size_t reload = asked.find("--user daemon-reload\n");
    const size_t enable = asked.find("--user enable --now app.keldra.agent.timer\n");
    const size_t restart = asked.find("--user restart app.keldra.agent.timer\n");
    ASSERT_NE(reload, std::string::npos) << asked;
    EXPECT_LT(reload, enable) << asked;
    EXPECT_LT(enable, restart) << asked;
    EXPECT_EQ(asked.find("--user show"), asked.find("--user show", reload)) << asked;  // nothing asked before
}
