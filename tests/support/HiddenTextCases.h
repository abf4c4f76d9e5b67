#pragma once
// Texts that hold characters drawn only as part of another (a flag's tags, a family's joiners, a
// keycap, a variation selector), each stored as it is, and texts that hold one that isn't drawn at
// all (a direction override, a NUL, a tag or a direction mark on its own), each refused. One line of
// each, for every place that takes a text from outside.
#include <string>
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
    };
    return cases;
}

}  // namespace quorvel::testing
