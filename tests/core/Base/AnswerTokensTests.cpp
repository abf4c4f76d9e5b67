/*
 * Checks the flat token list AnswerTokens builds: positions() holds offsets into text(), count()
 * says how many are tokens, and two sentinels follow them. ok() carries the first pass's verdict
 * and backslashes() tells whether the text holds one.
 */
#include "QuorvelCore/Base/AnswerTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace AnswerTokensTests {

// The first byte of each token.
std::string firsts(const AnswerTokens& tokens) {
    // Stops at count(), so the sentinels add nothing to the result.
    std::string found;
    for (size_t i = 0; i < tokens.count(); ++i)
        found += tokens.text()[tokens.positions()[i]];
    return found;
}

TEST(AnswerTokens, FindsEachStructuralCharacterAndTheStartOfEachScalar) {
    // A string gives one token, its opening quote, so the comma and brackets in "a, [b]" and the
    // braces in "d:{}" are not listed. The leading space puts the first token at 1.
    const AnswerTokens tokens(R"( {"a, [b]": [1.5e3, true, null], "c": "d:{}"} )");
    ASSERT_TRUE(tokens.ok());
    EXPECT_EQ(firsts(tokens), R"({":[1,t,n],":"})");
    EXPECT_EQ(tokens.positions()[0], 1u);
    EXPECT_FALSE(tokens.backslashes());
    // Two sentinels past the last token, at the end of the text, where a zero byte stands.
    EXPECT_EQ(tokens.positions()[tokens.count()], tokens.size());
    EXPECT_EQ(tokens.positions()[tokens.count() + 1], tokens.size());
    for (size_t i = 0; i < AnswerTokens::padding; ++i)
        EXPECT_EQ(tokens.text()[tokens.size() + i], '\0');
}

TEST(AnswerTokens, TellsWhetherTheTextHoldsABackslash) {
    // Either side of the 64-byte blocks the copy looks at together.
    for (const size_t at : {0, 5, 63, 64, 100, 127, 128, 200}) {
        std::string text = "[\"" + std::string(210, 'a') + "\"]";
        EXPECT_FALSE(AnswerTokens(text).backslashes());
        // The 2 steps over the bracket and the quote. With at = 200 the backslash is byte 202 of
        // 214, in the last block, which is only 22 bytes long. The n completes a valid escape.
        text[2 + at] = '\\';
        text[3 + at] = 'n';
        const AnswerTokens tokens(text);
        EXPECT_TRUE(tokens.ok()) << at;
        EXPECT_TRUE(tokens.backslashes()) << at;
    }
}

TEST(AnswerTokens, RefusesWhatTheFirstPassRefuses) {
    const std::string_view cases[] = {"", " \n ", "\"unclosed", "[\"\xFF\"]", "[\"a\x01\"]"};
    for (const std::string_view text : cases)
        EXPECT_FALSE(AnswerTokens(text).ok()) << text;
}

TEST(AnswerTokens, ReadsOnlyTheViewItIsGivenAndNestsOnAThread) {
    std::string text = R"([1]["not read"])";
    const AnswerTokens outer(std::string_view(text).substr(0, 3));
    text.assign(text.size(), 'x');
    {
        // The inner tokens come and go before the outer ones are read again, which must still show
        // [1].
        const AnswerTokens inner(R"({"inner": 2})");
        EXPECT_EQ(firsts(inner), R"({":2})");
    }
    EXPECT_EQ(firsts(outer), "[1]");
    EXPECT_EQ(outer.size(), 3u);
    const std::string large = "[" + std::string(100000, '1') + "]";
    EXPECT_EQ(firsts(AnswerTokens(large)), "[1]");
}

}  // namespace AnswerTokensTests
}  // namespace quorvel
