// A statement that ends goes back to its connection, and the next prepare of the same text takes it
// again: as if prepared anew (from its first row, nothing bound), never shared while in use, and
// holding no read once it ended.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "QuorvelCore/Database/SQLite.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

// The statements the connection holds, kept or alive.
int statementsOf(const SQLiteConnection& connection) {
    int count = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(connection.handle(), nullptr); statement;
         statement = sqlite3_next_stmt(connection.handle(), statement))
        ++count;
    return count;
}

SQLiteConnection threeRows() {
    SQLiteConnection connection = SQLiteConnection::openInMemory();
    connection.executeScript("CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    return connection;
}

}  // namespace

TEST(SQLiteStatementCache, AStatementPreparedAgainIsTakenBackAsIfNew) {
    SQLiteConnection connection = threeRows();
    {
        SQLiteStatement first = connection.prepare("SELECT v FROM t WHERE v >= ? ORDER BY v");
        first.bind(1, 2);
        ASSERT_TRUE(first.step());  // left on its first row, its parameter bound
        EXPECT_EQ(first.row().int64(0), 2);
    }
    EXPECT_EQ(statementsOf(connection), 1);
    SQLiteStatement again = connection.prepare("SELECT v FROM t WHERE v >= ? ORDER BY v");
    EXPECT_EQ(statementsOf(connection), 1);  // the same statement, not a second one
    // Nothing bound: v >= NULL matches no row.
    EXPECT_FALSE(again.step());
    again.reset();
    again.bind(1, 1);
    int rows = 0;
    again.forEach([&](const SQLiteRow&) { ++rows; });
    EXPECT_EQ(rows, 3);
}

TEST(SQLiteStatementCache, TwoStatementsOfOneTextInUseAtOnceAreApart) {
    SQLiteConnection connection = threeRows();
    { SQLiteStatement ended = connection.prepare("SELECT v FROM t ORDER BY v"); }
    SQLiteStatement outer = connection.prepare("SELECT v FROM t ORDER BY v");
    ASSERT_TRUE(outer.step());
    SQLiteStatement inner = connection.prepare("SELECT v FROM t ORDER BY v");
    EXPECT_EQ(statementsOf(connection), 2);
    int innerRows = 0;
    inner.forEach([&](const SQLiteRow&) { ++innerRows; });
    EXPECT_EQ(innerRows, 3);
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.row().int64(0), 2);  // the outer one went on where it stood
}

TEST(SQLiteStatementCache, ItKeepsTheLatestFortyEightTexts) {
    SQLiteConnection connection = SQLiteConnection::openInMemory();
    for (int i = 0; i < 100; ++i)
        (void)connection.scalar<int64_t>("SELECT " + std::to_string(i));
    EXPECT_EQ(statementsOf(connection), 48);
}

// A statement left part-way holds a read on the file until it is reset: the kept one is reset when
// it ends, so a checkpoint from another connection is not held back by it.
TEST(SQLiteStatementCache, AStatementEndedPartWayHoldsNoRead) {
    TempFolder folder("keldra-statement-cache");
    const std::filesystem::path file = folder.path() / "kept.sqlite";
    SQLiteConnection writer = SQLiteConnection::open(file, SQLiteConnection::Mode::readWrite);
    writer.executeScript(
        "PRAGMA journal_mode = WAL; CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1), (2), (3);");
    SQLiteConnection reader = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
    {
        SQLiteStatement partWay = reader.prepare("SELECT v FROM t");
        ASSERT_TRUE(partWay.step());
    }
    writer.execute("INSERT INTO t VALUES (4)");
    SQLiteStatement checkpoint = writer.prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(checkpoint.step());
    EXPECT_EQ(checkpoint.row().int64(0), 0);  // not busy: no reader held it back
    EXPECT_EQ(*reader.scalar<int64_t>("SELECT COUNT(*) FROM t"), 4);
}
