/*
 * Keeps the health marks as entries of one preferences domain, chosen at construction and used by
 * every call. Single reads and writes go straight to the Linux helpers, while a change that
 * depends on the current text runs inside a callback on the loaded preferences, so reading and
 * writing form one step. Whether the marks were started anew is itself an entry in that domain.
 */
#include "QuorvelCore/Measurement/HealthMarks.h"

#include <utility>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"

namespace quorvel {

PreferencesHealthMarks::PreferencesHealthMarks() : domain_(LanguageChoice::domain()) {}

PreferencesHealthMarks::PreferencesHealthMarks(std::string domain) : domain_(std::move(domain)) {}

std::optional<std::string> PreferencesHealthMarks::string(std::string_view key) const {
    return Linux::string(key, domain_);
}

void PreferencesHealthMarks::set(std::optional<std::string> value, std::string_view key) {
    Linux::set(key, std::move(value), domain_);
}

void PreferencesHealthMarks::remove(std::string_view key) {
    Linux::remove(key, domain_);
}

namespace {

// The change is given a copy of the text, or nothing when the key is missing, and so cannot alter
// the map directly.
void changeOne(Linux::Preferences& preferences, std::string_view key, const HealthMarks::Change& change) {
    const auto found = preferences.find(std::string(key));
    const std::optional<std::string> current =
        found == preferences.end() ? std::nullopt : std::optional<std::string>(found->second);
    // A change that returns nothing neither removes an existing entry nor creates a missing one;
    // an empty text is still a text and is stored.
    if (std::optional<std::string> next = change(current))
        preferences[std::string(key)] = std::move(*next);
}

}  // namespace

void PreferencesHealthMarks::change(std::string_view key, const Change& change) {
    Linux::withPreferences(domain_,
                           [&](Linux::Preferences& preferences) { changeOne(preferences, key, change); });
}

bool PreferencesHealthMarks::changeIfRead(std::string_view key, const Change& change) {
    Linux::Preferences others;
    return Linux::withReadPreferences(
        domain_,
        [&](Linux::Preferences& preferences) {
            // A mark held by something other than a text is there, only damaged: it is given as its
            // JSON text, which reads as no mark's value, never as a mark that is not kept.
            const auto held = others.find(std::string(key));
            // Where the key has a text as well, the text wins and the other value is ignored.
            if (held == others.end() || preferences.contains(std::string(key))) {
                changeOne(preferences, key, change);
            } else if (std::optional<std::string> next = change(held->second)) {
                preferences[std::string(key)] = std::move(*next);
            }
        },
        &others);
}

// Only the presence of the entry counts, not what it says, so settling has to remove it rather
// than overwrite it.
bool PreferencesHealthMarks::startedAnew() const {
    return Linux::string(Linux::startedAnewKey, domain_).has_value();
}

void PreferencesHealthMarks::settledAnew() {
    Linux::set(Linux::startedAnewKey, std::nullopt, domain_);
}

}  // namespace quorvel
