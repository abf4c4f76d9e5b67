#pragma once
// Linux services of the back-end programs: the XDG base folders, the per-user preferences file that
// quorvel-server, quorvel-agent and keldra-mcp share, starting other programs, a few facts about the
// computer and the owner-only file-creation mask. Every call blocks; none keeps state in the process,
// so any thread may make them.
//
// The preferences file is "preferences.json" in the domain's folder inside the configuration home:
// one compact JSON object of texts. Every access holds an exclusive flock on "preferences.json.lock"
// beside it for one read-change-write, so programs that change different keys at the same moment
// keep both changes; how long it waits for the lock and for a file another program is replacing is
// PreferencesFile's (Base/PreferencesFile.h). A file that stays cut reads as what it still shows, the
// sending switches it does not show off; one that is gone where one was there reads as empty, the
// sending switches not known; a missing file reads as empty, as a new user's. A sending switch read
// without the lock is not known either. A change that cannot be kept throws, so that whoever asked
// for it learns it was not made.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Files.h"

namespace quorvel {
class PreferencesFile;
}

namespace quorvel::Linux {

// The folder an XDG variable names when its value is an absolute path; otherwise `defaultPath`
// inside the user's home folder (HOME, else the account's home).
std::filesystem::path xdg(std::string_view variable, std::string_view defaultPath);

using Preferences = std::map<std::string, std::string>;

// The preferences file of a domain.
std::filesystem::path preferencesFile(std::string_view domain);

// The switches of what leaves the computer (the backup service's: its plan, marks, take-backs and
// contributions to the shared network). Their value is the user's consent, so one that cannot be read
// counts as off (switchOn), and a file started anew keeps what the damaged one still shows of each,
// else holds it off and names it under switchesResetKey; a value of it there that does not read (cut
// off, a bad escape, no text) is one that differs, so the switch is off and named then too. A switch a file
// gives twice with different values (its name spelled alike or with escapes: the names are compared as they
// read) reads the same way: off, and named under switchesResetKey, as the next change stores it; so does one
// that a switchesResetKey given twice with different values names in either, and every one when
// switchesResetKey holds no text.
inline constexpr std::string_view sendingSwitches[] = {"backup.enabled"};
// The sending switches a start anew wrote off, joined by ",": each stays named until it is set.
inline constexpr std::string_view switchesResetKey = "preferences.switchesReset";
// Those of the reset switches that a start anew over a file that was gone wrote off (not a damaged
// one), joined by ",": each stays named until it is set.
inline constexpr std::string_view switchesGoneKey = "preferences.switchesGone";
// The other keys whose values a start anew could not read in the damaged file, joined by ",": each
// stays named until it is set.
inline constexpr std::string_view notKeptKey = "preferences.notKept";

// A change refused because the preferences file would be left larger than Files::smallFileLimit,
// which no program reads: every later read would lose every key.
class PreferencesTooLarge : public FileError {
  public:
    explicit PreferencesTooLarge(std::filesystem::path file) : FileError("write", std::move(file), EFBIG) {}
};

// A change refused because the preferences file exists but cannot be read: writing over it would
// lose every key it holds.
class PreferencesUnreadable : public FileError {
  public:
    PreferencesUnreadable(std::filesystem::path file, int code) : FileError("read", std::move(file), code) {}
};

// How the preferences file reads: fine (read, or missing for a new user), there and not read, with
// the reason, or gone where one was there (PreferencesFile::gone).
struct PreferencesState {
    enum class Kind { fine, unreadable, damaged, gone };
    Kind kind = Kind::fine;
    std::filesystem::path file{};
    // For unreadable: the errno (EFBIG past the limit, FileError::notAFile for a FIFO or a device).
    int error = 0;
    bool operator==(const PreferencesState&) const = default;
};
// Reads the file under the lock, as every access does.
PreferencesState preferencesState(std::string_view domain);

namespace detail {
struct Access {
    // The body is not run on a file that exists but cannot be read or decoded.
    bool onlyWhenRead = false;
    // The body changes the file even when it leaves the map as it was, if the file's keys were not
    // read: a removal over a file that could not be read is not known to be made otherwise.
    bool changesUnread = false;
    // The body is not run unless the access holds the lock (PreferencesFile::guarded).
    bool onlyGuarded = false;
    // Given the file's members that are not texts, each as its compact JSON text, before the body.
    Preferences* others = nullptr;
    // The body only reads: nothing is written whatever it leaves.
    bool reading = false;
    // Told how the file read once it settled, before the body.
    std::function<void(const PreferencesFile&)> outcome{};
};
void accessPreferences(std::string_view domain, const std::function<void(Preferences&)>& body,
                       Access access = {});

// How a changed file is written: Files::writeAtomically, unless a test puts in its own (one that
// fails as a full disk does, whoever runs it). Returns the writer it replaces; an empty one is
// writeAtomically.
using PreferencesWriter = std::function<void(const std::filesystem::path& file, std::string_view contents)>;
PreferencesWriter replacePreferencesWriter(PreferencesWriter writer);
}  // namespace detail

// The key a file started anew holds (the instant it was, in ISO 8601) until the first settle of the
// marks it may have lost removes it, so that a start long after is not taken for that one.
inline constexpr std::string_view startedAnewKey = "preferences.startedAnew";

// Runs the body on the whole key-to-text map under the lock and returns its result. The file is
// rewritten (atomically) only when the body changed the map, so a pure read never writes. The map
// holds the members whose values are texts; the others are not shown and are kept through every
// change. A file that is not a JSON object reads as every value its text still shows, each sending
// switch it does not show (or that a reset list it does not show whole may name) "0" and named under
// switchesResetKey, and each other name whose value does not read named under notKeptKey; the first
// change keeps a copy of it as "preferences.json.unreadable" (and logs it) before replacing it with
// that, the change and startedAnewKey. A file that is gone where one was there (this process read or
// wrote it, or its folder shows it: PreferencesFile::gone) reads as empty, and its first change writes
// the change with each sending switch it does not set "0", named under switchesResetKey and
// switchesGoneKey, and startedAnewKey. A file that
// exists but cannot be read reads as empty, and is never overwritten. A change that is not kept (the file
// cannot be read: PreferencesUnreadable; it would pass Files::smallFileLimit: PreferencesTooLarge; its copy
// or the new file cannot be written) throws FileError after the body ran. An exception from the body
// leaves the file as it was and travels on.
template <typename Body>
auto withPreferences(std::string_view domain, Body&& body) -> std::invoke_result_t<Body&, Preferences&> {
    using Result = std::invoke_result_t<Body&, Preferences&>;
    if constexpr (std::is_void_v<Result>) {
        detail::accessPreferences(domain, [&](Preferences& preferences) { body(preferences); });
    } else {
        std::optional<Result> result;
        detail::accessPreferences(domain,
                                  [&](Preferences& preferences) { result.emplace(body(preferences)); });
        return std::move(*result);
    }
}

// As withPreferences, for a body that must tell a key that is not kept from one that could not be
// read: it runs only when the file was read or is missing. False, with nothing run and nothing
// written, when the file exists but cannot be read or is not a JSON object. With `others`, the body
// may also tell a key held by something other than a text (a number written by hand) from one that
// is not kept: they are there before it runs, as their compact JSON texts.
inline bool withReadPreferences(std::string_view domain, const std::function<void(Preferences&)>& body,
                                Preferences* others = nullptr) {
    bool ran = false;
    detail::accessPreferences(domain,
                              [&](Preferences& preferences) {
                                  ran = true;
                                  body(preferences);
                              },
                              {.onlyWhenRead = true, .others = others});
    return ran;
}

// The key's text; nothing when the key is absent or the file is missing or unreadable. A broken file
// gives the text it still shows for the key whole (withPreferences).
std::optional<std::string> string(std::string_view key, std::string_view domain);

// A sending switch as the user left it: on when its value is the text "1", or when the key is absent
// from a file that reads or there was never a file; off for any other value, text or not. Nothing when
// that cannot be known: the file exists but cannot be read or is not a JSON object (it may hold "0"),
// it is gone where one was there, the lock was not taken (another program held it past the wait, or
// the lock file cannot be opened), or the switch is named as reset (switchesResetKey: a start anew,
// two different values or a reset list that is no text wrote it off, not the user).
std::optional<bool> switchRead(std::string_view key, std::string_view domain);
// Tells this process that the domain's preferences file was there before (the user is not new: their
// data shows earlier runs), so that a missing one is gone, not a new user's.
void preferencesWereThere(std::string_view domain);
// Whether the switch reads on (switchRead): off whenever it is not known to be on.
bool switchOn(std::string_view key, std::string_view domain);
// Whether the key is among those a start anew wrote off (switchesResetKey).
bool switchWasReset(std::string_view key, std::string_view domain);
// Whether it was written off so because the file was gone, not damaged (switchesGoneKey).
bool switchResetAsGone(std::string_view key, std::string_view domain);
// Whether the key is among those a start anew could not keep (notKeptKey).
bool wasNotKept(std::string_view key, std::string_view domain);
// Stores the switch ("1" or "0") and takes it off the reset ones.
void setSwitch(std::string_view key, bool on, std::string_view domain);

// Stores the text under the key, or removes the key when there is no text. Throws FileError when the
// change cannot be kept.
void set(std::string_view key, std::optional<std::string> value, std::string_view domain);

// Removes the key as a change that must be made. A file that exists but cannot be read may still hold
// it, so FileError is thrown there (set with no text leaves such a file as it is and says nothing);
// a file that is not a JSON object is kept aside and started anew, as at any change.
void remove(std::string_view key, std::string_view domain);

// Starting other programs. Each takes the full path of the program (find it with `which`) and passes
// the arguments as they are, without a shell; the child inherits no descriptor above 2, no blocked
// signal and no ignored one, and the caller's environment as it is.

struct RunResult {
    int32_t status = 0;  // the exit status; 128 + the signal's number when a signal ended it
    std::string output;  // standard output and standard error joined, invalid UTF-8 replaced
    bool operator==(const RunResult&) const = default;
};

// How long run and feed let a program take before they kill it.
constexpr double childTimeLimit = 30;

// Runs the program to its end and returns its output. With input, standard input is a pipe that gets
// all the bytes and is then closed (written while the output is read, so a program that answers
// before it has read everything cannot stall both sides); without, it is not redirected. Nothing
// when the program cannot be started. A program still running after `timeLimit` seconds is killed
// (its status is then 137, with the output it wrote until then); when the calling task is cancelled
// the program is killed and reaped, and CancellationError is thrown.
std::optional<RunResult> run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             const std::optional<std::string>& input = std::nullopt,
                             double timeLimit = childTimeLimit);
// Writes the bytes to the program's standard input (its output goes to the null device) and waits;
// true exactly when it exited with status 0. The time limit and cancellation end it as they end run.
bool feed(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          std::string_view data, double timeLimit = childTimeLimit);
// Starts the program with its output sent to the null device and returns at once; true when it
// started. The child is reaped in the background, so it never lingers as a zombie.
bool launch(const std::filesystem::path& program, const std::vector<std::string>& arguments);
// The first executable of that name on PATH (when PATH is set, even empty), else on
// /usr/local/bin:/usr/bin:/bin; nothing when there is none.
std::optional<std::filesystem::path> which(std::string_view name);
// The running program's own file (the programs installed beside it lie in its folder); nothing when
// the system cannot say.
std::optional<std::filesystem::path> ownExecutable();
// How a person types, in a terminal, the program of that name that lies beside `self` (by default the
// running program): the name alone when PATH finds that same file by it, else its full path; the name
// alone when there is no such program beside it.
std::string commandBeside(std::string_view name,
                          const std::optional<std::filesystem::path>& self = ownExecutable());

// Facts about this computer; each answers nothing when it cannot be read.
// The trimmed content of /etc/machine-id, else of /var/lib/dbus/machine-id.
std::optional<std::string> machineID();
// The PRETTY_NAME of /etc/os-release, without its quotes.
std::optional<std::string> distribution();
// The bytes available to the user on the file system that holds the path.
std::optional<int64_t> freeBytes(const std::filesystem::path& path);

// Sets the process's file-creation mask to 077: the first step of every back-end program.
void keepFilesPrivate();

// Gives the system back the pages the process's malloc arenas hold free (malloc_trim): what large
// reads, ended, left behind. Takes each arena's lock in turn, tens of milliseconds over a few hundred
// megabytes, so it is for a thread off the main one, after a burst of reads rather than within one.
void giveBackFreedMemory();

// The process environment, name to value: what callers pass where a map of the environment is asked.
std::map<std::string, std::string> environment();

namespace detail {
// machineID and distribution over files of the caller's choice, so tests can use their own.
std::optional<std::string> machineID(const std::vector<std::filesystem::path>& files);
std::optional<std::string> distribution(const std::filesystem::path& osRelease);
}  // namespace detail

}  // namespace quorvel::Linux
