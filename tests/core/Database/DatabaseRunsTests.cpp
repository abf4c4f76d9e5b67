// Runs, rank observations and search-result lists in the database, on a private in-memory database
// whose apps and phrases the fixture inserts with plain SQL.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "support/RecordBuilders.h"

namespace DatabaseRunsTests {

using namespace quorvel;

// The texts are fixed in the tests, so value() is enough: a mistyped date throws where it is used.
Day day(const char* text) {
    return Day::parse(text).value();
}

// Takes the form in which the database stores instants, with three digits of milliseconds.
Instant at(const char* stamp) {
    return parseDatabaseStamp(stamp).value();
}

class DatabaseRuns : public ::testing::Test {
  protected:
    // A new database for each test, as gtest builds the fixture anew; ids and rows do not carry
    // over.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    int64_t addApp(const std::string& storeID) {
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', ?, 'An app')", storeID);
            return c.lastInsertRowID();
        });
    }

    // Makes a concept of its own for each phrase but shares one market between them. The subquery
    // without a condition works because that market is the table's single row.
    int64_t addPhrase(const std::string& text) {
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT OR IGNORE INTO market (store, country, language) VALUES ('ios', 'us', 'en')");
            c.execute("INSERT INTO concept (label) VALUES (?)", text);
            // Has to be kept now: the phrase insert below changes the last row id.
            int64_t conceptID = c.lastInsertRowID();
            c.execute(
                "INSERT INTO phrase (concept_id, market_id, text) VALUES (?, (SELECT id FROM market), ?)",
                conceptID, text);
            return c.lastInsertRowID();
        });
    }

    // A query without a value gives -1, which cannot be mistaken for a count of 0.
    int64_t count(const std::string& sql) {
        return db->read([&](SQLiteConnection& c) { return c.scalar<int64_t>(sql).value_or(-1); });
    }

    // Fixes the instant and the source, so two readings differ just in what a test passes. The
    // status defaults to rank 3 for tests that care about keys alone.
    RankObservation reading(int64_t app, int64_t phrase, const char* on, int64_t sample,
                            ObservationStatus status = ObservationStatus::measured(3)) {
        return quorvel::testing::observationOf(day(on), app, phrase, sample, std::move(status),
                                               at("2024-03-05 06:00:00.000"), "ios-native");
    }
};

// Gives every field a value other than its default, so a field lost in writing or reading breaks
// the comparison with the original. The results add up to the searches: 30 + 4 + 1 + 2 + 2 + 1 =
// 40.
RunReport fullReport() {
    RunReport report{day("2024-03-05")};
    report.searches = 40;
    report.measured = 30;
    report.notRanked = 4;
    report.corrected = 1;
    report.suspect = 2;
    report.failed = 2;
    report.skipped = 1;
    report.open = 3;
    report.canariesPassed = 5;
    report.canariesTotal = 6;
    report.stoppedOffline = true;
    report.error = "the store did not answer";
    // The curly apostrophe takes text beyond ASCII through the JSON round trip as well.
    report.problems = {"Listings couldn’t be read today: x. Ranks are measured as usual."};
    report.listingsFailed = 7;
    report.hostsStopped = {"apps.apple.com", "play.google.com/listing"};
    return report;
}

// ---- Run records

TEST(DatabaseRunsReport, JSONWritesEveryKeyInOrderAndLeavesOutAbsentError) {
    // A report with nothing but its day shows the defaults: zeros, false and empty lists are
    // written out, not left away.
    RunReport plain{day("2024-03-05")};
    EXPECT_EQ(
        writeJSON(JSON(plain)),
        R"({"day":"2024-03-05","searches":0,"measured":0,"notRanked":0,"corrected":0,"suspect":0,)"
        R"("failed":0,"skipped":0,"open":0,"canariesPassed":0,"canariesTotal":0,"stoppedOffline":false,)"
        R"("problems":[],"listingsFailed":0,"hostsStopped":[]})");

    RunReport failed = plain;
    // The error key appears between stoppedOffline and problems, and the keys around it keep their
    // places.
    failed.error = "offline";
    EXPECT_EQ(
        writeJSON(JSON(failed)),
        R"({"day":"2024-03-05","searches":0,"measured":0,"notRanked":0,"corrected":0,"suspect":0,)"
        R"("failed":0,"skipped":0,"open":0,"canariesPassed":0,"canariesTotal":0,"stoppedOffline":false,)"
        R"("error":"offline","problems":[],"listingsFailed":0,"hostsStopped":[]})");

    // Writing and reading must be inverse to each other, not just each plausible alone.
    EXPECT_EQ(parseJSON(writeJSON(JSON(fullReport()))).get<RunReport>(), fullReport());
}

TEST(DatabaseRunsReport, JSONReadingNeedsOnlyTheDay) {
    RunReport onlyDay{day("2024-03-05")};
    // Shared by two cases below: an unknown key is ignored, and 12.0 reads as the whole number 12.
    RunReport withSearches = onlyDay;
    withSearches.searches = 12;
    withSearches.problems = {"one"};
    // Null counts as absent for the optional keys, but not for the day. A present value of the
    // wrong type fails instead of falling back to the default: the text "12" is no number and 1 is
    // no host name. 30 February has the form of a date but is no day.
    struct Case {
        const char* json;
        std::optional<RunReport> expected;  // absent: the decoding fails
    } cases[] = {
        {R"({"day":"2024-03-05"})", onlyDay},
        {R"({"day":"2024-03-05","searches":null,"error":null,"problems":null,"stoppedOffline":null})",
         onlyDay},
        {R"({"day":"2024-03-05","searches":12,"problems":["one"],"unknown":true})", withSearches},
        {R"({"day":"2024-03-05","searches":12.0,"problems":["one"]})", withSearches},
        {R"({"searches":12})", std::nullopt},
        {R"({"day":null})", std::nullopt},
        {R"({"day":"2024-02-30"})", std::nullopt},
        {R"({"day":"2024-03-05","searches":"12"})", std::nullopt},
        {R"({"day":"2024-03-05","problems":"one"})", std::nullopt},
        {R"({"day":"2024-03-05","hostsStopped":[1]})", std::nullopt},
        {R"(["2024-03-05"])", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.expected) {
            EXPECT_EQ(parseJSON(c.json).get<RunReport>(), *c.expected);
        } else {
            // These texts are all well-formed JSON, so the error comes from decoding the report
            // and not from parsing the text.
            EXPECT_THROW(parseJSON(c.json).get<RunReport>(), DecodingError);
        }
    }
}

TEST(DatabaseRunsReport, TriggerStoredValues) {
    std::vector<std::string> values;
    // Going through the list of all triggers brings a newly listed one into the round trip, and
    // the comparison below fails until its text is added there.
    for (RunTrigger trigger : allRunTriggers) {
        values.emplace_back(storedValue(trigger));
        EXPECT_EQ(parseRunTrigger(storedValue(trigger)), trigger);
    }
    // These texts end up in the run table, so a changed one would no longer match the rows already
    // stored.
    EXPECT_EQ(values, (std::vector<std::string>{"schedule", "login", "interval", "manual"}));
    // Matching is exact: case, a trailing space and the empty text all count. "server" is no
    // RunTrigger, yet a run may carry it, since beginRun takes the trigger as text.
    for (const char* other : {"Schedule", "server", "", "manual "})
        EXPECT_EQ(parseRunTrigger(other), std::nullopt) << other;
}

// ---- Runs

TEST_F(DatabaseRuns, RunsOfADayComeBackInIdOrderFinishedOrNot) {
    int64_t first = RunStore::beginRun(*db, day("2024-03-05"), storedValue(RunTrigger::schedule),
                                       at("2024-03-05 06:00:00.000"));
    // A run of another day, begun between the two of 5 March, so the filter by day has something
    // to leave out.
    int64_t other = RunStore::beginRun(*db, day("2024-03-06"), "manual", at("2024-03-06 06:00:00.000"));
    // The 250 milliseconds must come back too; an instant cut to whole seconds would fail the
    // comparison below.
    int64_t second = RunStore::beginRun(*db, day("2024-03-05"), "server", at("2024-03-05 09:30:00.250"));
    // Ids rise in the order the runs are begun, whatever their day.
    EXPECT_LT(first, other);
    EXPECT_LT(other, second);
    RunStore::finishRun(*db, first, at("2024-03-05 06:20:00.000"), fullReport());

    std::vector<RunRecord> runs = RunStore::runs(*db, day("2024-03-05"));
    // The unfinished run has neither an end nor a report, and it is listed all the same.
    std::vector<RunRecord> expected = {
        {first, day("2024-03-05"), at("2024-03-05 06:00:00.000"), at("2024-03-05 06:20:00.000"), fullReport(),
         "schedule"},
        {second, day("2024-03-05"), at("2024-03-05 09:30:00.250"), std::nullopt, std::nullopt, "server"},
    };
    EXPECT_EQ(runs, expected);

    // The stored forms: instants in the database's date format, the report as compact JSON.
    auto stored = db->read([&](SQLiteConnection& c) {
        SQLiteStatement row =
            c.query("SELECT day, started_at, ended_at, report FROM run WHERE id = ?", first);
        // The statement has to be stepped onto its first row before the columns can be read.
        row.step();
        return std::vector<std::string>{row.row().text(0), row.row().text(1), row.row().text(2),
                                        row.row().text(3)};
    });
    EXPECT_EQ(stored, (std::vector<std::string>{"2024-03-05", "2024-03-05 06:00:00.000",
                                                "2024-03-05 06:20:00.000", writeJSON(JSON(fullReport()))}));
}

TEST_F(DatabaseRuns, FinishingOverwritesAndAnUnknownIdChangesNothing) {
    int64_t id = RunStore::beginRun(*db, day("2024-03-05"), "login", at("2024-03-05 06:00:00.000"));
    RunReport first{day("2024-03-05")};
    first.error = "offline";
    // The first finish carries an error that the second lacks, so a merge of the two reports would
    // leave "offline" behind.
    RunStore::finishRun(*db, id, at("2024-03-05 06:10:00.000"), first);
    RunReport second{day("2024-03-05")};
    second.measured = 9;
    RunStore::finishRun(*db, id, at("2024-03-05 07:00:00.000"), second);
    // No row has this id. The call neither throws nor creates a run, as the count at the end
    // confirms.
    EXPECT_NO_THROW(RunStore::finishRun(*db, id + 100, at("2024-03-05 08:00:00.000"), first));

    std::vector<RunRecord> runs = RunStore::runs(*db, day("2024-03-05"));
    ASSERT_EQ(runs.size(), 1u);
    // The end is replaced along with the report, so both belong to the later finish.
    EXPECT_EQ(runs[0].endedAt, at("2024-03-05 07:00:00.000"));
    EXPECT_EQ(runs[0].report, second);
    EXPECT_EQ(count("SELECT COUNT(*) FROM run"), 1);
}

TEST_F(DatabaseRuns, AReportThatDoesNotReadComesBackAbsent) {
    // Four ways to fail: no JSON at all, the required day missing, an array in place of an object,
    // and a field of the wrong type.
    for (const char* text : {"{not json", R"({"searches":3})", "[]", R"({"day":"2024-03-05","open":"x"})"}) {
        SCOPED_TRACE(text);
        // Each pass adds another run to the same day. Runs come in id order, so the newest is the
        // last one, which the check below picks with back().
        int64_t id = RunStore::beginRun(*db, day("2024-04-01"), "manual", at("2024-04-01 06:00:00.000"));
        // Written with plain SQL because finishRun takes a RunReport and could not store such a
        // text.
        db->write([&](SQLiteConnection& c) {
            c.execute("UPDATE run SET ended_at = '2024-04-01 06:05:00.000', report = ? WHERE id = ?", text,
                      id);
        });
        std::vector<RunRecord> runs = RunStore::runs(*db, day("2024-04-01"));
        ASSERT_FALSE(runs.empty());
        // Just the report is lost; the end and the trigger still read, so a damaged report does
        // not hide the run.
        RunRecord expected{
            id,           day("2024-04-01"), at("2024-04-01 06:00:00.000"), at("2024-04-01 06:05:00.000"),
            std::nullopt, "manual"};
        EXPECT_EQ(runs.back(), expected);
    }
}

TEST_F(DatabaseRuns, DaysWithRunAndLastRunDay) {
    RunStore::beginRun(*db, day("2024-03-01"), "schedule", at("2024-03-01 06:00:00.000"));
    RunStore::beginRun(*db, day("2024-03-03"), "schedule", at("2024-03-03 06:00:00.000"));
    // A second run on 3 March, which must not make the day count twice.
    RunStore::beginRun(*db, day("2024-03-03"), "manual", at("2024-03-03 12:00:00.000"));
    RunStore::beginRun(*db, day("2024-03-05"), "server", at("2024-03-05 06:00:00.000"));
    // A text that sorts inside the ranges but names no day.
    db->write([](SQLiteConnection& c) {
        // As text this day sorts after "2024-03-04" and before "2024-03-05". It lies inside the
        // range of the first case below, where it has to be skipped without an error, and outside
        // the range that ends on 4 March.
        c.execute(
            "INSERT INTO run (day, trigger, started_at) VALUES ('2024-03-04x', 'manual', "
            "'2024-03-04 06:00:00.000')");
    });

    // Both ends belong to the range, as the case of a single day shows. A range that runs
    // backwards is empty and no error.
    struct DaysCase {
        const char* from;
        const char* to;
        std::set<Day> expected;
    } dayCases[] = {
        {"2024-03-01", "2024-03-05", {day("2024-03-01"), day("2024-03-03"), day("2024-03-05")}},
        {"2024-03-03", "2024-03-03", {day("2024-03-03")}},
        {"2024-03-02", "2024-03-04", {day("2024-03-03")}},
        {"2024-03-05", "2024-03-01", {}},
        {"2024-02-01", "2024-02-28", {}},
    };
    for (const DaysCase& c : dayCases)
        EXPECT_EQ(RunStore::daysWithRun(*db, day(c.from), day(c.to)), c.expected) << c.from << " " << c.to;

    // The day itself does not count: before 1 March there is nothing, although a run took place on
    // that day. Before 4 March the answer is 3 March, since the damaged text sorts after the 4th.
    struct LastCase {
        const char* before;
        std::optional<Day> expected;
    } lastCases[] = {
        {"2024-03-01", std::nullopt},
        {"2024-03-02", day("2024-03-01")},
        {"2024-03-04", day("2024-03-03")},
        {"2024-03-06", day("2024-03-05")},
    };
    for (const LastCase& c : lastCases)
        EXPECT_EQ(RunStore::lastRunDay(*db, day(c.before)), c.expected) << c.before;

    // The latest earlier text is no day: nothing to answer.
    EXPECT_EQ(RunStore::lastRunDay(*db, day("2024-03-05")), std::nullopt);
}

// ---- Writing observations

TEST_F(DatabaseRuns, EveryStatusIsSpreadOverTheColumnsAndReadsBackEqual) {
    int64_t app = addApp("1");
    int64_t phrase = addPhrase("notes");
    // The detail column serves several kinds: it holds the cap of notRanked as text, the text of
    // corrected and suspect, and the reason of failed and skipped. A measured status leaves it
    // NULL.
    struct Case {
        ObservationStatus status;
        const char* columns;  // status_kind|rank|rank_min|rank_max|detail
    } cases[] = {
        {ObservationStatus::measured(4), "measured|4|NULL|NULL|NULL"},
        {ObservationStatus::measured(4, 2, 9), "measured|4|2|9|NULL"},
        {ObservationStatus::notRanked(250), "notRanked|NULL|NULL|NULL|250"},
        {ObservationStatus::corrected("notes app", 7), "corrected|7|NULL|NULL|notes app"},
        {ObservationStatus::corrected("notes app"), "corrected|NULL|NULL|NULL|notes app"},
        {ObservationStatus::suspect("cross-check", 2), "suspect|2|NULL|NULL|cross-check"},
        {ObservationStatus::failed(FailureReason::formatChanged), "failed|NULL|NULL|NULL|formatChanged"},
        {ObservationStatus::skipped(SkipReason::marketDisabled), "skipped|NULL|NULL|NULL|marketDisabled"},
    };
    // Counts up with each case, so every status gets a key of its own and no record replaces an
    // earlier one.
    int64_t sample = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        RankObservation observation = reading(app, phrase, "2024-03-05", sample++, c.status);
        // Filled so that the comparison at the end covers these columns besides those of the
        // status.
        observation.samples = 3;
        observation.totalCount = 1200;
        observation.rawRef = "2024-03-05/ios/us/0123456789abcdef.gz";
        ObservationStore::record(*db, observation);

        // Reads the columns without the store's own decoding. IFNULL is needed because joining
        // with || gives NULL as soon as one part is NULL. The lambda's c is the connection and
        // hides the case of the same name.
        std::string columns = db->read([&](SQLiteConnection& c) {
            return c
                .scalar<std::string>(
                    "SELECT status_kind || '|' || IFNULL(rank, 'NULL') || '|' || IFNULL(rank_min, 'NULL') || "
                    "'|' "
                    "|| IFNULL(rank_max, 'NULL') || '|' || IFNULL(detail, 'NULL') FROM observation WHERE "
                    "sample = ?",
                    observation.sample)
                .value_or("(no row)");
        });
        EXPECT_EQ(columns, c.columns);
        // Asking for one day and this one sample leaves exactly the row just written, although the
        // earlier cases share its day.
        std::vector<RankObservation> back = ObservationStore::observations(
            *db, app, phrase, observation.day, observation.day, observation.sample);
        // Checking both the columns and the read matters: a write and a read that were wrong in
        // the same way would still agree with each other.
        EXPECT_EQ(back, std::vector<RankObservation>{observation});
    }
}

TEST_F(DatabaseRuns, ARecordWithTheSameKeyReplacesTheWholeRow) {
    int64_t app = addApp("1");
    int64_t phrase = addPhrase("notes");
    // A real run is needed, since the run id of an observation is a foreign key.
    int64_t run = RunStore::beginRun(*db, day("2024-03-05"), "schedule", at("2024-03-05 06:00:00.000"));
    // The old row fills the optional columns: the range, the raw reference, the run and the sample
    // count. The new one leaves them empty, so a value that survived would give away an update of
    // single columns.
    RankObservation old = reading(app, phrase, "2024-03-05", 0, ObservationStatus::measured(5, 1, 8));
    old.rawRef = "2024-03-05/ios/us/0123456789abcdef.gz";
    old.runID = run;
    old.samples = 2;
    ObservationStore::record(*db, old);

    RankObservation replacing = reading(app, phrase, "2024-03-05", 0, ObservationStatus::notRanked(250));
    replacing.measuredAt = at("2024-03-05 07:00:00.000");
    ObservationStore::record(*db, replacing);

    // One observation remains, equal to the new one in every field.
    EXPECT_EQ(ObservationStore::observations(*db, day("2024-03-05")),
              std::vector<RankObservation>{replacing});
    // Looks at the table itself, where the optional columns must hold NULL.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM observation WHERE raw_ref IS NULL AND run_id IS NULL AND samples IS NULL "
              "AND rank_min IS NULL"),
        1);
}

TEST_F(DatabaseRuns, RecordingAListIsOneWrite) {
    int64_t app = addApp("1");
    int64_t phrase = addPhrase("notes");

    // An empty list opens no write: inside a held write a second one would refuse to start.
    db->write([&](SQLiteConnection&) {
        EXPECT_NO_THROW(ObservationStore::record(*db, std::vector<RankObservation>{}));
        // A list with an observation does open a write, and inside the held one that is refused.
        // This shows that the empty list above really took another path.
        EXPECT_THROW(ObservationStore::record(
                         *db, std::vector<RankObservation>{reading(app, phrase, "2024-03-05", 0)}),
                     std::logic_error);
    });

    // The same key twice: the later one stays.
    RankObservation earlier = reading(app, phrase, "2024-03-05", 0, ObservationStatus::measured(9));
    // Same day, app, phrase and sample as the one before; just the status differs.
    RankObservation later = reading(app, phrase, "2024-03-05", 0, ObservationStatus::measured(2));
    ObservationStore::record(*db, std::vector<RankObservation>{earlier, later});
    EXPECT_EQ(ObservationStore::observations(*db, day("2024-03-05")), std::vector<RankObservation>{later});

    // An unknown app in the second observation stores neither.
    std::vector<RankObservation> broken = {reading(app, phrase, "2024-03-06", 0),
                                           reading(app + 99, phrase, "2024-03-06", 0)};
    // The foreign key on the app fails at the second observation, after the first was already
    // accepted.
    EXPECT_THROW(ObservationStore::record(*db, broken), SQLiteError);
    // The first observation must be gone too, which proves that both shared one transaction.
    EXPECT_TRUE(ObservationStore::observations(*db, day("2024-03-06")).empty());
    // An unknown run fails the foreign key too.
    RankObservation orphan = reading(app, phrase, "2024-03-07", 0);
    // No run has this id. An observation without a run id is fine, as the others here show, but
    // one that names a run needs it to exist.
    orphan.runID = 424242;
    EXPECT_THROW(ObservationStore::record(*db, orphan), SQLiteError);
}

// ---- Reading observations

TEST_F(DatabaseRuns, SeriesComeByDayWithTheFinalValueFirst) {
    int64_t app = addApp("1");
    int64_t rival = addApp("2");
    int64_t phrase = addPhrase("notes");
    int64_t other = addPhrase("journal");
    // Written out of order, so the order of the answers is the query's.
    std::vector<RankObservation> all = {
        reading(app, phrase, "2024-03-06", 2),   reading(app, phrase, "2024-03-06", 0),
        reading(app, phrase, "2024-03-06", -1),  reading(app, phrase, "2024-03-06", 1),
        reading(app, phrase, "2024-03-05", 0),   reading(app, phrase, "2024-03-05", -1),
        reading(app, phrase, "2024-03-04", -1),  reading(app, phrase, "2024-03-08", -1),
        reading(app, other, "2024-03-05", -1),   reading(rival, phrase, "2024-03-05", -1),
        reading(rival, phrase, "2024-03-07", 0),
    };
    ObservationStore::record(*db, all);

    // Shortens an observation to day/app/phrase/sample, so a failed comparison prints readable
    // keys instead of whole records.
    auto keys = [](const std::vector<RankObservation>& observations) {
        std::vector<std::string> out;
        for (const RankObservation& o : observations)
            out.push_back(o.day.string() + "/" + std::to_string(o.appID) + "/" + std::to_string(o.phraseID) +
                          "/" + std::to_string(o.sample));
        return out;
    };
    // Builds the expected text in the same form as keys does, so the two must change together.
    auto key = [](const char* on, int64_t a, int64_t p, int64_t s) {
        return std::string(on) + "/" + std::to_string(a) + "/" + std::to_string(p) + "/" + std::to_string(s);
    };

    // nullopt asks for all samples. They come by day and then by rising sample, and as a final has
    // sample -1 it precedes sample 0 of its day.
    EXPECT_EQ(
        keys(ObservationStore::observations(*db, app, phrase, day("2024-03-05"), day("2024-03-06"),
                                            std::nullopt)),
        (std::vector<std::string>{key("2024-03-05", app, phrase, -1), key("2024-03-05", app, phrase, 0),
                                  key("2024-03-06", app, phrase, -1), key("2024-03-06", app, phrase, 0),
                                  key("2024-03-06", app, phrase, 1), key("2024-03-06", app, phrase, 2)}));
    EXPECT_EQ(keys(ObservationStore::observations(*db, app, phrase, day("2024-03-04"), day("2024-03-08"), 1)),
              (std::vector<std::string>{key("2024-03-06", app, phrase, 1)}));

    // Sample -1 of the series is the app's final values on that phrase.
    std::vector<RankObservation> finals =
        ObservationStore::finalObservations(*db, app, day("2024-03-04"), day("2024-03-08"));
    // The query by app also returns the app's other phrase, which has a final on 5 March; it is
    // removed to leave the one series.
    std::erase_if(finals, [&](const RankObservation& o) { return o.phraseID != phrase; });
    // Two ways to the same rows, the series limited to sample -1 and the finals of the app, must
    // agree in content and order.
    EXPECT_EQ(ObservationStore::observations(*db, app, phrase, day("2024-03-04"), day("2024-03-08"),
                                             RankObservation::final),
              finals);
    EXPECT_EQ(keys(finals), (std::vector<std::string>{
                                key("2024-03-04", app, phrase, -1), key("2024-03-05", app, phrase, -1),
                                key("2024-03-06", app, phrase, -1), key("2024-03-08", app, phrase, -1)}));

    // Final values of every app and phrase, by day; the order within a day is not fixed.
    std::vector<std::string> allFinals =
        keys(ObservationStore::finalObservations(*db, day("2024-03-05"), day("2024-03-07")));
    // Three finals on 5 March and one on 6 March; the rival's reading of 7 March is a sample. An
    // ASSERT, because the lines below reach up to index 3.
    ASSERT_EQ(allFinals.size(), 4u);
    // A multiset ignores the order within the day but still notices a row that comes twice, which
    // a set would not.
    EXPECT_EQ(
        std::multiset<std::string>(allFinals.begin(), allFinals.begin() + 3),
        (std::multiset<std::string>{key("2024-03-05", app, phrase, -1), key("2024-03-05", app, other, -1),
                                    key("2024-03-05", rival, phrase, -1)}));
    // The order of days is fixed, so the single final of the later day has to be last.
    EXPECT_EQ(allFinals[3], key("2024-03-06", app, phrase, -1));

    // One day: every sample of it, finals included.
    std::vector<std::string> ofDay = keys(ObservationStore::observations(*db, day("2024-03-06")));
    // Compared without order, because this test makes no promise about how the samples of one day
    // are arranged.
    EXPECT_EQ(
        std::multiset<std::string>(ofDay.begin(), ofDay.end()),
        (std::multiset<std::string>{key("2024-03-06", app, phrase, -1), key("2024-03-06", app, phrase, 0),
                                    key("2024-03-06", app, phrase, 1), key("2024-03-06", app, phrase, 2)}));
}

TEST_F(DatabaseRuns, HasFinalLooksOnlyBeforeTheDayAndOnlyAtFinalValues) {
    int64_t app = addApp("1");
    int64_t rival = addApp("2");
    int64_t phrase = addPhrase("notes");
    ObservationStore::record(
        *db, std::vector<RankObservation>{
                 reading(app, phrase, "2024-03-05", -1, ObservationStatus::skipped(SkipReason::noRunThatDay)),
                 reading(app, phrase, "2024-03-03", 0),
                 reading(rival, phrase, "2024-03-01", -1),
             });
    // The rival's final of 1 March also guards the filter by app: if it counted for the first app,
    // the first case would be true.
    struct Case {
        int64_t app;
        const char* before;
        bool expected;
    } cases[] = {
        {app, "2024-03-05", false},  // the only final lies on the day itself; the sample before is no final
        {app, "2024-03-06", true},   // a skipped final counts
        {rival, "2024-03-02", true},
        {rival, "2024-03-01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObservationStore::hasFinal(*db, c.app, day(c.before)), c.expected)
            << c.app << " " << c.before;
}

TEST_F(DatabaseRuns, ARowThatDoesNotReadFailsTheWholeQuery) {
    int64_t app = addApp("1");
    int64_t phrase = addPhrase("notes");
    // A sound row in front of the damaged ones, to show that it does not come back alone when a
    // later row fails.
    ObservationStore::record(*db, reading(app, phrase, "2024-03-05", 0));
    // Goes around the store to write rows that record could not make from a status. An absent rank
    // or detail becomes NULL.
    auto putRow = [&](const char* on, const char* kind, std::optional<int64_t> rank,
                      std::optional<std::string> detail) {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, detail, "
                "measured_at, source) VALUES (?, ?, ?, 5, ?, ?, ?, '2024-03-05 06:00:00.000', 'ios-native')",
                on, app, phrase, kind, rank, detail);
        });
    };
    // Gives the text of the error, or "(read)" if there was none, so that a read which
    // unexpectedly succeeds shows up as a plain mismatch.
    auto failure = [&](Day from, Day to) -> std::string {
        try {
            ObservationStore::observations(*db, app, phrase, from, to, std::nullopt);
        } catch (const StorageError& error) {
            return error.text();
        }
        return "(read)";
    };

    // A corrected row without a detail is tolerated: its text reads as empty. The kinds below are
    // stricter.
    putRow("2024-03-06", "corrected", std::nullopt, std::nullopt);
    std::vector<RankObservation> corrected = ObservationStore::observations(*db, day("2024-03-06"));
    ASSERT_EQ(corrected.size(), 1u);
    EXPECT_EQ(corrected[0].status, ObservationStatus::corrected(""));

    putRow("2024-03-07", "measured", std::nullopt, std::nullopt);
    // The range also holds the readable rows of 5 and 6 March, yet the query gives an error and no
    // partial result.
    EXPECT_EQ(failure(day("2024-03-05"), day("2024-03-07")), "measured without rank");
    putRow("2024-03-08", "notRanked", std::nullopt, std::nullopt);
    // From here on the range covers one damaged row alone; one that took in 7 March would meet
    // that row as well and blur which error is tested.
    EXPECT_EQ(failure(day("2024-03-08"), day("2024-03-08")), "notRanked cap");
    // A rank is given, so the capital letter in the kind is the sole reason to fail.
    putRow("2024-03-09", "Measured", 3, std::nullopt);
    EXPECT_EQ(failure(day("2024-03-09"), day("2024-03-09")), "status kind");
    putRow("2024-03-30x", "measured", 3, std::nullopt);
    // The range has to reach 31 March, since "2024-03-30x" sorts after "2024-03-30" as text.
    EXPECT_EQ(failure(day("2024-03-30"), day("2024-03-31")), "observation day");
}

// ---- Search-result lists

TEST_F(DatabaseRuns, ASavedListReplacesTheDaysListWhole) {
    int64_t phrase = addPhrase("notes");
    int64_t other = addPhrase("journal");
    // App 11 appears at two places, one name is empty and some subtitles are absent. The list must
    // come back with all of that, in the same order.
    std::vector<SearchEntry> five = {
        {"11", "Notes", "Write it down"}, {"12", "Jot", std::nullopt}, {"11", "Notes", "Write it down"},
        {"14", "", std::nullopt},         {"15", "Pad", "Pads"},
    };
    ObservationStore::saveSerp(*db, day("2024-03-05"), phrase, five);
    ObservationStore::saveSerp(*db, day("2024-03-05"), other, five);
    ObservationStore::saveSerp(*db, day("2024-03-06"), phrase, five);
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), phrase), five);

    // Shorter than the first list on purpose. If saving just overwrote place by place, the old
    // entries 4 and 5 would remain.
    std::vector<SearchEntry> three = {
        {"21", "Memo", std::nullopt}, {"11", "Notes", "Write it down"}, {"22", "Ink", "Ink it"}};
    ObservationStore::saveSerp(*db, day("2024-03-05"), phrase, three);
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), phrase), three);
    // Checks the stored ranks themselves, which the list read above does not show. They start at 1
    // and have no gaps; the inner query sorts them before they are joined.
    auto ranks = db->read([&](SQLiteConnection& c) {
        return c.scalar<std::string>(
            "SELECT group_concat(rank, ',') FROM (SELECT rank FROM serp WHERE day = ? AND phrase_id = ? "
            "ORDER BY rank)",
            "2024-03-05", phrase);
    });
    EXPECT_EQ(ranks, "1,2,3");
    // Other phrases and days keep theirs.
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), other), five);
    // The delete must be limited by phrase as well as by day; this line covers the day, the one
    // above the phrase.
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-06"), phrase), five);

    // An empty list is a valid result and clears what was stored for the day.
    ObservationStore::saveSerp(*db, day("2024-03-05"), phrase, {});
    EXPECT_TRUE(ObservationStore::serp(*db, day("2024-03-05"), phrase).empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM serp WHERE phrase_id = " + std::to_string(phrase) +
                    " AND day = '2024-03-05'"),
              0);

    // No phrase has this id, so the foreign key refuses the entries.
    EXPECT_THROW(ObservationStore::saveSerp(*db, day("2024-03-05"), other + 99, three), SQLiteError);
}

TEST_F(DatabaseRuns, FillingNamesTouchesOnlyEmptyNamesOfThatDay) {
    int64_t phrase = addPhrase("notes");
    int64_t other = addPhrase("journal");
    // App 12 has a name here but none in the other phrase's list, so the same given name has to be
    // used in one place and ignored in the other.
    ObservationStore::saveSerp(*db, day("2024-03-05"), phrase,
                               {{"11", "", std::nullopt}, {"12", "Jot", std::nullopt}});
    ObservationStore::saveSerp(*db, day("2024-03-05"), other, {{"12", "", std::nullopt}, {"11", "", "Sub"}});
    ObservationStore::saveSerp(*db, day("2024-03-06"), phrase, {{"11", "", std::nullopt}});

    // App 99 is in no list, and its name must change nothing.
    ObservationStore::fillSerpNames(*db, day("2024-03-05"),
                                    {{"11", "Notes"}, {"12", "Jot Pro"}, {"99", "Nobody"}});
    // An empty set of names is accepted and leaves the rows alone.
    ObservationStore::fillSerpNames(*db, day("2024-03-05"), {});

    // "Jot" stays although "Jot Pro" was offered: a name already stored is not replaced.
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), phrase),
              (std::vector<SearchEntry>{{"11", "Notes", std::nullopt}, {"12", "Jot", std::nullopt}}));
    // Filling works across the lists of the day, whatever the phrase, and the subtitle "Sub"
    // survives it.
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), other),
              (std::vector<SearchEntry>{{"12", "Jot Pro", std::nullopt}, {"11", "Notes", "Sub"}}));
    // App 11 was named for 5 March, so its empty name on the 6th remains.
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-06"), phrase),
              (std::vector<SearchEntry>{{"11", "", std::nullopt}}));
}

TEST_F(DatabaseRuns, ASearchLandsWholeOrNotAtAll) {
    int64_t app = addApp("1");
    int64_t phrase = addPhrase("notes");
    std::vector<SearchEntry> entries = {{"1", "Notes", "Sub"}, {"7", "Jot", std::nullopt}};
    // Its id is that of the second list entry, and it is stored in a table of its own, which gives
    // the test a third place to look for remains of a failed write.
    StoreApp seen{Store::appStore,
                  "7",
                  "us",
                  "Jot",
                  AppFace{"https://example.invalid/7.png", 4.5, 120},
                  at("2024-03-05 06:00:00.000")};
    std::vector<RankObservation> observations = {reading(app, phrase, "2024-03-05", 0)};

    // The failing cases have to come first. They expect empty tables, which holds just as long as
    // nothing has landed yet.
    struct Case {
        const char* name;
        std::vector<RankObservation> observations;
        // The day's list is optional, and a search can be recorded without one, as the end of the
        // test does.
        std::optional<ObservationStore::SearchTop> top;
        bool lands;
    } cases[] = {
        {"unknown phrase in the list", observations,
         ObservationStore::SearchTop{day("2024-03-05"), phrase + 99, entries}, false},
        {"unknown app in the last observation",
         {observations[0], reading(app + 99, phrase, "2024-03-05", 1)},
         ObservationStore::SearchTop{day("2024-03-05"), phrase, entries},
         false},
        {"whole", observations, ObservationStore::SearchTop{day("2024-03-05"), phrase, entries}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lands) {
            ObservationStore::recordSearch(*db, c.observations, c.top, {seen});
        } else {
            // The cases break at different points, once in the list and once in the last
            // observation, so the undoing is tested for more than one part of the write.
            EXPECT_THROW(ObservationStore::recordSearch(*db, c.observations, c.top, {seen}), SQLiteError);
        }
        int64_t expected = c.lands ? 1 : 0;
        // In the second case the first observation is sound and would be stored by itself; a count
        // of 0 shows that it was taken back.
        EXPECT_EQ(static_cast<int64_t>(ObservationStore::observations(*db, day("2024-03-05")).size()),
                  expected);
        EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), phrase).size(),
                  c.lands ? entries.size() : 0u);
        // The store app is sound in every case, so in the failing ones it is missing just because
        // the rest failed.
        EXPECT_EQ(count("SELECT COUNT(*) FROM store_app WHERE store_id = '7' AND name = 'Jot'"), expected);
    }

    // Without a list the stored one stays; an empty store-app list writes none.
    RankObservation next = reading(app, phrase, "2024-03-05", 1);
    // nullopt means that there is no list to save, which is different from an empty one: saveSerp
    // with an empty list clears the day.
    ObservationStore::recordSearch(*db, {next}, std::nullopt, {});
    EXPECT_EQ(ObservationStore::observations(*db, app, phrase, day("2024-03-05"), day("2024-03-05"), 1),
              std::vector<RankObservation>{next});
    EXPECT_EQ(ObservationStore::serp(*db, day("2024-03-05"), phrase), entries);
    // Counts the whole table this time, so the one app from the case that landed must be all there
    // is.
    EXPECT_EQ(count("SELECT COUNT(*) FROM store_app"), 1);
}

}  // namespace DatabaseRunsTests
