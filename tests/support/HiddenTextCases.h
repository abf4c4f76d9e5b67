#pragma once
// Texts that hold characters drawn only as part of another (a flag's tags, a family's joiners, a
// keycap, a variation selector) or typed between drawn ones (a direction mark in Hebrew, Thai's
// zero-width word breaks, a soft hyphen, paired isolates), each stored as it is, and texts that hold one
// that isn't drawn at all, draws nothing or only carries hidden marks between letters (a direction
// override, a NUL, a tag or a direction mark on its own, joiners between Latin letters, tags that spell
// a word, a selector after every ideograph, selectors that select nothing, a private-use or unassigned
// code point, a braille blank alone), each refused. One line of each, for every place that takes a
// text from outside.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

// The tag characters that spell the letters and digits of a text (a subdivision code, or a word), as a
// black flag carries them.
inline std::string tagsSpelling(std::string_view letters) {
    std::string tags;
    for (const char letter : letters) {
        const char32_t tag = 0xE0000 + static_cast<unsigned char>(letter);
        tags += static_cast<char>(0xF0 | (tag >> 18));
        tags += static_cast<char>(0x80 | ((tag >> 12) & 0x3F));
        tags += static_cast<char>(0x80 | ((tag >> 6) & 0x3F));
        tags += static_cast<char>(0x80 | (tag & 0x3F));
    }
    return tags;
}

struct HiddenTextCase {
    const char* what;
    std::string text;
    bool drawn;
};

inline const std::vector<HiddenTextCase>& hiddenTextCases() {
    static const std::vector<HiddenTextCase> cases = {
        {"Scotland's flag", "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F Scotland",
         true},
        {"a family", "\U0001F468\u200D\U0001F469\u200D\U0001F467 family", true},
        {"a keycap", "1\uFE0F\u20E3 first", true},
        {"a variation selector", "love \u2764\uFE0F", true},
        {"a country flag", "\U0001F1EB\U0001F1F7 France", true},
        {"a right-to-left override", "abc\u202Edcba", false},
        {"a NUL", std::string("nul\0x", 5), false},
        {"a lone tag character", "tag\U000E0067 here", false},
        {"tags after a letter", "a\U000E0067\U000E0062\U000E007F b", false},
        {"a lone left-to-right mark", "mark\u200E here", false},
        {"a lone cancel tag", "\U000E007F end", false},
        {"Hebrew with a typed right-to-left mark", "\u05E9\u05DC\u05D5\u05DD\u200F 123", true},
        {"Hebrew with a typed left-to-right mark", "\u05E9\u05DC\u05D5\u05DD \u200EiOS\u200E 17", true},
        {"Arabic with a typed Arabic letter mark", "\u0645\u0631\u062D\u0628\u0627\u061C 2024", true},
        {"Hebrew with points", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", true},
        {"Thai with zero-width word breaks", "\u0E20\u0E32\u0E29\u0E32\u200B\u0E44\u0E17\u0E22", true},
        {"German with a soft hyphen", "Schiff\u00ADfahrt", true},
        {"an ideographic variation sequence", "\u845B\U000E0100 city", true},
        {"a text-style emoji", "\u2764\uFE0E heart", true},
        {"England's flag", "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", true},
        {"Vietnamese with stacked accents", "Ti\u1EBFng Vi\u1EC7t \u0065\u0302\u0301", true},
        {"a Hangul filler writing a lone vowel", "\u115F\u1161 hangul", true},
        {"two direction marks in a row", "\u05E9\u05DC\u05D5\u05DD\u200F\u200F 123", false},
        {"a direction mark in a text without right-to-left letters", "mark\u200F here", false},
        {"a zero-width space in Thai at the end", "\u0E44\u0E17\u0E22\u200B", false},
        {"a soft hyphen outside a word", "Schiff \u00AD fahrt", false},
        {"36 variation selectors after letters",
         [] {
             std::string text = "budget";
             for (int i = 0; i < 36; ++i)
                 text += "\U000E0110";
             return text;
         }(),
         false},
        {"an ideographic selector after a letter", "a\U000E0100", false},
        {"an emoji selector after a letter", "a\uFE0F", false},
        {"two emoji selectors", "love \u2764\uFE0F\uFE0F", false},
        {"tag letters after an emoji other than the black flag",
         "budget \U0001F600\U000E0069\U000E0067\U000E006E\U000E006F\U000E0072\U000E0065\U000E007F", false},
        {"a run of grapheme joiners", "a\u034F\u034F\u034F", false},
        {"200 combining marks on one letter",
         [] {
             std::string text = "a";
             for (int i = 0; i < 200; ++i)
                 text += "\u0301";
             return text;
         }(),
         false},
        {"a Hangul filler after a syllable", "\uD55C\u1160 name", false},
        {"a Khmer inherent vowel", "\u1780\u17B4", false},
        {"only a braille blank", "\u2800", false},
        {"a private-use character", "shop \uE000", false},
        {"a noncharacter", "shop \uFFFF", false},
        {"an unassigned code point", "shop \u0378", false},
        // Joiners between the letters of scripts that join, and in emoji sequences; none elsewhere.
        {"Persian with a zero-width non-joiner", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", true},
        {"Devanagari with a zero-width joiner after the virama", "\u0915\u094D\u200D\u0937", true},
        {"a zero-width joiner between Latin letters", "a\u200Db", false},
        {"a zero-width non-joiner between Latin letters", "Auf\u200Clage", false},
        {"a run of joiners after one letter",
         [] {
             std::string text = "a";
             for (int i = 0; i < 250; ++i)
                 text += "\u200D\u034F\u200C\u034F";
             return text;
         }(),
         false},
        // A grapheme joiner only between two combining marks, to keep their order.
        {"a grapheme joiner between Hebrew points", "\u05D0\u05B8\u034F\u05B7 x", true},
        {"a grapheme joiner between two Latin letters", "a\u034Fb", false},
        // Tags only as a subdivision flag's code: a region's two letters, then one to three more.
        {"California's flag", "\U0001F3F4" + tagsSpelling("usca") + "\U000E007F California", true},
        {"a black flag whose tags spell a word", "\U0001F3F4" + tagsSpelling("ignore") + "\U000E007F", false},
        {"black flags whose tags name no region",
         "\U0001F3F4" + tagsSpelling("hid") + "\U000E007F\U0001F3F4" + tagsSpelling("qqen") + "\U000E007F",
         false},
        // An ideograph's variant selected once in a text; one after every ideograph spells bits.
        {"an ideographic variation selector after every ideograph",
         "\u845B\U000E0100\u98FE\U000E0101\u533A\U000E0102", false},
        // A variation selector of the standardised sequences, never after an ordinary symbol.
        {"a variation selector after a plus sign", "1+\uFE00 2", false},
        {"a variation selector after an equals sign", "a=\uFE01b", false},
        {"a variation selector after a degree sign", "20\u00B0\uFE0D", false},
        {"a digit in text style", "1\uFE0E", true},
        // A braille blank between braille cells, not between letters.
        {"braille with a blank between words", "\u2803\u2817\u2800\u2807", true},
        {"a braille blank between letters", "a\u2800b", false},
        // What people type between drawn characters.
        {"Mongolian with a vowel separator", "\u182C\u1820\u1837\u180E\u1820", true},
        {"a Mongolian vowel separator between Latin letters", "a\u180Eb", false},
        {"Thai with a zero-width space before a Latin word", "\u0E20\u0E32\u0E29\u0E32\u200BiPhone", true},
        {"Thai with a zero-width space before digits", "\u0E44\u0E17\u0E22\u200B2024", true},
        {"Thai with a zero-width space before a space", "\u0E44\u0E17\u0E22\u200B \u0E20\u0E32\u0E29\u0E32",
         true},
        {"a zero-width space between Latin words", "one\u200Btwo", false},
        {"a right-to-left name in paired isolates", "Review of \u2067\u05E9\u05DC\u05D5\u05DD\u2069 app",
         true},
        {"an isolate left open", "a \u2067\u05E9\u05DC\u05D5\u05DD", false},
        {"an isolate closed without an opening", "\u05E9\u05DC\u05D5\u05DD\u2069 x", false},
        {"nested isolates", "\u2067\u2067\u05E9\u05DC\u05D5\u05DD\u2069\u2069", false},
        {"an empty pair of isolates", "\u05E9\u05DC\u05D5\u05DD \u2066\u2069 x", false},
    };
    return cases;
}

}  // namespace quorvel::testing
