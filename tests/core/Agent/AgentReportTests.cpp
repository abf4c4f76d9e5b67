// The agent's outcome reports: the stored form, the carried dates, busy launches, and the notices of
// the launch end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/Measurement/FailedDays.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Strings/Measuring.h"
#include "support/MemoryHealthMarks.h"
#include "support/NoteRecorder.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testing::MemoryHealthMarks;
using quorvel::testing::NoteRecorder;
using testvalues::at;
using testvalues::day;
using Outcome = AgentReport::Outcome;

namespace {

// Tests that need an odd stored text set it under this key by hand, because record() writes only
// texts that read back. The literal must match the key the reports are stored under, or stored()
// would find nothing.
constexpr std::string_view key = "health.agentReport";

// Returns the raw JSON so that tests can compare the stored form byte for byte, instead of only
// checking that it reads back. It is empty when no report was stored, so it is dereferenced only
// after a record() that wrote one.
std::optional<std::string> stored(const MemoryHealthMarks& marks) {
    return marks.string(key);
}

// marks and sink outlive every AgentLaunchEnd a test makes, so one test can play several launches
// in a row: each reads what the one before stored. GoogleTest builds a new fixture for each test,
// so nothing carries over between tests.
class AgentLaunchEndTest : public ::testing::Test {
  protected:
    std::shared_ptr<MemoryHealthMarks> marks = std::make_shared<MemoryHealthMarks>();
    std::shared_ptr<NoteRecorder> sink = std::make_shared<NoteRecorder>();

    // Each call stands for another launch at its own fixed instant. The UTC calendar keeps day
    // marks such as 2025-06-15 the same whatever time zone the tests run in.
    AgentLaunchEnd end(Instant now) const { return AgentLaunchEnd{marks, sink, now, Calendar::utc()}; }

    // The second field of AgentOutcome marks the launch as offline and the third says the lock was
    // held. The language is set to English around the call because the notice text is made during
    // ran() and compared word for word.
    AgentReport offlineAt(Instant now) const {
        return textcases::in(UILanguage::en, [&] { return end(now).ran(AgentOutcome{1, true, false}, {}); });
    }
};

}  // namespace

TEST(AgentReportTest, FirstMeasuredLaunchIsStoredWithSortedKeysAndFractions) {
    MemoryHealthMarks marks;
    // A quarter of a second has an exact binary value, so it is written as .25 and the report read
    // back equals this one exactly.
    const Instant when = at("2025-06-15 12:00:00.250");
    const AgentReport report = AgentReports::record(Outcome::measured(), {"appleads"}, when, marks);

    EXPECT_EQ(report.lastMeasured, when);
    EXPECT_EQ(report.failingSince, std::nullopt);
    // Keys stand in alphabetical order and failingSince is left out, not written as null, when
    // there is no failure.
    EXPECT_EQ(
        stored(marks),
        R"({"at":1749988800.25,"lastMeasured":1749988800.25,"outcome":{"measured":{}},"refused":["appleads"]})");
    EXPECT_EQ(AgentReports::read(marks), report);
}

// A whole second still gets a fraction, 1749945600.0. The slash is stored as \/ and comes back as
// a plain slash when read.
TEST(AgentReportTest, FailureTextIsStoredUnderZeroWithSlashesEscaped) {
    MemoryHealthMarks marks;
    AgentReports::record(Outcome::failed("no room in /home"), {}, at("2025-06-15 00:00:00.000"), marks);
    EXPECT_EQ(
        stored(marks),
        R"({"at":1749945600.0,"failingSince":1749945600.0,"outcome":{"failed":{"_0":"no room in \/home"}},"refused":[]})");
    EXPECT_EQ(AgentReports::read(marks)->outcome.failure(), "no room in /home");
}

TEST(AgentReportTest, FailingSinceStartsAtTheFirstFailureAndEndsWithTheNextMeasurement) {
    MemoryHealthMarks marks;
    const Instant measured = at("2025-06-10 08:00:00.000");
    const Instant firstFailure = at("2025-06-11 08:00:00.000");
    AgentReports::record(Outcome::measured(), {}, measured, marks);
    AgentReports::record(Outcome::failed("x"), {}, firstFailure, marks);
    // Offline counts as a failure too, but the run of failures is already open, so failingSince
    // stays at 11 June and does not move to 12 June.
    const AgentReport again =
        AgentReports::record(Outcome::offline(), {}, at("2025-06-12 08:00:00.000"), marks);
    EXPECT_EQ(again.failingSince, firstFailure);
    EXPECT_EQ(again.lastMeasured, measured);

    // A started launch has no result yet, so it carries both dates on unchanged. Clearing
    // failingSince here would restart the count of failing time at every launch.
    const AgentReport started =
        AgentReports::record(Outcome::started(), {}, at("2025-06-13 08:00:00.000"), marks);
    EXPECT_EQ(started.failingSince, firstFailure);
    EXPECT_EQ(started.lastMeasured, measured);

    // The measurement five minutes later closes the run: failingSince goes from 11 June to nothing
    // and lastMeasured jumps from 10 June to 13 June 08:05.
    const Instant back = at("2025-06-13 08:05:00.000");
    const AgentReport fine = AgentReports::record(Outcome::measured(), {}, back, marks);
    EXPECT_EQ(fine.failingSince, std::nullopt);
    EXPECT_EQ(fine.lastMeasured, back);
    EXPECT_EQ(stored(marks)->find("failingSince"), std::string::npos);
}

// A busy launch says nothing about how measuring went, so record() answers with the earlier report
// and leaves the stored text as it was. The 09:00 of the busy launch appears nowhere.
TEST(AgentReportTest, BusyNeverReplacesAnExistingReport) {
    MemoryHealthMarks marks;
    const AgentReport previous =
        AgentReports::record(Outcome::failed("a/b"), {}, at("2025-06-10 08:00:00.000"), marks);
    const std::string before = *stored(marks);
    const AgentReport busy = AgentReports::record(Outcome::busy(), {}, at("2025-06-10 09:00:00.000"), marks);
    EXPECT_EQ(busy, previous);
    EXPECT_EQ(*stored(marks), before);
}

// With no report to keep, busy is stored. It is neither a success nor a failure, so neither
// lastMeasured nor failingSince is set.
TEST(AgentReportTest, BusyAsTheFirstReportIsStoredWithoutDates) {
    MemoryHealthMarks marks;
    AgentReports::record(Outcome::busy(), {}, at("2025-06-10 09:00:00.000"), marks);
    EXPECT_EQ(stored(marks), R"({"at":1749546000.0,"outcome":{"busy":{}},"refused":[]})");
}

// Text that does not parse is treated like an empty store: there is no lastMeasured to carry, and
// the offline launch opens a new run of failures at its own time.
TEST(AgentReportTest, AnUnreadableStoredReportCountsAsNone) {
    MemoryHealthMarks marks;
    marks.set("not json", key);
    const AgentReport report =
        AgentReports::record(Outcome::offline(), {}, at("2025-06-10 09:00:00.000"), marks);
    EXPECT_EQ(report.lastMeasured, std::nullopt);
    EXPECT_EQ(report.failingSince, report.at);
}

TEST(AgentReportTest, ReadingTakesTheStoredFormAndRefusesEverythingElse) {
    // Unknown keys are ignored, both at the top and beside a known outcome, so a text with
    // additions still reads. Two known outcomes at once, or an unknown one alone, give nothing.
    // at, outcome and refused are required and must have the right type, and failed and keychain
    // need their full payload: keychain without locked does not read.
    const struct {
        const char* text;
        std::optional<Outcome> outcome;  // nothing: the text does not read
    } cases[] = {
        {R"({"at":1,"outcome":{"started":{}},"refused":[]})", Outcome::started()},
        {R"({"at":1,"outcome":{"offline":{},"later":1},"refused":[],"extra":true})", Outcome::offline()},
        {R"({"at":1.5,"outcome":{"failed":{"_0":"why"}},"refused":["a"]})", Outcome::failed("why")},
        {R"({"at":1,"outcome":{"keychain":{"_0":["appleads","googleplay"],"locked":true}},"refused":[]})",
         Outcome::keychain({"appleads", "googleplay"}, true)},
        {R"({"at":1,"outcome":{"measured":{},"busy":{}},"refused":[]})", std::nullopt},
        {R"({"at":1,"outcome":{"later":{}},"refused":[]})", std::nullopt},
        {R"({"at":1,"outcome":{"failed":{}},"refused":[]})", std::nullopt},
        {R"({"at":1,"outcome":{"keychain":{"_0":["a"]}},"refused":[]})", std::nullopt},
        {R"({"outcome":{"measured":{}},"refused":[]})", std::nullopt},
        {R"({"at":1,"refused":[]})", std::nullopt},
        {R"({"at":1,"outcome":{"measured":{}}})", std::nullopt},
        {R"({"at":"2025","outcome":{"measured":{}},"refused":[]})", std::nullopt},
        {R"({"at":1,"outcome":{"measured":{}},"refused":[3]})", std::nullopt},
        {R"([1])", std::nullopt},
    };
    for (const auto& c : cases) {
        MemoryHealthMarks marks;
        marks.set(std::string(c.text), key);
        const std::optional<AgentReport> report = AgentReports::read(marks);
        // ASSERT stops at the first mismatch, so below this line a report that was read implies an
        // expected outcome, and dereferencing c.outcome is valid.
        ASSERT_EQ(report.has_value(), c.outcome.has_value()) << c.text;
        if (report) {
            EXPECT_EQ(report->outcome, *c.outcome) << c.text;
        }
    }
}

// Dates may come without a fraction: 1749900000 reads as whole seconds, and 1749800000.5 as 500
// milliseconds past the second.
TEST(AgentReportTest, ReadingKeepsOptionalDatesAndFractions) {
    const std::optional<AgentReport> report = AgentReports::parse(
        R"({"at":1749988800.25,"failingSince":1749900000,"lastMeasured":1749800000.5,"outcome":{"offline":{}},"refused":["x"]})");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->at, at("2025-06-15 12:00:00.250"));
    EXPECT_EQ(report->failingSince, Instant(std::chrono::seconds(1749900000)));
    EXPECT_EQ(report->lastMeasured, Instant(std::chrono::milliseconds(1749800000500)));
    EXPECT_EQ(report->refused, std::vector<std::string>{"x"});
}

TEST(AgentReportTest, KeychainOutcomeKeepsItsStoredForm) {
    // The empty braces leave refused empty and both dates unset, which is why the text below holds
    // "refused":[] and no date but at.
    const AgentReport report{
        at("2025-06-15 00:00:00.000"), Outcome::keychain({"appleads"}, false), {}, {}, {}};
    const std::optional<std::string> text = AgentReports::storedText(report);
    EXPECT_EQ(
        text,
        R"({"at":1749945600.0,"outcome":{"keychain":{"_0":["appleads"],"locked":false}},"refused":[]})");
    EXPECT_EQ(AgentReports::parse(*text), report);
}

TEST(AgentReportTest, AReportThatCannotBeEncodedIsNotStoredButAnswered) {
    MemoryHealthMarks marks;
    AgentReports::record(Outcome::measured(), {}, at("2025-06-10 08:00:00.000"), marks);
    const std::string before = *stored(marks);
    // The byte 0xff never occurs in valid UTF-8, so this report has no JSON form. The caller still
    // gets the new report, while the store keeps the measured one from 08:00. The space after \xff
    // matters: a hex digit there would be taken into the escape.
    const AgentReport report =
        AgentReports::record(Outcome::failed("bad \xff text"), {}, at("2025-06-10 09:00:00.000"), marks);
    EXPECT_EQ(report.outcome.failure(), "bad \xff text");
    EXPECT_EQ(*stored(marks), before);
}

// Order is that of first appearance, not sorted: b shows up again last but keeps second place.
TEST(AgentReportTest, OnceKeepsEachNameAtItsFirstPlace) {
    EXPECT_EQ(AgentLaunchEnd::once({"a", "b", "a", "c", "b"}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(AgentLaunchEnd::once({}), std::vector<std::string>{});
}

TEST_F(AgentLaunchEndTest, StartedThenMeasuredRecordsTheRefusedAccountsOnce) {
    const Instant start = at("2025-06-15 06:00:00.000");
    EXPECT_EQ(end(start).started().outcome, Outcome::started());
    // Account a is refused twice with different codes. The report keeps names without codes, so
    // the two entries fold into one.
    const std::vector<Keychain::Refusal> refusals = {{"a", -25300}, {"b", 1}, {"a", 2}};
    const AgentReport report =
        end(start + std::chrono::minutes(5)).ran(AgentOutcome{2, false, false}, refusals);
    EXPECT_EQ(report.outcome, Outcome::measured());
    EXPECT_EQ(report.refused, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(report.lastMeasured, start + std::chrono::minutes(5));
    EXPECT_TRUE(sink->notes().empty());
}

TEST_F(AgentLaunchEndTest, LockHeldRecordsBusyWithoutANotice) {
    const AgentReport first = end(at("2025-06-15 06:00:00.000")).started();
    // The refusal of a is dropped along with the busy outcome, since the started report is
    // answered whole.
    const AgentReport busy = end(at("2025-06-15 06:01:00.000")).ran(AgentOutcome{0, false, true}, {{"a", 1}});
    EXPECT_EQ(busy, first);
    EXPECT_TRUE(sink->notes().empty());
}

// The last measurement is 24 hours old and the failing has only just begun, so neither reaches the
// 26 hours after which a notice is due. The day mark must stay unset too, or it would hold back a
// later notice.
TEST_F(AgentLaunchEndTest, FirstOfflineAfterASuccessStartsFailingWithoutANotice) {
    end(at("2025-06-14 06:00:00.000")).ran(AgentOutcome{1, false, false}, {});
    const Instant when = at("2025-06-15 06:00:00.000");
    const AgentReport report = offlineAt(when);
    EXPECT_EQ(report.outcome, Outcome::offline());
    EXPECT_EQ(report.failingSince, when);
    EXPECT_TRUE(sink->notes().empty());
    EXPECT_FALSE(marks->string("health.failureNotified"));
}

TEST_F(AgentLaunchEndTest, OfflineForMoreThanTwentySixHoursPostsTheStoppedNoteOnceADay) {
    const Instant first = at("2025-06-14 06:00:00.000");
    offlineAt(first);
    // 14 June 06:00 plus 93600 seconds is 15 June 08:00:00. The limit itself is still quiet; one
    // second more posts.
    offlineAt(first + std::chrono::seconds(93600));  // exactly 26 hours: not yet
    EXPECT_TRUE(sink->notes().empty());

    offlineAt(first + std::chrono::seconds(93601));
    // An hour later it is still 15 June, the day already marked as notified, so no second note
    // follows.
    offlineAt(first + std::chrono::seconds(93601 + 3600));
    // Nothing was ever measured in this test, so 14 June is the day of the first failure and not
    // of a last measurement.
    const std::vector<Note> expected = {
        {"Keldra",
         "Nothing measured since 14 June: the computer was offline each time it tried. Keldra tries again "
         "every 2 hours."}};
    EXPECT_EQ(sink->notes(), expected);
    EXPECT_EQ(marks->string("health.failureNotified"), "2025-06-15");
    EXPECT_EQ(FailedDays::read(*marks).at("2025-06-15"), "the computer was offline each time it tried");
}

// The day is marked only after a delivered notice. The launches at 27 and 28 hours both fall on 15
// June, so a mark set by the first would silence the second. The recorder keeps undelivered notes
// as well, hence two.
TEST_F(AgentLaunchEndTest, AnUndeliveredNoticeIsTriedAgainAtTheNextStaleLaunch) {
    const Instant first = at("2025-06-14 06:00:00.000");
    offlineAt(first);
    sink->setDelivers(false);
    offlineAt(first + std::chrono::hours(27));
    EXPECT_FALSE(marks->string("health.failureNotified"));
    sink->setDelivers(true);
    offlineAt(first + std::chrono::hours(28));
    EXPECT_EQ(sink->notes().size(), 2u);
    EXPECT_EQ(marks->string("health.failureNotified"), "2025-06-15");
}

// A failure posts at once, without the 26-hour wait of an offline launch. Its text goes unchanged
// into the report, the note and the failed days.
TEST_F(AgentLaunchEndTest, FailedRecordsTheTextAndPostsTheFailureNote) {
    const Instant when = at("2025-06-15 06:00:00.000");
    const AgentReport report =
        textcases::in(UILanguage::en, [&] { return end(when).failed("the disk is full"); });
    EXPECT_EQ(report.outcome, Outcome::failed("the disk is full"));
    EXPECT_EQ(report.failingSince, when);
    const std::vector<Note> expected = {
        {"Keldra", "Measuring failed: the disk is full. Keldra tries again within 2 hours."}};
    EXPECT_EQ(sink->notes(), expected);
    EXPECT_EQ(FailedDays::read(*marks).at("2025-06-15"), "the disk is full");
    EXPECT_EQ(AgentReports::read(*marks), report);
}

TEST(MeasuringTextsTest, OfflineReasonAndStoppedNote) {
    // Each text is passed as a lambda so that it is built under the language being checked.
    // Without a day the sentence changes to "Nothing measured yet" instead of leaving a gap, and a
    // given day is shown without its year.
    textcases::expectBothLanguages({
        {"offlineReason", [] { return Strings::Measuring::offlineReason(); },
         "the computer was offline each time it tried", "l'ordinateur était hors ligne à chaque essai"},
        {"stoppedNote without a day", [] { return Strings::Measuring::stoppedNote(std::nullopt, "why"); },
         "Nothing measured yet: why. Keldra tries again every 2 hours.",
         "Rien n'a encore été mesuré : why. Keldra réessaie toutes les 2 heures."},
        {"stoppedNote with a day", [] { return Strings::Measuring::stoppedNote(day("2025-03-01"), "why"); },
         "Nothing measured since 1 March: why. Keldra tries again every 2 hours.",
         "Rien n'a été mesuré depuis le 1 mars : why. Keldra réessaie toutes les 2 heures."},
    });
}
