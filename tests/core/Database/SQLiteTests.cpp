/*
 * Exercises the SQLite wrapper from single statements up to the connection pool, against real
 * databases in memory or in a temporary folder. The first tests each open a connection of their
 * own and check binding, typed reads, error codes, scripts, transactions and the slicing of long
 * lists. The later ones go through the pool, whose read and write calls lend a connection to a
 * callback and return or throw what the callback does. The pool's access rules run twice, once on
 * a file and once in memory; what only one form can show, such as readers side by side or a
 * snapshot, has tests of its own.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <latch>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SQLitePool.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

SQLiteConnection memory() {
    return SQLiteConnection::openInMemory();
}

// Asks SQLite itself for the storage class, so a wrong bind can't be hidden by a matching wrong
// read. It needs a table t with a column v and at least one row: on an empty table the scalar is
// absent and must not be dereferenced.
std::string typeOf(SQLiteConnection& connection) {
    return *connection.scalar<std::string>("SELECT typeof(v) FROM t");
}

}  // namespace

// Readers side by side would queue on the one lock that keeps SQLite's count of its memory.
TEST(SQLiteMemoryCount, NoneIsKeptOnceADatabaseIsOpened) {
    SQLiteConnection connection = memory();
    // The blob makes SQLite allocate well over nothing, so the zeros below mean that memory isn't
    // counted, not that none was used.
    connection.executeScript("CREATE TABLE t (v); INSERT INTO t VALUES (zeroblob(100000));");
    EXPECT_EQ(*connection.scalar<int64_t>("SELECT length(v) FROM t"), 100000);
    EXPECT_EQ(sqlite3_memory_used(), 0);
    // The argument 0 reads the peak without resetting it. The peak covers the whole process, so it
    // is 0 only if no earlier test had its memory counted either.
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}

TEST(SQLiteStatement, BoundValuesComeBackWithTheirStorageClass) {
    // One bound value: how it is bound, the class SQLite should report for it, and the value a
    // read should give back.
    struct Case {
        const char* name;
        std::function<void(SQLiteStatement&)> bind;
        const char* storageClass;
        SQLiteValue expected;
    };
    // The length is given because a plain C string would end at the NUL and leave just "a".
    const std::string withNul("a\0b", 3);
    const Case cases[] = {
        {"int64 max", [](SQLiteStatement& s) { s.bind(1, std::numeric_limits<int64_t>::max()); }, "integer",
         std::numeric_limits<int64_t>::max()},
        {"int64 min", [](SQLiteStatement& s) { s.bind(1, std::numeric_limits<int64_t>::min()); }, "integer",
         std::numeric_limits<int64_t>::min()},
        {"int", [](SQLiteStatement& s) { s.bind(1, -7); }, "integer", int64_t{-7}},
        {"bool", [](SQLiteStatement& s) { s.bind(1, true); }, "integer", int64_t{1}},
        {"double", [](SQLiteStatement& s) { s.bind(1, 4.25); }, "real", 4.25},
        {"text", [](SQLiteStatement& s) { s.bind(1, "caf\xC3\xA9 \xE2\x80\xAF"); }, "text",
         std::string("caf\xC3\xA9 \xE2\x80\xAF")},
        {"text with NUL", [&](SQLiteStatement& s) { s.bind(1, withNul); }, "text", withNul},
        {"empty text is not NULL", [](SQLiteStatement& s) { s.bind(1, std::string_view()); }, "text",
         std::string()},
        {"blob",
         [](SQLiteStatement& s) {
             s.bind(1, SQLiteBlob{0, 255, 7});
         },
         "blob", SQLiteBlob{0, 255, 7}},
        {"empty blob", [](SQLiteStatement& s) { s.bind(1, SQLiteBlob{}); }, "blob", SQLiteBlob{}},
        {"null", [](SQLiteStatement& s) { s.bind(1, nullptr); }, "null", nullptr},
        {"absent optional", [](SQLiteStatement& s) { s.bind(1, std::optional<int64_t>()); }, "null", nullptr},
        {"present optional", [](SQLiteStatement& s) { s.bind(1, std::optional<std::string>("x")); }, "text",
         std::string("x")},
        {"value", [](SQLiteStatement& s) { s.bindValue(1, SQLiteValue(2.5)); }, "real", 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so the table holds the one row that typeOf and the select
        // look at.
        SQLiteConnection connection = memory();
        // The column has no declared type and so no affinity: SQLite stores the value in the class
        // it was bound with. A TEXT column, for one, would turn -7 into '-7' and the class check
        // would say nothing about the bind.
        connection.executeScript("CREATE TABLE t (v)");
        SQLiteStatement insert = connection.prepare("INSERT INTO t (v) VALUES (?)");
        c.bind(insert);
        insert.run();
        EXPECT_EQ(typeOf(connection), c.storageClass);
        SQLiteStatement select = connection.query("SELECT v FROM t");
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.row().value(0), c.expected);
        EXPECT_FALSE(select.step());
    }
}

TEST(SQLiteRow, TypedReadsTellNullApartOnlyInTheOptionalForms) {
    SQLiteConnection connection = memory();
    // One column of each storage class; by index they are n 0, r 1, s 2, b 3, z 4, and both ways
    // of addressing them are used below.
    SQLiteStatement select = connection.query("SELECT 42 AS n, 1.5 AS r, 'hi' AS s, x'0102' AS b, NULL AS z");
    ASSERT_TRUE(select.step());
    SQLiteRow row = select.row();
    EXPECT_EQ(row.columnCount(), 5);
    EXPECT_EQ(row.columnName(2), "s");
    EXPECT_EQ(row.get<int64_t>("n"), 42);
    EXPECT_EQ(row.get<int>(0), 42);
    // Any integer but 0 reads as true, here 42.
    EXPECT_TRUE(row.get<bool>(0));
    EXPECT_EQ(row.get<double>("r"), 1.5);
    EXPECT_EQ(row.get<std::string>("s"), "hi");
    EXPECT_EQ(row.get<SQLiteBlob>("b"), (SQLiteBlob{1, 2}));
    EXPECT_EQ(row.get<std::optional<int64_t>>("n"), 42);
    EXPECT_EQ(row.get<std::optional<int64_t>>("z"), std::nullopt);
    EXPECT_EQ(row.optionalText(4), std::nullopt);
    EXPECT_EQ(row.optionalReal(4), std::nullopt);
    EXPECT_EQ(row.optionalBlob(4), std::nullopt);
    // The plain forms give 0 and empty text for NULL, the same as for a stored 0 or ''. A caller
    // that must tell them apart needs an optional form or isNull.
    EXPECT_EQ(row.int64(4), 0);
    EXPECT_EQ(row.text(4), "");
    EXPECT_TRUE(row.isNull(4));
    try {
        (void)row.columnIndex("missing");
        FAIL() << "a missing column was found";
    } catch (const SQLiteError& error) {
        // An unknown name is an error with a code, not an index such as -1 that a later read would
        // take.
        EXPECT_EQ(error.code(), SQLITE_RANGE);
    }
}

TEST(SQLiteStatement, BindAllFillsParametersInOrderAndARunCanBeRepeated) {
    SQLiteConnection connection = memory();
    connection.executeScript("CREATE TABLE t (a INTEGER, b TEXT, c REAL); CREATE TABLE u (x)");
    SQLiteStatement insert = connection.prepare("INSERT INTO t (a, b, c) VALUES (?, ?, ?)");
    EXPECT_EQ(insert.parameterCount(), 3);
    insert.bindAll(1, "one", 1.5).run();
    // SQLite refuses new bindings on a statement that was stepped and not reset, so the reset
    // comes before the second bindAll.
    insert.reset();
    // The absent value is bound as NULL, so c has no value in this row until the update below sets
    // it.
    insert.bindAll(2, std::string("two"), std::nullopt).run();
    EXPECT_EQ(connection.lastInsertRowID(), 2);
    // The count returned is of changed rows: a is 1 and 2, both pass a >= 1, so it is 2.
    EXPECT_EQ(connection.execute("UPDATE t SET c = ? WHERE a >= ?", 9.0, 1), 2);
    EXPECT_EQ(connection.changes(), 2);

    std::vector<std::string> seen;
    connection.query("SELECT a, b, c FROM t ORDER BY a").forEach([&](const SQLiteRow& row) {
        // std::to_string writes a double with six decimals, which is where "9.000000" comes from;
        // row 1 becomes "1" + "one" + "9.000000".
        seen.push_back(std::to_string(row.int64(0)) + row.text(1) + std::to_string(row.real(2)));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1one9.000000", "2two9.000000"}));
    // No matching row gives an absent scalar, not a 0.
    EXPECT_EQ(connection.scalar<int64_t>("SELECT a FROM t WHERE b = ?", "none"), std::nullopt);
}

TEST(SQLiteConnection, FailuresCarryTheirResultCodes) {
    SQLiteConnection connection = memory();
    // The key and the NOT NULL column give two different constraints to break, one for each of the
    // first two cases.
    connection.executeScript("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT NOT NULL)");
    connection.execute("INSERT INTO t VALUES (?, ?)", "a", "1");

    struct Case {
        const char* sql;
        int code;
        bool constraint;
    };
    // The first two statements are valid SQL and fail as they run; the last two can't even be
    // prepared. Both kinds must arrive as the same error type. The codes are the primary ones, so
    // a duplicate key and a NULL both come as SQLITE_CONSTRAINT.
    const Case cases[] = {
        {"INSERT INTO t VALUES ('a', '2')", SQLITE_CONSTRAINT, true},
        {"INSERT INTO t VALUES ('b', NULL)", SQLITE_CONSTRAINT, true},
        {"INSERT INTO nowhere VALUES (1)", SQLITE_ERROR, false},
        {"SELEC 1", SQLITE_ERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            connection.execute(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const SQLiteError& error) {
            EXPECT_EQ(error.code(), c.code);
            EXPECT_EQ(error.isConstraint(), c.constraint);
            EXPECT_FALSE(error.isBusy());
        }
    }
    // A failed statement leaves the connection usable.
    EXPECT_EQ(connection.scalar<int64_t>("SELECT COUNT(*) FROM t"), 1);
}

TEST(SQLiteConnection, ScriptsRunEveryStatementAndStopAtTheFirstFailure) {
    SQLiteConnection connection = memory();
    // The comment between statements and the blank after the last one must not count as
    // statements; 1 + 2 gives the 3 below.
    connection.executeScript(
        "CREATE TABLE a (x); -- note\nINSERT INTO a VALUES (1);\n INSERT INTO a VALUES (2); ");
    EXPECT_EQ(connection.scalar<int64_t>("SELECT SUM(x) FROM a"), 3);
    EXPECT_THROW(connection.executeScript(
                     "INSERT INTO a VALUES (4); INSERT INTO b VALUES (5); INSERT INTO a VALUES (6)"),
                 SQLiteError);
    // The script opens no transaction of its own: the 4 inserted before the failure stays, the 6
    // after it is never reached, so 3 + 4 = 7.
    EXPECT_EQ(connection.scalar<int64_t>("SELECT SUM(x) FROM a"), 7);
}

TEST(SQLiteTransaction, CommitsOnReturnAndRollsBackOnThrowWithTheErrorUnchanged) {
    SQLiteConnection connection = memory();
    connection.executeScript("CREATE TABLE t (v INTEGER)");

    // The callback's result is handed through, here the row id of the first insert, 1.
    int64_t answer =
        inTransaction(connection, SQLiteTransaction::Kind::immediate, [](SQLiteConnection& held) {
            EXPECT_TRUE(held.inTransaction());
            held.execute("INSERT INTO t VALUES (?)", 1);
            return held.lastInsertRowID();
        });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(connection.inTransaction());

    // Not derived from std::exception, so the rollback has to work for any thrown type and pass
    // the object on with its value.
    struct Marker {
        int value;
    };
    try {
        inTransaction(connection, SQLiteTransaction::Kind::immediate, [](SQLiteConnection& held) {
            held.execute("INSERT INTO t VALUES (?)", 2);
            throw Marker{5};
        });
        FAIL() << "nothing thrown";
    } catch (const Marker& marker) {
        EXPECT_EQ(marker.value, 5);
    }
    EXPECT_FALSE(connection.inTransaction());
    // Just the committed row is left; the 2 went with the rollback.
    EXPECT_EQ(connection.scalar<int64_t>("SELECT COUNT(*) FROM t"), 1);
}

TEST(SQLiteChunks, ListsAreCutIntoSlicesOfAtMostFiveHundred) {
    struct Case {
        size_t count;
        std::vector<size_t> slices;
    };
    // An empty list gives no slice at all, so the callback isn't called; 1234 is cut into 500, 500
    // and the remaining 234.
    const Case cases[] = {
        {0, {}}, {1, {1}}, {500, {500}}, {501, {500, 1}}, {1234, {500, 500, 234}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<int64_t> items(c.count);
        // The values differ from each other, so joined equals items only if no slice drops,
        // repeats or reorders one.
        std::iota(items.begin(), items.end(), 0);
        std::vector<size_t> slices;
        std::vector<int64_t> joined;
        forEachChunk(items, [&](std::span<const int64_t> slice) {
            slices.push_back(slice.size());
            joined.insert(joined.end(), slice.begin(), slice.end());
        });
        EXPECT_EQ(slices, c.slices);
        EXPECT_EQ(joined, items);
    }
    // For 0 the text is empty, without a stray comma or question mark.
    EXPECT_EQ(placeholders(0), "");
    EXPECT_EQ(placeholders(1), "?");
    EXPECT_EQ(placeholders(3), "?, ?, ?");
}

TEST(SQLiteChunks, AListLongerThanTheParameterLimitIsReadInSlices) {
    SQLiteConnection connection = memory();
    connection.executeScript("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    // A new limit of -1 changes nothing and returns the current one.
    int limit = sqlite3_limit(connection.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // Ten more ids than one statement may have parameters, so a single IN list of them could not
    // be prepared.
    std::vector<int64_t> ids(static_cast<size_t>(limit) + 10);
    std::iota(ids.begin(), ids.end(), 1);
    inTransaction(connection, SQLiteTransaction::Kind::immediate, [&](SQLiteConnection& held) {
        SQLiteStatement insert = held.prepare("INSERT INTO t (id) VALUES (?)");
        for (int64_t id : ids) {
            insert.reset();
            insert.bind(1, id).run();
        }
    });

    int64_t found = 0;
    forEachChunk(ids, [&](std::span<const int64_t> slice) {
        SQLiteStatement select =
            connection.prepare("SELECT COUNT(*) FROM t WHERE id IN (" + placeholders(slice.size()) + ")");
        // Slices are indexed from 0 but SQL parameters from 1, hence the + 1. The last slice may
        // be shorter, so the statement is prepared for its size.
        for (size_t index = 0; index < slice.size(); ++index)
            select.bind(static_cast<int>(index) + 1, slice[index]);
        ASSERT_TRUE(select.step());
        found += select.row().int64(0);
    });
    // The ids are unique and the slices don't overlap, so the counts add up to the length of the
    // list.
    EXPECT_EQ(found, static_cast<int64_t>(ids.size()));
}

// The pool's two forms behave alike where the access pattern is concerned.
class SQLitePoolForms : public ::testing::TestWithParam<bool> {
  protected:
    // The parameter picks the form: true is in memory, false a file in the temporary folder. Each
    // test starts with an empty table t.
    void SetUp() override {
        if (GetParam()) {
            pool_ = SQLitePool::inMemory(std::chrono::milliseconds(100));
        } else {
            pool_ = SQLitePool::open(folder_.path() / "pool.sqlite", SQLitePool::Settings{});
        }
        pool_->write([](SQLiteConnection& c) { c.executeScript("CREATE TABLE t (v INTEGER)"); });
    }
    // Declared before the pool because members are destroyed in reverse order: the pool closes its
    // file while the folder object still exists.
    TempFolder folder_;
    std::unique_ptr<SQLitePool> pool_;
};

TEST_P(SQLitePoolForms, AWriteInsideAReadFails) {
    EXPECT_THROW(pool_->read([](SQLiteConnection& c) { c.execute("INSERT INTO t VALUES (1)"); }),
                 SQLiteError);
    // And the connection still writes afterwards.
    pool_->write([](SQLiteConnection& c) { c.execute("INSERT INTO t VALUES (?)", 2); });
    // The count is 1, the later write's row; the refused insert added nothing.
    EXPECT_EQ(pool_->read([](SQLiteConnection& c) { return *c.scalar<int64_t>("SELECT COUNT(*) FROM t"); }),
              1);
}

TEST_P(SQLitePoolForms, AWriteThatThrowsLeavesNothingBehind) {
    EXPECT_THROW(pool_->write([](SQLiteConnection& c) {
        c.execute("INSERT INTO t VALUES (1)");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(pool_->read([](SQLiteConnection& c) { return *c.scalar<int64_t>("SELECT COUNT(*) FROM t"); }),
              0);
}

TEST_P(SQLitePoolForms, ANestedWriteOnTheSameThreadFailsInsteadOfWaitingForItself) {
    // A std::logic_error, not an SQLiteError: the nesting is a mistake in the calling code, not a
    // busy database that a retry could get past.
    EXPECT_THROW(pool_->write([&](SQLiteConnection&) { pool_->write([](SQLiteConnection&) {}); }),
                 std::logic_error);
    // The writer is free again afterwards.
    pool_->write([](SQLiteConnection& c) { c.execute("INSERT INTO t VALUES (1)"); });
}

TEST_P(SQLitePoolForms, AReadInsideAWriteOnTheSameThreadFails) {
    // On a file it would otherwise read the snapshot from before the write's own insert.
    EXPECT_THROW(pool_->write([&](SQLiteConnection& c) {
        c.execute("INSERT INTO t VALUES (1)");
        pool_->read([](SQLiteConnection& r) { return *r.scalar<int64_t>("SELECT COUNT(*) FROM t"); });
    }),
                 std::logic_error);
    // The write was rolled back, and reads and writes work again afterwards.
    EXPECT_EQ(pool_->read([](SQLiteConnection& c) { return *c.scalar<int64_t>("SELECT COUNT(*) FROM t"); }),
              0);
    pool_->write([](SQLiteConnection& c) { c.execute("INSERT INTO t VALUES (1)"); });
}

TEST_P(SQLitePoolForms, ForeignKeysAreEnforced) {
    pool_->write([](SQLiteConnection& c) {
        c.executeScript(
            "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE child (p INTEGER REFERENCES parent(id) ON DELETE CASCADE)");
    });
    // No parent has id 7, so the insert fails. SQLite sets foreign key enforcement for each
    // connection, which is why the reading side is asked as well.
    EXPECT_THROW(pool_->write([](SQLiteConnection& c) { c.execute("INSERT INTO child VALUES (7)"); }),
                 SQLiteError);
    EXPECT_EQ(pool_->read([](SQLiteConnection& c) { return *c.scalar<int64_t>("PRAGMA foreign_keys"); }), 1);
}

// Names the runs by form, so a failure reads as File or InMemory instead of an index.
INSTANTIATE_TEST_SUITE_P(Forms, SQLitePoolForms, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "File"; });

TEST(SQLitePool, EveryReaderEnforcesForeignKeysAndReadsRunSideBySide) {
    TempFolder folder;
    auto pool = SQLitePool::open(folder.path() / "db.sqlite", SQLitePool::Settings{});
    size_t readers = pool->readerCount();
    // With fewer than two readers nothing could run side by side and the test would show nothing.
    ASSERT_GE(readers, 2u);

    // Every reader is held at once, so each thread has its own connection.
    std::latch allInside(static_cast<std::ptrdiff_t>(readers));
    std::atomic<int> enforcing{0};
    std::vector<std::thread> threads;
    for (size_t index = 0; index < readers; ++index) {
        threads.emplace_back([&] {
            pool->read([&](SQLiteConnection& c) {
                // No thread leaves its read until all have entered one. Should the pool lend out
                // fewer connections at once than readerCount says, the test would hang here
                // instead of failing.
                allInside.arrive_and_wait();
                if (c.scalar<int64_t>("PRAGMA foreign_keys") == 1)
                    ++enforcing;
            });
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(enforcing.load(), static_cast<int>(readers));
    // The writer is asked separately, as the reads above don't go through it.
    EXPECT_EQ(pool->withWriter([](SQLiteConnection& c) { return *c.scalar<int64_t>("PRAGMA foreign_keys"); }),
              1);
}

TEST(SQLitePool, TheFileIsInWriteAheadLogModeWithSynchronousNormal) {
    TempFolder folder;
    auto pool = SQLitePool::open(folder.path() / "db.sqlite", SQLitePool::Settings{});
    EXPECT_EQ(pool->read([](SQLiteConnection& c) { return *c.scalar<std::string>("PRAGMA journal_mode"); }),
              "wal");
    // 1 is NORMAL.
    EXPECT_EQ(pool->withWriter([](SQLiteConnection& c) { return *c.scalar<int64_t>("PRAGMA synchronous"); }),
              1);
    // The journal mode is stored in the file, but synchronous belongs to a connection, so the
    // reader is checked as well as the writer.
    EXPECT_EQ(pool->read([](SQLiteConnection& c) { return *c.scalar<int64_t>("PRAGMA synchronous"); }), 1);
    EXPECT_FALSE(pool->isInMemory());
}

TEST(SQLitePool, AReadKeepsItsSnapshotWhileAWriteCommits) {
    TempFolder folder;
    auto pool = SQLitePool::open(folder.path() / "db.sqlite", SQLitePool::Settings{});
    pool->write([](SQLiteConnection& c) { c.executeScript("CREATE TABLE t (v); INSERT INTO t VALUES (1)"); });

    std::latch readStarted(1);
    std::latch writeDone(1);
    std::pair<int64_t, int64_t> counts;
    std::thread reader([&] {
        counts = pool->read([&](SQLiteConnection& c) {
            int64_t before = *c.scalar<int64_t>("SELECT COUNT(*) FROM t");
            // Signalled after the first count, so the read has already seen the table when the
            // write begins; any earlier and the write might commit first, making that count 2.
            readStarted.count_down();
            // Keeps the read open across the commit, so the second count is made in the same read
            // as the first.
            writeDone.wait();
            return std::pair(before, *c.scalar<int64_t>("SELECT COUNT(*) FROM t"));
        });
    });
    readStarted.wait();
    // The write does not wait for the open read.
    pool->write([](SQLiteConnection& c) { c.execute("INSERT INTO t VALUES (2)"); });
    writeDone.count_down();
    reader.join();
    // Both counts are 1: the row committed in between stays unseen until a new read, which finds
    // 2.
    EXPECT_EQ(counts, (std::pair<int64_t, int64_t>(1, 1)));
    EXPECT_EQ(pool->read([](SQLiteConnection& c) { return *c.scalar<int64_t>("SELECT COUNT(*) FROM t"); }),
              2);
}

TEST(SQLitePool, InMemoryPoolsAreSeparate) {
    auto first = SQLitePool::inMemory(std::chrono::milliseconds(100));
    auto second = SQLitePool::inMemory(std::chrono::milliseconds(100));
    first->write([](SQLiteConnection& c) { c.executeScript("CREATE TABLE t (v)"); });
    EXPECT_EQ(second->read([](SQLiteConnection& c) {
        return *c.scalar<int64_t>("SELECT COUNT(*) FROM sqlite_master WHERE name = 't'");
    }),
              0);
    EXPECT_TRUE(first->isInMemory());
    // The in-memory form has no separate readers, so code that sizes its threads by readerCount
    // must cope with 0.
    EXPECT_EQ(first->readerCount(), 0u);
}

TEST(SQLitePool, OpeningWhatIsNotADatabaseFailsAndLeavesTheFileAlone) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "notes.sqlite";
    const std::string content = "These are not the pages of a database, just some words.\n";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the pool opens it.
    std::ofstream(path) << content;

    try {
        SQLitePool::open(path, SQLitePool::Settings{});
        FAIL() << "opened";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.code(), SQLITE_NOTADB);
    }
    std::ifstream in(path);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared byte for byte: a failed open must not have written a header or changed the journal
    // mode.
    EXPECT_EQ(after, content);

    // A missing parent folder is an error too; opening doesn't create it.
    EXPECT_THROW(SQLitePool::open(folder.path() / "missing" / "db.sqlite", SQLitePool::Settings{}),
                 SQLiteError);
}
