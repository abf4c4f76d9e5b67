// The run's phases, the failure of a run row as seen at a given moment, and the texts a run leaves in
// its report and its errors.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Values.h"

namespace RunRecordsTests {

using namespace quorvel;
using testvalues::at;
using testvalues::day;

// The text comes in as a closure because the language is scoped: it has to be built while
// withValue is running, and a string built before the call would not follow the language asked for
// here.
std::string english(const std::function<std::string()>& text) {
    return Strings::scoped.withValue(UILanguage::en, text);
}

std::string french(const std::function<std::string()>& text) {
    return Strings::scoped.withValue(UILanguage::fr, text);
}

// Leaves report and endedAt unset, which is what an unfinished run looks like here. The day stays
// 2024-03-05 whatever the stamp, so a caller passing another date has to set it.
RunRecord begunAt(const char* stamp) {
    RunRecord record;
    record.id = 7;
    record.day = day("2024-03-05");
    record.startedAt = at(stamp);
    record.trigger = "schedule";
    return record;
}

TEST(RunPhaseTest, CasesInOrderWithTheirStoredValues) {
    std::vector<std::string> values;
    for (RunPhase phase : allRunPhases) {
        values.emplace_back(storedValue(phase));
        EXPECT_EQ(parseRunPhase(storedValue(phase)), phase);
    }
    // Comparing vectors checks order as well as spelling, so reordering allRunPhases or adding a
    // phase fails here even while each value still parses back to its phase.
    EXPECT_EQ(values, (std::vector<std::string>{"closing", "listings", "checks", "names"}));
    // Parsing is exact: another case, a singular, an empty text and a trailing space each give no
    // phase instead of the nearest one.
    for (const char* other : {"Closing", "check", "", "names "})
        EXPECT_EQ(parseRunPhase(other), std::nullopt) << other;
}

TEST(RunRecordFailure, ReportDecidesElseAnUnfinishedRunTurnsStaleAfterFourHours) {
    EXPECT_EQ(RunRecord::staleAfter, std::chrono::hours(4));
    const std::string stopped = english([] { return Strings::Health::stoppedBeforeTheEnd(); });

    // The other two reports are copies of this one with a single field changed, so each case shows
    // what that field alone does: an error is a failure, stopping offline is not.
    RunReport normal{day("2024-03-05")};
    RunReport failed = normal;
    failed.error = "the disk is full";
    RunReport offline = normal;
    offline.stoppedOffline = true;

    // The run begins at 06:00, so its limit of 4 h = 14400 s falls at 10:00:00.000. That instant
    // still gives no failure and one millisecond later does, so the comparison is strictly
    // greater. A clock set back a day gives an age of -86400 s, which is not stale either.
    struct Case {
        const char* name;
        std::optional<RunReport> report;
        const char* now;
        std::optional<std::string> expected;
    } cases[] = {
        {"finished normally, years later", normal, "2031-01-01 00:00:00.000", std::nullopt},
        {"finished offline", offline, "2031-01-01 00:00:00.000", std::nullopt},
        {"finished with an error, at once", failed, "2024-03-05 06:00:00.000", "the disk is full"},
        {"unfinished, just begun", std::nullopt, "2024-03-05 06:00:00.000", std::nullopt},
        {"unfinished, exactly 14400 s", std::nullopt, "2024-03-05 10:00:00.000", std::nullopt},
        {"unfinished, 14400.001 s", std::nullopt, "2024-03-05 10:00:00.001", stopped},
        {"unfinished, 14401 s", std::nullopt, "2024-03-05 10:00:01.000", stopped},
        {"unfinished, clock went back", std::nullopt, "2024-03-04 06:00:00.000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRecord record = begunAt("2024-03-05 06:00:00.000");
        record.report = c.report;
        // endedAt goes with the report, so the unfinished cases have neither.
        if (c.report)
            record.endedAt = at("2024-03-05 06:20:00.000");
        EXPECT_EQ(Strings::scoped.withValue(UILanguage::en, [&] { return record.failure(at(c.now)); }),
                  c.expected);
    }
}

// One record, asked twice at the same moment, answers in two languages: the stale text is made on
// each call and not kept in the record. The age is 86400 s, well past the 14400 s limit, so the
// optional can be dereferenced.
TEST(RunRecordFailure, StaleTextFollowsTheLanguage) {
    const RunRecord record = begunAt("2024-03-05 06:00:00.000");
    const Instant later = at("2024-03-06 06:00:00.000");
    EXPECT_EQ(english([&] { return *record.failure(later); }), "the last run stopped before it finished");
    EXPECT_EQ(french([&] { return *record.failure(later); }),
              "la dernière mesure s'est arrêtée avant la fin");
}

// WHY stands for any error text. The colon before it and the full stop after it belong to the
// sentence, so an error that brought its own full stop would show two.
TEST(HealthTexts, PhaseFailedPutsTheErrorInsideThePhasesSentence) {
    struct Case {
        RunPhase phase;
        const char* en;
        const char* fr;
    } cases[] = {
        {RunPhase::closing,
         "The results of past days couldn’t be written: WHY. Today’s measuring goes on; Keldra tries again "
         "at "
         "its next run.",
         "Les résultats des jours passés n'ont pas pu être écrits : WHY. La mesure du jour continue ; Keldra "
         "réessaie à sa prochaine mesure."},
        {RunPhase::listings, "Listings couldn’t be read today: WHY. Ranks are measured as usual.",
         "Les fiches n'ont pas pu être lues aujourd'hui : WHY. Les positions sont mesurées normalement."},
        {RunPhase::checks,
         "Today’s checks couldn’t run: WHY. Ranks are measured but unchecked until the next run.",
         "Les contrôles du jour n'ont pas pu tourner : WHY. Les positions sont mesurées mais pas contrôlées "
         "jusqu'à la prochaine mesure."},
        {RunPhase::names, "The names in today’s top 10 couldn’t be saved: WHY.",
         "Les noms du top 10 du jour n'ont pas pu être enregistrés : WHY."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(storedValue(c.phase));
        EXPECT_EQ(english([&] { return Strings::Health::phaseFailed(c.phase, "WHY"); }), c.en);
        EXPECT_EQ(french([&] { return Strings::Health::phaseFailed(c.phase, "WHY"); }), c.fr);
    }
}

// Codes 1 and 13 share one text, while 2, 28 and 30 have their own. Any other code in the table, 0
// included, falls back to a text that shows the number. Code 29 sits between two known codes and
// still falls back, so codes match one by one and not as a range.
TEST(HealthTexts, LockFailedByErrno) {
    struct Case {
        int32_t code;
        const char* en;
        const char* fr;
    } cases[] = {
        {1, "Keldra isn’t allowed to write in its data folder",
         "Keldra n'a pas le droit d'écrire dans son dossier de données"},
        {13, "Keldra isn’t allowed to write in its data folder",
         "Keldra n'a pas le droit d'écrire dans son dossier de données"},
        {2, "Keldra’s data folder is missing", "le dossier de données d'Keldra est introuvable"},
        {28, "the disk is full", "le disque est plein"},
        {30, "the disk is read-only", "le disque est en lecture seule"},
        {0, "Keldra couldn’t lock its data folder (error 0)",
         "Keldra n'a pas pu verrouiller son dossier de données (erreur 0)"},
        {29, "Keldra couldn’t lock its data folder (error 29)",
         "Keldra n'a pas pu verrouiller son dossier de données (erreur 29)"},
        {4, "Keldra couldn’t lock its data folder (error 4)",
         "Keldra n'a pas pu verrouiller son dossier de données (erreur 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(english([&] { return Strings::Health::lockFailed(c.code); }), c.en);
        EXPECT_EQ(french([&] { return Strings::Health::lockFailed(c.code); }), c.fr);
        // A run's lock error reaches its report and alerts through plain().
        EXPECT_EQ(english([&] { return Strings::Errors::plain(RunLockError(c.code)); }), c.en);
        EXPECT_EQ(french([&] { return Strings::Errors::plain(RunLockError(c.code)); }), c.fr);
    }
}

}  // namespace RunRecordsTests
