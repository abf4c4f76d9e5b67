#include "desktop/LineCutter.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct CutCase {
    std::vector<std::string> reads;
    std::vector<std::string> lines;  // after finish()
};

TEST(LineCutter, CutsLinesHoweverTheBytesArrive) {
    const std::vector<CutCase> cases = {
        {{"a\nb\n"}, {"a", "b"}},        // two lines in one read
        {{"ab", "c", "d\n"}, {"abcd"}},  // one line over three reads
        {{"a\r\nb\r\n"}, {"a", "b"}},    // CR LF is one end
        {{"a\r", "\nb\n"}, {"a", "b"}},  // ... even split between reads
        {{"a\rb\n"}, {"a", "b"}},        // a lone CR ends a line
        {{"a\r", "b\n"}, {"a", "b"}},    // ... even at the end of a read
        {{"a\r\r\n"}, {"a", ""}},        // CR, then CR LF: two ends
        {{"a\n\nb\n"}, {"a", "", "b"}},  // an empty line stays a line
        {{"last"}, {"last"}},            // the end of output ends the last line
        {{""}, {}},
    };
    for (const auto& c : cases) {
        LineCutter cutter;
        std::vector<std::string> lines;
        for (const auto& read : c.reads)
            for (auto& line : cutter.feed(read))
                lines.push_back(line);
        for (auto& line : cutter.finish())
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << "first read: " << c.reads.front();
    }
}

TEST(LineCutter, ALineLongerThanAnyReadIsOneLine) {
    LineCutter cutter;
    std::string chunk(64 * 1024, 'x');
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(cutter.feed(chunk).empty());
    auto lines = cutter.feed("\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 5 * chunk.size());
    EXPECT_EQ(cutter.pending(), 0u);
}

}  // namespace
}  // namespace quorvel
