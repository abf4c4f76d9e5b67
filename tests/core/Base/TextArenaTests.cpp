// Texts and lists of views kept in an arena: every one stays what was kept, across its blocks and
// long ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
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

TEST(TextArena, EveryListOfViewsKeepsItsViewsAcrossBlocksAndLongLists) {
    TextArena arena;
    std::vector<std::vector<std::string_view>> lists;
    std::vector<std::span<const std::string_view>> kept;
    for (size_t at = 0; at < 3000; ++at) {
        const size_t size = at == 700 ? 40'000 : at == 701 ? 0 : 1 + at % 60;
        std::vector<std::string_view> list;
        for (size_t view = 0; view < size; ++view)
            list.push_back(arena.keep("view " + std::to_string(at) + "." + std::to_string(view)));
        lists.push_back(std::move(list));
        kept.push_back(arena.keep(std::span<const std::string_view>(lists.back())));
    }
    for (size_t at = 0; at < lists.size(); ++at)
        ASSERT_TRUE(std::ranges::equal(kept[at], lists[at])) << at;
}
