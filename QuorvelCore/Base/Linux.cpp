#include "QuorvelCore/Base/Linux.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"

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
struct Contents {
    Preferences texts;
    JSON others = JSON::object();
};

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
    for (const auto& [key, value] : document.items()) {
        if (value.is_string())
            contents.texts[key] = value.get<std::string>();
        else
            contents.others[key] = value;
    }
    return contents;
}

// Compact, members in key order; a text set under the name of another member replaces it.
std::string encode(const Preferences& preferences, const JSON& others) {
    std::map<std::string, const JSON*> members;
    for (const auto& [key, value] : others.items())
        members[key] = &value;
    std::map<std::string, JSON> texts;
    for (const auto& [key, value] : preferences)
        members[key] = &texts.emplace(key, JSON(value)).first->second;
    JSON document = JSON::object();
    for (const auto& [key, value] : members)
        document[key] = *value;
    return writeJSON(document, JSONStyle::compact());
}

// Keeps a copy of a file that is not a JSON object before a change replaces it; true when the copy
// is kept (or there was nothing to keep).
bool keepAside(const std::filesystem::path& file, const std::string& contents) {
    if (contents.empty())
        return true;
    const std::filesystem::path aside = file.string() + ".unreadable";
    try {
        Files::writeAtomically(aside, contents);
    } catch (const FileError& error) {
        Log::line(
            fmt::format("{} is not a JSON object and couldn't be kept aside ({}); the change is not kept",
                        file.string(), error.what()));
        return false;
    }
    Log::line(fmt::format("{} was not a JSON object: kept aside as {} and started anew", file.string(),
                          aside.string()));
    return true;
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

void accessPreferences(std::string_view domain, const std::function<void(Preferences&)>& body) {
    const std::filesystem::path file = preferencesFile(domain);
    try {
        Files::createOwnerOnlyFolder(file.parent_path());
    } catch (const FileError&) {
        // The lock and the read below fail on their own and degrade to an empty map.
    }

    std::optional<FileLock> lock;
    try {
        lock.emplace(FileLock::exclusive(file.string() + ".lock"));
    } catch (const FileError&) {
        // Without a lock file the access still goes on, unguarded.
    }

    const Files::FileRead read = Files::read(file);
    std::optional<Contents> contents;
    if (read.outcome == Files::FileRead::Outcome::read)
        contents = decode(read.contents);
    Preferences preferences = contents ? contents->texts : Preferences{};
    const Preferences before = preferences;

    body(preferences);

    // A file that exists but could not be read may hold every other program's keys: writing the
    // body's map over it would lose them all, so such a change is not kept.
    if (preferences == before || read.outcome == Files::FileRead::Outcome::unreadable)
        return;
    if (read.outcome == Files::FileRead::Outcome::read && !contents && !keepAside(file, read.contents))
        return;
    // A change that cannot be written is lost; the caller goes on.
    orElse(
        "keeping a preference",
        [&] {
            Files::writeAtomically(file, encode(preferences, contents ? contents->others : JSON::object()));
        },
        [](std::exception_ptr) {});
}

}  // namespace detail

std::optional<std::string> string(std::string_view key, std::string_view domain) {
    return withPreferences(domain, [&](Preferences& preferences) -> std::optional<std::string> {
        auto found = preferences.find(std::string(key));
        if (found == preferences.end())
            return std::nullopt;
        return found->second;
    });
}

void set(std::string_view key, std::optional<std::string> value, std::string_view domain) {
    withPreferences(domain, [&](Preferences& preferences) {
        if (value) {
            preferences[std::string(key)] = std::move(*value);
        } else {
            preferences.erase(std::string(key));
        }
    });
}

}  // namespace quorvel::Linux
