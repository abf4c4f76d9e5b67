#pragma once
// Texts that hold characters drawn only as part of another (a flag's tags, a family's joiners, a
// keycap, a variation selector) or typed between drawn ones (a direction mark in Hebrew, Thai's
// zero-width word breaks, a soft hyphen), each stored as it is, and texts that hold one that isn't
// drawn at all or draws nothing (a direction override, a NUL, a tag or a direction mark on its own,
// selectors that select nothing, a private-use or unassigned code point, a braille blank alone), each
// refused. One line of each, for every place that takes a text from outside.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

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
    };
    return cases;
}

}  // namespace quorvel::testing
