// Words written with letters that people in a market do not type.
#include <gtest/gtest.h>

#include <string>

#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"

namespace quorvel {
namespace {

TEST(MarketLetters, AWordIsForeignOnlyWhenEveryLanguageOfTheMarketRejectsIt) {
    const struct {
        std::string word;
        Market market;
        bool foreign;
    } cases[] = {
        {"café", Market::appStore("gb", "en"), true},
        {"café", Market::appStore("fr", "fr"), false},
        {"café", Market::appStore("us", "en"), false},  // Spanish is spoken there and types é
        {"Straße", Market::appStore("de", "de"), false},
        {"ñandú", Market::appStore("it", "it"), true},
        {"123 - !?", Market::appStore("gb", "en"), false},
        {"ひらがな漢字", Market::appStore("jp", "ja"), false},
        {"한국어", Market::appStore("cn", "zh-hans"), true},
        {"budget", Market::appStore("jp", "ja"), false},
        {"привет", Market::appStore("es", "es"), true},
        {"привет", Market::appStore("ua", "uk"), false},
        {"ñandú", Market::appStore("ch", "de"), true},        // German, French and Italian all reject ñ
        {"éclair", Market::appStore("ch", "de"), false},      // French types é
        {"привет", Market::appStore("gr", "el"), false},      // Greek has no letter set: never judged
        {"привет", Market::appStore("ae", "en"), false},      // nor Arabic, spoken there
        {"cafe\u0301", Market::appStore("gb", "en"), false},  // a combining accent is no letter
        {"ÇA", Market::appStore("fr", "fr"), false},          // lower-cased first
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextSteps::isForeign(c.word, c.market), c.foreign) << c.word << " in " << c.market;
}

TEST(MarketLetters, TheTableHoldsTwentyThreeLanguages) {
    const auto& table = NextSteps::letters();
    EXPECT_EQ(table.size(), 23u);
    EXPECT_EQ(table.at("ko").scripts.front(), NextSteps::hangul().front());
    EXPECT_EQ(table.at("ja").scripts.size(), NextSteps::han().size() + NextSteps::kana().size());
    EXPECT_TRUE(table.at("tr").extra.contains(U'ı'));
    EXPECT_FALSE(table.contains("el"));
    EXPECT_FALSE(NextSteps::foreign("ßtraße", table.at("de")));
    EXPECT_TRUE(NextSteps::foreign("ßtraße", table.at("en")));
}

}  // namespace
}  // namespace quorvel
