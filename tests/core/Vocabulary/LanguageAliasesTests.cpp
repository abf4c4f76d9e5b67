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

}  // namespace
}  // namespace quorvel
