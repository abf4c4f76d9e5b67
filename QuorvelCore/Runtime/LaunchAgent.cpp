#include "QuorvelCore/Runtime/LaunchAgent.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <map>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/LaunchAgent.h"

namespace quorvel::LaunchAgent {

namespace {

const std::string showProperties =
    "--property=Id,LoadState,UnitFileState,ActiveState,ExecMainStatus,ExecMainStartTimestampMonotonic";

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

// The whole text as a decimal integer of that type; nothing for anything else.
template <typename Integer>
std::optional<Integer> decimal(std::string_view text) {
    Integer value{};
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// systemd takes the executable of ExecStart literally: it refuses quotation marks, backslashes and
// control characters in it, expands no "$" (so "$$" would name another file) but does expand
// "${...}" in the argv[0] it makes from it, and needs UTF-8. "%" is doubled by serviceUnit.
bool runsAsWritten(std::string_view program) {
    if (program.empty() || program.front() != '/' || !isValidUTF8(program))
        return false;
    for (const char c : program) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '$')
            return false;
    }
    return true;
}

using Block = std::map<std::string, std::string, std::less<>>;

// "show" prints one block of Key=Value lines per unit, blocks separated by an empty line.
std::map<std::string, Block, std::less<>> unitBlocks(std::string_view output) {
    std::map<std::string, Block, std::less<>> units;
    size_t start = 0;
    while (start <= output.size()) {
        size_t end = output.find("\n\n", start);
        if (end == std::string_view::npos)
            end = output.size();
        const std::string_view chunk = output.substr(start, end - start);
        Block block;
        size_t lineStart = 0;
        while (lineStart <= chunk.size()) {
            size_t lineEnd = chunk.find('\n', lineStart);
            if (lineEnd == std::string_view::npos)
                lineEnd = chunk.size();
            const std::string_view line = chunk.substr(lineStart, lineEnd - lineStart);
            const size_t equals = line.find('=');
            if (!line.empty() && equals != std::string_view::npos)
                block[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
            lineStart = lineEnd + 1;
        }
        if (auto id = block.find("Id"); id != block.end()) {
            const std::string name = id->second;
            units[name] = std::move(block);
        }
        start = end + 2;
    }
    return units;
}

const std::string* property(const Block& block, std::string_view key) {
    auto found = block.find(key);
    return found == block.end() ? nullptr : &found->second;
}

bool holds(const Block& block, std::string_view key, std::string_view value) {
    const std::string* found = property(block, key);
    return found != nullptr && *found == value;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

Error::Error(Kind kind, std::string message)
    : DescribedError(kind == Kind::launchctl ? "launchctl: " + message
                     : kind == Kind::badTime ? std::string("badTime")
                                             : std::string("notLoaded")),
      kind_(kind),
      message_(std::move(message)) {}

const std::string& label() {
    static const std::string stem = AppIdentity::current().launchAgentLabel;
    return stem;
}

std::string serviceName() {
    return label() + ".service";
}

std::string timerName() {
    return label() + ".timer";
}

std::string Note::text() const {
    JSON object = JSON::object();
    object["program"] = program;
    object["hour"] = hour;
    object["minute"] = minute;
    return writeJSON(object, JSONStyle{JSONStyle::Keys::declared, true, false});
}

std::optional<Note> Note::parse(std::string_view text) {
    std::optional<AnswerJSON::Value> value = AnswerJSON::parse(text);
    if (!value)
        return std::nullopt;
    const AnswerJSON::Value* object = AnswerJSON::object(&*value);
    std::optional<std::string> program = AnswerJSON::optionalText(AnswerJSON::member(object, "program"));
    std::optional<int64_t> hour = AnswerJSON::integer(AnswerJSON::member(object, "hour"));
    std::optional<int64_t> minute = AnswerJSON::integer(AnswerJSON::member(object, "minute"));
    if (!program || !hour || !minute)
        return std::nullopt;
    return Note{std::move(*program), *hour, *minute};
}

std::string serviceUnit(std::string_view program) {
    std::string quoted;
    for (const char c : program) {
        if (c == '\\')
            quoted += "\\\\";
        else if (c == '"')
            quoted += "\\\"";
        else if (c == '%')
            quoted += "%%";
        else
            quoted += c;
    }
    return "[Unit]\n"
           "Description=Keldra's daily measurement of your keywords\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=\"" +
           quoted +
           "\" run --trigger schedule\n"
           "TimeoutStartSec=4h\n"
           "Nice=5\n";
}

std::string timerUnit(int64_t hour, int64_t minute) {
    return fmt::format(
        "[Unit]\n"
        "Description=Keldra's daily measurement\n"
        "\n"
        "[Timer]\n"
        "OnCalendar=*-*-* {:02d}:{:02d}:00\n"
        "OnStartupSec=1min\n"
        "OnUnitActiveSec=2h\n"
        "Persistent=true\n"
        "Unit={}\n"
        "\n"
        "[Install]\n"
        "WantedBy=timers.target\n",
        hour, minute, serviceName());
}

std::filesystem::path unitsFolder() {
    return Linux::xdg("XDG_CONFIG_HOME", ".config") / "systemd" / "user";
}

std::filesystem::path noteFile() {
    return DataPaths::live().root / "agent-task.json";
}

std::string systemctl(const std::vector<std::string>& arguments) {
    std::optional<std::filesystem::path> program = Linux::which("systemctl");
    if (!program)
        throw Error::launchctl("systemd: systemctl isn't on this computer");
    std::vector<std::string> command{"--user"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::optional<Linux::RunResult> result = Linux::run(*program, command);
    if (!result)
        throw Error::launchctl("systemd: systemctl didn't start");
    if (result->status != 0)
        throw Error::launchctl("systemctl --user " + joined(arguments) + ": " +
                               std::string(trimmed(result->output)));
    return std::move(result->output);
}

std::optional<Status> systemdStatus(std::string_view output) {
    const auto units = unitBlocks(output);
    auto timer = units.find(timerName());
    if (timer == units.end() || timer->second.empty() || !holds(timer->second, "LoadState", "loaded") ||
        !holds(timer->second, "UnitFileState", "enabled"))
        return std::nullopt;

    static const Block none;
    auto found = units.find(serviceName());
    const Block& service = found == units.end() ? none : found->second;

    Status status;
    const std::string* active = property(service, "ActiveState");
    status.running =
        active != nullptr && (*active == "activating" || *active == "active" || *active == "reloading");
    const std::string* started = property(service, "ExecMainStartTimestampMonotonic");
    std::optional<int64_t> startedAt = started ? decimal<int64_t>(*started) : std::nullopt;
    const bool ranOnce = startedAt && *startedAt != 0;
    if (ranOnce)
        status.startedAt = startedAt;
    const std::string* exit = property(service, "ExecMainStatus");
    if (!status.running && ranOnce && exit != nullptr)
        status.lastExit = decimal<int32_t>(*exit);
    return status;
}

std::optional<Status> status() {
    // A cancellation passes on: systemctl was ended because the caller no longer waits.
    return orElse(
        "reading the agent's status",
        [] {
            return systemdStatus(systemctl({"show", timerName(), serviceName(), showProperties}));
        },
        [](std::exception_ptr) -> std::optional<Status> { return std::nullopt; });
}

std::optional<Installed> installed() {
    const std::optional<Note> note = orElse(
        "reading the agent's install note",
        []() -> std::optional<Note> {
            if (const Files::FileRead read = Files::read(noteFile(), Files::smallFileLimit); read.wasRead())
                return Note::parse(read.contents);
            return std::nullopt;
        },
        [](std::exception_ptr) -> std::optional<Note> { return std::nullopt; });
    if (!note || !status())
        return std::nullopt;
    return Installed{std::move(note->program), Schedule{note->hour, note->minute}};
}

std::optional<Schedule> installedSchedule() {
    std::optional<Installed> current = installed();
    if (!current)
        return std::nullopt;
    return current->schedule;
}

void install(const std::filesystem::path& agentExecutable, int64_t hour, int64_t minute,
             const std::filesystem::path& logs) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        throw Error::badTime();
    const std::string program = agentExecutable.string();
    if (!runsAsWritten(program))
        throw Error::launchctl("systemd: the agent's path can't be written into a unit");

    Files::createOwnerOnlyFolder(logs);
    const std::filesystem::path units = unitsFolder();
    Files::createOwnerOnlyFolder(units);
    Files::writeAtomically(units / serviceName(), serviceUnit(program));
    Files::writeAtomically(units / timerName(), timerUnit(hour, minute));

    systemctl({"daemon-reload"});
    systemctl({"enable", "--now", timerName()});
    try {
        systemctl({"restart", timerName()});
    } catch (const Error&) {
        // The timer was just enabled and started; a failed re-arm only delays the new time.
    }

    const std::filesystem::path note = noteFile();
    Files::createOwnerOnlyFolder(note.parent_path());
    Files::writeAtomically(note, Note{program, hour, minute}.text());

    if (!installed())
        throw Error::notLoaded();
}

void kickstart() {
    systemctl({"start", "--no-block", serviceName()});
}

Facts Facts::read() {
    Facts facts;
    facts.installed = LaunchAgent::installed();
    facts.programExists = facts.installed && isExecutableFile(facts.installed->program);
    facts.status = LaunchAgent::status();
    facts.approval = BackgroundApproval::unknown;
    return facts;
}

std::string Error::plainText() const {
    return Strings::Errors::launchAgent(*this);
}

}  // namespace quorvel::LaunchAgent
