#include "QuorvelCore/Base/Linux.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/PreferencesFile.h"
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

using Lists = PreferencesFile;

std::vector<std::string> resetSwitches(const Preferences& preferences) {
    return Lists::namedIn(preferences, switchesResetKey);
}

void nameReset(Preferences& preferences, const std::vector<std::string>& keys) {
    Lists::nameIn(preferences, switchesResetKey, keys);
}

bool isSendingSwitch(std::string_view key) {
    return std::find(std::begin(sendingSwitches), std::end(sendingSwitches), key) !=
           std::end(sendingSwitches);
}

// What a file that did not read whole still gives (`damaged` is its text): every value the text shows; each
// sending switch it does not show, or that a reset list it does not show whole may name, off and named as
// reset; every other name whose value does not read, named under notKeptKey. Consent that cannot be read is
// not consent, and what is lost is said.
struct Kept {
    Preferences values;
    // The sending switches written off and named as reset.
    std::vector<std::string> reset;
};
Kept keptOf(std::string_view damaged) {
    Preferences kept;
    std::vector<std::string> lost;
    std::map<std::string, std::optional<std::string>> shown = PreferencesFile::shownIn(damaged);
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
        Lists::nameIn(kept, notKeptKey, lost);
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
void sayWhatWasLost(const Preferences& preferences, bool gone) {
    if (const auto reset = preferences.find(std::string(switchesResetKey)); reset != preferences.end())
        Log::line(fmt::format("switched off, as the {} preferences didn't show them: {}",
                              gone ? "missing" : "damaged", reset->second));
    if (const auto lost = preferences.find(std::string(notKeptKey)); lost != preferences.end())
        Log::line(
            fmt::format("not kept, as the damaged preferences didn't show them whole: {}", lost->second));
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

    const PreferencesFile held(file);
    const Files::FileRead& read = held.read();
    const std::optional<PreferencesFile::Contents>& contents = held.contents();
    const bool cut = held.cut();
    if (access.outcome)
        access.outcome(held);
    // Read whole, or no file was ever written there; a file of no bytes is not JSON either: the
    // programs never write one, so it is a cut write.
    const bool known = (read.outcome == Files::FileRead::Outcome::missing && !held.gone()) || contents;
    if (access.onlyWhenRead && !known)
        return;
    if (access.onlyGuarded && !held.guarded())
        return;
    Preferences preferences;
    Kept kept;
    if (contents) {
        preferences = contents->texts;
        settleConflicts(preferences, contents->conflicting);
    } else if (cut) {
        kept = keptOf(read.contents);
        preferences = kept.values;
    } else if (held.gone()) {
        // Nothing is read of a file that is gone, and nothing was written off yet: only a change
        // starts it anew, with the sending switches off.
        kept.reset.assign(std::begin(sendingSwitches), std::end(sendingSwitches));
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
    const bool anew = cut || held.gone();
    if (anew) {
        // A switch the body set is the caller's to say, not one written off; one it took away stays off.
        for (const std::string& key : kept.reset) {
            const auto found = preferences.find(key);
            if (found == preferences.end()) {
                preferences[key] = "0";
                if (held.gone()) {
                    nameReset(preferences, {key});
                    Lists::nameIn(preferences, switchesGoneKey, {key});
                }
            } else if (found->second != "0") {
                Lists::unname(preferences, switchesResetKey, key);
            }
        }
        preferences[std::string(startedAnewKey)] = iso8601(now());
    }
    const std::string encoded = encode(preferences, contents ? contents->others : JSON::object());
    // A larger file would be read by no program, and every key in it lost to them.
    if (encoded.size() > Files::smallFileLimit)
        throw PreferencesTooLarge(file);
    if (cut)
        keepAside(file, read.contents);
    else if (held.gone())
        Log::line(fmt::format("{} was gone: started anew", file.string()));
    if (anew)
        sayWhatWasLost(preferences, held.gone());
    write(file, encoded);
    held.wrote();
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
    detail::accessPreferences(
        domain, [](Preferences&) {},
        {.reading = true, .outcome = [&](const PreferencesFile& held) {
             if (held.read().outcome == Files::FileRead::Outcome::unreadable)
                 state = {PreferencesState::Kind::unreadable, state.file, held.read().error};
             else if (held.cut())
                 state = {PreferencesState::Kind::damaged, state.file, 0};
             else if (held.gone())
                 state = {PreferencesState::Kind::gone, state.file, 0};
         }});
    return state;
}

std::optional<bool> switchRead(std::string_view key, std::string_view domain) {
    std::optional<bool> on;
    Preferences others;
    detail::accessPreferences(
        domain,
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
        {.onlyWhenRead = true, .onlyGuarded = true, .others = &others, .reading = true});
    return on;
}

void preferencesWereThere(std::string_view domain) {
    PreferencesFile::wasThere(preferencesFile(domain));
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
                                  const std::vector<std::string> keys = Lists::namedIn(preferences, listKey);
                                  named = std::find(keys.begin(), keys.end(), key) != keys.end();
                              },
                              {.reading = true});
    return named;
}

}  // namespace

bool switchWasReset(std::string_view key, std::string_view domain) {
    return namedUnder(switchesResetKey, key, domain);
}

bool switchResetAsGone(std::string_view key, std::string_view domain) {
    return namedUnder(switchesGoneKey, key, domain) && switchWasReset(key, domain);
}

bool wasNotKept(std::string_view key, std::string_view domain) {
    return namedUnder(notKeptKey, key, domain);
}

void setSwitch(std::string_view key, bool on, std::string_view domain) {
    withPreferences(domain, [&](Preferences& preferences) {
        preferences[std::string(key)] = on ? "1" : "0";
        Lists::unname(preferences, switchesResetKey, key);
        Lists::unname(preferences, switchesGoneKey, key);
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
        Lists::unname(preferences, notKeptKey, key);
    });
}

}  // namespace quorvel::Linux
