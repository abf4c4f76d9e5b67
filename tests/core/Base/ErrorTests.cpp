// The one helper every answering catch-all goes through, and the errors of ICU and our own patterns.
#include <gtest/gtest.h>

#include <unicode/regex.h>

#include <stdexcept>
#include <string>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Regex.h"
#include "support/CapturedStream.h"

namespace ErrorTests {

using namespace quorvel;

template <typename Throw>
std::string loggedFor(Throw&& raise) {
    CapturedStream captured(STDERR_FILENO);
    try {
        raise();
    } catch (...) {
        // Has to be called inside the handler: only the step is passed, and the exception is found
        // as the one being handled.
        logUnexpected("Somewhere: a step");
    }
    return captured.text();
}

TEST(LogUnexpected, NamesTheStepAndTheKindOfWhatIsNotOneOfOurErrors) {
    EXPECT_EQ(loggedFor([] { throw std::out_of_range("vector index 7"); }),
              "Somewhere: a step: unexpected error (std::out_of_range: vector index 7)\n");
    // A thrown int has no what(), so the line gives the type alone.
    EXPECT_EQ(loggedFor([] { throw 42; }), "Somewhere: a step: unexpected error (int)\n");
}

TEST(LogUnexpected, LeavesOurOwnErrorsToTheirCaller) {
    EXPECT_EQ(loggedFor([] { throw Error("a known failure"); }), "");
    EXPECT_EQ(loggedFor([] { throw CancellationError(); }), "");
    EXPECT_EQ(loggedFor([] { throw JSONError("not JSON"); }), "");
    CapturedStream captured(STDERR_FILENO);
    // A null exception pointer stands for no error at all, and nothing is logged.
    logUnexpected("Outside a catch", nullptr);
    EXPECT_EQ(captured.text(), "");
}

TEST(Regex, ABadPatternOfOursIsAnICUErrorOfItsOwnKind) {
    // A group left open, a range running backwards and a repeat whose maximum is below its
    // minimum: each must throw, and the message must hold the pattern so that the bad one can be
    // found.
    for (const char* pattern : {"(unclosed", "[z-a]", "a{2,1}"}) {
        try {
            Regex::compiled(pattern);
            ADD_FAILURE() << pattern << " compiled";
        } catch (const ICUError& error) {
            EXPECT_EQ(error.kind(), ICUError::Kind::badPattern) << pattern;
            EXPECT_NE(std::string(error.what()).find(pattern), std::string::npos) << error.what();
        }
    }
    const auto pattern = Regex::compiled(R"(<br\s*/?>)", UREGEX_CASE_INSENSITIVE);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text(u"a<BR />b");
    // The matcher refers to the text without copying it, so the text must be a named variable that
    // outlives the matcher. The caller owns the matcher.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_TRUE(matcher->find(status));
}

TEST(Graphemes, CountsCharactersAsTheUserSeesThem) {
    struct Case {
        const char* text;
        int64_t count;
    };
    // The counts are neither bytes nor code points: the family is three emoji held together by two
    // joiners, 18 bytes in all, and counts as 1. The literal with the ill-formed byte is split
    // because "\xFFb" would read the b as another hex digit.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"e\xCC\x81t\xC3\xA9", 3},                // e + combining acute, t, é
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1},  // a flag
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},  // a family
        {"\r\n", 1},
        {"a\xFF"
         "b",
         3},  // an ill-formed byte is one U+FFFD
    };
    for (const Case& c : cases)
        EXPECT_EQ(Graphemes::count(c.text), c.count) << c.text;
}

TEST(Graphemes, AWalkStopsWhenTheCallerAnswersFalse) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        "e\xCC\x81"
        "bc");
    std::vector<std::pair<int32_t, int32_t>> seen;
    // Offsets are UTF-16 units with the end excluded: e and its accent take {0, 2}, b takes {2,
    // 3}. The second call finds two entries, answers false, and c is not visited.
    Graphemes::forEach(text, [&](int32_t start, int32_t end) {
        seen.emplace_back(start, end);
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 3}}));
}

// Splitters are lent per thread: a walk inside another walk gets its own, and the outer one goes on
// where it was.
TEST(Graphemes, AWalkInsideAWalkLeavesTheOuterOneWhereItWas) {
    const icu::UnicodeString outer = icu::UnicodeString::fromUTF8(
        "ab\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
        "c");
    std::vector<std::pair<int32_t, int32_t>> seen;
    std::vector<int64_t> inner;
    // This callback returns nothing, so the walk runs to the end. The flag is two surrogate pairs,
    // hence {2, 6}, and the four characters give four inner counts of 3.
    Graphemes::forEach(outer, [&](int32_t start, int32_t end) {
        seen.emplace_back(start, end);
        inner.push_back(Graphemes::count("e\xCC\x81t\xC3\xA9"));
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}, {2, 6}, {6, 7}}));
    EXPECT_EQ(inner, (std::vector<int64_t>{3, 3, 3, 3}));
}

}  // namespace ErrorTests
