// Cutting raw input into request lines, and refusing one too long to hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/LineReader.h"
#include "QuorvelCore/Base/LineSplitter.h"

namespace quorvel::testing {
namespace LineSplitterTests {

// Feeds the chunks to one splitter and gathers its lines, with "<too long>" in place of a refused
// one. The default limit, npos, is one no line can exceed.
std::vector<std::string> split(const std::vector<std::string>& chunks, size_t limit = std::string::npos) {
    std::vector<std::string> lines;
    LineSplitter splitter(
        [&](LineSplitter::Line line) { lines.push_back(line.tooLong ? "<too long>" : line.text); }, limit);
    for (const std::string& chunk : chunks)
        splitter.feed(chunk);
    // Hands over a last line that had no line feed, such as "last" below.
    splitter.end();
    return lines;
}

TEST(LineSplitter, CutsAtLineFeedsWhereverTheChunksEnd) {
    // A line may span chunks: "b" and "c\n\n" give "bc" and an empty line. The "\r" before a line
    // feed is dropped, even when the two come in different chunks.
    EXPECT_EQ(split({"a\r\nb", "c\n\n", "last"}), (std::vector<std::string>{"a", "bc", "", "last"}));
    EXPECT_EQ(split({"a\r", "\n"}), (std::vector<std::string>{"a"}));
    EXPECT_EQ(split({" x \n"}), (std::vector<std::string>{" x "}));
    EXPECT_EQ(split({"\xff"
                     "a\n"}),
              (std::vector<std::string>{"\xEF\xBF\xBD"
                                        "a"}));
    EXPECT_EQ(split({}), (std::vector<std::string>{}));
}

TEST(LineSplitter, DropsALineLongerThanTheLimitAndGoesOn) {
    // Five bytes just fit a limit of 5; six do not.
    EXPECT_EQ(split({"12345\n123456\nok\n"}, 5), (std::vector<std::string>{"12345", "<too long>", "ok"}));
    // Nine bytes in three chunks are reported once, not once for each chunk.
    EXPECT_EQ(split({"123", "456", "789\nok"}, 5), (std::vector<std::string>{"<too long>", "ok"}));
    EXPECT_EQ(split({"123", "456"}, 5), (std::vector<std::string>{"<too long>"}));
}

TEST(LineReader, ReadsLinesOfAPipeAsTheyComeAndEndsWithIt) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Several megabytes in one line, written while the reader reads.
    const std::string big(5 << 20, 'x');
    // A pipe holds far less than this line, so writing on the reading thread would block for ever.
    std::thread writer([&] {
        const std::string input = "first\n" + big + "\nlast";
        size_t at = 0;
        // One write may take fewer bytes than asked, so the rest is offered again.
        while (at < input.size()) {
            const ssize_t n = ::write(fds[1], input.data() + at, input.size() - at);
            ASSERT_GT(n, 0);
            at += size_t(n);
        }
        ::close(fds[1]);
    });
    LineReader reader(fds[0]);
    std::vector<std::string> lines;
    // The loop ends once the writer has closed its end and "last" has been handed over.
    while (std::optional<LineSplitter::Line> line = reader.next())
        lines.push_back(line->text);
    writer.join();
    ::close(fds[0]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1].size(), big.size());
    EXPECT_EQ(lines[2], "last");
}

}  // namespace LineSplitterTests
}  // namespace quorvel::testing
