// The interface language of a call, and the words every group embeds.
#include <atomic>
#include <cstdlib>
#include <optional>

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace Strings {

namespace {

LanguageChoice::Environment languageEnvironment() {
    LanguageChoice::Environment environment;
    for (const char* name : {"QUORVEL_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name))
            environment[name] = value;
    }
    return environment;
}

UILanguage decideProcessLanguage() {
    LanguageChoice::Environment environment = languageEnvironment();
    // An override that decides spares the preferences file a visit (and its folder and lock file).
    std::optional<std::string> stored;
    auto forced = environment.find("QUORVEL_LANGUAGE");
    if (forced == environment.end() || !UILanguage::fromRaw(forced->second)) {
        stored = Linux::string(LanguageChoice::storageKey, LanguageChoice::domain());
    }
    return LanguageChoice::resolve(environment, stored, LanguageChoice::systemLanguages(environment));
}

}  // namespace

const TaskLocal<std::optional<UILanguage>> scoped{std::nullopt};

// Set once processLanguage has decided, so that decidedProcessLanguage can answer without waiting
// for a decision under way.
std::atomic<bool> languageDecided{false};
std::optional<UILanguage> decidedValue;

UILanguage processLanguage() {
    static const UILanguage decided = [] {
        const UILanguage language = decideProcessLanguage();
        decidedValue = language;
        languageDecided.store(true);
        return language;
    }();
    return decided;
}

std::optional<UILanguage> decidedProcessLanguage() {
    if (!languageDecided.load())
        return std::nullopt;
    return decidedValue;
}

UILanguage environmentLanguage() {
    const LanguageChoice::Environment environment = languageEnvironment();
    return LanguageChoice::resolve(environment, std::nullopt, LanguageChoice::systemLanguages(environment));
}

UILanguage language() {
    if (std::optional<UILanguage> bound = scoped.get())
        return *bound;
    return processLanguage();
}

std::string locale() {
    return std::string(language().locale());
}

}  // namespace Strings

std::string keychainWord() {
    return Strings::pick("protected storage", "stockage protégé");
}

std::string keychainTitleWord() {
    return Strings::pick("protected storage", "Stockage protégé");
}

}  // namespace quorvel
