// The two reads that grow with the history: every tracking joined (the measurement's work list) and one
// app's series on one phrase, on a database file with 10,000 trackings and 1,000,000 observations.
// Prints the plan SQLite chose for the statements the queries actually ran, caught by a trace on every
// connection, so the figures always belong to the code as it is.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "StatementTrace.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

constexpr int appCount = 100;
constexpr int phraseCount = 100;  // every app tracks every phrase: 10,000 trackings
constexpr int dayCount = 100;     // one final value a day each: 1,000,000 observations
// The hundredth day, 99 days on, is 2024-04-09, as February has 29 days that year.
constexpr Day firstDay{2024, 1, 1};

// Later inserts name markets, apps and phrases by ids counted from 1 in insertion order, so this
// needs a new file whose tables are still empty.
void fill(QuorvelDatabase& db) {
    db.write([](SQLiteConnection& c) {
        const char* countries[] = {"us", "gb", "fr", "de", "jp"};
        for (const char* country : countries)
            c.execute("INSERT INTO market (store, country, language) VALUES ('ios', ?, 'en')", country);
        for (int i = 0; i < appCount; ++i) {
            // The first five apps are marked as the user's own.
            c.execute("INSERT INTO app (store, store_id, name, is_mine) VALUES ('ios', ?, ?, ?)",
                      std::to_string(100000 + i), "App " + std::to_string(i), i < 5);
        }
        for (int i = 0; i < phraseCount; ++i) {
            c.execute("INSERT INTO concept (label) VALUES (?)", "keyword " + std::to_string(i));
            // The concept id is that of the insert just above, so no other insert may come between
            // the two. Markets are dealt out in turn: i = 7 gives market 3, "fr".
            c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (?, ?, ?)",
                      c.lastInsertRowID(), i % 5 + 1, "keyword " + std::to_string(i));
        }
        SQLiteStatement tracking =
            c.prepare("INSERT INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)");
        for (int app = 1; app <= appCount; ++app) {
            for (int phrase = 1; phrase <= phraseCount; ++phrase) {
                // One prepared statement serves all rows; SQLite refuses new bindings on a
                // statement that has run and was not reset.
                tracking.reset();
                tracking.bindAll(app, phrase, firstDay.string()).run();
            }
        }
        SQLiteStatement observation = c.prepare(
            "INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, total_count, "
            "measured_at, source) VALUES (?, ?, ?, -1, 'measured', ?, 1800, ?, 'quorvel')");
        // With the day outermost, rows go in as a growing history would, and two neighbouring
        // values of one series lie 10,000 inserts apart.
        for (int d = 0; d < dayCount; ++d) {
            std::string day = firstDay.adding(d).string();
            std::string stamp = day + " 06:00:00.000";
            for (int app = 1; app <= appCount; ++app) {
                for (int phrase = 1; phrase <= phraseCount; ++phrase) {
                    observation.reset();
                    // Ranks stay within 1 to 200. App 10, phrase 5, d = 3 gives 1 + 78 = 79; the
                    // next day gives 80, and after 200 comes 1.
                    observation.bindAll(day, app, phrase, 1 + (app * 7 + phrase + d) % 200, stamp).run();
                }
            }
        }
    });
}

// The folder is declared before the database, so on destruction the database handle is released
// first and the folder last.
struct Fixture {
    TempFolder folder;
    std::shared_ptr<QuorvelDatabase> db;

    Fixture() {
        // Set before the open, so that the connections made there fall under the trace too.
        statementtrace::traceEveryConnection();
        db = QuorvelDatabase::open(folder.path() / "reads.sqlite", 15);
        std::fprintf(stderr, "filling %d trackings and %d observations...\n", appCount * phraseCount,
                     appCount * phraseCount * dayCount);
        fill(*db);
    }
};

// Built and filled on the first call, then shared by the benchmarks, the tracing in main and
// printPlan.
Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void printPlan(const char* title, const std::string& sql) {
    std::printf("\n%s\n%s\nEXPLAIN QUERY PLAN:\n", title, sql.c_str());
    fixture().db->read([&](SQLiteConnection& c) {
        SQLiteStatement plan = c.prepare("EXPLAIN QUERY PLAN " + sql);
        // Column 3, counted from 0, is SQLite's description of the step. The parent column is not
        // printed, so nested steps appear as a flat list.
        plan.forEach([](const SQLiteRow& row) { std::printf("  %s\n", row.text(3).c_str()); });
    });
}

void trackings(benchmark::State& state) {
    QuorvelDatabase& db = *fixture().db;
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<TrackingRow> all = db.trackings();
        rows = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// A whole series (100 days) of a different app and phrase each time, so no one series stays hot.
void observationSeries(benchmark::State& state) {
    QuorvelDatabase& db = *fixture().db;
    int64_t step = 0;
    size_t rows = 0;
    for (auto _ : state) {
        // Steps 0, 1 and 2 read the pairs (1, 1), (38, 62) and (75, 23). Neither 37 nor 61 shares
        // a factor with 100, so each app and each phrase comes up once before the pairs repeat
        // after 100 steps.
        int64_t app = 1 + (step * 37) % appCount;
        int64_t phrase = 1 + (step * 61) % phraseCount;
        ++step;
        std::vector<RankObservation> series = ObservationStore::observations(
            db, app, phrase, firstDay, firstDay.adding(dayCount - 1), std::nullopt);
        rows = series.size();
        benchmark::DoNotOptimize(series);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(trackings)->Unit(benchmark::kMillisecond);
BENCHMARK(observationSeries)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The first use of the fixture is here, so the long fill happens before any benchmark is
    // timed.
    QuorvelDatabase& db = *fixture().db;
    std::vector<std::string> trackingSQL = statementtrace::selectsOf([&] { db.trackings(); });
    std::vector<std::string> seriesSQL = statementtrace::selectsOf([&] {
        ObservationStore::observations(db, 1, 1, firstDay, firstDay.adding(dayCount - 1), std::nullopt);
    });
    // Exactly one statement is required of each query: with none, front() below would have nothing
    // to return, and with several, the printed plan would cover only the first.
    if (trackingSQL.size() != 1 || seriesSQL.size() != 1) {
        std::fprintf(stderr, "expected one SELECT per query, traced %zu and %zu\n", trackingSQL.size(),
                     seriesSQL.size());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printPlan("trackings()", trackingSQL.front());
    printPlan("observations(appID:phraseID:from:to:sample:)", seriesSQL.front());
    return 0;
}
