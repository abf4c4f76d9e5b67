// The keyword table and the note and tag requests through quorvel-server on a data folder left by
// keldra-seed: request lines piped into the built program, the database read back afterwards.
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
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "programs/AgentProcess.h"
#include "support/FileText.h"
#include "support/Fixtures.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace quorvel::testing {
namespace KeywordProgramTests {

// Drives the built quorvel-server with request lines over a seeded data folder, and checks both
// its answers and the rows left in SQLite. The fixture's constructor fills the folder before a
// test starts its server. Each test then sends requests in order, closes the input and expects
// exit code 0. What was written is checked through rows(), which opens the database file by itself
// instead of asking the server.
std::filesystem::path bin(const char* name) {
    return std::filesystem::path(quorvel::testpaths::binaries()) / name;
}

class KeywordProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-keywords"};
    // Built from home, so it must stay declared after it: members are initialised in the order
    // they are declared.
    std::filesystem::path data = home.path() / "data";

    KeywordProgram() {
        const std::filesystem::path systemd = home.path() / "systemd-bin";
        testfiles::write(systemd / "systemctl", fixtures::handMade("systemd", "systemctl"));
        std::filesystem::permissions(systemd / "systemctl", std::filesystem::perms::owner_all);
        // The result is checked with EXPECT because a fatal ASSERT returns from the function,
        // which a constructor does not allow. After a failed seed the constructor therefore
        // carries on.
        const AgentExit seeded =
            runProcess({bin("keldra-seed").string(), data.string()}, {}, home.path() / "terminal");
        EXPECT_EQ(seeded.code, 0) << seeded.terminal;
        // A concept of id 12 (the seeded ones are numbered apart).
        auto db = QuorvelDatabase::open(data / "quorvel.sqlite", 5);
        db->write([](SQLiteConnection& connection) {
            connection.execute("INSERT OR IGNORE INTO concept (id, label) VALUES (12, 'concept twelve')");
        });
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

    // The number of columns must match the query, since it alone decides how many are read. A NULL
    // comes back as "∅", which keeps it apart from an empty text.
    std::vector<std::vector<std::string>> rows(const std::string& sql, int columns = 2) const {
        auto db = QuorvelDatabase::open(data / "quorvel.sqlite", 5);
        return db->read([&](SQLiteConnection& connection) {
            std::vector<std::vector<std::string>> out;
            SQLiteStatement statement = connection.query(sql);
            statement.forEach([&](const SQLiteRow& row) {
                out.push_back({});
                for (int column = 0; column < columns; ++column)
                    out.back().push_back(row.get<std::optional<std::string>>(column).value_or("∅"));
            });
            return out;
        });
    }
};

TEST_F(KeywordProgram, AnUnknownSegmentShowsEveryRowAndTheLaunchReadsTheNotes) {
    // Written before the server starts, so only the launch's own reading of the notes can bring it
    // into the table.
    NoteStore::setNote(*(QuorvelDatabase::open(data / "quorvel.sqlite", 5)), "check the French title", 1,
                       Instant{});
    ServerProcess server(bin("quorvel-server"), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    // The table is opened at once, before the launch has read the apps: the launch's refresh ends
    // by loading it.
    auto noted = [](const JSON& rows) {
        size_t count = 0;
        // contains() comes first so that a row without a note is never indexed by that key. Each
        // match adds one to the count.
        for (const JSON& row : rows)
            count += row.contains("note") && row["note"] == "Note: check the French title";
        return count;
    };
    ASSERT_EQ(server.ask("openKeywords")["result"], parseJSON(R"({"done":true})"));
    // Waiting for a noted row, not just for a table, passes over any view drawn before the notes
    // were read. The null check must come first, as there are no rows to count until then.
    JSON table = server.askUntil("keywords", "", [&](JSON answer) {
        return !answer["result"].is_null() && noted(answer["result"]["rows"]) > 0;
    })["result"];
    ASSERT_FALSE(table.is_null()) << testfiles::text(home.path() / "errors.txt");
    // Pocket Ledger: three keywords in three countries.
    ASSERT_EQ(table["rows"].size(), 9u);
    // The note of "budget planner" holds in its three countries.
    EXPECT_EQ(noted(table["rows"]), 3u);

    // Moves the choice to the second tab first. Had the server merely ignored the unknown segment
    // below, this tab would still be the chosen one.
    const JSON top = server.ask("keywordsChoose", R"({"filter":"topTen"})")["result"];
    EXPECT_EQ(top["tabs"][1]["chosen"], true);
    const JSON nope = server.ask("keywordsChoose", R"({"filter":"segment:nope"})")["result"];
    EXPECT_EQ(nope["rows"].size(), 9u);
    ASSERT_EQ(nope["tabs"].size(), 4u);
    EXPECT_EQ(nope["tabs"][0]["filter"], "all");
    EXPECT_EQ(nope["tabs"][0]["chosen"], true);
    EXPECT_EQ(nope["tabs"][0]["title"], "All 9") << nope["tabs"][0];
    EXPECT_EQ(nope["countries"]["items"].size(), 3u);
    server.closeInput();
    EXPECT_EQ(server.wait(), 0);
}

TEST_F(KeywordProgram, TagsAndNotesAreStoredAsTheDatabaseCleansThem) {
    ServerProcess server(bin("quorvel-server"), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());
    // 26 letters, 10 digits and 4 capitals: 40 characters, eight more than the stored tag keeps.
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789WXYZ";
    // The fraction is dropped, not refused: 12.9 is stored under concept 12, as the last query
    // shows. The expected ids count the requests from 1, so one more request here would shift all
    // those after it.
    EXPECT_EQ(server.ask("tagAdd", R"({"concept":12.9,"tag":")" + forty + "\"}"),
              parseJSON(R"({"id":1,"result":{"saved":true}})"));
    EXPECT_EQ(server.ask("noteSave", R"({"concept":12,"text":"first"})"),
              parseJSON(R"({"id":2,"result":{"saved":true}})"));
    // A note of nothing but white space deletes the one saved before it, so "first" is gone from
    // the table and no blank row replaces it.
    EXPECT_EQ(server.ask("noteSave", R"({"concept":12,"text":" \n\t "})"),
              parseJSON(R"({"id":3,"result":{"saved":true}})"));
    EXPECT_EQ(rows("SELECT note FROM concept_note", 1), (std::vector<std::vector<std::string>>{}));
    EXPECT_EQ(server.ask("noteSave", R"({"concept":12,"text":"  watch the French title \n"})"),
              parseJSON(R"({"id":4,"result":{"saved":true}})"));
    // A number is converted but a text is not: "12" is refused, and the tag "x" must be missing
    // from the table at the end.
    EXPECT_EQ(server.ask("tagAdd", R"({"concept":"12","tag":"x"})"),
              parseJSON(R"({"id":5,"error":"tagAdd: what?"})"));
    // Removing a tag that the concept does not have counts as done, not as an error.
    EXPECT_EQ(server.ask("tagRemove", R"({"concept":12,"tag":"absent"})"),
              parseJSON(R"({"id":6,"result":{"done":true}})"));
    server.closeInput();
    EXPECT_EQ(server.wait(), 0);

    // The id is cast because rows() reads every column as text. The tag is cut to its first 32
    // characters, ending in "012345".
    EXPECT_EQ(rows("SELECT CAST(concept_id AS TEXT), tag FROM concept_tag"),
              (std::vector<std::vector<std::string>>{{"12", forty.substr(0, 32)}}));
    // Only a wholly blank note is treated as empty; the spaces and line feed around real text are
    // kept.
    EXPECT_EQ(rows("SELECT note FROM concept_note", 1),
              (std::vector<std::vector<std::string>>{{"  watch the French title \n"}}));
}

}  // namespace KeywordProgramTests
}  // namespace quorvel::testing
