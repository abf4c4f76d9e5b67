// keldra-mcp run as an assistant runs it: on a data folder without a database, and on a seeded one
// over standard input and output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "programs/AgentProcess.h"
#include "support/FileText.h"
#include "support/OutsizedJSON.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {
namespace MCPProgramTests {

// Runs the built keldra-mcp once per exchange: the whole input is written and closed, then the
// output lines, exit code and error text are collected for the test to compare. Tests that need a
// working database call seed() first, while the others leave the folder empty or put a damaged
// file in it. The runs of one test share the same home folder, so what one leaves there is seen by
// the next.
std::filesystem::path mcpProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "keldra-mcp";
}
std::filesystem::path seedProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "keldra-seed";
}

struct Exchange {
    // An empty code equals no number, so a comparison with 0 or 1 fails on it.
    std::optional<int> code;
    std::vector<std::string> lines;  // standard output, each with its line feed
    std::string errors;
};

class MCPProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-mcp"};
    // Read anew by environment() for each run, so a test can change it between two exchanges.
    std::string language = "en";

    std::filesystem::path data() const { return home.path() / "data"; }

    std::map<std::string, std::string> environment() const {
        return {{"QUORVEL_DATA_DIR", data().string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", language}};
    }

    // Not part of the fixture's set-up, because two tests need the folder without a good database.
    // The ASSERT only leaves this function: the calling test goes on after a failed seed.
    void seed() {
        const AgentExit seeded =
            runProcess({seedProgram().string(), data().string()}, {}, home.path() / "seed.txt");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    }

    // Closing the input tells the program that no more requests come, which lets it end and the
    // reading loop stop. The error file is read after wait(), when the program can add nothing
    // more. It holds the errors of the latest run only, which the test with two languages relies
    // on.
    Exchange exchange(const std::string& input) {
        ServerProcess mcp(mcpProgram(), environment(), home.path() / "errors.txt");
        EXPECT_TRUE(mcp.started());
        mcp.write(input);
        mcp.closeInput();
        Exchange result;
        while (std::optional<std::string> line = mcp.readLine(20))
            result.lines.push_back(*line);
        result.code = mcp.wait();
        result.errors = testfiles::text(home.path() / "errors.txt");
        return result;
    }
};

TEST_F(MCPProgram, WithoutADatabaseSaysSoAndMakesNone) {
    // A valid request is sent to show that it goes unanswered: the complaint goes to the error
    // stream, and standard output, which carries the protocol, stays empty.
    const Exchange result = exchange(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                                     "\n");
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.lines.empty());
    const std::filesystem::path database = data() / "quorvel.sqlite";
    EXPECT_EQ(result.errors,
              "keldra-mcp: open Keldra once first (no database at " + database.string() + " yet)\n");
    // Opening SQLite in its usual creating mode would leave a new file here, so its absence shows
    // that the program looked before opening.
    EXPECT_FALSE(std::filesystem::exists(database));
}

TEST_F(MCPProgram, ADatabaseThatCannotBeOpenedIsNamedInTheInterfaceLanguage) {
    std::filesystem::create_directories(data());
    // The file exists, so the message about a missing database does not apply, but 4096 times "x"
    // lacks the header of an SQLite file.
    testfiles::write(data() / "quorvel.sqlite", std::string(4096, 'x'));
    Exchange result = exchange(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                               "\n");
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.errors, "keldra-mcp: the database is damaged\n");
    language = "fr";
    // No request is sent this time: the database is opened, and its failure reported, without
    // waiting for one.
    result = exchange("");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.errors, "keldra-mcp: la base de données est abîmée\n");
}

TEST_F(MCPProgram, AnEmptyInputEndsWithNothingWritten) {
    seed();
    const Exchange result = exchange("");
    // With a good database, an input that ends at once is a normal end, unlike the same empty
    // input on the damaged one.
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.lines.empty());
}

TEST_F(MCPProgram, AnswersInitializeAndListsTheNineTools) {
    seed();
    // Four messages but three answers, as the notification has no id and gets none. The lines also
    // vary in form: one ends in a carriage return and line feed, two are blank and skipped, and
    // one has spaces around its JSON.
    const std::string input =
        std::string(
            R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})") +
        "\r\n" + R"({"jsonrpc":"2.0","method":"notifications/initialized"})" + "\n" + " \t \n\n" +
        R"(  {"jsonrpc":"2.0","id":2,"method":"tools/list"}  )" + "\n" +
        R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"apps"}})";
    const Exchange result = exchange(input);
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.lines.size(), 3u) << result.errors;
    const JSON initialized = parseJSON(result.lines[0]);
    EXPECT_EQ(initialized["id"], 1);
    EXPECT_EQ(initialized["result"]["serverInfo"]["name"], "keldra");
    EXPECT_EQ(initialized["result"]["protocolVersion"], "2025-06-18");

    const JSON listed = parseJSON(result.lines[1]);
    EXPECT_EQ(listed["id"], 2);
    std::vector<std::string> names;
    for (const JSON& tool : listed["result"]["tools"]) {
        names.push_back(tool["name"]);
        EXPECT_EQ(tool["inputSchema"]["type"], "object");
    }
    // The order is compared too, so a new or moved tool changes this list.
    EXPECT_EQ(names,
              (std::vector<std::string>{"apps", "status", "today", "grid", "keyword_history", "competitors",
                                        "keyword_ideas", "track_keyword", "follow_competitor"}));

    // The last line had no line feed and is answered all the same.
    const JSON apps = parseJSON(result.lines[2]);
    EXPECT_EQ(apps["id"], 3);
    // The tool's result is JSON written as text inside the JSON answer, so it is parsed a second
    // time.
    const JSON list = parseJSON(apps["result"]["content"][0]["text"].get<std::string>());
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["name"], "Pocket Ledger");
    for (const std::string& line : result.lines)
        EXPECT_EQ(line.back(), '\n');
}

TEST_F(MCPProgram, RefusesALineTooLongToHoldAndGoesOn) {
    seed();
    std::string input =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"apps","arguments":{"x":")";
    // 17 << 20 is 17,825,792 bytes. The line is closed properly below, so its length is the only
    // thing wrong with it.
    input.append(size_t{17} << 20, 'a');
    input += "\"}}}\n" + std::string(R"({"jsonrpc":"2.0","id":2,"method":"ping"})") + "\n";
    const Exchange result = exchange(input);
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.lines.size(), 2u);
    // The id is null although the line carried 1, and the code is that of an invalid request, not
    // of a parse error. Exactly two answers also show that the rest of the long line was not taken
    // for further requests.
    EXPECT_EQ(result.lines[0],
              R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"})"
              "\n");
    EXPECT_EQ(result.lines[1], R"({"id":2,"jsonrpc":"2.0","result":{}})"
                               "\n");
}

// Each line nested too deep or with too many names is a parse error, and the server goes on to the
// next.
TEST_F(MCPProgram, ALineNestedTooDeepOrTooWideIsAParseErrorAndTheNextIsAnswered) {
    seed();
    const std::string deep = outsized::arrays(100'000);
    // The excess sits in a different place each time: in a tool's arguments, in the id itself, in
    // the parameters of a ping, which needs none, and in the number of names. The bad lines with a
    // readable id use 1 and the good one 2, so the answers cannot be confused.
    const std::string input =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"apps","arguments":{"x":)" + deep +
        R"(,"y":1}}})"
        "\n" +
        R"({"jsonrpc":"2.0","id":)" + deep +
        R"(,"method":"ping"})"
        "\n" +
        R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"x":)" + outsized::objects(100'000) + "}}\n" +
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"apps","arguments":)" +
        outsized::names(100'000) + "}}\n" +
        R"({"jsonrpc":"2.0","id":2,"method":"ping"})"
        "\n";
    const Exchange result = exchange(input);
    EXPECT_EQ(result.code, 0);
    const std::string parseError =
        R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})"
        "\n";
    // Comparing the whole list checks the order as well: one error for each bad line, then the
    // ping's answer.
    EXPECT_EQ(result.lines, (std::vector<std::string>{parseError, parseError, parseError, parseError,
                                                      R"({"id":2,"jsonrpc":"2.0","result":{}})"
                                                      "\n"}));
}

}  // namespace MCPProgramTests
}  // namespace quorvel::testing
