/*
 * Turns settings text into one of two languages, falling back to a default where a text is not
 * recognised. An override in the environment is tried first, then the stored choice, then a list
 * of tags that systemLanguages can build from the same environment map. Raw texts are matched
 * exactly, while system tags are lowercased and cut to their primary part first.
 */
#include "QuorvelCore/Vocabulary/UILanguage.h"

#include <ostream>

#include "QuorvelCore/Records/Runtime/AppIdentity.h"

namespace quorvel {

namespace {

// ASCII only: language tags and locale names are ASCII, and a tag that is not is no match anyway.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// "fr_FR.UTF-8@euro" -> "fr_FR"; nothing for the empty text and the locales of no language.
std::optional<std::string> languageOfLocale(std::string_view name) {
    // Without a dot or at sign the search gives npos and the whole name is kept. Cutting comes
    // before the comparison, so "C.UTF-8" is dropped as "C".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    return std::string(name);
}

// A variable set to the empty text counts as unset, so an empty LC_ALL lets LC_MESSAGES or LANG
// decide.
std::optional<std::string> lookup(const LanguageChoice::Environment& environment, const char* name) {
    auto found = environment.find(name);
    if (found == environment.end() || found->second.empty())
        return std::nullopt;
    return found->second;
}

}  // namespace

std::string_view UILanguage::rawValue() const {
    switch (value_) {
        case en:
            return "en";
        case fr:
            return "fr";
    }
    return "en";
}

std::string_view UILanguage::locale() const {
    switch (value_) {
        case en:
            return "en_GB";
        case fr:
            return "fr_FR";
    }
    return "en_GB";
}

std::optional<UILanguage> UILanguage::fromRaw(std::string_view text) {
    for (UILanguage language : allCases) {
        if (language.rawValue() == text)
            return language;
    }
    return std::nullopt;
}

UILanguage UILanguage::first(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        std::string lower = asciiLower(tag);
        size_t start = lower.find_first_not_of("-_");
        if (start == std::string::npos)
            continue;
        // For "fr_FR" start is 0 and the separator is at 2, giving "fr". A tag without a separator
        // gives a count past the end, which substr cuts to the text's length; "fra" stays whole
        // and matches neither language.
        std::string primary = lower.substr(start, lower.find_first_of("-_", start) - start);
        if (primary == "fr")
            return fr;
        if (primary == "en")
            return en;
    }
    return en;
}

std::ostream& operator<<(std::ostream& out, UILanguage language) {
    return out << language.rawValue();
}

std::string_view LanguageChoice::rawValue() const {
    switch (value_) {
        case system:
            return "system";
        case english:
            return "en";
        case french:
            return "fr";
    }
    return "system";
}

std::optional<LanguageChoice> LanguageChoice::fromRaw(std::string_view text) {
    for (LanguageChoice choice : allCases) {
        if (choice.rawValue() == text)
            return choice;
    }
    return std::nullopt;
}

LanguageChoice LanguageChoice::fromStored(const std::optional<std::string>& text) {
    if (!text)
        return system;
    return fromRaw(*text).value_or(system);
}

const std::string& LanguageChoice::domain() {
    static const std::string domain = AppIdentity::current().preferencesDomain;
    return domain;
}

UILanguage LanguageChoice::resolve(const Environment& environment, const std::optional<std::string>& stored,
                                   const std::vector<std::string>& preferred) {
    if (auto forced = environment.find("QUORVEL_LANGUAGE"); forced != environment.end()) {
        // An override that is neither raw text is ignored rather than answered with English, so
        // the stored choice still counts.
        if (auto language = UILanguage::fromRaw(forced->second))
            return *language;
    }
    if (stored) {
        switch (fromStored(stored)) {
            case english:
                return UILanguage::en;
            case french:
                return UILanguage::fr;
            // The system choice, which also stands for unknown stored texts, leaves the decision
            // to the preferred list.
            case system:
                break;
        }
    }
    return UILanguage::first(preferred);
}

std::vector<std::string> LanguageChoice::systemLanguages(const Environment& environment) {
    std::vector<std::string> languages;
    if (auto list = lookup(environment, "LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            if (auto language = languageOfLocale(rest.substr(0, colon)))
                languages.push_back(*language);
            // The last part has no colon and empties the rest, which ends the loop. "fr::en" gives
            // "fr" and "en", its empty middle part being dropped.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The messages locale is the first of these that is set: each one overrides the next.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = lookup(environment, name)) {
            if (auto language = languageOfLocale(*value))
                languages.push_back(*language);
            // Leaves the loop even when the value names no language: LC_ALL=C with LANG=fr_FR adds
            // nothing, because LANG is overridden.
            break;
        }
    }
    return languages;
}

std::ostream& operator<<(std::ostream& out, LanguageChoice choice) {
    return out << choice.rawValue();
}

}  // namespace quorvel
