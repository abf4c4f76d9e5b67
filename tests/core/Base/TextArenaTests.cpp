// Texts kept in an arena: every view stays what was kept, across its blocks and long texts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/TextArena.h"

using namespace quorvel;

TEST(TextArena, EveryViewKeepsItsTextAcrossBlocksAndLongTexts) {
    TextArena arena;
    std::vector<std::string> texts;
    std::vector<std::string_view> kept;
    // Short texts past several blocks, a long one and an empty one among them.
    for (size_t at = 0; at < 5000; ++at) {
        if (at == 1500)
            texts.push_back(std::string(700'000, 'L'));
        else if (at == 1501)
            texts.push_back("");
        else
            texts.push_back(std::string(600 + at % 300, char('a' + at % 26)) + std::to_string(at));
        kept.push_back(arena.keep(texts.back()));
    }
    for (size_t at = 0; at < texts.size(); ++at)
        ASSERT_EQ(kept[at], texts[at]) << at;
}
