// The diagnosis of background measuring: one problem and its fix from a snapshot of facts, rule by
// rule in their order.
#include "QuorvelCore/Agent/MeasuringHealth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/Values.h"

namespace quorvel {

// Readable failures: the kind's case number, the fix's and whether a date is carried.
void PrintTo(const MeasuringProblem& problem, std::ostream* out) {
    *out << "{kind " << static_cast<int>(problem.kind.name()) << ", fix "
         << (problem.fix ? std::to_string(static_cast<int>(problem.fix->kind())) : "none")
         << ", lastMeasured " << (problem.lastMeasured ? "set" : "none") << "}";
}

namespace {

using namespace std::chrono_literals;
using Kind = MeasuringProblem::Kind;
using Outcome = AgentReport::Outcome;

// Every time in this file is an offset from this fixed instant, so the results do not depend on
// the real clock or on how long a test runs.
const Instant now = testvalues::at("2026-03-10 12:00:00.000");
// Used both as the installed and as the expected program, so the two match until a case changes
// one of them.
const std::string agent = "/usr/lib/keldra/quorvel-agent";

// Healthy apart from what a case changes: in an applications folder, installed with the expected
// program, which exists, timer loaded, nothing running, last exit 0, measured two hours ago.
MeasuringFacts healthy() {
    MeasuringFacts facts;
    facts.placement = AppPlacement::applications();
    facts.installedProgram = agent;
    facts.expectedProgram = agent;
    facts.programExists = true;
    facts.loaded = true;
    facts.running = false;
    facts.lastExit = 0;
    facts.approval = BackgroundApproval::unknown;
    // Two hours lies well inside the 26-hour limit, so no case reads as silent unless it moves
    // this date or the report's. Cases that leave it alone expect it back as the problem's date,
    // under the name two.
    facts.lastRun = now - 2h;
    facts.now = now;
    return facts;
}

// Builds a report whose own time is one hour before now, whatever the outcome. With lastMeasured
// left out the report carries no measurement, so a diagnosis has to take its date from
// facts.lastRun.
AgentReport report(Outcome outcome, std::optional<Instant> lastMeasured = std::nullopt,
                   std::vector<std::string> refused = {}) {
    return AgentReport{now - 1h, std::move(outcome), lastMeasured, std::nullopt, std::move(refused)};
}

// Builds an expected value. It shares its name with MeasuringHealth::problem, which is why the
// tests always write the class in front when they mean the diagnosis itself.
MeasuringProblem problem(Kind kind, std::optional<Instant> lastMeasured, MeasuringFix fix) {
    return MeasuringProblem{std::move(kind), lastMeasured, std::move(fix)};
}

struct Case {
    std::string what;
    // Edits a healthy snapshot in place, so a case states only the facts that differ.
    std::function<void(MeasuringFacts&)> change;
    // Empty when the facts must give no diagnosis.
    std::optional<MeasuringProblem> expected;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // A fresh snapshot for each case keeps one case's changes from reaching the next.
        // EXPECT_EQ does not stop the loop, so one run reports every failing case by its label.
        MeasuringFacts facts = healthy();
        c.change(facts);
        EXPECT_EQ(MeasuringHealth::problem(facts), c.expected) << c.what;
    }
}

TEST(MeasuringHealth, HealthyFactsHaveNoProblem) {
    EXPECT_EQ(MeasuringHealth::problem(healthy()), std::nullopt);
}

// Many of these cases break more than one rule at once, and the expected kind shows which rule is
// asked first. Moving a rule in the diagnosis changes these answers even when each rule on its own
// stays correct.
TEST(MeasuringHealth, InstallationRules) {
    const std::optional<Instant> two = now - 2h;
    expectCases({
        {"unbundled is never diagnosed",
         [](auto& f) {
             // A cleared installedProgram alone gives notInstalled, as a later case shows. No
             // problem is expected here, so the unbundled placement has to end the diagnosis
             // before the installation is looked at.
             f.placement = AppPlacement::unbundled();
             f.installedProgram.reset();
         },
         std::nullopt},
        {"elsewhere", [](auto& f) { f.placement = AppPlacement::elsewhere("/home/me/Downloads"); },
         problem(Kind::outsideApplications(), two, MeasuringFix::moveToApplications())},
        {"translocated", [](auto& f) { f.placement = AppPlacement::translocated(); },
         problem(Kind::outsideApplications(), two, MeasuringFix::moveToApplications())},
        {"not loaded and approval needed",
         [](auto& f) {
             // Three facts compete: a timer not loaded, no installed program and approval needed.
             // backgroundOff must win over notLoaded and notInstalled. The next case keeps the
             // timer loaded and shows that needing approval is no problem by itself.
             f.loaded = false;
             f.approval = BackgroundApproval::requiresApproval;
             f.installedProgram.reset();
         },
         problem(Kind::backgroundOff(), two, MeasuringFix::openLoginItems())},
        {"approval needed but loaded goes on",
         [](auto& f) { f.approval = BackgroundApproval::requiresApproval; }, std::nullopt},
        {"not installed even though the report measured",
         [](auto& f) {
             // The report's measurement at now - 1h is later than lastRun at now - 2h, so the
             // problem carries the report's date. A recent measurement does not hide the missing
             // installation.
             f.installedProgram.reset();
             f.report = report(Outcome::measured(), now - 1h);
         },
         problem(Kind::notInstalled(), now - 1h, MeasuringFix::reinstall())},
        {"expected program absent", [](auto& f) { f.expectedProgram.reset(); },
         problem(Kind::programMissing(), two, MeasuringFix::reinstall())},
        {"installed program differs by one character", [](auto& f) { f.installedProgram = agent + "2"; },
         problem(Kind::programMissing(), two, MeasuringFix::reinstall())},
        {"installed program gone", [](auto& f) { f.programExists = false; },
         problem(Kind::programMissing(), two, MeasuringFix::reinstall())},
        {"timer not loaded", [](auto& f) { f.loaded = false; },
         problem(Kind::notLoaded(), two, MeasuringFix::reinstall())},
        {"installation problems come before a failed report",
         [](auto& f) {
             // Either change alone would give a problem, notLoaded or failed. The report here has
             // no measurement, so the date stays that of lastRun.
             f.loaded = false;
             f.report = report(Outcome::failed("boom"));
         },
         problem(Kind::notLoaded(), two, MeasuringFix::reinstall())},
    });
}

// The limit is pinned from both sides. The changes use silentAfter, but the expected date is
// written out: 26 * 3600 = 93,600 seconds, plus one is 93,601. Changing the constant therefore
// fails the second case.
TEST(MeasuringHealth, SilenceStartsStrictlyAfter26Hours) {
    expectCases({
        {"exactly 26 hours", [](auto& f) { f.lastRun = now - MeasuringHealth::silentAfter; }, std::nullopt},
        {"one second more", [](auto& f) { f.lastRun = now - MeasuringHealth::silentAfter - 1s; },
         problem(Kind::silent(), now - 93'601s, MeasuringFix::measureNow())},
        {"the report's measurement is later than the last run",
         [](auto& f) {
             // 40 hours alone would be silent. The later of the two dates counts, and 3 hours is
             // within the limit.
             f.lastRun = now - 40h;
             f.report = report(Outcome::measured(), now - 3h);
         },
         std::nullopt},
        {"the last run is later than the report's",
         [](auto& f) {
             // The later date is now lastRun, but 30 hours is still over 26, so the agent is
             // silent and the problem carries the 30-hour date, not the 50-hour one.
             f.lastRun = now - 30h;
             f.report = report(Outcome::measured(), now - 50h);
         },
         problem(Kind::silent(), now - 30h, MeasuringFix::measureNow())},
        {"nothing ever measured is never silent", [](auto& f) { f.lastRun.reset(); }, std::nullopt},
        {"a running agent is not silent",
         [](auto& f) {
             // The same 30 hours that count as silence in the case before are accepted while the
             // agent runs.
             f.lastRun = now - 30h;
             f.running = true;
         },
         std::nullopt},
    });
}

// These cases start from a sound installation, so only the report, the exit status and the age of
// the last measurement decide.
TEST(MeasuringHealth, ReportAndExitRules) {
    const std::optional<Instant> two = now - 2h;
    expectCases({
        {"keychain outcome blocks",
         [](auto& f) {
             // The outcome's accounts and its flag pass into the problem, and the accounts pass
             // into the fix as well. The last true marks a refusal that was the outcome itself;
             // accounts merely listed as refused beside another outcome give false there, as a
             // later case expects.
             f.report = report(Outcome::keychain({"asc", "play"}, true));
         },
         problem(Kind::keychain({"asc", "play"}, true, true), two,
                 MeasuringFix::resaveKeys({"asc", "play"}))},
        {"failed with the agent's text",
         [](auto& f) { f.report = report(Outcome::failed("the disk is full")); },
         problem(Kind::failed("the disk is full"), two, MeasuringFix::measureNow())},
        {"offline 10 hours ago",
         [](auto& f) {
             // With lastRun cleared, the report's measurement is the only date. Being offline for
             // 10 hours is tolerated.
             f.lastRun.reset();
             f.report = report(Outcome::offline(), now - 10h);
         },
         std::nullopt},
        {"offline 27 hours ago",
         [](auto& f) {
             // 27 hours is past the 26-hour limit, yet the answer is offline and not silent: the
             // reported outcome names the cause and is preferred.
             f.lastRun.reset();
             f.report = report(Outcome::offline(), now - 27h);
         },
         problem(Kind::offline(), now - 27h, MeasuringFix::measureNow())},
        {"busy goes on", [](auto& f) { f.report = report(Outcome::busy(), now - 1h); }, std::nullopt},
        {"last exit not 0", [](auto& f) { f.lastExit = 1; },
         problem(Kind::failed(std::nullopt), two, MeasuringFix::measureNow())},
        {"last exit not 0 while running",
         [](auto& f) {
             // An exit status of 1 alone gives failed, as the case before shows. While the agent
             // runs, that status is passed over.
             f.lastExit = 1;
             f.running = true;
         },
         std::nullopt},
        {"last exit unknown", [](auto& f) { f.lastExit.reset(); }, std::nullopt},
        {"a failed exit comes before silence",
         [](auto& f) {
             // Both rules apply: an exit status of 2 and 30 hours without a measurement. failed
             // wins, without a text because no report supplied one, and the date is still the old
             // measurement's.
             f.lastExit = 2;
             f.lastRun = now - 30h;
         },
         problem(Kind::failed(std::nullopt), now - 30h, MeasuringFix::measureNow())},
        {"refused beside another outcome does not block",
         [](auto& f) { f.report = report(Outcome::measured(), now - 1h, {"asc"}); },
         problem(Kind::keychain({"asc"}, false, false), now - 1h, MeasuringFix::resaveKeys({"asc"}))},
        {"silence comes before refused accounts",
         [](auto& f) {
             // The report's 30 hours make the agent silent and its refused account would give a
             // keychain problem. Silence must be answered first.
             f.lastRun.reset();
             f.report = report(Outcome::started(), now - 30h, {"asc"});
         },
         problem(Kind::silent(), now - 30h, MeasuringFix::measureNow())},
    });
}

TEST(MeasuringHealth, NoMeasurementMeansNoDateOnAnyProblem) {
    MeasuringFacts facts = healthy();
    // healthy() sets no report either, so no source of a date is left and the problem must carry
    // none, not some default instant.
    facts.lastRun.reset();
    facts.loaded = false;
    EXPECT_EQ(MeasuringHealth::problem(facts),
              problem(Kind::notLoaded(), std::nullopt, MeasuringFix::reinstall()));
}

TEST(MeasuringHealth, ProblemsCompareByKindPayloadDateAndFix) {
    // The comparisons below each change one part of this value, so a field left out of the
    // equality operator fails the line that varies it.
    const MeasuringProblem a = problem(Kind::failed("x"), now, MeasuringFix::measureNow());
    EXPECT_EQ(a, problem(Kind::failed("x"), now, MeasuringFix::measureNow()));
    EXPECT_NE(a, problem(Kind::failed("y"), now, MeasuringFix::measureNow()));
    EXPECT_NE(a, problem(Kind::failed(std::nullopt), now, MeasuringFix::measureNow()));
    EXPECT_NE(a, problem(Kind::failed("x"), now - 1s, MeasuringFix::measureNow()));
    EXPECT_NE(a, problem(Kind::failed("x"), now, MeasuringFix::reinstall()));
    // Only the last flag differs, so equality has to cover it as well as the accounts.
    EXPECT_NE(Kind::keychain({"a"}, false, true), Kind::keychain({"a"}, false, false));
    EXPECT_EQ(Kind::offline().name(), Kind::Name::offline);
    EXPECT_EQ(Kind::keychain({"a"}, true, false).keychainRefusal()->locked, true);
}

TEST(MeasuringFacts, FromWhatLaunchAgentRead) {
    const AgentReport stored = report(Outcome::measured(), now - 1h);
    // When nothing could be read about the agent, the fields taken from it become empty or false,
    // while the expected program, the report, the last run and now still come through from the
    // arguments.
    MeasuringFacts unknown = MeasuringFacts::from(LaunchAgent::Facts::unknown(), AppPlacement::applications(),
                                                  agent, stored, now - 2h, now);
    EXPECT_EQ(unknown.installedProgram, std::nullopt);
    EXPECT_FALSE(unknown.programExists);
    EXPECT_FALSE(unknown.loaded);
    EXPECT_FALSE(unknown.running);
    EXPECT_EQ(unknown.lastExit, std::nullopt);
    EXPECT_EQ(unknown.approval, BackgroundApproval::unknown);
    EXPECT_EQ(unknown.expectedProgram, agent);
    EXPECT_EQ(unknown.report, stored);
    EXPECT_EQ(unknown.lastRun, now - 2h);
    EXPECT_EQ(unknown.now, now);
    // These facts also say that the timer is not loaded and the program does not exist, but
    // notInstalled is asked before both.
    EXPECT_EQ(MeasuringHealth::problem(unknown)->kind, Kind::notInstalled());

    LaunchAgent::Facts read;
    read.installed = LaunchAgent::Installed{agent, {9, 7}};
    read.programExists = true;
    // This one status supplies loaded, running and the last exit status of 4.
    read.status = LaunchAgent::Status{true, std::nullopt, 4, std::nullopt};
    MeasuringFacts facts =
        MeasuringFacts::from(read, AppPlacement::current(), agent, std::nullopt, now - 2h, now);
    EXPECT_EQ(facts.installedProgram, agent);
    EXPECT_TRUE(facts.programExists);
    EXPECT_TRUE(facts.loaded);
    EXPECT_TRUE(facts.running);
    EXPECT_EQ(facts.lastExit, 4);
    // current() is asked about the test program itself and is expected to equal applications()
    // where these tests run.
    EXPECT_EQ(facts.placement, AppPlacement::applications());
    // An exit status of 4 would read as failed, but running is true, so the facts have no problem.
    EXPECT_EQ(MeasuringHealth::problem(facts), std::nullopt);
}

}  // namespace
}  // namespace quorvel
