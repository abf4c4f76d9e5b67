// A tag's language in its canonical code, by ICU's alias tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "QuorvelCore/Vocabulary/LanguageAliases.h"

namespace quorvel {
namespace {

TEST(LanguageAliases, ATagsLanguageInItsCanonicalCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"IW-il", "he"}, {"in_ID", "id"}, {"tl", "fil"},   {"sh-BA", "sr"}, {"heb", "he"}, {"cmn", "zh"},
        {"nb", "nb"},    {"no", "no"},    {"pt-BR", "pt"}, {"", ""},        {"e1", "e1"},  {"x-Klingon", "x"},
    };
    for (const auto& [tag, language] : cases)
        EXPECT_EQ(LanguageAliases::language(tag), language) << tag;
}

// A tag's script as written, else the likely script of its language in its region (ICU's
// addLikelySubtags); an older code's script is its language's.
TEST(LanguageAliases, ATagsScriptAsWrittenOrLikely) {
    const std::pair<std::string, std::string> cases[] = {
        {"zh-CN", "Hans"},      {"zh-TW", "Hant"},  {"zh-hk", "Hant"},   {"zh", "Hans"},
        {"zh-Hant-CN", "Hant"}, {"zh_TW", "Hant"},  {"sr-Latn", "Latn"}, {"sr-cyrl", "Cyrl"},
        {"sr", "Cyrl"},         {"sh", "Cyrl"},     {"en-GB", "Latn"},   {"iw", "Hebr"},
        {"cmn", "Hans"},        {"es-419", "Latn"}, {"-fr", ""},         {"", ""},
    };
    for (const auto& [tag, script] : cases)
        EXPECT_EQ(LanguageAliases::script(tag), script) << tag;
}

// Two tags are one language when their languages are and their scripts too; a tag with no language
// subtag names none, not even its own.
TEST(LanguageAliases, OneLanguageInOneScript) {
    const std::pair<std::string, std::string> same[] = {
        {"en-GB", "en"}, {"pt-BR", "pt-PT"},   {"es-ES", "es-419"},       {"zh-TW", "zh-HK"},
        {"zh-CN", "zh"}, {"zh-CN", "zh-Hans"}, {"sr-Latn", "sr-latn-RS"}, {"iw", "he-IL"},
        {"no", "nb"},    {"sh", "sr"},
    };
    const std::pair<std::string, std::string> apart[] = {
        {"zh-CN", "zh-TW"}, {"zh-CN", "zh-HK"}, {"zh", "zh-Hant"}, {"sr-Latn", "sr-Cyrl"},
        {"sr-Latn", "sr"},  {"nb", "nn"},       {"-fr", "fr"},     {"-fr", "en"},
        {"_ja", "ja"},      {"-", "en"},        {"", "en"},        {"e1", "en"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_TRUE(LanguageAliases::sameLanguage(a, b)) << a << " and " << b;
        EXPECT_TRUE(LanguageAliases::sameLanguage(b, a)) << b << " and " << a;
    }
    for (const auto& [a, b] : apart) {
        EXPECT_FALSE(LanguageAliases::sameLanguage(a, b)) << a << " and " << b;
        EXPECT_FALSE(LanguageAliases::sameLanguage(b, a)) << b << " and " << a;
    }
    for (const std::string tag : {"-fr", "_ja", "-", ""})
        EXPECT_FALSE(LanguageAliases::sameLanguage(tag, tag)) << tag;
}

// A tag longer than any real one names no language and is not split: the page's own lang attribute
// may be anything.
TEST(LanguageAliases, ATagPastTheLongestNamesNoLanguage) {
    // A real tag of the longest kind still reads.
    const std::string longest = "zh-Hant-TW-u-ca-chinese-nu-hanidec-x-private";
    EXPECT_EQ(LanguageAliases::script(longest), "Hant");
    EXPECT_TRUE(LanguageAliases::sameLanguage(longest, "zh-TW"));

    std::string variants = "sr-Latn-RS";
    while (variants.size() <= 64)
        variants += "-abcdefgh";
    std::string huge = "en-US";
    while (huge.size() < 8'000'000)
        huge += "-en-US";
    const std::string letters(100, 'a');
    for (const std::string& tag : {variants, huge, letters}) {
        EXPECT_EQ(LanguageAliases::script(tag), "") << tag.substr(0, 20);
        EXPECT_EQ(LanguageAliases::language(tag), "") << tag.substr(0, 20);
        EXPECT_FALSE(LanguageAliases::sameLanguage(tag, tag.substr(0, 5))) << tag.substr(0, 20);
        EXPECT_FALSE(LanguageAliases::sameLanguage("en", tag)) << tag.substr(0, 20);
    }
}

}  // namespace
}  // namespace quorvel
