// One write of 500 rows through the access layer against the same inserts made directly on the
// sqlite3 C API: the layer's binds, statement wrapper and transaction should cost next to nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "QuorvelCore/Database/SQLitePool.h"

namespace {

constexpr const char* createTable = "CREATE TABLE setting (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr const char* insertRow = "INSERT OR REPLACE INTO setting (key, value) VALUES (?, ?)";
constexpr int rowsPerWrite = 500;

// The table is created before the timed loop. Its primary key makes every later pass replace the
// same 500 rows, so the table does not grow with the number of iterations.
void baselineCAPI(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, createTable, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, insertRow, -1, &statement, nullptr);
        for (int i = 0; i < rowsPerWrite; ++i) {
            std::string key = "key." + std::to_string(i);
            // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the binding does not
            // point into key once this pass of the loop has destroyed it.
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 2, "value", 5, SQLITE_TRANSIENT);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// Mirrors the baseline step by step: table created outside the timing, then one write call per
// iteration with one prepared statement for all 500 rows.
void accessLayer(benchmark::State& state) {
    auto pool = quorvel::SQLitePool::inMemory(std::chrono::milliseconds(15000));
    pool->write([](quorvel::SQLiteConnection& c) { c.executeScript(createTable); });
    for (auto _ : state) {
        pool->write([](quorvel::SQLiteConnection& c) {
            quorvel::SQLiteStatement statement = c.prepare(insertRow);
            for (int i = 0; i < rowsPerWrite; ++i) {
                // Resetting before the bind, where the baseline resets after the step, still makes
                // one reset per row.
                statement.reset();
                statement.bindAll("key." + std::to_string(i), "value").run();
            }
        });
    }
}

}  // namespace

BENCHMARK(baselineCAPI);
BENCHMARK(accessLayer);
BENCHMARK_MAIN();
