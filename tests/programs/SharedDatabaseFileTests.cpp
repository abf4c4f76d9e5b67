// The built quorvel-server and keldra-mcp on one data folder while another program renames a copy of
// the database over the file: what either answers as saved is in the file at the path afterwards,
// and neither file is damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/SQLite.h"
#include "programs/AgentProcess.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/ReplacedDatabase.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {
namespace SharedDatabaseFileTests {

std::filesystem::path program(const char* name) {
    return std::filesystem::path(quorvel::testpaths::binaries()) / name;
}

std::string integrity(const std::filesystem::path& file) {
    SQLiteConnection connection = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
    return connection.scalar<std::string>("PRAGMA integrity_check").value_or("no answer");
}

std::vector<std::string> tags(const std::filesystem::path& file) {
    SQLiteConnection connection = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
    std::vector<std::string> found;
    connection.query("SELECT tag FROM concept_tag ORDER BY tag").forEach([&](const SQLiteRow& row) {
        found.push_back(row.text(0));
    });
    return found;
}

class SharedDatabaseFile : public ::testing::Test {
  protected:
    TempFolder home{"keldra-shared-file"};

    SharedDatabaseFile() { installSystemctl(home.path() / "systemd-bin"); }

    std::filesystem::path data() const { return home.path() / "data"; }
    std::filesystem::path database() const { return data() / "quorvel.sqlite"; }

    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", (home.path() / "systemd-bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"QUORVEL_DATA_DIR", data().string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", "en"}};
    }

    void SetUp() override {
        const AgentExit seeded =
            runProcess({program("keldra-seed").string(), data().string()}, {}, home.path() / "seed.txt");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    }

    // A value of the seeded file, read before the programs start.
    int64_t seeded(const std::string& query) const {
        SQLiteConnection connection = SQLiteConnection::open(database(), SQLiteConnection::Mode::readOnly);
        return connection.scalar<int64_t>(query).value_or(-1);
    }

    // One MCP tool call: the tool's JSON; the whole answer when it is an error; null when none came.
    static JSON tool(ServerProcess& mcp, int id, const std::string& name, const JSON& arguments) {
        const JSON request =
            JSON::object({{"jsonrpc", "2.0"},
                          {"id", id},
                          {"method", "tools/call"},
                          {"params", JSON::object({{"name", name}, {"arguments", arguments}})}});
        if (!mcp.write(writeJSON(request) + "\n"))
            return JSON(nullptr);
        while (const std::optional<std::string> line = mcp.readLine(30)) {
            const JSON answer = parseJSON(*line);
            if (answer.contains("id") && answer["id"] == id) {
                // An error is answered whole, for the test's message.
                if (!answer.contains("result") || answer["result"].value("isError", false))
                    return answer;
                return parseJSON(answer["result"]["content"][0]["text"].get<std::string>());
            }
        }
        return JSON(nullptr);
    }
};

// The copies another program renames in: statements run on a copy of the file before one final is
// changed to 88.
struct CopyKind {
    const char* name;
    const char* change;
};
const CopyKind copyKinds[] = {
    {"PageForPage", ""},
    // Its size in pages is not the old file's, which the log's index both files share still holds.
    {"GrownByATableOfItsOwn",
     "CREATE TABLE padding (x BLOB); INSERT INTO padding SELECT randomblob(4000) FROM (WITH RECURSIVE "
     "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) SELECT i FROM n); "},
};

class SharedDatabaseFileCopies : public SharedDatabaseFile, public ::testing::WithParamInterface<CopyKind> {};

// keldra-mcp reads once (an assistant keeps it open), the server saves tags, a copy with one final
// changed to 88 is renamed over the file, then the server saves more tags on either side of a
// keyword keldra-mcp adds. keldra-mcp reads the new file's final at once; every tag answered saved
// and the keyword are in the file at the path, and both files pass SQLite's integrity check.
TEST_P(SharedDatabaseFileCopies, WhatTheServerAndTheToolServerSaveAfterARenameIsInTheFileAtThePath) {
    const int64_t conceptID = seeded("SELECT id FROM concept WHERE label = 'budget planner'");
    const int64_t phrase = seeded(
        "SELECT phrase.id FROM phrase JOIN market ON market.id = phrase.market_id "
        "WHERE phrase.text = 'budget planner' AND market.store = 'ios' AND market.country = 'us'");
    ASSERT_GT(conceptID, 0);
    ASSERT_GT(phrase, 0);

    ServerProcess server(program("quorvel-server"), environment(), home.path() / "server-errors.txt");
    ServerProcess mcp(program("keldra-mcp"), environment(), home.path() / "mcp-errors.txt");
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(mcp.started());
    const JSON history = JSON::object({{"phrase", "budget planner"}, {"country", "us"}, {"days", 1}});
    const JSON before = tool(mcp, 1, "keyword_history", history);
    ASSERT_TRUE(before.is_object()) << before;
    ASSERT_NE(before.value("current", JSON::object()).value("rank", 88), 88) << before;

    std::vector<std::string> saved;
    const auto addTag = [&](const std::string& tag) {
        const JSON answer = server.ask(
            "tagAdd", R"({"concept":)" + std::to_string(conceptID) + R"(,"tag":")" + tag + R"("})");
        if (answer.is_object() && answer["result"].is_object() && answer["result"].value("saved", false))
            saved.push_back(tag);
    };
    addTag("before");
    ASSERT_EQ(saved, std::vector<std::string>{"before"});

    const std::filesystem::path old = data() / "old.sqlite";
    std::filesystem::create_hard_link(database(), old);
    replaceWithChangedCopy(
        database(), std::string(GetParam().change) +
                        "UPDATE observation SET rank = 88 WHERE phrase_id = " + std::to_string(phrase) +
                        " AND sample = -1 AND day = (SELECT MAX(day) FROM observation WHERE phrase_id = " +
                        std::to_string(phrase) + " AND sample = -1)");
    for (int index = 1; index <= 10; ++index)
        addTag("after-" + std::to_string(index));
    const JSON read = tool(mcp, 2, "keyword_history", history);
    EXPECT_EQ(read.value("current", JSON::object()).value("rank", 0), 88) << read;

    const JSON added =
        tool(mcp, 3, "track_keyword", JSON::object({{"phrase", "pocket budget"}, {"country", "gb"}}));
    EXPECT_EQ(added.value("tracked", false), true) << added;
    for (int index = 11; index <= 20; ++index)
        addTag("after-" + std::to_string(index));

    mcp.closeInput();
    server.closeInput();
    EXPECT_EQ(mcp.wait(30), 0);
    EXPECT_EQ(server.wait(30), 0);

    EXPECT_EQ(saved.size(), 21u) << testfiles::text(home.path() / "server-errors.txt")
                                 << testfiles::text(home.path() / "mcp-errors.txt");
    const std::vector<std::string> there = tags(database());
    for (const std::string& tag : saved)
        EXPECT_NE(std::find(there.begin(), there.end(), tag), there.end()) << tag << " answered saved";
    {
        SQLiteConnection connection = SQLiteConnection::open(database(), SQLiteConnection::Mode::readOnly);
        EXPECT_EQ(connection.scalar<int64_t>("SELECT COUNT(*) FROM phrase WHERE text = 'pocket budget'"), 1);
    }
    EXPECT_EQ(integrity(database()), "ok");
    EXPECT_EQ(integrity(old), "ok");
}

INSTANTIATE_TEST_SUITE_P(Copies, SharedDatabaseFileCopies, ::testing::ValuesIn(copyKinds),
                         [](const ::testing::TestParamInfo<CopyKind>& info) {
                             return std::string(info.param.name);
                         });

// Whether the process holds the write lock of the database's log: SQLite's lock on the first byte
// past the index's 120 bytes of locks header, in its -shm file.
bool holdsWriteLock(const std::filesystem::path& database, pid_t process) {
    const std::string index = database.string() + "-shm";
    const int fd = ::open(index.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 120;
    query.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK && query.l_pid == process;
    ::close(fd);
    return held;
}

// An import of 20,000 searches, and a copy of the database taken and renamed over the file while the
// import's write holds the lock: the import is answered as not done, never "20000 searches added…",
// and neither file holds any of it.
TEST_F(SharedDatabaseFile, AnImportUnderWayAtARenameIsAnsweredAsNotDone) {
    std::string csv = "App Name,App ID,Platform,Keyword,Store Domain,Popularity,Last Update,Note,Tags\n";
    for (int index = 0; index < 20000; ++index)
        csv += "A,1234567,iphone,search " + std::to_string(index) + ",us,,,,\n";

    ServerProcess server(program("quorvel-server"), environment(), home.path() / "server-errors.txt");
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.ask("open", R"({"item":"apps"})")["result"].is_object());
    ASSERT_TRUE(server.ask("astroRead", writeJSON(JSON::object({{"text", csv}})))["result"].is_object());
    const JSON previewed = server.askUntil("apps", "", [](const JSON& answer) {
        return answer["result"].is_object() && answer["result"]["astro"].contains("preview");
    });
    ASSERT_TRUE(previewed["result"]["astro"].contains("preview")) << previewed;

    const std::filesystem::path old = data() / "old.sqlite";
    std::filesystem::create_hard_link(database(), old);
    ASSERT_TRUE(server.ask("astroImport")["result"].is_object());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!holdsWriteLock(database(), server.pid()) && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_TRUE(holdsWriteLock(database(), server.pid())) << "the import's write never came";
    replaceWithChangedCopy(database(), "SELECT 1");
    ASSERT_TRUE(holdsWriteLock(database(), server.pid())) << "the import's write ended before the rename";

    const JSON ended = server.askUntil("apps", "", [](const JSON& answer) {
        return answer["result"].is_object() && answer["result"]["astro"].contains("outcome");
    });
    const JSON outcome = ended["result"]["astro"]["outcome"];
    EXPECT_EQ(outcome.value("succeeded", true), false) << outcome;
    EXPECT_EQ(outcome.value("text", std::string()).find("added"), std::string::npos) << outcome;
    server.closeInput();
    EXPECT_EQ(server.wait(30), 0);

    for (const std::filesystem::path& file : {database(), old}) {
        SQLiteConnection connection = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
        EXPECT_EQ(connection.scalar<int64_t>("SELECT COUNT(*) FROM phrase WHERE text LIKE 'search %'"), 0)
            << file;
        EXPECT_EQ(integrity(file), "ok") << file;
    }
}

}  // namespace SharedDatabaseFileTests
}  // namespace quorvel::testing
