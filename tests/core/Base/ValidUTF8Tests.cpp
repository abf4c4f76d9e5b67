/*
 * Checks that repair turns ill-formed bytes into U+FFFD, leaves valid text alone and yields valid
 * UTF-8.
 */
#include "QuorvelCore/Base/ValidUTF8.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ValidUTF8, RepairReplacesEachIllFormedSequenceOnce) {
    struct Case {
        std::string in;
        std::string out;
    };
    // C0 can never start a sequence and ED cannot precede A0, so in those rows each byte is
    // replaced separately.
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        // A truncated three-byte sequence is one replacement, then the next character.
        {"a\xE2\x82z", "a\xEF\xBF\xBDz"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"end\xF0\x9F\x98", "end\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repairedUTF8(c.in), c.out) << c.in;
        EXPECT_TRUE(isValidUTF8(repairedUTF8(c.in)));
    }
}
