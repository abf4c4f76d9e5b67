#include "QuorvelCore/Vocabulary/LanguageAliases.h"

#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <utility>

namespace quorvel::LanguageAliases {

namespace {

// Individual languages whose macrolanguage's code stays a language of its own in ICU's alias tables,
// each with that macrolanguage. ICU's locale data gives both as the parents of their locales.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> macrolanguages = {{
    {"nb", "no"},
    {"nn", "no"},
}};

bool isLetters(std::string_view text) {
    return text.size() >= 2 && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string_view macrolanguageOf(std::string_view language) {
    for (const auto& [member, macrolanguage] : macrolanguages) {
        if (member == language)
            return macrolanguage;
    }
    return {};
}

}  // namespace

std::string language(std::string_view tag) {
    std::string subtag;
    for (char c : tag.substr(0, tag.find_first_of("-_")))
        subtag += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (!isLetters(subtag))
        return subtag;
    const icu::Locale canonical = icu::Locale::createCanonical(subtag.c_str());
    const std::string code = canonical.isBogus() ? std::string() : std::string(canonical.getLanguage());
    return code.empty() ? subtag : code;
}

bool sameLanguage(std::string_view a, std::string_view b) {
    const std::string first = language(a);
    const std::string second = language(b);
    return first == second || macrolanguageOf(first) == second || macrolanguageOf(second) == first;
}

}  // namespace quorvel::LanguageAliases
