// quorvel-server as the page runs it: request lines piped into the built program, its standard
// output read back line by line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailSettings.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "support/Eventually.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/OutsizedJSON.h"
#include "support/ScopedVariable.h"
#include "support/ServerProcess.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace ServerProgramTests {

using namespace quorvel;
using quorvel::testing::eventually;
using quorvel::testing::ServerProcess;

std::filesystem::path serverProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "quorvel-server";
}

// One finished run of the server. The code is the optional that wait() gave, so comparing it with
// 0 also fails when no exit code came. The lines still include change events, and a test that
// counts answers passes them through replies() or answers() first.
struct Exchange {
    std::optional<int> code;
    std::vector<std::string> lines;  // standard output, line by line, each with its line feed
    std::string errors;              // standard error
};

// gtest builds a new fixture for each test, so no data folder, preferences or unit files carry
// over between tests. Within one test, two exchanges share the same home, and the second starts on
// what the first left behind; ServesTheWindowsFrame relies on this to leave the first-run flow
// before its main run.
class ServerProgram : public ::testing::Test {
  protected:
    // Members are initialised before the constructor body runs, and that body needs this folder
    // through systemd(). The remaining paths of a test hang below it as well.
    TempFolder home{"keldra-server"};

    // The server sets up the agent's units at start: the fake systemctl answers in place of the user's.
    ServerProgram() { quorvel::testing::installSystemctl(systemd()); }
    // Besides the fake systemctl, this folder holds its "calls" file, which the unit installation
    // test reads.
    std::filesystem::path systemd() const { return home.path() / "systemd-bin"; }

    // Data, configuration and home all point below the test's own folder. The map is returned by
    // value, so a test can replace one entry, such as PATH or QUORVEL_DATA_DIR, without touching
    // another run.
    std::map<std::string, std::string> environment(const std::string& language = "en") {
        // getenv gives null for an unset variable, and a std::string must not be built from null,
        // hence the fallback list below.
        const char* path = std::getenv("PATH");
        // A PATH lookup takes the first match, so the folder of the fake systemctl has to come
        // before the inherited entries.
        return {{"PATH", systemd().string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"QUORVEL_DATA_DIR", (home.path() / "data").string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", language}};
    }

    // Writes the input, ends it, and reads everything the server answers until it exits.
    Exchange exchange(const std::string& input, std::map<std::string, std::string> variables) {
        // The errors go to a file and not to a second pipe, so this function has one stream to
        // drain and a talkative server can't stall on the other.
        ServerProcess server(serverProgram(), variables, home.path() / "errors.txt");
        EXPECT_TRUE(server.started());
        // The whole input goes in before the first answer is read. Large inputs depend on the
        // server reading on while its answers wait, which
        // APageSlowToReadItsAnswersHoldsUpNoRequest checks.
        server.write(input);
        // The end of input is what makes the server finish. Left open, the loop below would run on
        // until readLine reached its limit.
        server.closeInput();
        Exchange result;
        // Output is read until readLine has no more to give, and only then is the exit awaited: a
        // child blocked on a full output pipe could not exit.
        while (std::optional<std::string> line = server.readLine(20))
            result.lines.push_back(*line);
        // The wait comes before the error file is read, so that the file holds what the server
        // wrote up to its end.
        result.code = server.wait();
        result.errors = testfiles::text(home.path() / "errors.txt");
        return result;
    }
    Exchange exchange(const std::string& input) { return exchange(input, environment()); }

    // Cuts the last character, taken to be the line feed: of the nine characters of {"id":1} and
    // its feed, eight are parsed. A line without its feed would lose its closing brace and fail to
    // parse.
    static JSON parsed(const std::string& line) {
        return parseJSON(std::string_view(line).substr(0, line.size() - 1));
    }
    // The lines that answer requests: change events, which any model change may bring, left out.
    static std::vector<std::string> replies(const std::vector<std::string>& lines) {
        // The order of the kept lines is unchanged, so tests can compare answers with requests by
        // position.
        std::vector<std::string> kept;
        // The comparison is byte for byte and includes the line feed. An event written in another
        // form would stay in and upset the counts the tests make.
        for (const std::string& line : lines)
            if (line != "{\"event\":\"changed\"}\n")
                kept.push_back(line);
        return kept;
    }
};

// What "hello" answers an English session for request `id`.
JSON helloAnswer(int id) {
    // The version is taken from the same constant the program is built with, so a new release
    // needs no change here. The language is fixed to "en", which fits sessions started with the
    // default environment().
    return JSON::object(
        {{"id", id},
         {"result", JSON::object({{"name", "Keldra"}, {"version", Quorvel::version}, {"language", "en"}})}});
}

// Three separate runs on one data folder, differing in QUORVEL_LANGUAGE alone, so the language
// answered follows the environment and not something kept from the run before.
TEST_F(ServerProgram, HelloAnswersTheProgramAndTheInterfaceLanguage) {
    Exchange english = exchange("{\"id\":1,\"method\":\"hello\"}\n");
    EXPECT_EQ(english.code, 0);
    const std::vector<std::string> englishLines = replies(english.lines);  // the launch may add change events
    // ASSERT ends the test here when the count is wrong; indexing an empty vector in the next
    // check would be undefined behaviour.
    ASSERT_EQ(englishLines.size(), 1u);
    EXPECT_EQ(parsed(englishLines[0]), helloAnswer(1));

    Exchange french = exchange("{\"id\":2,\"method\":\"hello\"}\n", environment("fr"));
    const std::vector<std::string> frenchLines = replies(french.lines);  // the launch may add change events
    ASSERT_EQ(frenchLines.size(), 1u);
    EXPECT_EQ(parsed(frenchLines[0])["result"]["language"], "fr");

    // Any other choice resolves to English.
    Exchange other = exchange("{\"id\":3,\"method\":\"hello\"}\n", environment("de"));
    const std::vector<std::string> otherLines = replies(other.lines);  // the launch may add change events
    ASSERT_EQ(otherLines.size(), 1u);
    EXPECT_EQ(parsed(otherLines[0])["result"]["language"], "en");
}

// Eleven lines go in and eleven answers are expected, so a line that can't be used still takes its
// place in the order.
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
    for (const std::string& line : replies(result.lines))
        messages.push_back(parsed(line));
    const std::vector<JSON> expected = {
        helloAnswer(1),
        helloAnswer(2),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"id":4,"error":"openFigure: what?"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"error":"unreadable request"})"),
        JSON::parse(R"({"id":7,"error":"unknown method Hello"})"),
        JSON::parse(R"({"id":8,"result":{"done":true}})"),
        helloAnswer(9),
    };
    // Comparing the whole vectors checks count, order and content together.
    EXPECT_EQ(messages, expected);
    // Standard output holds protocol lines only, each a compact object with one line feed at its end.
    for (const std::string& line : result.lines) {
        // The first line feed must also be the last character, which rules out one inside the
        // object. This loop goes over result.lines and not the replies, so change events are held
        // to the same form.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        // Parsing a line and writing it again must give the same bytes, so a stray space or
        // another key order would show.
        EXPECT_EQ(writeJSON(parsed(line)) + "\n", line);
    }
}

TEST_F(ServerProgram, ReadsALineOfSeveralMegabytesWhole) {
    // 6 * 1024 * 1024 is 6,291,456 characters, far more than a pipe holds, so the server has to
    // put the line together from many reads. The short request after it shows that the end of the
    // long line was found at the right place.
    const std::string padding(6 * 1024 * 1024, 'x');
    Exchange result = exchange("{\"id\":1,\"method\":\"hello\",\"params\":{\"pad\":\"" + padding +
                               "\"}}\n{\"id\":2,\"method\":\"hello\"}\n");
    EXPECT_EQ(result.code, 0);
    const std::vector<std::string> lines = replies(result.lines);  // change events of the launch aside
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parsed(lines[0])["id"], 1);
    EXPECT_EQ(parsed(lines[1])["id"], 2);
}

// Each line nested too deep or with too many names is answered as unreadable, and the server goes on
// to the next.
TEST_F(ServerProgram, ALineNestedTooDeepOrTooWideIsUnreadableAndTheNextIsAnswered) {
    namespace outsized = quorvel::testing::outsized;
    const std::string deep = outsized::arrays(100'000);
    // The outsized part sits in a different place in each of the four lines: inside the
    // parameters, as the id itself, in a member the protocol does not use, and as the parameters.
    // The correct id 1 does not come back in three of them, since an unreadable line is answered
    // without an id.
    const std::string input = R"({"id":1,"method":"hello","params":{"x":)" + deep +
                              R"(,"y":1}})"
                              "\n" +
                              R"({"id":)" + deep +
                              R"(,"method":"hello"})"
                              "\n" +
                              R"({"id":1,"method":"hello","other":)" + outsized::objects(100'000) + "}\n" +
                              R"({"id":1,"method":"hello","params":)" + outsized::names(100'000) + "}\n" +
                              R"({"id":2,"method":"hello"})"
                              "\n";
    Exchange result = exchange(input);
    EXPECT_EQ(result.code, 0);
    std::vector<JSON> messages;
    for (const std::string& line : replies(result.lines))
        messages.push_back(parsed(line));
    const JSON unreadable = JSON::parse(R"({"error":"unreadable request"})");
    // Four errors followed by the answer to id 2 show that the same process survived all four
    // lines and stayed in step with its input.
    EXPECT_EQ(messages, (std::vector<JSON>{unreadable, unreadable, unreadable, unreadable, helloAnswer(2)}));
}

// The byte FF can't occur in UTF-8. It turns into U+FFFD, the bytes EF BF BD, so the line still
// parses and the error can name its id and the altered method. In both literals the letter after
// the hex escape must not be a hex digit, or the compiler would take it into the escape; "l" ends
// it.
TEST_F(ServerProgram, InvalidUTF8InALineIsReplacedRatherThanRefused) {
    Exchange result = exchange("{\"id\":1,\"method\":\"he\xFFllo\"}\n");
    const std::vector<std::string> lines = replies(result.lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(parsed(lines[0]), JSON::parse("{\"id\":1,\"error\":\"unknown method he\xEF\xBF\xBDllo\"}"));
}

TEST_F(ServerProgram, EmptyInputEndsAtOnceWithoutALine) {
    // No bytes at all is different from an empty line: "\n" would be answered as an unreadable
    // request, while this input contains no line to answer.
    Exchange result = exchange("");
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(replies(result.lines).empty());  // no answer; at most a change event of the launch
}

TEST_F(ServerProgram, ADatabaseThatCannotBeOpenedStillAnswers) {
    // The data folder is a file, so no database can be made in it.
    std::ofstream(home.path() / "not-a-folder") << "x";
    std::map<std::string, std::string> variables = environment();
    // The path names a regular file, and nothing can be created below a file, whatever rights the
    // test's user has.
    variables["QUORVEL_DATA_DIR"] = (home.path() / "not-a-folder").string();
    Exchange result = exchange(
        "{\"id\":1,\"method\":\"hello\"}\n{\"id\":2,\"method\":\"openFigure\",\"params\":{\"target\":"
        "\"reviews\"}}\n",
        variables);
    // A database that fails to open is no reason for a failing exit code; the server serves its
    // input and ends as usual.
    EXPECT_EQ(result.code, 0);
    const std::vector<std::string> lines = replies(result.lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parsed(lines[0]), helloAnswer(1));
    EXPECT_EQ(parsed(lines[1]), JSON::parse(R"({"id":2,"result":{"done":true}})"));
    // The failure is told on standard error; standard output keeps to protocol lines.
    EXPECT_NE(result.errors.find("The database couldn\u2019t be opened"), std::string::npos) << result.errors;
}

TEST_F(ServerProgram, WithoutADatabaseTheNavigationRequestsAreStillAnswered) {
    std::ofstream(home.path() / "not-a-folder") << "x";
    std::map<std::string, std::string> variables = environment();
    variables["QUORVEL_DATA_DIR"] = (home.path() / "not-a-folder").string();
    // These requests change what the window shows, and here there is no database in which the
    // product could be looked up. They are still answered as done.
    Exchange result = exchange(
        "{\"id\":1,\"method\":\"selectProduct\",\"params\":{\"id\":\"mine|A\"}}\n"
        "{\"id\":2,\"method\":\"setStore\",\"params\":{\"store\":\"android\"}}\n"
        "{\"id\":3,\"method\":\"back\"}\n",
        variables);
    EXPECT_EQ(result.code, 0);
    const std::vector<std::string> lines = replies(result.lines);  // change events aside
    ASSERT_EQ(lines.size(), 3u);
    // Answers are matched by position, i = 0 standing for id 1. The doubled braces around "done"
    // matter: a list of pairs becomes an object, while a single pair {"done", true} would become
    // an array of two values.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parsed(lines[i]), JSON({{"id", i + 1}, {"result", {{"done", true}}}}));
}

TEST_F(ServerProgram, KeepsItsFilesPrivateAndOpensTheDatabase) {
    Exchange result = exchange("{\"id\":1,\"method\":\"hello\"}\n");
    EXPECT_EQ(result.code, 0);
    const auto database = home.path() / "data" / "quorvel.sqlite";
    // Checked first because status() of a missing file reports unknown permissions, and the check
    // below would then fail with a misleading reason.
    ASSERT_TRUE(std::filesystem::exists(database));
    const auto permissions = std::filesystem::status(database).permissions();
    // The mask keeps the six bits of group and others. Mode 0600 leaves nothing, while 0640 would
    // leave the group's read bit and fail.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(ServerProgram, ExitsAtOnceWhenThePageHasGone) {
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    // The reading end is closed before the request is sent, so the answer to it can't be
    // delivered.
    server.closeOutput();
    // Standard input stays open: only the failed write can end the process.
    server.write("{\"id\":1,\"method\":\"hello\"}\n");
    // An exit code of 0 means the server noticed the failed write and ended by itself; death by
    // SIGPIPE would not give 0.
    EXPECT_EQ(server.wait(10), 0);
}

// The order of events is the test: lock the database, request a write, close the input, see the
// server still running, release the lock, see it exit, and then look for the draft.
TEST_F(ServerProgram, AWriteUnderWayWhenThePageClosesIsKept) {
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    // Answered once the database is open (hello does not wait for it).
    ASSERT_EQ(server.ask("root")["result"]["mode"], "onboarding");
    // Another process holds the database's write lock, so the server's write waits for it.
    auto db = QuorvelDatabase::open(home.path() / "data" / "quorvel.sqlite", 5);
    // The first promise tells the test that the lock is held; the second tells the holder to let
    // go.
    std::promise<void> locked, release;
    std::thread holder([&] {
        // The lock lasts as long as this callback runs, so waiting inside it keeps the server's
        // write out.
        db->write([&](SQLiteConnection&) {
            locked.set_value();
            release.get_future().wait();
        });
    });
    // Without this wait the server could write before the holder had its lock, and nothing would
    // keep the process alive for the check below.
    locked.get_future().wait();
    // The answer arrives while the lock is still held, so "done" here does not mean that the draft
    // is stored. From the thread's start to its join the checks are EXPECT: an ASSERT would return
    // and destroy a joinable std::thread, which ends the whole test program.
    EXPECT_EQ(server.ask("appsDraft", R"({"store":"ios","name":"Kept Draft"})")["result"],
              JSON::parse(R"({"done":true})"));
    server.closeInput();
    // The page has gone; the server stays for its write.
    EXPECT_EQ(server.wait(1), std::nullopt);
    // This has to come before join(), since the holder waits for it.
    release.set_value();
    holder.join();
    EXPECT_EQ(server.wait(20), 0);
    std::vector<std::string> names;
    for (const TrackedApp& app : db->apps())
        names.push_back(app.name);
    // The names are read after the server has exited, so the draft was stored although the input
    // had closed before its write could go through.
    EXPECT_EQ(names, std::vector<std::string>{"Kept Draft"}) << testfiles::text(home.path() / "errors.txt");
}

TEST_F(ServerProgram, APageSlowToReadItsAnswersHoldsUpNoRequest) {
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    // Answered once the database is open (hello does not wait for it).
    ASSERT_EQ(server.ask("root")["result"]["mode"], "onboarding");
    // Far more answers than the 64 KiB the pipe to the page holds, left unread, then a write.
    std::string lines;
    // Ids 100 to 4099 make 4000 requests. An answer to hello takes more than 64 bytes, so together
    // they exceed 256,000 bytes, about four times what the pipe holds.
    for (int id = 100; id < 4100; ++id)
        lines += "{\"id\":" + std::to_string(id) + ",\"method\":\"hello\"}\n";
    // The draft comes last, so it reaches the database only if the server got through the 4000
    // requests before it with no one reading the answers.
    lines += R"({"id":9000,"method":"appsDraft","params":{"store":"ios","name":"Kept Draft"}})"
             "\n";
    ASSERT_TRUE(server.write(lines));
    auto db = QuorvelDatabase::open(home.path() / "data" / "quorvel.sqlite", 5);
    // The draft is looked for in the database itself, because reading an answer here would drain
    // the pipe and spoil the condition under test.
    EXPECT_TRUE(eventually([&] { return db->apps().size() == 1; }, 20))
        << testfiles::text(home.path() / "errors.txt");
    // Every answer still comes once the page reads.
    std::optional<std::string> line;
    int answered = 0;
    // The loop ends at the answer to id 9000 or when no line comes. Change events start with
    // another name, so they add 0 to the count.
    while ((line = server.readLine()) && !line->starts_with(R"({"id":9000,)"))
        answered += line->starts_with("{\"id\":") ? 1 : 0;
    EXPECT_EQ(answered, 4000);
    // The loop may have ended without a line, and dereferencing an empty optional is undefined.
    ASSERT_TRUE(line);
    EXPECT_EQ(JSON::parse(*line)["result"], JSON::parse(R"({"done":true})"));
}

TEST_F(ServerProgram, ABugReportOpensTheMailProgramOrCopiesTheReport) {
    const auto bin = home.path() / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = home.path() / "opened.txt";
    {
        // The inner block closes the stream before the script is used: the text must be flushed,
        // and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << "'\n";
    }
    // A file made by ofstream has no execute permission, and a PATH lookup would pass over it.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    std::map<std::string, std::string> variables = environment();
    // PATH holds this folder alone, so the desktop's own xdg-open can't be started by a test run.
    // The script manages because its shell is named by full path and printf is built into the
    // usual shells.
    variables["PATH"] = bin.string();
    Exchange result = exchange("{\"id\":1,\"method\":\"reportBug\"}\n", variables);
    const std::vector<std::string> lines = replies(result.lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(parsed(lines[0]), JSON::parse(R"({"id":1,"result":{"done":true}})"));
    // The exchange may be over before the started script has made its file, so the test waits for
    // it.
    eventually([&] { return std::filesystem::exists(opened); });
    const std::string address = testfiles::text(opened);
    EXPECT_TRUE(address.starts_with(std::string("mailto:support@keldra.app?subject=Bug%20in%20Keldra%20") +
                                    Quorvel::version))
        << address;
}

TEST_F(ServerProgram, EndsWithItsInputWithoutWaitingForTasksStillPending) {
    // The bug report leaves a task that clears its notice 4 s later, and the refresh task waits 30 s
    // between refreshes: neither holds the process once its input has ended.
    std::map<std::string, std::string> variables = environment();
    // The folder does not exist, so neither a mail program nor a clipboard program can be found,
    // and the request is still answered as done.
    variables["PATH"] = (home.path() / "no-programs").string();
    const auto started = std::chrono::steady_clock::now();
    Exchange result = exchange("{\"id\":1,\"method\":\"reportBug\"}\n", variables);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.code, 0);
    const std::vector<std::string> lines = replies(result.lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(parsed(lines[0]), JSON::parse(R"({"id":1,"result":{"done":true}})"));
    // The limit lies below the shorter of the two waits, 4 s, so a server that sat out either task
    // would fail. The measured time covers the whole run, start included.
    EXPECT_LT(seconds, 3.0);
}

namespace {

// The answers of an exchange by request id; change events left out.
std::map<int64_t, JSON> answers(const std::vector<std::string>& lines) {
    // Keying by id lets a test look answers up in any order. If an id came twice, the later answer
    // would replace the earlier one.
    std::map<int64_t, JSON> byID;
    for (const std::string& line : lines) {
        JSON message = parseJSON(std::string_view(line).substr(0, line.size() - 1));
        // Errors for unreadable lines have no id either and are dropped here, so a test must check
        // the size of the map to notice them.
        if (message.contains("id"))
            byID[message["id"].get<int64_t>()] = message;
    }
    return byID;
}

}  // namespace

TEST_F(ServerProgram, ServesTheWindowsFrame) {
    // A data folder with its database and one fetched icon.
    ASSERT_EQ(exchange("{\"id\":1,\"method\":\"hello\"}\n").code, 0);
    // An empty database opens on the first-run flow; leave it so that the main window is drawn.
    ASSERT_EQ(exchange("{\"id\":1,\"method\":\"onboardingLater\"}\n").code, 0);
    // The eight bytes of the PNG signature and "pixels" make 14 bytes, enough to recognise in an
    // answer. In base64 they become 20 characters, the last one "=", as the check for id 8
    // expects.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
    // The path comes from the server's own cache class, so the icon lies where the server will
    // look for app 123.
    const auto icon = IconCache(home.path() / "data" / "icons").file(Store::appStore, "123");
    std::filesystem::create_directories(icon.parent_path());
    std::ofstream(icon, std::ios::binary) << png;
    // From data/icons, the path ../../etc/passwd leads to this file. It gives the store id of
    // request 10 something real to point at.
    std::filesystem::create_directories(home.path() / "etc");
    std::ofstream(home.path() / "etc" / "passwd") << "root:x:0:0";

    // The requests run in the order written, not by id, and later ones depend on earlier ones: 17
    // asks for the sidebar right after 12 opens traffic, and 16 asks again after 15 opens
    // keywords.
    const std::string input =
        R"({"id":1,"method":"root"})"
        "\n"
        R"({"id":2,"method":"notices"})"
        "\n"
        R"({"id":3,"method":"sidebar"})"
        "\n"
        R"({"id":4,"method":"switcherSearch","params":{"query":"fox"}})"
        "\n"
        R"({"id":5,"method":"toolbar"})"
        "\n"
        R"({"id":6,"method":"exportName"})"
        "\n"
        R"({"id":7,"method":"icon","params":{"store":"iphone","storeID":"123"}})"
        "\n"
        R"({"id":8,"method":"icon","params":{"store":"ios","storeID":"123"}})"
        "\n"
        R"({"id":9,"method":"icon","params":{"store":"ios","storeID":"456"}})"
        "\n"
        R"({"id":10,"method":"icon","params":{"store":"ios","storeID":"../../etc/passwd"}})"
        "\n"
        R"({"id":11,"method":"openLink","params":{"url":"ftp://example.com/file"}})"
        "\n"
        R"({"id":12,"method":"openFigure","params":{"target":"traffic"}})"
        "\n"
        R"({"id":17,"method":"sidebar"})"
        "\n"
        R"({"id":13,"method":"root"})"
        "\n"
        R"({"id":14,"method":"overview"})"
        "\n"
        R"({"id":15,"method":"open","params":{"item":"keywords"}})"
        "\n"
        R"({"id":16,"method":"sidebar"})"
        "\n";
    Exchange result = exchange(input);
    EXPECT_EQ(result.code, 0);
    std::map<int64_t, JSON> byID = answers(result.lines);
    // operator[] on the map would add a null for a missing id, so the count is settled before the
    // answers are looked up.
    ASSERT_EQ(byID.size(), 17u) << result.errors;
    // Compare with id 13 further down: the same question, asked later in the session, then has
    // "drawn" true.
    EXPECT_EQ(byID[1]["result"], JSON::parse(R"({"mode":"main","drawn":false})"));
    EXPECT_EQ(byID[2]["result"]["canRetry"], true);
    std::vector<std::string> rows;
    for (const JSON& row : byID[3]["result"]["rows"])
        rows.push_back(row["item"]);
    EXPECT_EQ(rows, (std::vector<std::string>{"overview", "keywords", "competitors", "reviews", "traffic"}));
    EXPECT_FALSE(byID[3]["result"]["switcher"].contains("name"));
    EXPECT_EQ(byID[4]["result"],
              JSON::parse(R"({"query":"fox","choices":[],"none":"No app matches “fox”."})"));
    EXPECT_EQ(byID[5]["result"]["measure"]["glyph"], 0xE094);
    EXPECT_FALSE(byID[5]["result"].contains("back"));
    EXPECT_EQ(byID[6], JSON::parse(R"({"id":6,"result":null})"));
    // The protocol's word for this store is "ios", as request 8 shows by finding the same icon. A
    // store it doesn't know is an error, while an unknown app is not.
    EXPECT_EQ(byID[7], JSON::parse(R"({"id":7,"error":"icon: which app?"})"));
    // The icons' version is 0 until the launch has counted the icon folder, then 1: either may be
    // answered here, the same for the three questions until the folder changes.
    const JSON version = byID[8]["result"]["version"];
    EXPECT_TRUE(version == 0 || version == 1) << version;
    EXPECT_EQ(byID[8]["result"]["url"], "data:image/png;base64,iVBORw0KGgpwaXhlbHM=");
    // With no icon stored for app 456 the answer has the version as its sole member, and no url.
    EXPECT_EQ(byID[9]["result"].size(), 1u);
    // The launch may finish counting between two of these requests, so a later version may be
    // higher but not lower.
    EXPECT_GE(byID[9]["result"]["version"], version);
    EXPECT_GE(byID[10]["result"]["version"], byID[9]["result"]["version"]);
    EXPECT_EQ(byID[11], JSON::parse(R"({"id":11,"error":"openLink: which page?"})"));
    EXPECT_EQ(byID[12]["result"], JSON::parse(R"({"done":true})"));
    // Row 4 is traffic in the list checked above, counting from 0, and row 1, used for id 16, is
    // keywords.
    EXPECT_EQ(byID[17]["result"]["rows"][4]["item"], "traffic");
    EXPECT_EQ(byID[17]["result"]["rows"][4]["chosen"], true);
    EXPECT_EQ(byID[13]["result"], JSON::parse(R"({"mode":"main","drawn":true})"));
    EXPECT_TRUE(byID[14]["result"].is_null());
    EXPECT_EQ(byID[15]["result"], JSON::parse(R"({"done":true})"));
    EXPECT_EQ(byID[16]["result"]["rows"][1]["chosen"], true);
}

TEST_F(ServerProgram, ABugReportWithoutAMailProgramIsCopiedAndSaysSo) {
    const auto bin = home.path() / "bin";
    std::filesystem::create_directories(bin);
    const auto clipboard = home.path() / "clipboard.txt";
    {
        std::ofstream script(bin / "wl-copy");
        // The script names cat by its full path because PATH, set below, contains this one folder.
        script << "#!/bin/sh\n/bin/cat > '" << clipboard.string() << "'\n";
    }
    std::filesystem::permissions(bin / "wl-copy", std::filesystem::perms::owner_all);
    std::map<std::string, std::string> variables = environment();
    // With wl-copy as the one program to be found, opening the mail program must fail and the copy
    // is what remains.
    variables["PATH"] = bin.string();
    // The input stays open while the copy runs, as the window keeps it.
    ServerProcess server(serverProgram(), variables, home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    server.write(R"({"id":1,"method":"reportBug"})"
                 "\n"
                 R"({"id":2,"method":"notices"})"
                 "\n");
    // The input may close only after the clipboard file has content; otherwise the server could
    // end while the copy is still running.
    eventually([&] { return !testfiles::text(clipboard).empty(); });
    server.closeInput();
    std::vector<std::string> lines;
    while (std::optional<std::string> line = server.readLine(20))
        lines.push_back(*line);
    EXPECT_EQ(server.wait(), 0);
    std::map<int64_t, JSON> byID = answers(lines);
    ASSERT_EQ(byID.size(), 2u);
    EXPECT_EQ(byID[1]["result"], JSON::parse(R"({"done":true})"));
    // The notice is compared with the program's own string, so a change of wording needs no change
    // here.
    EXPECT_EQ(byID[2]["result"]["notice"], Strings::BugReport::copied());
    EXPECT_TRUE(testfiles::text(clipboard).starts_with("support@keldra.app\nBug in Keldra"))
        << testfiles::text(clipboard);
}

TEST_F(ServerProgram, StartingOnAFreshDataFolderInstallsTheAgentsUnitsAtTheStandardTime) {
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    server.write("{\"id\":1,\"method\":\"hello\"}\n");
    // An answer to hello does not show that the units are installed, so this step proves just that
    // the server is running.
    ASSERT_TRUE(server.readLine(20));
    const auto units = home.path() / "xdg-config" / "systemd" / "user";
    const auto timer = units / "app.keldra.agent.timer";
    const auto calls = systemd() / "calls";
    // The restart is the last step of the installation, so once it is recorded the reload and the
    // enabling should be there too. The existence check avoids reading the record before the first
    // call has made it.
    auto installed = [&] {
        return std::filesystem::exists(calls) && testfiles::text(calls).find("restart") != std::string::npos;
    };
    // The result is not tested here: if the limit passes, the checks below fail and print the
    // calls that were made.
    eventually(installed, 10);
    server.closeInput();
    EXPECT_EQ(server.wait(20), 0);

    EXPECT_NE(testfiles::text(timer).find("OnCalendar=*-*-* 09:07:00\n"), std::string::npos);
    // The unit must name the agent in the same folder as the server under test.
    const std::string agent =
        (std::filesystem::path(quorvel::testpaths::binaries()) / "quorvel-agent").string();
    EXPECT_NE(testfiles::text(units / "app.keldra.agent.service").find("ExecStart=\"" + agent + "\" run"),
              std::string::npos);
    // Installing: reload, enable and start the timer, re-arm it; the status reads come after.
    std::string asked = testfiles::text(calls);
    const size_t reload = asked.find("--user daemon-reload\n");
    const size_t enable = asked.find("--user enable --now app.keldra.agent.timer\n");
    const size_t restart = asked.find("--user restart app.keldra.agent.timer\n");
    ASSERT_NE(reload, std::string::npos) << asked;
    // A missing call gives npos, the largest size_t. If enable were missing, this comparison would
    // hold but the next one would fail.
    EXPECT_LT(reload, enable) << asked;
    EXPECT_LT(enable, restart) << asked;
    // The first status read in the whole record must be the first one found from the reload on. An
    // earlier one would make the left side smaller.
    EXPECT_EQ(asked.find("--user show"), asked.find("--user show", reload)) << asked;  // nothing asked before
}

// A FIFO or a zero device at the preferences file would hold up the server's every read of it, or fill
// its memory: every line is answered, and a change says the file isn't used.
TEST_F(ServerProgram, AFIFOOrAZeroDeviceAtThePreferencesFileIsRefusedAndEveryLineAnswered) {
    namespace special = quorvel::testing::specialfiles;
    std::filesystem::path file;
    {
        // The path is worked out in this process, so the variable has to match the one
        // environment() gives the server. It is set for this block alone.
        quorvel::testing::ScopedVariable config("XDG_CONFIG_HOME", (home.path() / "xdg-config").string());
        file = Linux::preferencesFile(LanguageChoice::domain());
    }
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path zero = special::zeroDevice(home.path());
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to a zero device");
        // In the second round this removes the FIFO of the first. remove() does not follow links,
        // and in the first round a missing file is no error.
        std::filesystem::remove(file);
        if (fifo)
            special::makeFifo(file);
        else
            std::filesystem::create_symlink(zero, file);
        // A new server per round meets the file at its start, on the data folder of the round
        // before. Nothing leaves the first-run flow, so "onboarding" is expected both times.
        ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
        ASSERT_TRUE(server.started());
        EXPECT_EQ(server.ask("root")["result"]["mode"], "onboarding");
        EXPECT_EQ(server.ask("open", R"({"item":"settings"})")["result"], JSON::parse(R"({"done":true})"));
        // The reply is not checked here; the refused change is looked for on the settings page.
        server.ask("backupSet", R"({"on":false})");
        // Searching the dumped text finds the message wherever the page puts it, so the test does
        // not depend on the page's structure.
        const std::string shown = server.ask("settings").dump();
        EXPECT_NE(shown.find(file.string() + " isn't used: it is not a file"), std::string::npos) << shown;
        server.closeInput();
        EXPECT_EQ(server.wait(20), 0);
    }
}

// The settings page reads a damaged address mark as no address, and standard error says it did not
// read without a piece of it.
TEST_F(ServerProgram, ADamagedAddressMarkKeepsTheAddressOutOfTheLog) {
    {
        // The mark is written by the class the program uses for it, into the configuration folder
        // the server will be given. The text lacks its closing quote and brace, which makes it
        // invalid JSON.
        quorvel::testing::ScopedVariable config("XDG_CONFIG_HOME", (home.path() / "xdg-config").string());
        PreferencesHealthMarks().set(std::string(R"({"address":"victim.person@example.com)"),
                                     AlertEmailSettings::stateKey);
    }
    ServerProcess server(serverProgram(), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    server.write(
        "{\"id\":1,\"method\":\"open\",\"params\":{\"item\":\"settings\"}}\n"
        "{\"id\":2,\"method\":\"settings\"}\n");
    std::string answered;
    bool shown = false;
    // The input stays open until the settings answer has come, and the lines on the way are kept
    // so that all of them can be searched. A missing line ends the loop with shown false.
    while (!shown) {
        const std::optional<std::string> line = server.readLine(20);
        if (!line)
            break;
        answered += *line;
        shown = line->find("\"id\":2") != std::string::npos;
    }
    server.closeInput();
    EXPECT_EQ(server.wait(20), 0);
    // Placed after the server has been closed and awaited, so a failure here does not leave the
    // run half finished.
    ASSERT_TRUE(shown) << answered;
    const std::string errors = testfiles::text(home.path() / "errors.txt");
    // parse_error.101 is the JSON library's name for a syntax error. Its full message quotes the
    // text last read, which here would be the address.
    EXPECT_NE(errors.find("A stored alert e-mail setting couldn\u2019t be read: not JSON (parse_error.101"),
              std::string::npos)
        << errors;
    // The search is for the beginning of the address, so a message that quotes just part of it is
    // caught too. The answers are searched in the same way.
    EXPECT_EQ(errors.find("victim"), std::string::npos) << errors;
    EXPECT_EQ(answered.find("victim"), std::string::npos);
}

}  // namespace ServerProgramTests
