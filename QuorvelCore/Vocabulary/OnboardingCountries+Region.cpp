// The computer's region, from the locale the environment names.
#include <cstdlib>

#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel::OnboardingCountries {

namespace {

bool asciiLetters(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// "fr_FR.UTF-8@euro" -> "FR", "zh_Hant_TW" -> "TW" (a four-letter script part is passed over);
// nothing for a locale name without a region part.
std::optional<std::string> regionOf(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    size_t underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = name.substr(underscore + 1);
    std::string_view part = rest.substr(0, rest.find('_'));
    if (part.size() == 4 && asciiLetters(part) && part.size() < rest.size()) {
        rest = rest.substr(part.size() + 1);
        part = rest.substr(0, rest.find('_'));
    }
    if (part.empty())
        return std::nullopt;
    std::string region(part);
    for (char& c : region)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return region;
}

}  // namespace

std::optional<std::string> macRegion() {
    // Each variable overrides the next, as for the messages language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return regionOf(value);
    }
    return std::nullopt;
}

}  // namespace quorvel::OnboardingCountries
