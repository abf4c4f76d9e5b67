#include "QuorvelCore/Runtime/Linux.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"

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

// The map the text holds, or nothing when it is not a JSON object whose members are all texts.
std::optional<Preferences> decode(std::string_view text) {
    JSON document;
    try {
        document = parseJSON(text);
    } catch (const JSONError&) {
        return std::nullopt;
    }
    if (!document.is_object())
        return std::nullopt;
    Preferences preferences;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_string())
            return std::nullopt;
        preferences[key] = value.get<std::string>();
    }
    return preferences;
}

std::string encode(const Preferences& preferences) {
    JSON document = JSON::object();
    for (const auto& [key, value] : preferences)
        document[key] = value;
    return writeJSON(document, JSONStyle::compact());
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
    Preferences preferences;
    if (read.outcome == Files::FileRead::Outcome::read)
        preferences = decode(read.contents).value_or(Preferences{});
    const Preferences before = preferences;

    body(preferences);

    // A file that exists but could not be read may hold every other program's keys: writing the
    // body's map over it would lose them all, so such a change is not kept.
    if (preferences == before || read.outcome == Files::FileRead::Outcome::unreadable)
        return;
    try {
        Files::writeAtomically(file, encode(preferences));
    } catch (const std::exception&) {
        // A change that cannot be written is lost; the caller goes on.
    }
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
