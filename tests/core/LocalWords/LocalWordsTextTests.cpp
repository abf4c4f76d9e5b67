// The text functions of the local-words feature: keys, typed words, languages of a market.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace quorvel {
namespace {

using Codes = std::vector<std::string>;

// Two texts with the same key count as the same word. The second case mixes a full-width "Ｃ", an
// accent, a tab, a no-break space and a line feed, and still gives "cafe menu". A run of spaces
// shrinks to one but doesn't vanish, so "photo editor" and "photoeditor" stay apart.
TEST(LocalWordText, KeysIgnoreCaseDiacriticsWidthAndRunsOfSpace) {
    EXPECT_EQ(LocalWords::key("Éditeur  Photo"), LocalWords::key("editeur photo"));
    EXPECT_EQ(LocalWords::key(" \tＣafé\u00a0 menu \n"), "cafe menu");
    EXPECT_NE(LocalWords::key("photo editor"), LocalWords::key("photoeditor"));
}

// Unlike a key, a typed word keeps its accents and inner punctuation. Symbols such as "$" and "€"
// are stripped at the ends too, and a text made of punctuation alone becomes empty.
TEST(LocalWordText, TypedWordsLoseTheirOuterPunctuationAndSpace) {
    const struct {
        std::string text;
        std::string typed;
    } cases[] = {
        {"  Hello,   World!! ", "hello, world"},
        {" Compteur, de calories! ", "compteur, de calories"},
        {"«\u00a0Budget\u00a0»", "budget"},
        {"$ Price €", "price"},
        {"?!", ""},
        {"C++ tips", "c++ tips"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalWords::typed(c.text), c.typed) << c.text;
}

// Empty pieces are skipped, so "-fr-CA" gives "fr". An underscore is no separator: "en_US" is only
// put in lower case.
TEST(LocalWordText, PrimaryIsTheFirstPieceBetweenDashes) {
    const struct {
        std::string tag;
        std::string primary;
    } cases[] = {{"pt-BR", "pt"},  {"zh-Hant", "zh"}, {"en_US", "en_us"},
                 {"-fr-CA", "fr"}, {"--", ""},        {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LocalWords::primary(c.tag), c.primary) << c.tag;
}

// The country's spoken languages come first, and the market's own is added at the end if it isn't
// among them: "en-GB" in Switzerland gives de, fr, it, en. "nn" adds nothing beside "nb".
TEST(LocalWordText, SearchLanguagesOfAMarket) {
    const struct {
        Market market;
        Codes languages;
    } cases[] = {
        {Market::appStore("ca", "fr-CA"), {"en", "fr"}},
        {Market::appStore("ch", "de-CH"), {"de", "fr", "it"}},
        {Market::appStore("ch", "en-GB"), {"de", "fr", "it", "en"}},  // not the storefront's default
        {Market::appStore("no", "nb"), {"nb"}},
        {Market::appStore("no", "nn"), {"nb"}},
        {Market::appStore("us", "en"), {"en", "es"}},
        {Market::appStore("de", "de"), {"de"}},
        {Market::appStore("gb", "en"), {"en"}},
        {Market::appStore("gb", "fr"), {"en", "fr"}},
        {Market::googlePlay("xx", "pt-BR"), {"pt"}},  // no spoken-language row
        {Market::googlePlay("xx", ""), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalWords::searchLanguages(c.market), c.languages) << c.market;
}

// One language that accepts the letters is enough, whatever the case of its code. An empty list
// rejects nothing, so no text is foreign to it.
TEST(LocalWordText, ForeignToAllNeedsEveryLanguageToRejectTheText) {
    EXPECT_FALSE(LocalWords::isForeign("привет", Codes{}));
    EXPECT_TRUE(LocalWords::isForeign("привет", Codes{"fr", "en"}));
    EXPECT_FALSE(LocalWords::isForeign("привет", Codes{"fr", "RU"}));
    EXPECT_FALSE(LocalWords::isForeign("привет", Codes{"fr", "ar"}));  // Arabic has no letter set
    EXPECT_TRUE(LocalWords::isForeign("привет", Market::appStore("fr", "fr")));
    EXPECT_FALSE(LocalWords::isForeign("привет", Market::appStore("ae", "ar")));
}

}  // namespace
}  // namespace quorvel
