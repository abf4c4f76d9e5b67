#include "QuorvelCore/Base/PreferencesFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"

namespace quorvel {

namespace {

// Collects the values of the top-level members of some names, each time a name is given, as the parse
// reads the names: whatever escapes spell one, it is that name.
class MemberValues : public nlohmann::json_sax<JSON> {
  public:
    explicit MemberValues(std::span<const std::string_view> names) : names_(names), values_(names.size()) {}

    bool null() override { return value(JSON(nullptr)); }
    bool boolean(bool given) override { return value(JSON(given)); }
    bool number_integer(number_integer_t given) override { return value(JSON(given)); }
    bool number_unsigned(number_unsigned_t given) override { return value(JSON(given)); }
    bool number_float(number_float_t given, const string_t&) override { return value(JSON(given)); }
    bool string(string_t& given) override { return value(JSON(given)); }
    bool binary(binary_t&) override { return value(JSON("a binary value")); }
    // An object or an array as a value: told apart from every other value given under the name.
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& given) override {
        wanted_.reset();
        if (depth_ == 1)
            if (const auto found = std::find(names_.begin(), names_.end(), given); found != names_.end())
                wanted_ = static_cast<size_t>(found - names_.begin());
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    // The values given under each name, in the order of the names.
    const std::vector<std::vector<JSON>>& values() const { return values_; }

  private:
    bool value(JSON given) {
        if (depth_ == 1 && wanted_)
            values_[*std::exchange(wanted_, std::nullopt)].push_back(std::move(given));
        return true;
    }
    bool open() {
        if (depth_ == 1 && wanted_)
            value(JSON::array({"a container", values_[*wanted_].size()}));
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::span<const std::string_view> names_;
    size_t depth_ = 0;
    std::optional<size_t> wanted_;
    std::vector<std::vector<JSON>> values_;
};

bool differ(const std::vector<JSON>& given) {
    return std::any_of(given.begin(), given.end(), [&](const JSON& each) { return each != given.front(); });
}

// The sending switches the text, a JSON object, leaves in doubt: one given twice or more with different
// values, and one named by any value of a reset list given so. Twice means twice as the parse reads the
// names, however the text spells them; the text is parsed again only when it may spell a name twice:
// it writes one twice as it is, or holds an escape.
std::vector<std::string_view> givenDifferently(std::string_view text) {
    std::vector<std::string_view> names(std::begin(Linux::sendingSwitches), std::end(Linux::sendingSwitches));
    names.push_back(Linux::switchesResetKey);
    const bool spelledOtherwise = text.find('\\') != std::string_view::npos;
    const auto writtenTwice = [&](std::string_view name) {
        const std::string quoted = fmt::format("\"{}\"", name);
        const size_t first = text.find(quoted);
        return first != std::string_view::npos && text.find(quoted, first + 1) != std::string_view::npos;
    };
    std::vector<std::string_view> doubtful;
    if (!spelledOtherwise && std::none_of(names.begin(), names.end(), writtenTwice))
        return doubtful;
    MemberValues values(names);
    if (!JSON::sax_parse(text.begin(), text.end(), &values))
        return doubtful;
    const std::vector<JSON>& lists = values.values().back();
    for (size_t i = 0; i < std::size(Linux::sendingSwitches); ++i) {
        const std::string_view key = Linux::sendingSwitches[i];
        const bool named = differ(lists) && std::any_of(lists.begin(), lists.end(), [&](const JSON& list) {
                               if (!list.is_string())
                                   return false;
                               const std::vector<std::string> keys =
                                   PreferencesFile::listed(list.get_ref<const std::string&>());
                               return std::find(keys.begin(), keys.end(), key) != keys.end();
                           });
        if (differ(values.values()[i]) || named)
            doubtful.push_back(key);
    }
    return doubtful;
}

// The file's contents, or nothing when the text is not a JSON object at all.
std::optional<PreferencesFile::Contents> contentsOf(std::string_view text) {
    JSON document;
    try {
        document = parseStoredJSON(text);
    } catch (const JSONError&) {
        return std::nullopt;
    }
    if (!document.is_object())
        return std::nullopt;
    PreferencesFile::Contents contents;
    auto& others = contents.others.get_ref<JSON::object_t&>();
    // The parse leaves each name once, so the others are appended as they come: looking each one up
    // in the ordered object would make a large file take time with the square of its members.
    for (auto& [key, value] : document.get_ref<JSON::object_t&>()) {
        if (value.is_string())
            contents.texts.emplace_hint(contents.texts.end(), key, std::move(value.get_ref<std::string&>()));
        else
            others.emplace_back(key, std::move(value));
    }
    contents.conflicting = givenDifferently(text);
    // A reset list that is no text may name any of them.
    if (contents.others.contains(std::string(Linux::switchesResetKey)))
        contents.conflicting.assign(std::begin(Linux::sendingSwitches), std::end(Linux::sendingSwitches));
    return contents;
}

// The JSON string that starts at the quote at `at`: where it ends (past its closing quote, or the
// text's end when it is cut) and its text, when it is whole and reads.
std::pair<size_t, std::optional<std::string>> stringAt(std::string_view text, size_t at) {
    size_t end = at + 1;
    bool escaped = false;
    while (end < text.size() && text[end] != '"') {
        escaped = escaped || text[end] == '\\';
        end += text[end] == '\\' ? 2 : 1;
    }
    if (end >= text.size())
        return {text.size(), std::nullopt};
    const std::string_view token = text.substr(at, end - at + 1);
    if (!escaped)
        return {end + 1, std::string(token.substr(1, token.size() - 2))};
    try {
        JSON read = parseStoredJSON(token);
        if (read.is_string())
            return {end + 1, std::move(read.get_ref<std::string&>())};
    } catch (const JSONError&) {
        // An escape that does not read spells nothing.
    }
    return {end + 1, std::nullopt};
}

std::mutex clockLock;
PreferencesFile::Clock& currentClock() {
    static PreferencesFile::Clock clock;
    return clock;
}

// The clock of one access, taken once: a test that puts in its own while an access runs changes the
// next access only.
PreferencesFile::Clock clockNow() {
    PreferencesFile::Clock clock;
    {
        const std::lock_guard hold(clockLock);
        clock = currentClock();
    }
    if (!clock.now)
        clock.now = [] { return std::chrono::system_clock::now(); };
    if (!clock.elapsed)
        clock.elapsed = [] { return std::chrono::steady_clock::now(); };
    if (!clock.pause)
        clock.pause = [](std::chrono::milliseconds span) { std::this_thread::sleep_for(span); };
    return clock;
}

// The files this process read whole or wrote, or was told were there: one found gone or cut later was
// there a moment ago.
std::mutex seenLock;
std::set<std::string>& seenFiles() {
    static std::set<std::string> files;
    return files;
}
void markSeen(const std::filesystem::path& file) {
    const std::lock_guard hold(seenLock);
    seenFiles().insert(file.string());
}
bool seenWhole(const std::filesystem::path& file) {
    const std::lock_guard hold(seenLock);
    return seenFiles().contains(file.string());
}

// The lock files this process could not take and said so, with the reason and whether another held
// it past the wait: said once until taken.
struct Untaken {
    std::string why;
    bool held = false;
};
std::mutex untakenLock;
std::map<std::string, Untaken>& untakenLocks() {
    static std::map<std::string, Untaken> locks;
    return locks;
}
// Says in the log why the lock was not taken, unless it was said for the same reason last time.
void sayUntaken(const std::filesystem::path& lockFile, const std::string& why, bool held) {
    {
        const std::lock_guard hold(untakenLock);
        auto [found, first] = untakenLocks().try_emplace(lockFile.string(), Untaken{why, held});
        if (!first && found->second.why == why)
            return;
        found->second = {why, held};
    }
    Log::line(
        fmt::format("{} {}: the preferences are read without it, and no sending switch counts as on "
                    "until it is taken",
                    lockFile.string(), why));
}
// Whether the last access found the lock held by another past its wait.
bool wasStuck(const std::filesystem::path& lockFile) {
    const std::lock_guard hold(untakenLock);
    const auto found = untakenLocks().find(lockFile.string());
    return found != untakenLocks().end() && found->second.held;
}
void noteTaken(const std::filesystem::path& lockFile) {
    const std::lock_guard hold(untakenLock);
    untakenLocks().erase(lockFile.string());
}

// How long after another program last touched it a file found gone or cut is read again: an editor
// or a sync tool that saves by removing the file and writing it anew leaves it so for moments only.
constexpr std::chrono::milliseconds settleSpan{1000};
constexpr std::chrono::milliseconds settlePause{2};
constexpr std::chrono::milliseconds lockPause{5};

std::chrono::system_clock::time_point timeOf(const struct timespec& time) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

// Whether the path was changed within the span before now; a time ahead of the clock is not (the
// clock was set back since, or another machine's time was copied), else it would stay "just now"
// for as long. With `goneToo`, also when it is gone since it was read.
bool touchedLately(const std::filesystem::path& path, const PreferencesFile::Clock& clock,
                   bool goneToo = false) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return goneToo && errno == ENOENT;
    // Read after the file's time: a change made meanwhile is not ahead of it.
    const auto age = clock.now() - timeOf(status.st_mtim);
    return age >= std::chrono::system_clock::duration::zero() && age < settleSpan;
}

// Whether a name went from the folder after the lock file was made: the folder's last change is later
// than the making of the lock file and of every name it still holds (making the lock file changes the
// folder too, and a new user's folder has seen nothing else), each by more than one moment.
bool aNameWentSince(const std::filesystem::path& folder, const std::filesystem::path& lockFile) {
    struct stat made {};
    struct stat status {};
    if (::stat(lockFile.c_str(), &made) != 0 || ::stat(folder.c_str(), &status) != 0)
        return false;
    static const std::chrono::nanoseconds moment = PreferencesFile::oneMoment();
    const auto changed = timeOf(status.st_mtim);
    if (changed <= timeOf(made.st_ctim) + moment)
        return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), &::closedir);
    if (!entries)
        return false;
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat each {};
        if (::fstatat(::dirfd(entries.get()), entry->d_name, &each, AT_SYMLINK_NOFOLLOW) == 0 &&
            timeOf(each.st_ctim) + moment >= changed)
            return false;
    }
    return true;
}

}  // namespace

std::chrono::nanoseconds PreferencesFile::oneMoment() {
    struct timespec step {};
    if (::clock_getres(CLOCK_REALTIME_COARSE, &step) != 0)
        return std::chrono::milliseconds(20);
    return 2 * (std::chrono::seconds(step.tv_sec) + std::chrono::nanoseconds(step.tv_nsec));
}

PreferencesFile::Clock PreferencesFile::replaceClock(Clock clock) {
    const std::lock_guard hold(clockLock);
    std::swap(currentClock(), clock);
    return clock;
}

PreferencesFile::PreferencesFile(std::filesystem::path file)
    : file_(std::move(file)), lockFile_(file_.string() + ".lock") {
    takeLock();
    readSettled();
}

void PreferencesFile::takeLock() {
    const Clock clock = clockNow();
    const auto started = clock.elapsed();
    const auto bound =
        wasStuck(lockFile_) ? std::chrono::milliseconds(stuckLockWait) : std::chrono::milliseconds(lockWait);
    try {
        lock_ = FileLock::exclusiveWhile(lockFile_, [&] {
            if (clock.elapsed() - started >= bound)
                return false;
            clock.pause(lockPause);
            return true;
        });
    } catch (const FileError& error) {
        sayUntaken(lockFile_, fmt::format("couldn't be taken ({})", error.what()), false);
        return;
    }
    if (lock_)
        noteTaken(lockFile_);
    else
        sayUntaken(lockFile_, fmt::format("was held by another program for {} s", lockWait.count()), true);
}

void PreferencesFile::readSettled() {
    const Clock clock = clockNow();
    const auto started = clock.elapsed();
    const std::filesystem::path folder = file_.parent_path();
    for (;;) {
        read_ = Files::read(file_, Files::smallFileLimit);
        contents_ =
            read_.outcome == Files::FileRead::Outcome::read ? contentsOf(read_.contents) : std::nullopt;
        const bool missing = read_.outcome == Files::FileRead::Outcome::missing;
        const bool wasThere = missing && (seenWhole(file_) || aNameWentSince(folder, lockFile_));
        const bool moving = (missing && wasThere && touchedLately(folder, clock)) ||
                            (cut() && touchedLately(file_, clock, true));
        if (!moving || clock.elapsed() - started >= settleLimit) {
            gone_ = wasThere;
            break;
        }
        clock.pause(settlePause);
    }
    if (contents_)
        markSeen(file_);
}

void PreferencesFile::wrote() const {
    markSeen(file_);
}

void PreferencesFile::wasThere(const std::filesystem::path& file) {
    markSeen(file);
}

std::vector<std::string> PreferencesFile::listed(std::string_view list) {
    std::vector<std::string> keys;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        keys.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return keys;
}

std::string PreferencesFile::joinedList(const std::vector<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : ",") + key;
    return joined;
}

std::vector<std::string> PreferencesFile::namedIn(const Texts& preferences, std::string_view listKey) {
    const auto found = preferences.find(std::string(listKey));
    if (found == preferences.end())
        return {};
    return listed(found->second);
}

void PreferencesFile::nameIn(Texts& preferences, std::string_view listKey,
                             const std::vector<std::string>& keys) {
    std::vector<std::string> named = namedIn(preferences, listKey);
    for (const std::string& key : keys)
        if (std::find(named.begin(), named.end(), key) == named.end())
            named.push_back(key);
    preferences[std::string(listKey)] = joinedList(named);
}

void PreferencesFile::unname(Texts& preferences, std::string_view listKey, std::string_view key) {
    if (!preferences.contains(std::string(listKey)))
        return;
    std::vector<std::string> keys = namedIn(preferences, listKey);
    std::erase(keys, std::string(key));
    if (keys.empty())
        preferences.erase(std::string(listKey));
    else
        preferences[std::string(listKey)] = joinedList(keys);
}

std::map<std::string, std::optional<std::string>> PreferencesFile::shownIn(std::string_view text) {
    std::map<std::string, std::optional<std::string>> shown;
    const auto space = [&](size_t at) {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        return at;
    };
    for (size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at)) {
        auto [next, name] = stringAt(text, at);
        at = next;
        if (!name)
            continue;
        next = space(next);
        if (next >= text.size() || text[next] != ':')
            continue;
        next = space(next + 1);
        std::optional<std::string> value;
        if (next < text.size() && text[next] == '"') {
            auto [end, read] = stringAt(text, next);
            at = end;
            value = std::move(read);
        }
        const auto [found, first] = shown.try_emplace(std::move(*name), value);
        if (!first && found->second != value)
            found->second = std::nullopt;
    }
    return shown;
}

}  // namespace quorvel
