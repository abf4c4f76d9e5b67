/*
 * Gives a benchmark one database per process through fixture(), whose first call does all the
 * preparing. The constructor takes one of three ways: it copies a database that has apps but no
 * bench.ready mark, reopens one that bears the mark, or fills an empty one with make, then fill,
 * then addRuns. Made carries the apps and phrases, with their ids, from make to fill and on to the
 * benchmarks. The marks bench.ready and bench.runs are kept in the database itself, so a later
 * process skips what is already done.
 */
#pragma once
// A power user's database for the benchmarks: 5 apps (2 own, 3 competitors), 300 keywords in 10
// countries, a year of finals, 3 samples a day for the last 30 days, search results for 30 days,
// snapshots with ratings and one finished run a day. It is made once through the system's own writes
// and kept in the working folder (QUORVEL_BENCH_DB names another file: one this benchmark did not
// make, such as a power user's, is measured on a copy); every statement of its connections is traced
// (StatementTrace.h).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Listings/RatingReading.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "StatementTrace.h"

namespace poweruser {

using namespace quorvel;

// These sizes give 3,000 phrases and, with five apps, 15,000 trackings. They only act while a file
// is being made: one already marked bench.ready keeps its old contents, so delete it after a
// change here.
constexpr int keywordCount = 300;
constexpr int dayCount = 365;
constexpr int sampleDays = 30;
constexpr int samplesPerDay = 3;
constexpr int serpDays = 30;
constexpr int serpLength = 10;
inline const char* const countries[] = {"us", "fr", "de", "gb", "it", "es", "br", "jp", "ca", "au"};
inline const Day today{2025, 6, 30};
// Both ends count, so 365 days run from 1 July 2024 to 30 June 2025.
inline const Day firstDay = today.adding(-(dayCount - 1));

// A rank that wanders with the day, different for every app and phrase; now and then not ranked.
inline ObservationStatus statusOf(int app, int phrase, int day) {
    // base lies in 1 to 120 and wave in 0 to 29, so rank falls between -9 and 139, and anything
    // under 1 becomes not ranked. App 1, phrase 2, day 10: base 64, wave 41 % 30 = 11, rank 65,
    // measured with the bounds 63 and 67.
    const int base = 1 + (app * 37 + phrase * 13) % 120;
    const int wave = (day * (1 + phrase % 5) + app * 11) % 30;
    const int rank = base + wave - 10;
    if (rank < 1 || (phrase + day) % 97 == 0)
        return ObservationStatus::notRanked(250);
    // The lower bound is held at 1, so rank 1 gets 1 to 3.
    return ObservationStatus::measured(rank, std::max(1, rank - 2), rank + 2);
}

// Rows as the database returned them, so their ids are set; make and fill dereference those ids
// without a test. In a database made here the position matters too: fill passes it to statusOf.
struct Made {
    std::vector<TrackedApp> apps{};
    std::vector<Phrase> phrases{};
};

inline Made make(QuorvelDatabase& db) {
    Made made;
    for (int i = 0; i < 5; ++i)
        made.apps.push_back(db.upsert(TrackedApp{std::nullopt, Store::appStore, std::to_string(1000 + i),
                                                 "App " + std::to_string(i), i < 2, std::nullopt}));
    // One concept per keyword, with a phrase for each country pushed in turn, so keyword k in
    // country c sits at index 10k + c.
    for (int k = 0; k < keywordCount; ++k) {
        Concept idea = db.addConcept("keyword " + std::to_string(k));
        for (const char* country : countries)
            made.phrases.push_back(
                db.addPhrase(*idea.id, Market::appStore(country, "en"), "keyword " + std::to_string(k)));
    }
    std::vector<int64_t> ids;
    for (const Phrase& phrase : made.phrases)
        ids.push_back(*phrase.id);
    // Every app tracks every phrase from the first day, own apps and competitors alike.
    for (const TrackedApp& app : made.apps)
        db.track(*app.id, ids, firstDay);
    // Apps 2, 3 and 4 become competitors of own apps 0, 1 and 0, by i % 2.
    for (int i = 2; i < 5; ++i)
        CompetitorStore::recordCompetitor(db, *made.apps[i].id, *made.apps[i % 2].id, firstDay);
    return made;
}

inline void fill(QuorvelDatabase& db, const Made& made) {
    for (int d = 0; d < dayCount; ++d) {
        const Day day = firstDay.adding(d);
        const Instant at = day.startDate(Calendar::utc()) + std::chrono::hours(6);
        // One day's rows are gathered and recorded in a single call: 15,000 finals on an ordinary
        // day, 60,000 rows once samples join them, 45,000 on the last day.
        std::vector<RankObservation> observations;
        for (size_t a = 0; a < made.apps.size(); ++a)
            for (size_t p = 0; p < made.phrases.size(); ++p) {
                RankObservation observation;
                observation.day = day;
                observation.appID = *made.apps[a].id;
                observation.phraseID = *made.phrases[p].id;
                observation.sample = RankObservation::final;
                observation.status = statusOf(int(a), int(p), d);
                observation.samples = samplesPerDay;
                observation.totalCount = 250;
                observation.measuredAt = at;
                observation.source = "appstore-native";
                // True from d = 335 on, the last 30 days.
                if (d >= dayCount - sampleDays)
                    for (int s = 0; s < samplesPerDay; ++s) {
                        // Copied from the final, so this has to come before the final is moved
                        // into the vector below. Only the sample number, its count and the minute
                        // differ.
                        RankObservation sample = observation;
                        sample.sample = s;
                        sample.samples = 1;
                        sample.measuredAt = at + std::chrono::minutes(s);
                        observations.push_back(std::move(sample));
                    }
                if (d < dayCount - 1)  // today is still open: samples only
                    observations.push_back(std::move(observation));
            }
        ObservationStore::record(db, observations);
        if (d >= dayCount - serpDays) {
            // One write for the whole day's 3,000 result lists, rather than one for each.
            db.write([&](SQLiteConnection& connection) {
                for (size_t p = 0; p < made.phrases.size(); ++p) {
                    std::vector<SearchEntry> entries;
                    for (int r = 0; r < serpLength; ++r) {
                        // Ids come from a pool of 40, 1000 to 1039, which takes in the five
                        // tracked apps. Steps of 3 over ten places stay under 40, so no list
                        // repeats an app. Phrase 1 on d = 335 starts at 342 % 40 = 22, id 1022.
                        const int id = 1000 + int((p * 7 + r * 3 + d) % 40);
                        entries.push_back(
                            SearchEntry{std::to_string(id), "App " + std::to_string(id), "A subtitle"});
                    }
                    ObservationStore::insertSerp(connection, day, *made.phrases[p].id, entries);
                }
            });
        }
        // 50 listings a day, for all 365 days.
        for (const TrackedApp& app : made.apps)
            for (const char* country : countries) {
                ListingSnapshot snapshot{{{ListingField::name, app.name},
                                          {ListingField::subtitle, "Notes and keyword 1"},
                                          {ListingField::rating, "4.5"},
                                          {ListingField::ratingCount, std::to_string(1000 + d)}}};
                StoreApp face{Store::appStore,
                              app.storeID,
                              country,
                              app.name,
                              AppFace{std::nullopt, 4.0 + (d % 10) / 10.0, 1000 + d * 3},
                              at};
                ListingStore::saveListing(db, day, *app.id, country, snapshot, at, face, {}, false,
                                          RatingReading::from(day, face.face, snapshot));
            }
        // Progress goes to stderr, which keeps it out of the results on stdout.
        if (d % 30 == 0)
            std::fprintf(stderr, "  %s\n", day.string().c_str());
    }
    // Covers the same 40 ids the search results draw from, in each country, so every entry has a
    // stored app to match.
    std::vector<StoreApp> apps;
    for (int id = 1000; id < 1040; ++id)
        for (const char* country : countries)
            apps.push_back(StoreApp{Store::appStore,
                                    std::to_string(id),
                                    country,
                                    "App " + std::to_string(id),
                                    AppFace{std::nullopt, 4.2, 100 * (id - 999)},
                                    {}});
    StoreAppStore::saveStoreApps(db, apps);
    // Written last, so the mark stands only on a file whose filling reached its end.
    SettingStore::setSetting(db, "bench.ready", "1");
}

// Not copyable, since the destructor deletes the copied folder and a second owner would lose its
// files.
struct Fixture {
    std::shared_ptr<QuorvelDatabase> db;
    Made made;
    std::filesystem::path copied{};  // the copy of a database this benchmark did not make

    Fixture() {
        // Comes before the first open, so that the connections made below are traced.
        statementtrace::traceEveryConnection();
        const char* named = std::getenv("QUORVEL_BENCH_DB");
        const std::filesystem::path path = named ? named : "bench-readmodels.sqlite";
        db = QuorvelDatabase::open(path, 60);
        // A missing mark alone is not enough: a new file has none either, but it has no apps, and
        // must go on to be filled.
        if (!SettingStore::setting(*db, "bench.ready") && !db->apps().empty()) {
            // A database this benchmark did not make (a power user's, as powerdb.py makes one): the
            // views measured write (their keywords' runs, settings), so they work on a copy of it.
            db.reset();
            // The process id in the name keeps two benchmarks running at once out of each other's
            // folder.
            copied = std::filesystem::temp_directory_path() / ("keldra-bench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(copied);
            std::filesystem::copy_file(path, copied / "quorvel.sqlite");
            db = QuorvelDatabase::open(copied / "quorvel.sqlite", 60);
            for (TrackedApp& app : db->apps())
                made.apps.push_back(app);
            made.phrases = db->phrases();
            // Returns without addRuns: such a database keeps the runs it came with.
            return;
        }
        if (SettingStore::setting(*db, "bench.ready")) {
            for (TrackedApp& app : db->apps())
                made.apps.push_back(app);
            made.phrases = db->phrases();
            // Does nothing if the runs are there, and adds them to a file that was filled without
            // them.
            addRuns();
            return;
        }
        // 5 x 300 x 10 x (365 + 90) = 6,825,000. Starting from size_t(5) gives the product the
        // type %zu expects.
        std::fprintf(stderr, "making %s: %zu observations...\n", path.c_str(),
                     size_t(5) * keywordCount * 10 * (dayCount + sampleDays * samplesPerDay));
        made = make(*db);
        fill(*db, made);
        addRuns();
    }
    // The connection is let go before its files are deleted. copied is empty unless a copy was
    // made, so a file named by QUORVEL_BENCH_DB is never removed.
    ~Fixture() {
        db.reset();
        if (!copied.empty()) {
            std::error_code ignored;  // a copy left in the temporary folder is all that fails
            std::filesystem::remove_all(copied, ignored);
        }
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // One finished run a day, so the seal is decided as on a measured day.
    void addRuns() {
        // Without this mark each start would add another 365 runs to the same file. It is set
        // after the loop, once all are finished.
        if (SettingStore::setting(*db, "bench.runs"))
            return;
        for (int d = 0; d < dayCount; ++d) {
            const Day day = firstDay.adding(d);
            const Instant at = day.startDate(Calendar::utc()) + std::chrono::hours(6);
            const int64_t run = RunStore::beginRun(*db, day, "schedule", at);
            RunReport report;
            report.day = day;
            RunStore::finishRun(*db, run, at + std::chrono::hours(1), report);
        }
        SettingStore::setSetting(*db, "bench.runs", "1");
    }
};

// Built on the first call and destroyed at normal exit, which is when a copy is removed. That
// first call may fill a whole database, so make it before timing anything.
inline Fixture& fixture() {
    static Fixture shared;
    return shared;
}

// steady_clock never goes back, so a change of the system's time cannot distort the figure.
inline double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so the caller's order is kept. values must not be empty. An even count gives the
// upper of the two middle values: 1, 2, 3, 4 gives 3.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every statement stepped to its end, nothing decoded: the baseline of a read.
inline void bare(const std::vector<std::string>& statements) {
    // Nothing is bound, so each statement must carry its values in its text.
    fixture().db->read([&](SQLiteConnection& connection) {
        for (const std::string& sql : statements) {
            SQLiteStatement statement = connection.prepare(sql);
            while (statement.step())
                benchmark::DoNotOptimize(statement);
        }
    });
}

}  // namespace poweruser
