#include "QuorvelCore/Base/Linux.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel::Linux {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return "/";
}

// What the file holds: its members whose values are texts, for the readers, and its other members,
// kept as they are so that a hand-written `false` or a value of a newer version survives every change.
// The parse leaves each name once, so the others are appended as they come: looking each one up in
// the ordered object would make a large file take time with the square of its members.
struct Contents {
    Preferences texts;
    JSON others = JSON::object();
    // The sending switches the file gives twice or more with different values, or that a list of the
    // reset ones given so names: which one the user meant cannot be told.
    std::vector<std::string_view> conflicting{};
};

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

// The switches a reset list names, as it joins them with ",".
std::vector<std::string> listed(std::string_view list) {
    std::vector<std::string> keys;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        keys.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return keys;
}

bool differ(const std::vector<JSON>& given) {
    return std::any_of(given.begin(), given.end(), [&](const JSON& each) { return each != given.front(); });
}

// The sending switches the text, a JSON object, leaves in doubt: one given twice or more with different
// values, and one named by any value of a reset list given so. Twice means twice as the parse reads the
// names, however the text spells them; the text is parsed again only when it may spell a name twice:
// it writes one twice as it is, or holds an escape.
std::vector<std::string_view> givenDifferently(std::string_view text) {
    std::vector<std::string_view> names(std::begin(sendingSwitches), std::end(sendingSwitches));
    names.push_back(switchesResetKey);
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
    for (size_t i = 0; i < std::size(sendingSwitches); ++i) {
        const std::string_view key = sendingSwitches[i];
        const bool named = differ(lists) && std::any_of(lists.begin(), lists.end(), [&](const JSON& list) {
                               if (!list.is_string())
                                   return false;
                               const std::vector<std::string> keys =
                                   listed(list.get_ref<const std::string&>());
                               return std::find(keys.begin(), keys.end(), key) != keys.end();
                           });
        if (differ(values.values()[i]) || named)
            doubtful.push_back(key);
    }
    return doubtful;
}

// The file's contents, or nothing when the text is not a JSON object at all.
std::optional<Contents> decode(std::string_view text) {
    JSON document;
    try {
        document = parseStoredJSON(text);
    } catch (const JSONError&) {
        return std::nullopt;
    }
    if (!document.is_object())
        return std::nullopt;
    Contents contents;
    auto& others = contents.others.get_ref<JSON::object_t&>();
    for (auto& [key, value] : document.get_ref<JSON::object_t&>()) {
        if (value.is_string())
            contents.texts.emplace_hint(contents.texts.end(), key, std::move(value.get_ref<std::string&>()));
        else
            others.emplace_back(key, std::move(value));
    }
    contents.conflicting = givenDifferently(text);
    // A reset list that is no text may name any of them.
    if (contents.others.contains(std::string(switchesResetKey)))
        contents.conflicting.assign(std::begin(sendingSwitches), std::end(sendingSwitches));
    return contents;
}

// Compact, members in key order; a text set under the name of another member replaces it. The
// members are appended in that order, in time linear in their number (but for the sort).
std::string encode(const Preferences& preferences, const JSON& others) {
    std::map<std::string_view, const JSON*> members;
    for (const auto& [key, value] : others.get_ref<const JSON::object_t&>())
        members.emplace(key, &value);
    std::vector<JSON> texts;
    texts.reserve(preferences.size());
    for (const auto& [key, value] : preferences)
        members.insert_or_assign(key, &texts.emplace_back(value));
    JSON document = JSON::object();
    auto& storage = document.get_ref<JSON::object_t&>();
    storage.reserve(members.size());
    for (const auto& [key, value] : members)
        storage.emplace_back(std::string(key), *value);
    return writeJSON(document, JSONStyle::compact());
}

// Keeps a copy of a file that is not a JSON object before a change replaces it. Throws FileError,
// and the change is not kept, when the copy cannot be written.
void keepAside(const std::filesystem::path& file, const std::string& contents) {
    const std::filesystem::path aside = file.string() + ".unreadable";
    try {
        Files::writeAtomically(aside, contents);
    } catch (const FileError& error) {
        Log::line(
            fmt::format("{} is not a JSON object and couldn't be kept aside ({}); the change is not kept",
                        file.string(), error.what()));
        throw;
    }
    Log::line(fmt::format("{} was not a JSON object: kept aside as {} and started anew", file.string(),
                          aside.string()));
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

// What a damaged file still shows: each name written as `"name":` (read as a parse reads it, whatever
// escapes spell it), with its text when every `"name":"value"` of that name is a whole string that
// reads and they are all the same; nothing when two differ or one does not read (cut off, with an
// escape that spells nothing, or no text at all): what that one said cannot be told, so it counts as a
// value that differs.
std::map<std::string, std::optional<std::string>> shownIn(std::string_view text) {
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

// A list of keys as the file keeps it: the names joined by commas (`listed` reads it back).
std::string joinedList(const std::vector<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : ",") + key;
    return joined;
}

std::vector<std::string> namedIn(const Preferences& preferences, std::string_view listKey) {
    const auto found = preferences.find(std::string(listKey));
    if (found == preferences.end())
        return {};
    return listed(found->second);
}

std::vector<std::string> resetSwitches(const Preferences& preferences) {
    return namedIn(preferences, switchesResetKey);
}

// Adds the keys to those the list names, each once.
void nameIn(Preferences& preferences, std::string_view listKey, const std::vector<std::string>& keys) {
    std::vector<std::string> named = namedIn(preferences, listKey);
    for (const std::string& key : keys)
        if (std::find(named.begin(), named.end(), key) == named.end())
            named.push_back(key);
    preferences[std::string(listKey)] = joinedList(named);
}

void nameReset(Preferences& preferences, const std::vector<std::string>& keys) {
    nameIn(preferences, switchesResetKey, keys);
}

// Takes the key off the list, and the list away when that leaves it empty.
void unname(Preferences& preferences, std::string_view listKey, std::string_view key) {
    if (!preferences.contains(std::string(listKey)))
        return;
    std::vector<std::string> keys = namedIn(preferences, listKey);
    std::erase(keys, std::string(key));
    if (keys.empty())
        preferences.erase(std::string(listKey));
    else
        preferences[std::string(listKey)] = joinedList(keys);
}

bool isSendingSwitch(std::string_view key) {
    return std::find(std::begin(sendingSwitches), std::end(sendingSwitches), key) !=
           std::end(sendingSwitches);
}

// What a file that did not read whole still gives (`damaged` is its text, empty for a file that is
// gone): every value the text shows; each sending switch it does not show, or that a reset list it
// does not show whole may name, off and named as reset; every other name whose value does not read,
// named under notKeptKey. Consent that cannot be read is not consent, and what is lost is said.
struct Kept {
    Preferences values;
    // The sending switches written off and named as reset.
    std::vector<std::string> reset;
};
Kept keptOf(std::string_view damaged) {
    Preferences kept;
    std::vector<std::string> lost;
    std::map<std::string, std::optional<std::string>> shown = shownIn(damaged);
    const auto list = shown.find(std::string(switchesResetKey));
    const bool listInDoubt = list != shown.end() && !list->second;
    for (auto& [name, value] : shown) {
        if (value)
            kept.emplace(name, std::move(*value));
        else if (!isSendingSwitch(name) && name != switchesResetKey)
            lost.push_back(name);
    }
    std::vector<std::string> reset;
    for (const std::string_view key : sendingSwitches) {
        if (!listInDoubt && kept.contains(std::string(key)))
            continue;
        kept[std::string(key)] = "0";
        reset.emplace_back(key);
    }
    if (!reset.empty())
        nameReset(kept, reset);
    if (!lost.empty())
        nameIn(kept, notKeptKey, lost);
    return {std::move(kept), std::move(reset)};
}

// The sending switches a file gives with two different values, as every reader takes them: off,
// and named as reset until the user sets them, so that the next change stores them so.
void settleConflicts(Preferences& preferences, const std::vector<std::string_view>& conflicting) {
    if (conflicting.empty())
        return;
    std::vector<std::string> keys;
    for (const std::string_view key : conflicting) {
        preferences[std::string(key)] = "0";
        keys.emplace_back(key);
    }
    nameReset(preferences, keys);
}

std::mutex writerLock;

detail::PreferencesWriter& currentWriter() {
    static detail::PreferencesWriter writer;
    return writer;
}

void write(const std::filesystem::path& file, std::string_view contents) {
    detail::PreferencesWriter writer;
    {
        std::lock_guard<std::mutex> hold(writerLock);
        writer = currentWriter();
    }
    if (writer)
        writer(file, contents);
    else
        Files::writeAtomically(file, contents);
}

// Said when a file started anew is written: the switches it holds off for the user and the values
// it could not keep.
void sayWhatWasLost(const Preferences& preferences) {
    if (const auto reset = preferences.find(std::string(switchesResetKey)); reset != preferences.end())
        Log::line(
            fmt::format("switched off, as the damaged preferences didn't show them: {}", reset->second));
    if (const auto lost = preferences.find(std::string(notKeptKey)); lost != preferences.end())
        Log::line(
            fmt::format("not kept, as the damaged preferences didn't show them whole: {}", lost->second));
}

// The files this process read whole or wrote: one found gone or cut later was there a moment ago.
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

// How long after another program last touched it a file found gone or cut is read again: an editor
// or a sync tool that saves by removing the file and writing it anew leaves it so for moments only.
constexpr std::chrono::milliseconds settleSpan{1000};
// However often it is touched, the reads again end after this.
constexpr std::chrono::seconds settleLimit{10};
constexpr std::chrono::milliseconds settlePause{2};

std::chrono::system_clock::time_point timeOf(const struct timespec& time) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

// Whether the path was changed within the span before now (a time ahead of the clock counts too);
// with `goneToo`, also when it is gone since it was read.
bool touchedLately(const std::filesystem::path& path, bool goneToo = false) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return goneToo && errno == ENOENT;
    return std::chrono::system_clock::now() - timeOf(status.st_mtim) < settleSpan;
}

// Whether a name in the folder came or went after the lock file was made (making it changes the
// folder too, and a new user's folder has seen nothing else).
bool folderChangedSince(const std::filesystem::path& folder, const std::filesystem::path& lockFile) {
    struct stat made {};
    struct stat status {};
    if (::stat(lockFile.c_str(), &made) != 0 || ::stat(folder.c_str(), &status) != 0)
        return false;
    return timeOf(status.st_mtim) > timeOf(made.st_ctim);
}

struct SettledRead {
    Files::FileRead read;
    std::optional<Contents> contents;
    // This process read the file whole or wrote it, and it is not there now.
    bool gone = false;
};

// The file as it stands once no other program is in the middle of replacing it: one found missing
// while a name in its folder came or went lately, or cut while it was written lately, is read again.
SettledRead readSettled(const std::filesystem::path& file, const std::filesystem::path& lockFile) {
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        SettledRead settled{Files::read(file, Files::smallFileLimit), std::nullopt, false};
        if (settled.read.outcome == Files::FileRead::Outcome::read)
            settled.contents = decode(settled.read.contents);
        const bool missing = settled.read.outcome == Files::FileRead::Outcome::missing;
        const bool cut = settled.read.outcome == Files::FileRead::Outcome::read && !settled.contents;
        const std::filesystem::path folder = file.parent_path();
        const bool moving =
            (missing && touchedLately(folder) && (seenWhole(file) || folderChangedSince(folder, lockFile))) ||
            (cut && touchedLately(file, true));
        if (!moving || std::chrono::steady_clock::now() - started >= settleLimit) {
            settled.gone = missing && seenWhole(file);
            return settled;
        }
        std::this_thread::sleep_for(settlePause);
    }
}

}  // namespace

std::filesystem::path xdg(std::string_view variable, std::string_view defaultPath) {
    if (const char* value = std::getenv(std::string(variable).c_str()); value && value[0] == '/')
        return value;
    return homeFolder() / defaultPath;
}

std::filesystem::path preferencesFile(std::string_view domain) {
    return xdg("XDG_CONFIG_HOME", ".config") / domain / "preferences.json";
}

namespace detail {

void accessPreferences(std::string_view domain, const std::function<void(Preferences&)>& body,
                       Access access) {
    const std::filesystem::path file = preferencesFile(domain);
    try {
        Files::createOwnerOnlyFolder(file.parent_path());
    } catch (const FileError&) {
        // The lock, the read and any write below then fail on their own, and a change says why.
    }

    const std::filesystem::path lockFile = file.string() + ".lock";
    std::optional<FileLock> lock;
    try {
        lock.emplace(FileLock::exclusive(lockFile));
    } catch (const FileError&) {
        // Without a lock file the access still goes on, unguarded.
    }

    const SettledRead settled = readSettled(file, lockFile);
    const Files::FileRead& read = settled.read;
    const std::optional<Contents>& contents = settled.contents;
    if (contents)
        markSeen(file);
    const bool cut = read.outcome == Files::FileRead::Outcome::read && !contents;
    if (access.outcome)
        access.outcome(read, contents.has_value());
    // Read whole, or no file was ever written there; a file of no bytes is not JSON either: the
    // programs never write one, so it is a cut write.
    const bool known = (read.outcome == Files::FileRead::Outcome::missing && !settled.gone) || contents;
    if (access.onlyWhenRead && !known)
        return;
    Preferences preferences;
    Kept kept;
    if (contents) {
        preferences = contents->texts;
        settleConflicts(preferences, contents->conflicting);
    } else if (cut || settled.gone) {
        kept = keptOf(cut ? std::string_view(read.contents) : std::string_view());
        preferences = kept.values;
    }
    const Preferences before = preferences;
    if (access.others && contents) {
        for (const auto& [key, value] : contents->others.get_ref<const JSON::object_t&>())
            access.others->insert_or_assign(key, writeJSON(value, JSONStyle::compact()));
    }

    body(preferences);

    if (access.reading || (preferences == before && !(access.changesUnread && !known)))
        return;
    // A file that exists but could not be read may hold every other program's keys: writing the
    // body's map over it would lose them all, so such a change is refused.
    if (read.outcome == Files::FileRead::Outcome::unreadable)
        throw PreferencesUnreadable(file, read.error);
    const bool anew = cut || settled.gone;
    if (anew) {
        // A switch the body set is the caller's to say, not one written off; one it took away stays off.
        for (const std::string& key : kept.reset) {
            const auto found = preferences.find(key);
            if (found == preferences.end())
                preferences[key] = "0";
            else if (found->second != "0")
                unname(preferences, switchesResetKey, key);
        }
        preferences[std::string(startedAnewKey)] = iso8601(now());
    }
    const std::string encoded = encode(preferences, contents ? contents->others : JSON::object());
    // A larger file would be read by no program, and every key in it lost to them.
    if (encoded.size() > Files::smallFileLimit)
        throw PreferencesTooLarge(file);
    if (cut)
        keepAside(file, read.contents);
    else if (settled.gone)
        Log::line(fmt::format("{} was gone: started anew", file.string()));
    if (anew)
        sayWhatWasLost(preferences);
    write(file, encoded);
    markSeen(file);
}

PreferencesWriter replacePreferencesWriter(PreferencesWriter writer) {
    std::lock_guard<std::mutex> hold(writerLock);
    std::swap(currentWriter(), writer);
    return writer;
}

}  // namespace detail

std::optional<std::string> string(std::string_view key, std::string_view domain) {
    std::optional<std::string> value;
    detail::accessPreferences(domain,
                              [&](Preferences& preferences) {
                                  if (auto found = preferences.find(std::string(key));
                                      found != preferences.end())
                                      value = found->second;
                              },
                              {.reading = true});
    return value;
}

PreferencesState preferencesState(std::string_view domain) {
    PreferencesState state{PreferencesState::Kind::fine, preferencesFile(domain), 0};
    detail::accessPreferences(domain, [](Preferences&) {},
                              {.reading = true, .outcome = [&](const Files::FileRead& read, bool whole) {
                                   if (read.outcome == Files::FileRead::Outcome::unreadable)
                                       state = {PreferencesState::Kind::unreadable, state.file, read.error};
                                   else if (read.outcome == Files::FileRead::Outcome::read && !whole)
                                       state = {PreferencesState::Kind::damaged, state.file, 0};
                               }});
    return state;
}

std::optional<bool> switchRead(std::string_view key, std::string_view domain) {
    std::optional<bool> on;
    Preferences others;
    detail::accessPreferences(domain,
                              [&](Preferences& preferences) {
                                  const auto found = preferences.find(std::string(key));
                                  if (found != preferences.end() && found->second == "1") {
                                      on = true;
                                      return;
                                  }
                                  const std::vector<std::string> reset = resetSwitches(preferences);
                                  if (std::find(reset.begin(), reset.end(), key) != reset.end())
                                      return;
                                  on = found == preferences.end() && !others.contains(std::string(key));
                              },
                              {.onlyWhenRead = true, .others = &others, .reading = true});
    return on;
}

bool switchOn(std::string_view key, std::string_view domain) {
    return switchRead(key, domain) == std::optional<bool>(true);
}

namespace {

// Whether the file's list under `listKey` names the key; reads only.
bool namedUnder(std::string_view listKey, std::string_view key, std::string_view domain) {
    bool named = false;
    detail::accessPreferences(domain,
                              [&](Preferences& preferences) {
                                  const std::vector<std::string> keys = namedIn(preferences, listKey);
                                  named = std::find(keys.begin(), keys.end(), key) != keys.end();
                              },
                              {.reading = true});
    return named;
}

}  // namespace

bool switchWasReset(std::string_view key, std::string_view domain) {
    return namedUnder(switchesResetKey, key, domain);
}

bool wasNotKept(std::string_view key, std::string_view domain) {
    return namedUnder(notKeptKey, key, domain);
}

void setSwitch(std::string_view key, bool on, std::string_view domain) {
    withPreferences(domain, [&](Preferences& preferences) {
        preferences[std::string(key)] = on ? "1" : "0";
        unname(preferences, switchesResetKey, key);
    });
}

void remove(std::string_view key, std::string_view domain) {
    detail::accessPreferences(domain, [&](Preferences& preferences) { preferences.erase(std::string(key)); },
                              {.changesUnread = true});
}

void set(std::string_view key, std::optional<std::string> value, std::string_view domain) {
    withPreferences(domain, [&](Preferences& preferences) {
        if (value) {
            preferences[std::string(key)] = std::move(*value);
        } else {
            preferences.erase(std::string(key));
        }
        // Set by its owner, it is no longer one a start anew lost.
        unname(preferences, notKeptKey, key);
    });
}

}  // namespace quorvel::Linux
