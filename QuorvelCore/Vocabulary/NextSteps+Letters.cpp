/*
 * Holds the letters each language types and judges words against them. foreign() lower-cases a
 * word and tests it scalar by scalar against one language; isForeign() gathers a market's
 * languages, looks each up in letters() and wants the word foreign to all of them. The tables are
 * function-local statics, so letters() can copy the script ranges whatever the order of
 * initialisation, and the references and pointers into them stay valid while words are judged.
 */
#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <optional>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel::NextSteps {

namespace {

// The scalars of a UTF-8 text; an ill-formed byte gives U+FFFD.
std::vector<char32_t> scalars(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t at = 0; at < text.size();) {
        const UTF8Sequence sequence = utf8SequenceAt(text, at);
        // foreign() passes over U+FFFD, which is not alphabetic, so an ill-formed byte does not by
        // itself make a word foreign.
        out.push_back(sequence.whole ? sequence.value : U'\uFFFD');
        at += sequence.length;
    }
    return out;
}

Letters extra(std::string_view letters) {
    const std::vector<char32_t> list = scalars(letters);
    return {std::set<char32_t>(list.begin(), list.end()), {}};
}

// Takes pointers because an initializer_list cannot hold references; the ranges themselves are
// copied into the result.
Letters scripts(std::initializer_list<const Scripts*> lists) {
    Letters letters;
    for (const Scripts* list : lists)
        letters.scripts.insert(letters.scripts.end(), list->begin(), list->end());
    return letters;
}

std::string cutAtDash(std::string_view language) {
    const std::string lower = lowercased(language);
    // Without a dash find() gives npos and substr() keeps the whole code; "pt-BR" becomes "pt".
    return lower.substr(0, lower.find('-'));
}

}  // namespace

const Scripts& han() {
    static const Scripts ranges = {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x2FA1F}};
    return ranges;
}

const Scripts& kana() {
    static const Scripts ranges = {{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F}, {0x30FC, 0x30FC}};
    return ranges;
}

const Scripts& hangul() {
    static const Scripts ranges = {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7AF}};
    return ranges;
}

const Scripts& cyrillic() {
    static const Scripts ranges = {{0x0400, 0x04FF}, {0x0500, 0x052F}};
    return ranges;
}

const std::map<std::string, Letters>& letters() {
    // An empty entry means a to z alone, whereas a missing one makes isForeign() answer false for
    // each market that needs it.
    static const std::map<std::string, Letters> table = {
        {"en", {}},
        {"id", {}},
        {"ms", {}},
        {"fr", extra("àâäçéèêëîïôöùûüÿœæ")},
        {"de", extra("äöüß")},
        {"es", extra("áéíóúüñ")},
        {"it", extra("àèéìíîòóùú")},
        {"pt", extra("áâãàçéêíóôõú")},
        {"nl", extra("áéíóúëïöüèàç")},
        {"sv", extra("åäöé")},
        {"nb", extra("æøåéèêóòô")},
        {"no", extra("æøåéèêóòô")},
        {"da", extra("æøåé")},
        {"fi", extra("äöå")},
        {"pl", extra("ąćęłńóśźż")},
        {"tr", extra("çğıöşüâîû")},
        {"cs", extra("áčďéěíňóřšťúůýž")},
        {"ro", extra("ăâîșşțţ")},
        {"ja", scripts({&han(), &kana()})},
        {"zh", scripts({&han()})},
        {"ko", scripts({&hangul(), &han()})},
        {"ru", scripts({&cyrillic()})},
        {"uk", scripts({&cyrillic()})},
    };
    return table;
}

// One such scalar is enough: "straße" is foreign to en because of its ß, but not to de. An empty
// word, or one without letters such as "2024", is not foreign.
bool foreign(std::string_view word, const Letters& letters) {
    for (const char32_t c : scalars(lowercased(word))) {
        if (!u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC))
            continue;
        // The plain letters pass before the scripts are looked at, so "iphone" is not foreign to
        // ja.
        if ((c >= U'a' && c <= U'z') || letters.extra.contains(c))
            continue;
        const bool inScript =
            std::any_of(letters.scripts.begin(), letters.scripts.end(),
                        [&](const auto& range) { return c >= range.first && c <= range.second; });
        if (!inScript)
            return true;
    }
    return false;
}

bool isForeign(std::string_view word, const Market& market) {
    std::vector<std::string> codes = {cutAtDash(market.language)};
    if (const auto row = OnboardingCountries::spoken().find(market.country);
        row != OnboardingCountries::spoken().end())
        codes.insert(codes.end(), row->second.begin(), row->second.end());
    std::vector<const Letters*> entries;
    for (const std::string& code : codes) {
        const auto entry = letters().find(code);
        // One unknown language leaves the word unjudged: kz lists ru and kk, and kk has no entry.
        if (entry == letters().end())
            return false;
        entries.push_back(&entry->second);
    }
    // For en and es together "café" is not foreign, since es types é, while "straße" is. The
    // market's own language is in the list, so all_of() never answers true over an empty one.
    return std::all_of(entries.begin(), entries.end(),
                       [&](const Letters* each) { return foreign(word, *each); });
}

}  // namespace quorvel::NextSteps
