#pragma once
// The background agent as the user's systemd instance runs it: one oneshot service that starts
// quorvel-agent and one timer that starts the service daily, both in the user's systemd folder, plus
// the record "agent-task.json" in the data folder of what was installed.
//
// Only quorvel-server calls this. Every call is synchronous (it blocks while systemctl runs), keeps
// nothing between calls and takes no lock; each file is replaced atomically, so a reader never sees
// half a unit or record. An installation counts only while the record reads back and systemd reports
// the timer loaded and enabled.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Records/Runtime/LaunchAgentProblem.h"
#include "QuorvelCore/Runtime/BackgroundApproval.h"

namespace quorvel::LaunchAgent {

// The stem of both unit names, from AppIdentity: "app.keldra.agent".
const std::string& label();
std::string serviceName();  // label + ".service"
std::string timerName();    // label + ".timer"

// A daily time in the user's local time.
struct Schedule {
    int64_t hour = 0;
    int64_t minute = 0;

    // 09:07, when nothing else was chosen.
    static Schedule standard() { return {9, 7}; }
    bool operator==(const Schedule&) const = default;
};

struct Installed {
    std::string program;  // absolute path of the agent program the service runs
    Schedule schedule;
    bool operator==(const Installed&) const = default;
};

struct Status {
    bool running = false;             // the service is activating, active or reloading
    std::optional<int64_t> runs;      // systemd does not count runs: always absent
    std::optional<int32_t> lastExit;  // exit status of the last finished run
    // When the last run started (ExecMainStartTimestampMonotonic, microseconds); absent before the
    // first run. systemd counts no runs, so a changed start tells that a run happened in between.
    std::optional<int64_t> startedAt;
    bool operator==(const Status&) const = default;
};

struct Facts {
    std::optional<Installed> installed;
    bool programExists = false;  // the installed program path names an executable file
    std::optional<Status> status;
    BackgroundApproval approval = BackgroundApproval::unknown;

    // Before anything was read: nothing installed, no program, no status, approval unknown.
    static Facts unknown() { return {}; }
    // Installation, program, status (asked again) and approval; each part that cannot be read is
    // absent. Never throws.
    static Facts read();

    bool operator==(const Facts&) const = default;
};

class Error : public DescribedError {
  public:
    std::string plainText() const override;

    // launchctl: a systemctl step failed, message() says which and why.
    using Kind = LaunchAgentProblem::Kind;

    static Error launchctl(std::string message) { return Error(Kind::launchctl, std::move(message)); }
    static Error badTime() { return Error(Kind::badTime, {}); }
    static Error notLoaded() { return Error(Kind::notLoaded, {}); }

    Kind kind() const { return kind_; }
    // The text of a launchctl failure; empty for the others.
    const std::string& message() const { return message_; }
    // The case, for the short text.
    operator LaunchAgentProblem() const { return {kind_}; }

    bool operator==(const Error& other) const { return kind_ == other.kind_ && message_ == other.message_; }

  private:
    Error(Kind kind, std::string message);
    Kind kind_;
    std::string message_;
};

// "agent-task.json": {"program", "hour", "minute"} in that order, compact, "/" written "\/".
struct Note {
    std::string program;
    int64_t hour = 0;
    int64_t minute = 0;

    std::string text() const;
    // All three keys are required; a text that lacks one, or is no JSON object, gives nothing.
    static std::optional<Note> parse(std::string_view text);

    bool operator==(const Note&) const = default;
};

// Writes both units and the record, reloads systemd, enables, starts and re-arms the timer, and
// checks that the installation reads back. Throws badTime (before anything is touched) for an hour
// outside 0-23 or a minute outside 0-59; launchctl, before anything is touched, for a program path
// systemd would not run as written (relative, not UTF-8, or holding a control character, a quotation
// mark, a backslash or "$"); launchctl when a systemctl step fails (a failed re-arm is ignored);
// FileError when a folder or file cannot be made; notLoaded when the installation does not read back.
// What the steps before a failure wrote stays.
void install(const std::filesystem::path& agentExecutable, int64_t hour, int64_t minute,
             const std::filesystem::path& logs);

// The record, when it reads back and systemd has the timer loaded and enabled. Never throws.
std::optional<Installed> installed();
std::optional<Schedule> installedSchedule();

// What systemd reports now; nothing when the timer is not loaded and enabled or systemctl fails.
std::optional<Status> status();

// Queues one run of the service and returns without waiting for it. Throws launchctl.
void kickstart();

// Runs "systemctl --user" with the arguments and answers its output. Throws launchctl when systemctl
// is missing, cannot start or exits with another status than 0.
std::string systemctl(const std::vector<std::string>& arguments);

// The status in the output of the "show" request; see status().
std::optional<Status> systemdStatus(std::string_view output);

// The exact unit texts.
std::string serviceUnit(std::string_view program);
std::string timerUnit(int64_t hour, int64_t minute);

// "systemd/user" in the configuration home, and the record in the data folder.
std::filesystem::path unitsFolder();
std::filesystem::path noteFile();

}  // namespace quorvel::LaunchAgent
