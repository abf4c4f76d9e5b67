// One search as the daily measurement writes it (its observations, a 250-entry result list and the
// 250 store apps it showed) through recordSearch, against the same rows written with plain prepared
// statements on the sqlite3 C API in one transaction. Both write to a database file in write-ahead-log
// mode with synchronous NORMAL and foreign keys on, so the ratio is the cost of our layer alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

// Sets three sizes at once: the result list, the store apps shown and the depth handed to
// notRanked. Changing it moves all of them together, and the summary line in main prints it twice
// for that reason.
constexpr int entriesPerSearch = 250;
constexpr int observationsPerSearch = 10;  // the followed apps measured on the phrase

// Holds the three arguments recordSearch takes. It is built once and written again in every round,
// so later rounds hit the same keys instead of adding new ones.
struct Search {
    std::vector<RankObservation> observations;
    ObservationStore::SearchTop top;
    std::vector<StoreApp> storeApps;
};

// The apps, the phrase and the run the search refers to; answers the phrase's and the run's ids and
// the apps' ids in order.
struct Refs {
    std::vector<int64_t> apps;
    int64_t phrase = 0;
    int64_t run = 0;
};

// Inserts the parent rows that the search's foreign keys point at, all inside one write call. It
// expects a newly made database, since the phrase's insert names concept 1 and market 1 outright
// instead of reading their ids back.
Refs addRefs(QuorvelDatabase& db) {
    return db.write([](SQLiteConnection& c) {
        Refs refs;
        for (int i = 0; i < observationsPerSearch; ++i) {
            c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', ?, ?)", std::to_string(500 + i),
                      "Followed " + std::to_string(i));
            // The id has to be read before the next insert on this connection, which would replace
            // it.
            refs.apps.push_back(c.lastInsertRowID());
        }
        c.execute(
            "INSERT INTO market (store, country, language, storefront_id) VALUES ('ios', 'us', 'en', "
            "'143441')");
        c.execute("INSERT INTO concept (label) VALUES ('notes')");
        c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (1, 1, 'notes')");
        refs.phrase = c.lastInsertRowID();
        c.execute(
            "INSERT INTO run (day, trigger, started_at) VALUES ('2024-03-05', 'schedule', "
            "'2024-03-05 06:00:00.000')");
        refs.run = c.lastInsertRowID();
        return refs;
    });
}

// Builds the search from fixed values and the ids in refs, so every run of the program writes the
// same rows. refs.apps must hold at least observationsPerSearch ids, because it is indexed without
// a bounds check.
Search makeSearch(const Refs& refs) {
    Day day{2024, 3, 5};
    Instant measuredAt = parseDatabaseStamp("2024-03-05 06:12:30.125").value();
    Search search;
    for (int i = 0; i < observationsPerSearch; ++i) {
        RankObservation observation;
        observation.day = day;
        observation.appID = refs.apps[static_cast<size_t>(i)];
        observation.phraseID = refs.phrase;
        observation.sample = 0;
        // Observations 2, 5 and 8 are not ranked and the other seven get rank 1 + 7i, for example
        // 1 for i = 0, 22 for i = 3 and 64 for i = 9. Both kinds of status are therefore part of
        // the measured write.
        observation.status = i % 3 == 2 ? ObservationStatus::notRanked(entriesPerSearch)
                                        : ObservationStatus::measured(1 + i * 7);
        observation.totalCount = 1800;
        observation.measuredAt = measuredAt;
        observation.source = "ios-native";
        observation.rawRef = "2024-03-05/ios/us/0123456789abcdef.gz";
        observation.runID = refs.run;
        search.observations.push_back(observation);
    }
    search.top.day = day;
    search.top.phraseID = refs.phrase;
    for (int i = 0; i < entriesPerSearch; ++i) {
        std::string id = std::to_string(1000000 + i);
        std::optional<std::string> subtitle;
        // Even entries carry a subtitle and odd ones none, so 125 of the 250 rows bind a text and
        // 125 bind NULL.
        if (i % 2 == 0)
            subtitle = "Subtitle of app " + std::to_string(i);
        search.top.entries.push_back(SearchEntry{id, "App number " + std::to_string(i), subtitle});
        // Each store app shares its id and name with the entry at the same index. Ratings cycle
        // from 3.0 to 4.9: i = 37 gives 3.0 + 17 / 10.0 = 4.7 with 370 ratings. Rating and count
        // are set for every app, which writeBaseline relies on when it dereferences them.
        search.storeApps.push_back(StoreApp{
            Store::appStore, id, "us", "App number " + std::to_string(i),
            AppFace{"https://is1.example.invalid/" + id + "/100x100.png", 3.0 + (i % 20) / 10.0, 10 * i},
            measuredAt});
    }
    return search;
}

// The baseline's rows: the same values as plain texts and numbers, ready to bind.
struct PlainObservation {
    // The texts are owned here, not borrowed, because bindText hands SQLite pointers into them
    // while a row is being written.
    std::string day;
    int64_t app, phrase, sample;
    std::string kind;
    std::optional<int64_t> rank;
    std::optional<std::string> detail;
    std::optional<int64_t> totalCount;
    std::string measuredAt, source, rawRef;
    int64_t run;
};

// Accepts the three codes that mean success: OK from exec and prepare, ROW or DONE from step. The
// message belongs to the connection's latest call, so check has to run before anything else uses
// that connection.
void check(sqlite3* db, int result) {
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so the text must stay
// alive and unchanged until the statement has been stepped and is bound again or finalized. Never
// pass a temporary here.
void bindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void bindText(sqlite3_stmt* s, int i, const std::optional<std::string>& text) {
    if (text)
        bindText(s, i, *text);
    else
        sqlite3_bind_null(s, i);
}
void bindInt(sqlite3_stmt* s, int i, std::optional<int64_t> number) {
    if (number)
        sqlite3_bind_int64(s, i, *number);
    else
        sqlite3_bind_null(s, i);
}

// Owns both database files and the rows for them. The folder is declared first and so destroyed
// last, after the raw connection has been closed in the destructor and the shared database pointer
// released.
struct Fixture {
    TempFolder folder;
    std::shared_ptr<QuorvelDatabase> ours;
    sqlite3* baseline = nullptr;
    Search search;
    std::vector<PlainObservation> plain;

    Fixture() {
        ours = QuorvelDatabase::open(folder.path() / "ours.sqlite", 15);
        // The ids come from this file alone and are used for the baseline file too. That works
        // because addRefs runs the same inserts in the same order on two new databases.
        search = makeSearch(addRefs(*ours));

        // The baseline file gets the same schema and rows, then is written through a raw connection.
        std::filesystem::path baselinePath = folder.path() / "baseline.sqlite";
        // The opened database is a temporary, so this handle is dropped at the end of the
        // statement, before the raw connection is opened.
        addRefs(*QuorvelDatabase::open(baselinePath, 15));
        // Without the CREATE flag a missing file is an error and not a new, empty database.
        sqlite3_open_v2(baselinePath.c_str(), &baseline, SQLITE_OPEN_READWRITE, nullptr);
        // Synchronous mode, foreign keys and the busy timeout belong to a connection, not to the
        // file, so they have to be set again on this one.
        check(baseline, sqlite3_exec(baseline,
                                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                     "PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 15000",
                                     nullptr, nullptr, nullptr));
        // Converts days, stamps and statuses ahead of time, so the baseline's timing covers
        // binding and stepping but no formatting. Dereferencing rawRef and runID relies on
        // makeSearch having set both.
        for (const RankObservation& o : search.observations) {
            StatusColumns status = StatusColumns::of(o.status);
            plain.push_back(PlainObservation{o.day.string(), o.appID, o.phraseID, o.sample, status.kind,
                                             status.rank, status.detail, o.totalCount,
                                             databaseStamp(o.measuredAt), o.source, *o.rawRef, *o.runID});
        }
    }
    ~Fixture() { sqlite3_close(baseline); }

    // Writes the whole search in one transaction: 10 observations, the replaced result list of 250
    // and 250 store apps. Each of the four statements is prepared once per call and reused for all
    // its rows.
    void writeBaseline() {
        sqlite3* db = baseline;
        check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        sqlite3_stmt* s = nullptr;
        // Three columns are literal NULLs and take no parameter number, so detail is parameter 7
        // and total_count, which follows samples, is parameter 8.
        check(db, sqlite3_prepare_v2(db,
                                     "INSERT OR REPLACE INTO observation (day, app_id, phrase_id, sample, "
                                     "status_kind, rank, rank_min, rank_max, detail, samples, total_count, "
                                     "measured_at, source, raw_ref, run_id) "
                                     "VALUES (?, ?, ?, ?, ?, ?, NULL, NULL, ?, NULL, ?, ?, ?, ?, ?)",
                                     -1, &s, nullptr));
        for (const PlainObservation& o : plain) {
            // A statement that has been stepped refuses new bindings until it is reset. On the
            // first pass the reset changes nothing.
            sqlite3_reset(s);
            bindText(s, 1, o.day);
            sqlite3_bind_int64(s, 2, o.app);
            sqlite3_bind_int64(s, 3, o.phrase);
            sqlite3_bind_int64(s, 4, o.sample);
            bindText(s, 5, o.kind);
            bindInt(s, 6, o.rank);
            bindText(s, 7, o.detail);
            bindInt(s, 8, o.totalCount);
            bindText(s, 9, o.measuredAt);
            bindText(s, 10, o.source);
            bindText(s, 11, o.rawRef);
            sqlite3_bind_int64(s, 12, o.run);
            check(db, sqlite3_step(s));
        }
        sqlite3_finalize(s);

        const std::string& day = plain.front().day;
        // The previous round left a list for the same day and phrase. Deleting it first keeps the
        // lists from piling up or colliding on their ranks.
        check(db,
              sqlite3_prepare_v2(db, "DELETE FROM serp WHERE day = ? AND phrase_id = ?", -1, &s, nullptr));
        bindText(s, 1, day);
        sqlite3_bind_int64(s, 2, search.top.phraseID);
        check(db, sqlite3_step(s));
        sqlite3_finalize(s);
        check(
            db,
            sqlite3_prepare_v2(
                db,
                "INSERT INTO serp (day, phrase_id, rank, store_id, name, subtitle) VALUES (?, ?, ?, ?, ?, ?)",
                -1, &s, nullptr));
        // Incremented before it is bound, so the first entry gets rank 1 and the last rank 250.
        int64_t rank = 0;
        for (const SearchEntry& entry : search.top.entries) {
            sqlite3_reset(s);
            bindText(s, 1, day);
            sqlite3_bind_int64(s, 2, search.top.phraseID);
            sqlite3_bind_int64(s, 3, ++rank);
            bindText(s, 4, entry.id);
            bindText(s, 5, entry.name);
            bindText(s, 6, entry.subtitle);
            check(db, sqlite3_step(s));
        }
        sqlite3_finalize(s);

        const std::string& seenAt = plain.front().measuredAt;
        // When the app is already stored, an empty name or a NULL icon, rating or count keeps the
        // stored value, while seen_at is always overwritten. From the second round on every row
        // takes this update path.
        check(db, sqlite3_prepare_v2(
                      db,
                      "INSERT INTO store_app (store, store_id, country, name, icon_url, rating, "
                      "rating_count, seen_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                      "ON CONFLICT (store, store_id, country) DO UPDATE SET "
                      "name = CASE WHEN excluded.name = '' THEN store_app.name ELSE excluded.name END, "
                      "icon_url = COALESCE(excluded.icon_url, store_app.icon_url), "
                      "rating = COALESCE(excluded.rating, store_app.rating), "
                      "rating_count = COALESCE(excluded.rating_count, store_app.rating_count), "
                      "seen_at = excluded.seen_at",
                      -1, &s, nullptr));
        for (const StoreApp& app : search.storeApps) {
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, "ios", 3, SQLITE_STATIC);
            bindText(s, 2, app.storeID);
            bindText(s, 3, app.country);
            bindText(s, 4, app.name);
            bindText(s, 5, app.face.icon);
            sqlite3_bind_double(s, 6, *app.face.rating);
            sqlite3_bind_int64(s, 7, *app.face.ratingCount);
            bindText(s, 8, seenAt);
            check(db, sqlite3_step(s));
        }
        sqlite3_finalize(s);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    }
};

// Built on the first call and shared afterwards. The benchmarks call it before their timing loop,
// so creating the databases is not counted.
Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void baselinePreparedStatements(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        f.writeBaseline();
}

void recordSearch(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        ObservationStore::recordSearch(*f.ours, f.search.observations, f.search.top, f.search.storeApps);
}

// The machine's load drifts over seconds, so the ratio comes from rounds that time both writes back to
// back (in alternating order), as the median of the per-round ratios.
struct Ratio {
    // The ratio is not oursMicros / baselineMicros. With rounds of 100 and 120, 200 and 220, and
    // 100 and 150, the medians are 100 and 150, but the per-round ratios 1.2, 1.1 and 1.5 have the
    // median 1.2.
    double baselineMicros;
    double oursMicros;
    double ratio;
};

// Needs at least one round, because median reads an element of its list.
Ratio interleavedRatio(Fixture& f, int rounds) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto&& work) {
        auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    // Takes its list by value, since nth_element reorders it. For an even count it gives the upper
    // of the two middle values: index 500 of 1000.
    auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    std::vector<double> baseline, ours, ratios;
    for (int round = 0; round < rounds; ++round) {
        double b = 0, o = 0;
        auto writeOurs = [&] {
            ObservationStore::recordSearch(*f.ours, f.search.observations, f.search.top, f.search.storeApps);
        };
        // Swapping the order each round spreads any advantage of running first or second evenly
        // over both writes.
        if (round % 2 == 0) {
            b = timed([&] { f.writeBaseline(); });
            o = timed(writeOurs);
        } else {
            o = timed(writeOurs);
            b = timed([&] { f.writeBaseline(); });
        }
        baseline.push_back(b);
        ours.push_back(o);
        ratios.push_back(o / b);
    }
    return Ratio{median(baseline), median(ours), median(ratios)};
}

}  // namespace

BENCHMARK(baselinePreparedStatements)->Unit(benchmark::kMicrosecond);
BENCHMARK(recordSearch)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ratio ratio = interleavedRatio(fixture(), 1000);
    std::printf(
        "interleaved, 1000 rounds of %d observations, %d entries and %d store apps: baseline %.0f us, "
        "recordSearch %.0f us, recordSearch / baseline %.2fx (target at most 1.5x)\n",
        observationsPerSearch, entriesPerSearch, entriesPerSearch, ratio.baselineMicros, ratio.oursMicros,
        ratio.ratio);
    return 0;
}
