#include "QuorvelCore/Vocabulary/LanguageAliases.h"

#include <unicode/locid.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quorvel::LanguageAliases {

namespace {

// Individual languages whose macrolanguage's code stays a language of its own in ICU's alias tables,
// each with that macrolanguage. ICU's locale data gives both as the parents of their locales.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> macrolanguages = {{
    {"nb", "no"},
    {"nn", "no"},
}};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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

std::vector<std::string_view> subtags(std::string_view tag) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= tag.size()) {
        const size_t end = std::min(tag.find_first_of("-_", start), tag.size());
        pieces.push_back(tag.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

std::string language(std::string_view tag) {
    if (tag.size() > longestTag)
        return {};
    std::string subtag;
    for (char c : tag.substr(0, tag.find_first_of("-_")))
        subtag += lower(c);
    if (!isLetters(subtag))
        return subtag;
    const icu::Locale canonical = icu::Locale::createCanonical(subtag.c_str());
    const std::string code = canonical.isBogus() ? std::string() : std::string(canonical.getLanguage());
    return code.empty() ? subtag : code;
}

std::string script(std::string_view tag) {
    if (tag.size() > longestTag)
        return {};
    // The script and region as written: four letters, then two letters or three digits; an extension
    // or private use (a single letter) ends what describes the language.
    std::string written;
    std::string region;
    const std::vector<std::string_view> pieces = subtags(tag);
    for (size_t index = 1; index < pieces.size(); ++index) {
        const std::string_view piece = pieces[index];
        if (piece.size() <= 1)
            break;
        const bool letters = std::all_of(piece.begin(), piece.end(), isLetter);
        const bool digits =
            std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (piece.size() == 4 && letters && written.empty() && region.empty()) {
            for (char c : piece)
                written += written.empty() ? upper(c) : lower(c);
        } else if (((piece.size() == 2 && letters) || (piece.size() == 3 && digits)) && region.empty()) {
            for (char c : piece)
                region += upper(c);
        }
    }
    if (!written.empty())
        return written;
    // The likely script of the canonical language alone, without a script an alias adds (ICU writes
    // "sh" as "sr_Latn"): a language declared under an older code reads as that language.
    std::string name = language(tag);
    if (!isLetters(name))
        return {};
    if (!region.empty())
        name += "_" + region;
    icu::Locale likely(name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    likely.addLikelySubtags(status);
    if (U_FAILURE(status) || likely.isBogus())
        return {};
    return likely.getScript();
}

bool sameLanguage(std::string_view a, std::string_view b) {
    if (a.size() > longestTag || b.size() > longestTag)
        return false;
    const std::string first = language(a);
    const std::string second = language(b);
    // A tag whose first subtag is empty or not letters names no language.
    if (!isLetters(first) || !isLetters(second))
        return false;
    const bool joined =
        first == second || macrolanguageOf(first) == second || macrolanguageOf(second) == first;
    return joined && script(a) == script(b);
}

}  // namespace quorvel::LanguageAliases
