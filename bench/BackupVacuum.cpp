// The daily backup against a writer: a second thread writes one row per small transaction while
// Backup::run copies a large database with VACUUM INTO, and the 99th percentile of the writes' waits
// over three runs is set against the same writes with no backup running. The copy reads inside one read
// transaction on a connection of its own, so under the write-ahead log the ratio should stay near 1.
//
// The database is built once in a temporary folder, of KELDRA_BENCH_BACKUP_MB megabytes (1024 unless
// set), and removed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvel::QuorvelDatabase;
using quorvel::SQLiteConnection;

constexpr int64_t rowBytes = 4000;
constexpr auto pause = std::chrono::milliseconds(2);

struct Bench {
    quorvel::TempFolder folder{"keldra-bench-backup"};
    quorvel::DataPaths paths;
    std::shared_ptr<QuorvelDatabase> db;
    double buildSeconds = 0;
    double baselineP99Ms = 0;

    Bench() {
        paths = quorvel::DataPaths{folder.path() / "data", folder.path() / "data" / "logs"};
        std::filesystem::create_directories(paths.root);
        db = QuorvelDatabase::open(paths.database(), QuorvelDatabase::backgroundBusyTimeout);
        int64_t megabytes = 1024;
        if (const char* set = std::getenv("KELDRA_BENCH_BACKUP_MB"))
            megabytes = std::max<int64_t>(std::atoll(set), 1);
        const int64_t rows = megabytes * 1'000'000 / rowBytes;
        const auto start = Clock::now();
        db->write([](SQLiteConnection& c) {
            c.executeScript("CREATE TABLE filler (id INTEGER PRIMARY KEY, payload BLOB NOT NULL)");
        });
        constexpr int64_t batch = 10'000;
        for (int64_t done = 0; done < rows; done += batch) {
            db->write([&](SQLiteConnection& c) {
                c.execute(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO filler (payload) SELECT randomblob(?) FROM n",
                    std::min(batch, rows - done), rowBytes);
            });
        }
        db->writer().withWriter(
            [](SQLiteConnection& c) { c.executeScript("PRAGMA wal_checkpoint(TRUNCATE)"); });
        buildSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }

    static Bench& shared() {
        static Bench bench;
        return bench;
    }
};

// Every write's wait, so that one stall of the machine does not stand for the run: the figure is the
// 99th percentile over all waits of three runs.
struct Writes {
    std::vector<double> waitsMs;

    void add(const Writes& other) {
        waitsMs.insert(waitsMs.end(), other.waitsMs.begin(), other.waitsMs.end());
    }
    int64_t count() const { return static_cast<int64_t>(waitsMs.size()); }
    double percentileMs(double p) const {
        if (waitsMs.empty())
            return 0;
        std::vector<double> sorted = waitsMs;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }
    double maxMs() const { return waitsMs.empty() ? 0 : *std::max_element(waitsMs.begin(), waitsMs.end()); }
};

// One row per write transaction, with a short pause between writes, until told to stop.
Writes writeUntil(QuorvelDatabase& db, const std::atomic<bool>& stop, int64_t& serial) {
    Writes writes;
    while (!stop.load()) {
        const auto start = Clock::now();
        quorvel::SettingStore::setSetting(db, "bench." + std::to_string(serial++ % 1000), "value");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        writes.waitsMs.push_back(ms);
        std::this_thread::sleep_for(pause);
    }
    return writes;
}

// Writes on another thread while `work` runs on this one.
template <typename Work>
Writes writesAround(QuorvelDatabase& db, Work&& work) {
    std::atomic<bool> stop{false};
    int64_t serial = 0;
    Writes writes;
    std::thread writer([&] { writes = writeUntil(db, stop, serial); });
    work();
    stop.store(true);
    writer.join();
    return writes;
}

double copySeconds = 0;

void writesAlone(benchmark::State& state) {
    Bench& bench = Bench::shared();
    Writes writes;
    for (auto _ : state) {
        // As long as the copy takes, once it has been measured; otherwise ten seconds.
        const double seconds = copySeconds > 0 ? copySeconds : 10;
        writes.add(writesAround(
            *bench.db, [&] { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }));
    }
    bench.baselineP99Ms = writes.percentileMs(0.99);
    state.counters["writes"] = static_cast<double>(writes.count());
    state.counters["p99WaitMs"] = writes.percentileMs(0.99);
    state.counters["maxWaitMs"] = writes.maxMs();
    state.counters["buildSeconds"] = bench.buildSeconds;
}

void writesDuringBackup(benchmark::State& state) {
    Bench& bench = Bench::shared();
    Writes writes;
    const quorvel::Day day = *quorvel::Day::parse("2024-03-05");
    for (auto _ : state) {
        std::filesystem::remove_all(bench.paths.backups());
        const auto start = Clock::now();
        writes.add(writesAround(*bench.db, [&] {
            quorvel::Backup::run(*bench.db, bench.paths, day, 30, [] { return std::optional<int64_t>(); });
        }));
        copySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["writes"] = static_cast<double>(writes.count());
    state.counters["p99WaitMs"] = writes.percentileMs(0.99);
    state.counters["maxWaitMs"] = writes.maxMs();
    state.counters["copySeconds"] = copySeconds;
    state.counters["databaseMB"] = static_cast<double>(quorvel::Backup::size(bench.paths.database())) / 1e6;
    if (bench.baselineP99Ms > 0)
        state.counters["p99RatioToAlone"] = writes.percentileMs(0.99) / bench.baselineP99Ms;
}

}  // namespace

// The backup first, so the baseline writes for as long as the copy took; then the backup again, now
// with the baseline known, for the ratio.
// Each figure pools the waits of three runs.
BENCHMARK(writesDuringBackup)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(writesAlone)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(writesDuringBackup)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
