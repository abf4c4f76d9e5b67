// The day's seal of one app, on a private in-memory database that the fixture fills through the
// database's own writers, and its line in both languages.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Seal.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "support/RecordBuilders.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace SealTests {

using testvalues::at;
using testvalues::day;
using textcases::in;

// Each test gets a fresh fixture, so its own empty database. The helpers write runs, final values,
// checks and host states as rows, then seal() reads them back at a fixed noon. The cases together
// pin an order of precedence: no run beats everything; a day measured whole is not spoiled by a
// failed run; a last run that died beats a failed check; a failed check beats both the complete
// and the measuring seal. A change to that order shows up here as a different case of SealState.
class MeasurementSealState : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const Day today = day("2024-03-05");
    // Run ages follow from this noon: a run begun at 11:00 is one hour old, one at 08:30 three and
    // a half, one at 07:00 five and so past the four-hour limit.
    const Instant now = at("2024-03-05 12:00:00.000");
    TrackedApp app;
    std::vector<int64_t> phrases;  // three phrases in ios:us, tracked since a week before today

    void SetUp() override {
        // The returned record carries the id the database gave it; the helpers dereference app.id,
        // so the returned value has to be kept and not the one passed in.
        app = db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Photo Lab", true, std::nullopt});
        // The trailing underscore is needed because concept is a keyword since C++20.
        const Concept concept_ = db->addConcept("photo");
        for (const char* text : {"photo editor", "photo filter", "collage"})
            phrases.push_back(*db->addPhrase(*concept_.id, Market::appStore("us", "en"), text).id);
        // The start lies before the seven-day window, which runs from 2024-02-28 to today, so the
        // phrases are tracked on each day of it.
        db->track(*app.id, phrases, day("2024-02-27"));
    }

    // Without a report the run stays open, which the seal reads as still going or, when it is too
    // old, as dead. With one it ends twenty minutes after its start. The run is filed under today
    // whatever startedAt says, and belongs to the day, not to an app.
    int64_t run(const char* startedAt, std::optional<RunReport> report) {
        const int64_t id = RunStore::beginRun(*db, today, "schedule", at(startedAt));
        if (report)
            RunStore::finishRun(*db, id, at(startedAt) + std::chrono::minutes(20), *report);
        return id;
    }

    // A report without an error stands for a run that ended normally; giving an error text is what
    // makes it a failed one.
    RunReport report(int64_t searches, std::optional<std::string> error = std::nullopt) {
        RunReport report{today};
        report.searches = searches;
        report.error = std::move(error);
        return report;
    }

    // The day a value belongs to and the moment it was noted are separate, so a past day can be
    // filled in afterwards; a null day means today. The name is legal because final is only
    // special in certain places of the grammar.
    void final(int64_t phrase, ObservationStatus status, const char* measuredAt, const char* on = nullptr) {
        ObservationStore::record(
            *db, quorvel::testing::observationOf(on ? day(on) : today, *app.id, phrase,
                                                 RankObservation::final, std::move(status), at(measuredAt)));
    }

    // Gives all three phrases a final value, which makes the day whole. The default time is 07:00,
    // so a test can put runs before or after it.
    void measureAll(const char* measuredAt = "2024-03-05 07:00:00.000") {
        for (int64_t phrase : phrases)
            final(phrase, ObservationStatus::measured(4), measuredAt);
    }

    // No value for passed means an undecided check. The kind keeps several checks of one market on
    // the same day apart, as when a crosscheck and a name check both count.
    void canary(const std::string& market, std::optional<bool> passed,
                const std::string& kind = "crosscheck") {
        CanaryStore::recordCanary(
            *db, CanaryRecord{today, market, kind, passed, "", at("2024-03-05 06:30:00.000")});
    }

    // The reason is what marks the host as stopped for the day; a state saved without one leaves
    // the host in use.
    void stopHost(std::string_view host, FailureReason reason) {
        DatabaseCircuitStore(db).save(host, today, HostDayState{3, std::nullopt, reason, 0});
    }

    // Makes later reads of that table fail, to see which failures the seal absorbs and which it
    // passes on. The name is pasted into the SQL, so it must be a plain table name.
    void dropTable(const std::string& table) {
        db->write([&](SQLiteConnection& c) { c.execute("DROP TABLE " + table); });
    }

    // Reads the database anew at each call, so a test can add rows between two calls and compare
    // the seals.
    SealState seal() { return Seal::state(db, app, today, now); }
};

// The day has a run and all its values, so only the absent id, and then the other date, can
// explain the answer. Runs are looked up by the day asked for, not by the clock, which stays at
// noon on the 5th.
TEST_F(MeasurementSealState, AnUnsavedAppOrADayWithoutRunsHasNoRunToday) {
    run("2024-03-05 06:00:00.000", report(30));
    measureAll();
    TrackedApp unsaved = app;
    unsaved.id.reset();
    EXPECT_EQ(Seal::state(db, unsaved, today, now), SealState::NoRunToday{});
    EXPECT_EQ(Seal::state(db, app, day("2024-03-06"), now), SealState::NoRunToday{});
    textcases::expectBothLanguages(
        {{"no run today", [] { return Seal::text(SealState::NoRunToday{}, Calendar::utc()); },
          "No measurement yet today", "Pas encore de mesure aujourd'hui"}});
}

TEST_F(MeasurementSealState, PhrasesLeftByARunThatStoppedOfflineSayOfflineNotMeasuring) {
    RunReport offline = report(2);
    // This flag alone, with no error text, turns the two phrases left over into an interruption
    // for lack of connection.
    offline.stoppedOffline = true;
    run("2024-03-05 06:00:00.000", offline);
    final(phrases[0], ObservationStatus::measured(4), "2024-03-05 06:10:00.000");

    const SealState state = seal();
    EXPECT_EQ(state, (SealState::Interrupted{Store::appStore, FailureReason::offline, std::nullopt}));
    textcases::expectBothLanguages(
        {{"offline", [&] { return Seal::text(state, Calendar::utc()); },
          "No connection: the measurement stopped. It goes on by itself once the PC is back online.",
          "Pas de connexion : la mesure s'est arrêtée. Elle reprend toute seule une fois le PC "
          "reconnecté."}});

    // A later run that measured the rest makes the day complete; one still going says it measures.
    run("2024-03-05 10:00:00.000", std::nullopt);
    // The new run is now the last one and is two hours old, so the offline stop before it no
    // longer counts. One phrase of three has its value, which leaves two waiting.
    EXPECT_EQ(seal(), (SealState::Partial{2, 0}));
    measureAll("2024-03-05 10:05:00.000");
    // get gives a null pointer when the state is another case, so this checks the case without
    // fixing its values.
    EXPECT_NE(seal().get<SealState::Complete>(), nullptr);
}

// Builds each number of the complete seal from rows that must count and rows that must not, so a
// filter dropped by mistake changes a total.
TEST_F(MeasurementSealState, AFullyMeasuredDayIsCompleteWithItsChecksAndMissingDays) {
    run("2024-03-05 06:00:00.000", report(30));
    run("2024-03-05 09:00:00.000", std::nullopt);  // still going, no report: adds no searches
    run("2024-03-05 10:00:00.000", report(12));
    final(phrases[0], ObservationStatus::measured(4), "2024-03-05 06:10:00.000");
    // The latest time sits on the middle phrase, so taking the first or the last phrase's time
    // instead of the maximum would fail. A phrase not ranked, or with a suspect value, counts as
    // measured too.
    final(phrases[1], ObservationStatus::notRanked(250), "2024-03-05 08:05:00.000");
    final(phrases[2], ObservationStatus::suspect("order", 9), "2024-03-05 07:30:00.000");
    canary("ios:us", true, "crosscheck");
    canary("ios:us", true, "name:123");
    canary("ios:us", std::nullopt, "name:456");  // undecided: counts for neither
    canary("ios:gb", true);                      // not one of the app's markets
    // One day without a run in the week, noted by two phrases; 2024-02-27 lies outside the 7 days.
    final(phrases[0], ObservationStatus::skipped(SkipReason::noRunThatDay), "2024-03-03 00:00:00.000",
          "2024-03-02");
    // Two phrases note the same day, 2024-03-02, yet it must count once: missing days are distinct
    // dates, not rows.
    final(phrases[1], ObservationStatus::skipped(SkipReason::noRunThatDay), "2024-03-03 00:00:00.000",
          "2024-03-02");
    final(phrases[0], ObservationStatus::skipped(SkipReason::noRunThatDay), "2024-02-28 00:00:00.000",
          "2024-02-27");
    // This date is inside the window, but a phrase not tracked yet is no sign of a missed run, so
    // the day does not count as missing.
    final(phrases[2], ObservationStatus::skipped(SkipReason::notTrackedYet), "2024-03-01 00:00:00.000",
          "2024-02-29");

    const SealState state = seal();
    // In order: 30 + 12 = 42 searches, the latest final value of today, two passed checks for
    // ios:us, and one missing day.
    EXPECT_EQ(state, (SealState::Complete{42, at("2024-03-05 08:05:00.000"), 2, 1}));
    // 08:05 UTC is 09:05 in Paris in March.
    textcases::expectBothLanguages(
        {{"complete", [&] { return Seal::text(state, Calendar{"Europe/Paris"}); },
          "Measurement complete at 09:05 · 42 searches today · 2 checks passed · "
          "1 missing day in 7 days",
          "Mesure complète à 09:05 · 42 recherches aujourd'hui · 2 contrôles réussis · "
          "1 jour manquant en 7 jours"}});
}

// A passed check of another kind in the same market does not outweigh the failed one, and a fully
// measured day does not hide it. Only ios:us is named, since the phrases are tracked in no other
// market.
TEST_F(MeasurementSealState, AFailedCheckInOneOfTheAppsMarketsMakesTheDaySuspect) {
    run("2024-03-05 06:00:00.000", report(30));
    measureAll();
    canary("ios:us", true, "name:123");
    canary("ios:us", false, "crosscheck");
    canary("ios:gb", false);  // the app is not tracked there
    EXPECT_EQ(seal(), (SealState::Suspect{{"ios:us"}}));

    // Waiting phrases do not hide it either.
    final(phrases[2], ObservationStatus::failed(FailureReason::transient), "2024-03-05 07:00:00.000");
    EXPECT_EQ(seal(), (SealState::Suspect{{"ios:us"}}));
}

// The second check shares the country but not the store: a market is both together, so android:us
// is not ios:us.
TEST_F(MeasurementSealState, AFailedCheckOutsideTheAppsMarketsChangesNothing) {
    run("2024-03-05 06:00:00.000", report(30));
    measureAll();
    canary("ios:gb", false);
    canary("android:us", false);
    EXPECT_EQ(seal().kind(), SealState::complete);
}

TEST_F(MeasurementSealState, WaitingPhrasesWhileTheRunIsYoungArePartial) {
    run("2024-03-05 11:00:00.000", std::nullopt);
    const SealState state = seal();
    EXPECT_EQ(state, (SealState::Partial{3, 0}));
    textcases::expectBothLanguages({{"three waiting", [&] { return Seal::text(state, Calendar::utc()); },
                                     "Measuring · 3 waiting", "Mesure en cours · 3 en attente"}});
}

// Failed phrases leave the waiting count: of three, two failed and one waits. A transient failure
// and an app not found are counted alike.
TEST_F(MeasurementSealState, FailedPhrasesCountBesideTheWaitingOnes) {
    run("2024-03-05 11:00:00.000", std::nullopt);
    final(phrases[0], ObservationStatus::failed(FailureReason::transient), "2024-03-05 11:10:00.000");
    final(phrases[1], ObservationStatus::failed(FailureReason::appNotFound), "2024-03-05 11:10:00.000");
    const SealState state = seal();
    EXPECT_EQ(state, (SealState::Partial{1, 2}));
    textcases::expectBothLanguages(
        {{"one waiting, two failed", [&] { return Seal::text(state, Calendar::utc()); },
          "Measuring · 1 waiting · 2 failures", "Mesure en cours · 1 en attente · 2 échecs"}});
}

// The fourth phrase has no value today. If its start date were ignored, it would be waited for and
// the day could not be complete.
TEST_F(MeasurementSealState, APhraseTrackedOnlyFromTomorrowIsNotWaitedFor) {
    const Concept concept_ = db->addConcept("later");
    const int64_t later = *db->addPhrase(*concept_.id, Market::appStore("us", "en"), "later").id;
    db->track(*app.id, later, day("2024-03-06"));
    run("2024-03-05 06:00:00.000", report(3));
    measureAll();
    EXPECT_EQ(seal().kind(), SealState::complete);
}

TEST_F(MeasurementSealState, ALastRunWithoutReportThatBeganOverFourHoursAgoStoppedBeforeTheEnd) {
    run("2024-03-05 07:00:00.000", std::nullopt);
    const SealState state = seal();
    // The explanation is stored in the state as finished text, not as a key, so the expected value
    // has to be built in English for the two to be equal.
    EXPECT_EQ(state,
              (SealState::Interrupted{Store::appStore, FailureReason::runFailed, in(UILanguage::en, [] {
                                          return Strings::Health::stoppedBeforeTheEnd();
                                      })}));
    EXPECT_EQ(in(UILanguage::en, [&] { return Seal::text(state, Calendar::utc()); }),
              "Measuring failed · the last run stopped before it finished · tried again at the next run");

    // Exactly four hours is still taken as running.
    EXPECT_EQ(Seal::state(db, app, today, at("2024-03-05 11:00:00.000")), (SealState::Partial{3, 0}));
}

// The seal's reading says when the clock alone turns it: the line the same up to the instant before,
// another from then on; none when the clock moves nothing of it.
TEST_F(MeasurementSealState, TheClockTurnsTheSealWhereItsReadingSays) {
    // The trackings are read by the caller and handed in, unlike in Seal::state, which takes only
    // the app, the day and the time.
    const auto reading = [&](const TrackedApp& of) {
        return Seal::read(db, db->trackings(*of.id), of, today, now);
    };
    // The parameter hides the at() helper inside this lambda, so no text time can be parsed here.
    const auto line = [&](const TrackedApp& of, Instant at) {
        return Seal::text(Seal::state(db, of, today, at), Calendar::utc());
    };
    // Ties the announced instant to what is really shown: one millisecond earlier the line must
    // equal the one at noon, and at the instant itself it must differ.
    const auto turnsAt = [&](const TrackedApp& of, Instant turn) {
        EXPECT_EQ(line(of, turn - std::chrono::milliseconds(1)), line(of, now));
        EXPECT_NE(line(of, turn), line(of, now));
    };
    EXPECT_EQ(reading(app), (Seal::Reading{SealState::NoRunToday{}, std::nullopt}));

    // A run still going, no report yet: stopped once four hours have passed since it began.
    run("2024-03-05 08:30:00.000", std::nullopt);
    // 08:30 plus four hours is 12:30:00.000, which still counts as running, so the first instant
    // that differs is one millisecond later.
    EXPECT_EQ(reading(app), (Seal::Reading{SealState::Partial{3, 0}, at("2024-03-05 12:30:00.001")}));
    turnsAt(app, at("2024-03-05 12:30:00.001"));
    // A failed check hides the waiting phrases, not the run's turn.
    canary("ios:us", false);
    EXPECT_EQ(reading(app), (Seal::Reading{SealState::Suspect{{"ios:us"}}, at("2024-03-05 12:30:00.001")}));
    // The line changes here although the check still fails: once the run counts as stopped, the
    // interruption takes the place of the suspect seal.
    turnsAt(app, at("2024-03-05 12:30:00.001"));

    // A last run stopped already, one with its report, and a day measured whole: nothing turns.
    run("2024-03-05 07:00:00.000", std::nullopt);
    EXPECT_EQ(reading(app).state.kind(), SealState::interrupted);
    EXPECT_EQ(reading(app).turns, std::nullopt);
    run("2024-03-05 09:00:00.000", report(3));
    EXPECT_EQ(reading(app).turns, std::nullopt);
    // The failed check is still in the database, so from here on only the turn is compared for
    // this app, not the kind of seal.
    measureAll();
    EXPECT_EQ(reading(app).turns, std::nullopt);

    // A complete day without a final value names the time it was read at: another minute, another line.
    const TrackedApp bare =
        db->upsert(TrackedApp{std::nullopt, Store::appStore, "456", "Bare", true, std::nullopt});
    EXPECT_EQ(reading(bare).state.kind(), SealState::complete);
    // With no final value to take a time from, the line shows the current minute, 12:00, and so
    // changes at the start of the next one.
    EXPECT_EQ(reading(bare).turns, at("2024-03-05 12:01:00.000"));
    turnsAt(bare, at("2024-03-05 12:01:00.000"));
}

// The error text is shown as it was recorded, untranslated, in both languages; only the words
// around it change.
TEST_F(MeasurementSealState, ALastRunThatFailedInterruptsWithItsError) {
    run("2024-03-05 06:00:00.000", report(10));
    run("2024-03-05 08:00:00.000", report(2, "the disk is full"));
    measureAll();
    // This later value takes over from the phrase's 07:00 one. Without it the day would be whole
    // and the seal complete, despite the failed last run.
    final(phrases[0], ObservationStatus::failed(FailureReason::runFailed), "2024-03-05 08:10:00.000");
    const SealState state = seal();
    EXPECT_EQ(state, (SealState::Interrupted{Store::appStore, FailureReason::runFailed, "the disk is full"}));
    textcases::expectBothLanguages(
        {{"run failed", [&] { return Seal::text(state, Calendar::utc()); },
          "Measuring failed · the disk is full · tried again at the next run",
          "Mesure en échec · the disk is full · nouvel essai à la prochaine mesure"}});
}

// Only the last run's outcome is judged. The new run is an hour old and open, so the day goes back
// to measuring with its three phrases waiting.
TEST_F(MeasurementSealState, AnEarlierFailedRunDoesNotMatterWhenTheLastOneDidNot) {
    run("2024-03-05 06:00:00.000", report(2, "the disk is full"));
    run("2024-03-05 11:00:00.000", std::nullopt);
    EXPECT_EQ(seal(), (SealState::Partial{3, 0}));
}

// Here the failed run is the last, but each phrase already has its value: whether the day is whole
// is settled before the run's error is looked at.
TEST_F(MeasurementSealState, AFailedRunDoesNotSpoilAFullyMeasuredDay) {
    run("2024-03-05 06:00:00.000", report(20));
    measureAll();
    run("2024-03-05 08:00:00.000", report(0, "the disk is full"));
    EXPECT_EQ(seal().kind(), SealState::complete);
}

// The run is young, so without the stopped host this would be three waiting phrases. The state
// carries no text of its own; the line is worked out from the reason and the store.
TEST_F(MeasurementSealState, AStoppedSearchHostInterruptsWithItsReason) {
    run("2024-03-05 11:00:00.000", std::nullopt);
    stopHost(searchHost(Store::appStore), FailureReason::blocked);
    const SealState state = seal();
    EXPECT_EQ(state, (SealState::Interrupted{Store::appStore, FailureReason::blocked, std::nullopt}));
    textcases::expectBothLanguages(
        {{"blocked", [&] { return Seal::text(state, Calendar::utc()); },
          "Measuring stopped · the App Store blocks searches · resumes tomorrow",
          "Mesure interrompue · l'App Store bloque les recherches · reprise demain"}});
}

TEST_F(MeasurementSealState, AnotherHostStoppedOrOneNotStoppedLeavesThePartialSeal) {
    run("2024-03-05 11:00:00.000", std::nullopt);
    stopHost(searchHost(Store::googlePlay), FailureReason::blocked);
    // This is the app's own search host, with a count and a time saved but no reason, so a saved
    // row alone does not mean stopped.
    DatabaseCircuitStore(db).save(searchHost(Store::appStore), today, HostDayState{1, now, std::nullopt, 0});
    EXPECT_EQ(seal(), (SealState::Partial{3, 0}));
}

// The host states only refine the seal, so failing to read them gives the plain waiting count and
// not an exception.
TEST_F(MeasurementSealState, AnUnreadableCircuitStateFallsBackToPartial) {
    run("2024-03-05 11:00:00.000", std::nullopt);
    dropTable("host_day");
    EXPECT_EQ(seal(), (SealState::Partial{3, 0}));
}

// Unlike the host states, the checks decide whether a day can be trusted: a failed read must reach
// the caller and not pass for a day without failed checks.
TEST_F(MeasurementSealState, FailedReadsAreThrown) {
    run("2024-03-05 11:00:00.000", std::nullopt);
    dropTable("canary");
    EXPECT_THROW(seal(), SQLiteError);
}

// Only a known store, one colon and a country become a name. Each of the other texts is shown as
// it stands, so a bad market is still visible, and the order of the list is kept.
TEST(MeasurementSealText, SuspectMarketsAreNamedByStoreAndCountryWhenTheyRead) {
    const SealState state =
        SealState::Suspect{{"ios:us", "android:fr", "nocolon", "web:us", "ios:", ":us", "ios:us:x"}};
    textcases::expectBothLanguages({{"suspect", [&] { return Seal::text(state, Calendar::utc()); },
                                     "Suspect measurement · the App Store (United States), Google Play "
                                     "(France), nocolon, web:us, ios:, :us, "
                                     "ios:us:x",
                                     "Mesure douteuse · l'App Store (États-Unis), Google Play (France), "
                                     "nocolon, web:us, ios:, :us, ios:us:x"}});
}

// Several reasons share one line, so the loops check that each reason of a group gives the same
// words. The iPad store is called the App Store, while the Mac one keeps its own name.
TEST(MeasurementSealText, InterruptedLinesByReason) {
    using R = FailureReason;
    const auto line = [](Store store, R reason, std::optional<std::string> why = std::nullopt) {
        return in(UILanguage::en, [&] {
            return Seal::text(SealState::Interrupted{store, reason, std::move(why)}, Calendar::utc());
        });
    };
    EXPECT_EQ(line(Store::mac, R::blocked),
              "Measuring stopped · the Mac App Store blocks searches · resumes tomorrow");
    for (R reason : {R::formatChanged, R::invalidResponse})
        EXPECT_EQ(line(Store::googlePlay, reason),
                  "Measuring stopped · Google Play returns unreadable pages · resumes tomorrow");
    for (R reason : {R::transient, R::appNotFound, R::dayEnded})
        EXPECT_EQ(line(Store::iPad, reason),
                  "Measuring stopped · the App Store stopped answering · resumes tomorrow");
    // A run that stopped offline: the store answered nothing because the computer had no connection.
    EXPECT_EQ(line(Store::iPad, R::offline),
              "No connection: the measurement stopped. It goes on by itself once the PC is back online.");
    // With no explanation given, the line falls back to the standard sentence about a run that
    // stopped early, so no empty part appears between the dots.
    EXPECT_EQ(line(Store::appStore, R::runFailed),
              "Measuring failed · the last run stopped before it finished · tried again at the next run");
    EXPECT_EQ(in(UILanguage::fr,
                 [] {
                     return Seal::text(SealState::Interrupted{Store::mac, R::dayEnded, std::nullopt},
                                       Calendar::utc());
                 }),
              "Mesure interrompue · le Mac App Store ne répond plus · reprise demain");
}

// Zero missing days has wording of its own instead of a zero count, and a count of one takes the
// singular in each part of the line.
TEST(MeasurementSealText, ACompleteDayWithoutMissingDaysAndSingularCounts) {
    const SealState state = SealState::Complete{1, at("2024-03-05 23:59:00.000"), 1, 0};
    textcases::expectBothLanguages(
        {{"singulars", [&] { return Seal::text(state, Calendar::utc()); },
          "Measurement complete at 23:59 · 1 search today · 1 check passed · no missing day",
          "Mesure complète à 23:59 · 1 recherche aujourd'hui · 1 contrôle réussi · "
          "aucun jour manquant"}});
}

TEST(MeasurementSealText, TheClockIsTheHourAndMinuteOfTheCalendar) {
    // The seconds are cut off, not rounded: 08:05:59 UTC gives 09:05 and not 09:06.
    EXPECT_EQ(Seal::clock(at("2024-03-05 08:05:59.000"), Calendar{"Europe/Paris"}), "09:05");
    // Paris is two hours ahead of UTC in July, so 22:30 becomes 00:30 of the next day; the clock
    // text does not show that the date changed.
    EXPECT_EQ(Seal::clock(at("2024-07-05 22:30:00.000"), Calendar{"Europe/Paris"}), "00:30");
    EXPECT_EQ(Seal::clock(at("2024-03-05 00:00:00.000"), Calendar::utc()), "00:00");
}

TEST(MeasurementSealText, EveryTextOfTheSealInBothLanguages) {
    // The counts fix the number rules: 1234 is grouped by a comma in English and a narrow no-break
    // space in French, and zero takes the plural in both. Words passed in as arguments stay as
    // given, which is why English parts appear in some French lines.
    textcases::expectBothLanguages({
        {"noMissingDay", [] { return Strings::Seal::noMissingDay(); }, "no missing day",
         "aucun jour manquant"},
        {"missingDays 1", [] { return Strings::Seal::missingDays(1); }, "1 missing day in 7 days",
         "1 jour manquant en 7 jours"},
        {"missingDays 3", [] { return Strings::Seal::missingDays(3); }, "3 missing days in 7 days",
         "3 jours manquants en 7 jours"},
        {"complete", [] { return Strings::Seal::complete("07:45"); }, "Measurement complete at 07:45",
         "Mesure complète à 07:45"},
        {"searches 1", [] { return Strings::Seal::searches(1); }, "1 search today",
         "1 recherche aujourd'hui"},
        {"searches 1234", [] { return Strings::Seal::searches(1234); }, "1,234 searches today",
         "1\u202f234 recherches aujourd'hui"},
        {"checks 1", [] { return Strings::Seal::checks(1); }, "1 check passed", "1 contrôle réussi"},
        {"checks 0", [] { return Strings::Seal::checks(0); }, "0 checks passed", "0 contrôles réussis"},
        {"measuring", [] { return Strings::Seal::measuring(12); }, "Measuring · 12 waiting",
         "Mesure en cours · 12 en attente"},
        {"failures 1", [] { return Strings::Seal::failures(1); }, "1 failure", "1 échec"},
        {"failures 4", [] { return Strings::Seal::failures(4); }, "4 failures", "4 échecs"},
        {"suspect", [] { return Strings::Seal::suspect(); }, "Suspect measurement", "Mesure douteuse"},
        {"unreadablePages", [] { return Strings::Seal::unreadablePages(); }, "returns unreadable pages",
         "renvoie des pages illisibles"},
        {"blocksSearches", [] { return Strings::Seal::blocksSearches(); }, "blocks searches",
         "bloque les recherches"},
        {"stoppedAnswering", [] { return Strings::Seal::stoppedAnswering(); }, "stopped answering",
         "ne répond plus"},
        {"interrupted", [] { return Strings::Seal::interrupted("Google Play", "stopped answering"); },
         "Measuring stopped · Google Play stopped answering · resumes tomorrow",
         "Mesure interrompue · Google Play stopped answering · reprise demain"},
        {"noMeasureYet", [] { return Strings::Seal::noMeasureYet(); }, "No measurement yet today",
         "Pas encore de mesure aujourd'hui"},
        {"sealRunFailed", [] { return Strings::Health::sealRunFailed("why"); },
         "Measuring failed · why · tried again at the next run",
         "Mesure en échec · why · nouvel essai à la prochaine mesure"},
    });
}

// Comparing with a bare case looks at the kind only. Once that case is made into a SealState it
// has empty values, and the comparison covers them too, so Partial{2, 1} equals the bare case but
// not the state built from it.
TEST(MeasurementSealText, ABareCaseComparesByCaseAlone) {
    const SealState partial = SealState::Partial{2, 1};
    EXPECT_TRUE(partial == SealState::partial);
    EXPECT_FALSE(partial == SealState::complete);
    EXPECT_NE(partial, SealState(SealState::partial));  // the bare case has empty values
    EXPECT_EQ(SealState(SealState::interrupted).kind(), SealState::interrupted);
}

}  // namespace SealTests
}  // namespace quorvel
