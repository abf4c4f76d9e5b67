// The word tests of the step rules and the letters each market types.
#include <gtest/gtest.h>

#include "QuorvelCore/AI/NextSteps+Words.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"

namespace quorvel {
namespace {

// A word's length is counted in characters, not bytes, and the least length depends on the script:
// "写真" passes with two characters where "ab" fails, while seven such characters are too many.
// Plain numbers and an empty word are refused as well.
TEST(NextStepsWords, SearchWords) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"2024", false},           {"ab", false},      {"abc", true},
        {"free", false},           {"premium", false}, {"写真", true},
        {"写真写真写真写", false}, {"", false},        {"été", true},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(NextSteps::isSearchWord(word), expected) << word;
    // Pins the size of the list, so adding or removing a word there means changing this number
    // too.
    EXPECT_EQ(NextSteps::notSearchWords().size(), 87u);
}

// The pair holds in both directions, but a word is no plural of itself, and a Latin "s" behind a
// Cyrillic stem makes no pair.
TEST(NextStepsWords, PluralPairs) {
    EXPECT_TRUE(NextSteps::isPluralPair("photos", {"photo"}));
    EXPECT_TRUE(NextSteps::isPluralPair("photo", {"photos"}));
    EXPECT_FALSE(NextSteps::isPluralPair("photo", {"photo"}));
    EXPECT_FALSE(NextSteps::isPluralPair("фотоs", {"фото"}));
}

TEST(NextStepsWords, ForeignLetters) {
    struct Case {
        std::string word;
        Market market;
        bool foreign;
    };
    // A letter is judged against the languages of the market's country, not just the market's own
    // language. Digits, punctuation and plain Latin letters don't count as foreign, even in a
    // Russian market. The spelling matters too: "e" followed by the combining accent U+0301 is not
    // foreign in Britain, though "café" in the first row is.
    const std::vector<Case> cases = {
        {"café", Market::make(Store::appStore, "gb", "en"), true},
        {"café", Market::make(Store::appStore, "fr", "fr"), false},
        {"café", Market::make(Store::appStore, "us", "en"), false},  // Spanish is spoken there too
        {"Straße", Market::make(Store::appStore, "de", "de"), false},
        {"ñandú", Market::make(Store::appStore, "it", "it"), true},
        {"12-34!", Market::make(Store::appStore, "gb", "en"), false},
        {"写真カメラ", Market::make(Store::appStore, "jp", "ja"), false},
        {"사진", Market::make(Store::appStore, "cn", "zh-hans"), true},
        {"фото", Market::make(Store::appStore, "es", "es"), true},
        {"фото", Market::make(Store::appStore, "ua", "uk"), false},
        {"é", Market::make(Store::appStore, "ch", "de"), false},     // French is spoken in Switzerland
        {"café", Market::make(Store::appStore, "gr", "el"), false},  // Greek has no letter set
        {"cafe\u0301", Market::make(Store::appStore, "gb", "en"), false},
        {"photo", Market::make(Store::appStore, "ru", "ru"), false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NextSteps::isForeign(test.word, test.market), test.foreign)
            << test.word << " " << test.market;
}

}  // namespace
}  // namespace quorvel
