// The agent's systemd units: their exact texts, the systemctl calls in order (against a fake
// systemctl first on PATH), the installation read back, the refusals, and systemd's own verdict on
// the units where systemd-analyze is installed.
#include "QuorvelCore/Runtime/LaunchAgent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Strings/LaunchAgent.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {

namespace LaunchAgent {
// Readable failures instead of the bytes of the record.
void PrintTo(const Status& status, std::ostream* out) {
    *out << "{running " << status.running << ", lastExit "
         << (status.lastExit ? std::to_string(*status.lastExit) : "none") << ", startedAt "
         << (status.startedAt ? std::to_string(*status.startedAt) : "none") << "}";
}
}  // namespace LaunchAgent

namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testvalues::thrown;

// Both unit names are written out here, not taken from LaunchAgent, so comparing them with
// timerName() and serviceName() is a real check. A rename must be made here too.
const std::string timer = "app.keldra.agent.timer";
const std::string service = "app.keldra.agent.service";
// The one query that covers both units. The adjacent literals join without a space inside the
// property list, because calls() compares the whole argument line as one text. Asking for Id lets
// systemdStatus tell the timer's block from the service's.
const std::string show =
    "--user show app.keldra.agent.timer app.keldra.agent.service "
    "--property=Id,LoadState,UnitFileState,ActiveState,ExecMainStatus,"
    "ExecMainStartTimestampMonotonic";

using testfiles::lines;
using testfiles::writeProgram;

// Private homes, no moved data folder, and the fake systemctl first on PATH.
class AgentUnits : public ::testing::Test {
  protected:
    // The old PATH stays behind the fake's folder, so the scripts can still find ordinary tools,
    // while a search for systemctl meets the fake first. The value is put together before path_ is
    // constructed, so getenv still sees the PATH from outside the test.
    AgentUnits()
        : home_("HOME", (temp_.path() / "home").string()),
          config_("XDG_CONFIG_HOME", (temp_.path() / "config").string()),
          data_("XDG_DATA_HOME", (temp_.path() / "data").string()),
          moved_("QUORVEL_DATA_DIR", std::nullopt),
          path_("PATH",
                bin().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {
        quorvel::testing::installSystemctl(bin());
        // The agent's folder name holds a space, so every test that installs agent() also depends
        // on the quoting of ExecStart.
        writeProgram(agent(), "#!/bin/sh\nexit 0\n");
    }

    fs::path bin() const { return temp_.path() / "bin"; }
    fs::path agent() const { return temp_.path() / "Keldra Agent" / "quorvel-agent"; }
    fs::path units() const { return temp_.path() / "config" / "systemd" / "user"; }
    fs::path note() const { return temp_.path() / "data" / "app.keldra" / "agent-task.json"; }
    fs::path logs() const { return temp_.path() / "data" / "app.keldra" / "Logs"; }

    // The log grows through the whole test, one line per systemctl call in the order made. A query
    // such as installed() adds to it as well, so exact lists are compared before anything else is
    // asked.
    std::vector<std::string> calls() const { return lines(testfiles::text(bin() / "calls")); }
    // Makes the fake answer differently (see the script's head).
    void answer(const std::string& file, const std::string& text) const {
        // An answer stays in force until the test ends. A file named "fail-" and a systemctl verb
        // makes that verb fail with the text as its output, "show" replaces the whole reply to the
        // query, and "state-" and a unit sets the properties shown for that unit.
        testfiles::write(bin() / file, text);
    }

    // Must stay declared before the variables: members are constructed in the order of
    // declaration, and the values of home_, config_, data_ and path_ are built from temp_.path().
    // It is also destroyed after them.
    TempFolder temp_;
    ScopedVariable home_, config_, data_, moved_, path_;
};

TEST(AgentUnitTexts, ServiceAndTimerLineByLine) {
    EXPECT_EQ(LaunchAgent::label(), "app.keldra.agent");
    EXPECT_EQ(LaunchAgent::serviceName(), service);
    EXPECT_EQ(LaunchAgent::timerName(), timer);
    // Only the program's path stands inside the quotes. The arguments follow outside them, or
    // systemd would take them as part of the file name.
    EXPECT_EQ(LaunchAgent::serviceUnit("/usr/lib/keldra/quorvel-agent"),
              "[Unit]\n"
              "Description=Keldra's daily measurement of your keywords\n"
              "\n"
              "[Service]\n"
              "Type=oneshot\n"
              "ExecStart=\"/usr/lib/keldra/quorvel-agent\" run --trigger schedule\n"
              "TimeoutStartSec=4h\n"
              "Nice=5\n");
    // The timer starts the service more often than once a day: at 09:07, a minute after the user's
    // systemd starts, and two hours after the service was last activated. Persistent=true concerns
    // the OnCalendar line alone and makes up for a time missed while the timer was inactive.
    EXPECT_EQ(LaunchAgent::timerUnit(9, 7),
              "[Unit]\n"
              "Description=Keldra's daily measurement\n"
              "\n"
              "[Timer]\n"
              "OnCalendar=*-*-* 09:07:00\n"
              "OnStartupSec=1min\n"
              "OnUnitActiveSec=2h\n"
              "Persistent=true\n"
              "Unit=app.keldra.agent.service\n"
              "\n"
              "[Install]\n"
              "WantedBy=timers.target\n");
}

// The first two rows are the ends of the range that install accepts, 00:00 and 23:59. The third
// has one digit in both numbers, so 7 and 5 must come out as 07:05.
TEST(AgentUnitTexts, CalendarLineHasTwoDigitsEach) {
    const struct {
        int64_t hour, minute;
        std::string line;
    } cases[] = {{0, 0, "OnCalendar=*-*-* 00:00:00"},
                 {23, 59, "OnCalendar=*-*-* 23:59:00"},
                 {7, 5, "OnCalendar=*-*-* 07:05:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(lines(LaunchAgent::timerUnit(c.hour, c.minute))[4], c.line) << c.hour << ":" << c.minute;
}

// Backslash, quotation mark and percent sign are each escaped once; the percent sign is doubled
// because systemd expands specifiers such as %h. The last row fixes the order: for a backslash, a
// quotation mark and a percent sign, escaping the mark before the backslash would double the
// backslash just added and end the quoted text early.
TEST(AgentUnitTexts, ExecStartEscapesInsideTheQuotes) {
    const struct {
        std::string program, line;
    } cases[] = {
        {"/opt/Keldra Agent/quorvel-agent",
         "ExecStart=\"/opt/Keldra Agent/quorvel-agent\" run --trigger schedule"},
        {"/opt/a\"b", "ExecStart=\"/opt/a\\\"b\" run --trigger schedule"},
        {"/opt/a\\b", "ExecStart=\"/opt/a\\\\b\" run --trigger schedule"},
        {"/opt/100%x", "ExecStart=\"/opt/100%%x\" run --trigger schedule"},
        {"/opt/\\\"%", "ExecStart=\"/opt/\\\\\\\"%%\" run --trigger schedule"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(LaunchAgent::serviceUnit(c.program))[5], c.line) << c.program;
}

// The note is the record that install leaves beside the units, with the program's plain path and
// the time. Its text is compared byte for byte, including the escaped slashes.
TEST(AgentUnitTexts, NoteIsCompactInOrderWithSlashesEscaped) {
    const LaunchAgent::Note note{"/opt/k/quorvel-agent", 9, 7};
    EXPECT_EQ(note.text(), R"({"program":"\/opt\/k\/quorvel-agent","hour":9,"minute":7})");
    EXPECT_EQ(LaunchAgent::Note::parse(note.text()), note);
    // Reading is looser than writing: keys may come in another order, slashes may be unescaped,
    // and an unknown key is passed over.
    EXPECT_EQ(LaunchAgent::Note::parse(R"({"minute":7,"hour":9,"program":"/opt/k/quorvel-agent","x":1})"),
              note);
    // All three keys are required and the hour must be a number, so "9" in quotes is refused. A
    // broken note gives no value at all, never a partly filled one.
    for (const char* broken :
         {R"({"hour":9,"minute":7})", R"({"program":"/a","minute":7})", R"({"program":"/a","hour":9})",
          R"({"program":"/a","hour":"9","minute":7})", "not json", "[]", ""})
        EXPECT_EQ(LaunchAgent::Note::parse(broken), std::nullopt) << broken;
}

TEST_F(AgentUnits, InstallWritesUnitsRecordAndCallsSystemctlInOrder) {
    LaunchAgent::install(agent(), 9, 7, logs());

    // The order matters to systemd: it has to reload before it knows the new files, and enabling
    // comes before the restart that re-arms a timer already running with an old time. The final
    // show is install's own check that the timer was taken.
    EXPECT_EQ(calls(), (std::vector<std::string>{"--user daemon-reload", "--user enable --now " + timer,
                                                 "--user restart " + timer, show}));
    EXPECT_EQ(testfiles::text(units() / service), LaunchAgent::serviceUnit(agent().string()));
    EXPECT_EQ(testfiles::text(units() / timer), LaunchAgent::timerUnit(9, 7));
    EXPECT_EQ(testfiles::text(note()), (LaunchAgent::Note{agent().string(), 9, 7}.text()));
    EXPECT_TRUE(fs::is_directory(logs()));

    // The program comes back as the plain path, without the quoting of the unit file.
    const LaunchAgent::Installed expected{agent().string(), {9, 7}};
    EXPECT_EQ(LaunchAgent::installed(), expected);
    EXPECT_EQ(LaunchAgent::installedSchedule(), (LaunchAgent::Schedule{9, 7}));
    // A status that holds a value means the timer is loaded and enabled. Its empty fields mean
    // that the service has not run yet.
    EXPECT_EQ(LaunchAgent::status(), (LaunchAgent::Status{false, std::nullopt, std::nullopt, std::nullopt}));
}

// Midnight is used for the second time because both of its numbers are 0, which must count as a
// time and not as a missing one. The timer file and the record both have to change, as the
// schedule is read back from the installation.
TEST_F(AgentUnits, InstallingAgainRewritesTheTime) {
    LaunchAgent::install(agent(), 9, 7, logs());
    LaunchAgent::install(agent(), 0, 0, logs());
    EXPECT_EQ(lines(testfiles::text(units() / timer))[4], "OnCalendar=*-*-* 00:00:00");
    EXPECT_EQ(LaunchAgent::installedSchedule(), (LaunchAgent::Schedule{0, 0}));
}

// 24 and 60 are the first values past the range and -1 the last before it, each paired with a
// valid 0, so the hour and the minute are checked separately.
TEST_F(AgentUnits, BadTimeTouchesNothing) {
    const struct { int64_t hour, minute; } cases[] = {{24, 0}, {0, 60}, {-1, 0}, {0, -1}, {99, 99}};
    for (const auto& c : cases) {
        auto error =
            thrown<LaunchAgent::Error>([&] { LaunchAgent::install(agent(), c.hour, c.minute, logs()); });
        ASSERT_TRUE(error) << c.hour << ":" << c.minute;
        EXPECT_EQ(*error, LaunchAgent::Error::badTime());
    }
    EXPECT_FALSE(fs::exists(units()));
    EXPECT_FALSE(fs::exists(logs()));
    EXPECT_FALSE(fs::exists(note()));
    // The fake makes this file at its first call, so its absence shows that systemctl was not run
    // even once.
    EXPECT_FALSE(fs::exists(bin() / "calls"));
}

// systemd runs the executable of ExecStart literally and refuses quotes, backslashes and control
// characters in it; a "$" would reach argv[0] as a variable, and doubling it names another file.
TEST_F(AgentUnits, PathsSystemdWouldNotRunAreRefusedBeforeAnythingIsWritten) {
    const std::string folder = (temp_.path() / "x").string();
    // The newline in the first path would start a second directive in the unit file. The bytes
    // \xe9 are not valid UTF-8 where they stand. The last two rows are a relative path and an
    // empty one, since ExecStart has to name the program absolutely.
    for (const std::string& program :
         {folder + "/agent\nExecStartPre=/bin/evil", folder + "/a\rb", folder + "/a\tb", folder + "/$HOME",
          folder + "/${HOME}", folder + "/a\"b", folder + "/a\\b", folder + "/a'b", folder + "/a\x7f",
          folder + "/\xe9t\xe9", std::string("relative/quorvel-agent"), std::string()}) {
        auto error = thrown<LaunchAgent::Error>([&] { LaunchAgent::install(program, 9, 7, logs()); });
        ASSERT_TRUE(error) << program;
        // A refused path shares its kind with a failed systemctl call; only a bad time and a timer
        // that is not loaded have errors of their own.
        EXPECT_EQ(error->kind(), LaunchAgent::Error::Kind::launchctl) << program;
    }
    EXPECT_FALSE(fs::exists(units()));
    EXPECT_FALSE(fs::exists(note()));
    EXPECT_FALSE(fs::exists(bin() / "calls"));
}

// Unlike the paths refused above, a space and a percent sign can be written so that systemd runs
// the right file. "Keldra 100%" becomes "Keldra 100%%" in the unit.
TEST_F(AgentUnits, ProgramPathWithSpacesAndPercentInstalls) {
    const fs::path program = temp_.path() / "Keldra 100%" / "quorvel-agent";
    writeProgram(program, "#!/bin/sh\nexit 0\n");
    LaunchAgent::install(program, 9, 7, logs());
    EXPECT_EQ(lines(testfiles::text(units() / service))[5],
              "ExecStart=\"" + (temp_.path() / "Keldra 100%%" / "quorvel-agent").string() +
                  "\" run --trigger schedule");
    // The percent sign is single again here: callers get a path they can open, not the escaped
    // text of the unit.
    EXPECT_EQ(LaunchAgent::installed()->program, program.string());
}

// The restart is the third of four calls. All four being logged shows that install goes on to the
// final check, and that check decides whether the installation counts.
TEST_F(AgentUnits, FailedReArmIsIgnored) {
    answer("fail-restart", "Job failed\n");
    LaunchAgent::install(agent(), 9, 7, logs());
    EXPECT_EQ(calls().size(), 4u);
    EXPECT_TRUE(LaunchAgent::installed());
}

// The error's text is the command line, a colon and the output without the blank space around it,
// so the newlines and spaces in this answer must not show up in the message.
TEST_F(AgentUnits, FailedEnableIsThrownWithTheCommandAndItsTrimmedOutput) {
    answer("fail-enable", "\n  Failed to enable unit: Access denied  \n\n");
    auto error = thrown<LaunchAgent::Error>([&] { LaunchAgent::install(agent(), 9, 7, logs()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, LaunchAgent::Error::launchctl("systemctl --user enable --now " + timer +
                                                    ": Failed to enable unit: Access denied"));
    // The steps before the failure stay; the record is written only after systemd took the units.
    EXPECT_TRUE(fs::exists(units() / service));
    EXPECT_TRUE(fs::exists(units() / timer));
    EXPECT_FALSE(fs::exists(note()));
    // Neither restart nor show follows: a failed enable ends the installation there, unlike a
    // failed restart.
    EXPECT_EQ(calls(), (std::vector<std::string>{"--user daemon-reload", "--user enable --now " + timer}));
}

// Every command succeeds here, but the query reports the timer as disabled, so systemdStatus gives
// no value and install throws notLoaded.
TEST_F(AgentUnits, TimerNotEnabledAfterInstallIsNotLoaded) {
    answer("show", "Id=" + timer + "\nLoadState=loaded\nUnitFileState=disabled\n");
    auto error = thrown<LaunchAgent::Error>([&] { LaunchAgent::install(agent(), 9, 7, logs()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, LaunchAgent::Error::notLoaded());
    // The record is written after enable and before the final check, so it outlives this failure.
    // That does no harm to readers, because installed() also asks systemd.
    EXPECT_TRUE(fs::exists(note()));
    EXPECT_EQ(LaunchAgent::installed(), std::nullopt);
}

// An installation counts only if the record can be read and systemd has the timer enabled. Each
// half is taken away in turn while the other stays in place.
TEST_F(AgentUnits, RecordAndSystemdMustAgree) {
    LaunchAgent::install(agent(), 9, 7, logs());
    // systemd lost the timer: the record alone is no installation.
    fs::remove(bin() / ("enabled-" + timer));
    // The status goes together with the installation and its schedule: with the timer gone it is
    // empty, not a status that says "not running".
    EXPECT_EQ(LaunchAgent::installed(), std::nullopt);
    EXPECT_EQ(LaunchAgent::installedSchedule(), std::nullopt);
    EXPECT_TRUE(LaunchAgent::status() == std::nullopt);

    // The timer is back but the record lacks a key, or is gone.
    testfiles::write(bin() / ("enabled-" + timer), "");
    // Nothing was installed again; the record from the first install is still there and counts
    // once more.
    EXPECT_TRUE(LaunchAgent::installed());
    // The minute is missing, so parsing the record fails as a whole, although the program and the
    // hour can be read.
    testfiles::write(note(), R"({"program":"\/a","hour":9})");
    EXPECT_EQ(LaunchAgent::installed(), std::nullopt);
    fs::remove(note());
    EXPECT_EQ(LaunchAgent::installed(), std::nullopt);
}

// The service is a oneshot with a start limit of 4h. Without --no-block, systemctl start would
// return only when the whole run had ended, and the caller would wait for it.
TEST_F(AgentUnits, KickstartQueuesOneRunWithoutWaiting) {
    LaunchAgent::install(agent(), 9, 7, logs());
    LaunchAgent::kickstart();
    EXPECT_EQ(calls().back(), "--user start --no-block " + service);

    answer("fail-start", "Failed to start app.keldra.agent.service: Unit is masked.\n");
    auto error = thrown<LaunchAgent::Error>([] { LaunchAgent::kickstart(); });
    ASSERT_TRUE(error);
    // The message names the exact command, and the newline that ended the output is gone.
    EXPECT_EQ(error->message(), "systemctl --user start --no-block " + service + ": Failed to start " +
                                    service + ": Unit is masked.");
}

TEST_F(AgentUnits, MissingSystemctl) {
    const fs::path empty = temp_.path() / "empty";
    fs::create_directories(empty);
    // This hides the fixture's PATH for the rest of the test. The one folder on it is empty, so
    // neither the fake nor a real systemctl can be found.
    ScopedVariable path("PATH", empty.string());
    auto error = thrown<LaunchAgent::Error>([] { LaunchAgent::kickstart(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, LaunchAgent::Error::launchctl("systemd: systemctl isn't on this computer"));
    // Only commands throw when systemctl is missing. Questions about the state answer with
    // nothing, so callers can show a status on a computer without systemd.
    EXPECT_EQ(LaunchAgent::status(), std::nullopt);
    EXPECT_EQ(LaunchAgent::Facts::read(), LaunchAgent::Facts::unknown());
}

// The file is on PATH and can be found, but its interpreter does not exist, so running it fails
// later than in the test above.
TEST_F(AgentUnits, SystemctlThatCannotStart) {
    writeProgram(bin() / "systemctl", "#!/nonexistent/interpreter\n");
    // The caller passes only the verb; systemctl() puts --user before it, as the message below
    // shows.
    auto error = thrown<LaunchAgent::Error>([] { LaunchAgent::systemctl({"daemon-reload"}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), LaunchAgent::Error::Kind::launchctl);
    // Whether the spawn itself fails or the child cannot exec, the call never counts as done.
    EXPECT_TRUE(error->message() == "systemd: systemctl didn't start" ||
                error->message().rfind("systemctl --user daemon-reload: ", 0) == 0)
        << error->message();
}

TEST_F(AgentUnits, FactsAskSystemdAndLookAtTheProgram) {
    EXPECT_EQ(LaunchAgent::Facts::read(), LaunchAgent::Facts::unknown());

    LaunchAgent::install(agent(), 9, 7, logs());
    // Sets what the fake reports for the service: exit status 3 and start time 123, which become
    // the last two fields of the status below.
    answer("state-" + service,
           "ActiveState=inactive\nExecMainStatus=3\nExecMainStartTimestampMonotonic=123\n");
    LaunchAgent::Facts facts = LaunchAgent::Facts::read();
    EXPECT_EQ(facts.installed, (LaunchAgent::Installed{agent().string(), {9, 7}}));
    EXPECT_TRUE(facts.programExists);
    EXPECT_EQ(facts.status, (LaunchAgent::Status{false, std::nullopt, 3, 123}));
    // The approval stays unknown even when everything else was read.
    EXPECT_EQ(facts.approval, BackgroundApproval::unknown);

    // The file is still there but has lost its execute permission, so programExists means a
    // program that can be run, not just a file at that path.
    fs::permissions(agent(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(LaunchAgent::Facts::read().programExists);
    fs::remove(agent());
    EXPECT_FALSE(LaunchAgent::Facts::read().programExists);
}

TEST(AgentUnitFacts, UnknownIsNothingRead) {
    const LaunchAgent::Facts unknown = LaunchAgent::Facts::unknown();
    EXPECT_EQ(unknown.installed, std::nullopt);
    EXPECT_FALSE(unknown.programExists);
    EXPECT_EQ(unknown.status, std::nullopt);
    EXPECT_EQ(unknown.approval, BackgroundApproval::unknown);
    EXPECT_EQ(LaunchAgent::Schedule::standard(), (LaunchAgent::Schedule{9, 7}));
}

// timerBlock has to end in a newline. The "\n" after it then makes the empty line that separates
// the two blocks; without that line, both units would be read as one block.
std::string blocks(const std::string& timerBlock, const std::string& serviceBlock) {
    return "Id=" + timer + "\n" + timerBlock + "\nId=" + service + "\n" + serviceBlock;
}

// The least a timer block must say for systemdStatus to give a value. The rows at the end of the
// table change or leave out one of these two lines and get none.
const std::string loadedTimer = "LoadState=loaded\nUnitFileState=enabled\n";

// The timer's block decides whether there is a status at all, and the service's block fills it.
// Active, activating and reloading count as running. An exit status is given only when the service
// is not running, the start time is a number other than 0, and the status fits into 32 bits:
// 4294967296 is 2^32 and is dropped, while the start time 9 beside it is kept.
TEST(SystemdStatus, ReadsTheShowOutput) {
    using Status = LaunchAgent::Status;
    // The values of Status are running, one that PrintTo leaves out and that is empty in every
    // row, the exit status and the start time. A row that fails only in the second value therefore
    // prints two texts that look the same.
    const struct {
        std::string what, output;
        std::optional<Status> status;
    } cases[] = {
        {"never ran",
         blocks(loadedTimer, "ActiveState=inactive\nExecMainStatus=0\nExecMainStartTimestampMonotonic=0\n"),
         Status{false, std::nullopt, std::nullopt, std::nullopt}},
        {"start time 0 hides the status",
         blocks(loadedTimer, "ActiveState=inactive\nExecMainStatus=1\nExecMainStartTimestampMonotonic=0\n"),
         Status{false, std::nullopt, std::nullopt, std::nullopt}},
        {"ran and failed",
         blocks(loadedTimer,
                "ActiveState=inactive\nExecMainStatus=1\nExecMainStartTimestampMonotonic=5123456\n"),
         Status{false, std::nullopt, 1, 5123456}},
        {"failed state",
         blocks(loadedTimer, "ActiveState=failed\nExecMainStatus=-2\nExecMainStartTimestampMonotonic=9\n"),
         Status{false, std::nullopt, -2, 9}},
        {"active hides the status",
         blocks(loadedTimer, "ActiveState=active\nExecMainStatus=1\nExecMainStartTimestampMonotonic=9\n"),
         Status{true, std::nullopt, std::nullopt, 9}},
        {"activating", blocks(loadedTimer, "ActiveState=activating\nExecMainStartTimestampMonotonic=9\n"),
         Status{true, std::nullopt, std::nullopt, 9}},
        {"reloading", blocks(loadedTimer, "ActiveState=reloading\n"),
         Status{true, std::nullopt, std::nullopt, std::nullopt}},
        {"status beyond 32 bits",
         blocks(loadedTimer,
                "ActiveState=inactive\nExecMainStatus=4294967296\nExecMainStartTimestampMonotonic=9\n"),
         Status{false, std::nullopt, std::nullopt, 9}},
        {"start time not a number",
         blocks(loadedTimer, "ActiveState=inactive\nExecMainStatus=1\nExecMainStartTimestampMonotonic=n/a\n"),
         Status{false, std::nullopt, std::nullopt, std::nullopt}},
        {"values are not trimmed",
         blocks(loadedTimer, "ActiveState=inactive\nExecMainStatus= 1\nExecMainStartTimestampMonotonic=9\n"),
         Status{false, std::nullopt, std::nullopt, 9}},
        {"no service block", "Id=" + timer + "\n" + loadedTimer,
         Status{false, std::nullopt, std::nullopt, std::nullopt}},
        {"service block first", "Id=" + service + "\nActiveState=active\n\nId=" + timer + "\n" + loadedTimer,
         Status{true, std::nullopt, std::nullopt, std::nullopt}},
        {"a later block replaces an earlier one",
         blocks(loadedTimer, "ActiveState=active\n") + "\nId=" + service + "\nActiveState=inactive\n",
         Status{false, std::nullopt, std::nullopt, std::nullopt}},
        {"lines without = and blocks without Id are skipped",
         "junk\n\nId=" + timer + "\nnoise\n" + loadedTimer + "\n\n\nActiveState=active\n",
         Status{false, std::nullopt, std::nullopt, std::nullopt}},
        {"timer disabled", blocks("LoadState=loaded\nUnitFileState=disabled\n", "ActiveState=active\n"),
         std::nullopt},
        {"timer not found", blocks("LoadState=not-found\nUnitFileState=enabled\n", ""), std::nullopt},
        {"timer without UnitFileState", blocks("LoadState=loaded\n", ""), std::nullopt},
        {"case matters", blocks("LoadState=Loaded\nUnitFileState=enabled\n", ""), std::nullopt},
        {"no timer block", "Id=" + service + "\nActiveState=active\n", std::nullopt},
        {"empty output", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchAgent::systemdStatus(c.output), c.status) << c.what;
}

TEST(SystemdStatus, ValueKeepsEverythingAfterTheFirstEquals) {
    // An Id holding "=" files the block under the whole rest of the line.
    const std::string output = "Id=" + timer + "\nLoadState=loaded\nUnitFileState=enabled=x\n";
    // The value is "enabled=x", which is not "enabled". Cutting it at the second "=" would report
    // a timer that is enabled.
    EXPECT_EQ(LaunchAgent::systemdStatus(output), std::nullopt);
    const std::string odd = "Id=" + timer + "=x\nLoadState=loaded\nUnitFileState=enabled\n";
    // The block belongs to a unit named with "=x" at its end, so there is no block for the timer,
    // although everything else in it is right.
    EXPECT_EQ(LaunchAgent::systemdStatus(odd), std::nullopt);
}

// The detail given to launchctl must not reach the user: its text is the same as that for
// notLoaded, in English and in French. The detail can be read through the error's message().
TEST(AgentUnitErrorTexts, BothLanguages) {
    textcases::expectBothLanguages({
        {"badTime", [] { return Strings::Errors::launchAgent(LaunchAgent::Error::badTime()); },
         "that time doesn’t exist", "cette heure n'existe pas"},
        {"notLoaded", [] { return Strings::Errors::launchAgent(LaunchAgent::Error::notLoaded()); },
         "Linux refused to start it: check that your user’s systemd is running (systemctl --user status)",
         "Linux a refusé de le lancer : vérifie que le systemd de ton utilisateur tourne (systemctl --user "
         "status)"},
        {"launchctl",
         [] { return Strings::Errors::launchAgent(LaunchAgent::Error::launchctl("secret detail")); },
         "Linux refused to start it: check that your user’s systemd is running (systemctl --user status)",
         "Linux a refusé de le lancer : vérifie que le systemd de ton utilisateur tourne (systemctl --user "
         "status)"},
    });
}

// systemd's own reading of the units, where the machine has systemd-analyze.
TEST(AgentUnitsVerified, SystemdAnalyzeAcceptsTheUnits) {
    // This test does not use the fixture, so the search goes through the machine's own PATH and
    // finds the real tool.
    const std::optional<fs::path> analyze = Linux::which("systemd-analyze");
    if (!analyze)
        GTEST_SKIP() << "systemd-analyze is not installed";
    TempFolder temp;
    const fs::path program = temp.path() / "Keldra 100% sure" / "quorvel-agent";
    // The program has to exist and be executable, because verify also checks the command that
    // ExecStart names. Its path holds a space and a percent sign, so the quoting and the doubling
    // are both judged by systemd.
    writeProgram(program, "#!/bin/sh\nexit 0\n");
    // systemd takes a unit's name and type from its file name, so the files need their real names
    // for the timer's Unit= line to match the service.
    testfiles::write(temp.path() / service, LaunchAgent::serviceUnit(program.string()));
    testfiles::write(temp.path() / timer, LaunchAgent::timerUnit(9, 7));

    std::optional<Linux::RunResult> result =
        Linux::run(*analyze, {"verify", (temp.path() / service).string(), (temp.path() / timer).string()});
    ASSERT_TRUE(result);
    // Only this one failure to start up leads to a skip. Any other status than 0 is a verdict on
    // the units and fails the test.
    if (result->status != 0 && result->output.find("Failed to initialize manager") != std::string::npos)
        GTEST_SKIP() << "systemd-analyze cannot run here: " << result->output;
    EXPECT_EQ(result->status, 0) << result->output;
    // verify can print a warning about a unit and still exit with 0, so the output has to be empty
    // too.
    EXPECT_EQ(result->output, "");

    // The same check catches a unit systemd would refuse: a path holding a quotation mark.
    const fs::path quoted = temp.path() / "a\"b" / "quorvel-agent";
    writeProgram(quoted, "#!/bin/sh\nexit 0\n");
    // Only the service is replaced and the program at the new path exists, so the quotation mark
    // is the one thing that can turn the verdict.
    testfiles::write(temp.path() / service, LaunchAgent::serviceUnit(quoted.string()));
    result =
        Linux::run(*analyze, {"verify", (temp.path() / service).string(), (temp.path() / timer).string()});
    ASSERT_TRUE(result);
    EXPECT_NE(result->status, 0) << result->output;
}

}  // namespace
}  // namespace quorvel
