// The words of a phrase as the local-words analysis counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Vocabulary/LocalWords+Written.h"

namespace quorvel {
namespace {

TEST(LocalWordsWritten, LowerCaseRunsOfLettersOfTwoCharactersOrMore) {
    using Words = std::vector<std::string>;
    const struct {
        std::string text;
        Words words;
    } cases[] = {
        {"Photo-Editor 2", {"photo", "editor"}},
        {"Café's menu", {"café", "menu"}},
        {"Caf\u00e9\u2019s menu", {"caf\u00e9", "menu"}},  // a curly apostrophe too
        {"a b c", {}},
        {"x", {}},
        {"", {}},
        {"Scan4u app", {"scan", "app"}},
        {"go go", {"go", "go"}},
        {"ÉTÉ À Paris", {"été", "paris"}},
        {"Cafe\u0301 ok", {"cafe\u0301", "ok"}},               // a combining accent stays in its letter
        {"e\u0301 x", {}},                                     // one letter with its accent is one character
        {"photo\u00a0\U0001F4F7editor", {"photo", "editor"}},  // no-break space and emoji end a run
        {"日本語 アプリ", {"日本語", "アプリ"}},
        {"İstanbul", {"i\u0307stanbul"}},  // full lower-casing, not the Turkish rule
        {"3D-Printer_x", {"printer"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalWords::written(c.text), c.words) << c.text;
}

}  // namespace
}  // namespace quorvel
