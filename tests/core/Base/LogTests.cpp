/*
 * Compares the exact bytes that Log writes to a file descriptor, by holding a CapturedStream on
 * that descriptor while lines are logged. The chosen stream and the process ID tag stay in force
 * from one call to the next, so the tests that change them set them back before they end. Where
 * errno matters, it is set after the capture begins and read before other calls can change it.
 */
#include "QuorvelCore/Base/Log.h"
#include "support/CapturedStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace LogTests {

using namespace quorvel;

// Splits at line breaks and drops them, keeping empty lines: "a\n\nb\n" gives "a", "" and "b". An
// empty text gives no lines and passes the check below.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // After a text that ends in a line break, start equals the size. For "ab\ncd" it stops at 3 of
    // 5: the check fails and "cd" is not among the lines returned.
    EXPECT_EQ(start, text.size()) << "the text ends inside a line";
    return lines;
}

TEST(Log, WritesToStandardErrorByDefault) {
    CapturedStream out(STDOUT_FILENO);
    CapturedStream err(STDERR_FILENO);
    Log::line("[note] Title: body");
    EXPECT_EQ(err.text(), "[note] Title: body\n");
    EXPECT_EQ(out.text(), "");
}

TEST(Log, WritesToStandardOutputOnlyWhenChosen) {
    {
        // These captures end with the inner block, before new ones are put on the same two
        // descriptors.
        CapturedStream out(STDOUT_FILENO);
        CapturedStream err(STDERR_FILENO);
        Log::useStream(Log::Stream::standardOutput);
        Log::line("to the agent's log");
        Log::line("");
        EXPECT_EQ(out.text(), "to the agent's log\n\n");
        EXPECT_EQ(err.text(), "");
    }
    CapturedStream out(STDOUT_FILENO);
    CapturedStream err(STDERR_FILENO);
    // Needed for the other tests too: the choice of stream would otherwise outlast this one.
    Log::useStream(Log::Stream::standardError);
    Log::line("back to standard error");
    EXPECT_EQ(err.text(), "back to standard error\n");
    EXPECT_EQ(out.text(), "");
}

TEST(Log, LinesFromManyThreadsArriveWhole) {
    constexpr int threads = 8;
    constexpr int linesPerThread = 400;
    // Some lines far longer than a pipe's atomic size, which the kernel may take in pieces.
    const auto lineText = [](int thread, int index) {
        // Indices 0, 50 and so on up to 350 get the long padding, 8 lines per thread and 64 in
        // all. The rest get 40 to 220 characters, as index 6 gives 40 + 6 * 30 = 220.
        const size_t padding = index % 50 == 0 ? 100000 : 40 + size_t(index % 7) * 30;
        return "thread " + std::to_string(thread) + " line " + std::to_string(index) + " " +
               std::string(padding, char('a' + thread));
    };

    CapturedStream err(STDERR_FILENO);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // t is copied because the loop goes on changing it; lineText can be a reference because
        // the threads are joined before it goes out of scope.
        writers.emplace_back([t, &lineText] {
            for (int i = 0; i < linesPerThread; ++i)
                Log::line(lineText(t, i));
        });
    }
    for (auto& writer : writers)
        writer.join();

    // The order between threads is open, so the lines are compared as a multiset. Each text is
    // unique by thread and index, and a line lost, doubled or mixed with another makes the two
    // sets differ.
    std::multiset<std::string> expected;
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < linesPerThread; ++i)
            expected.insert(lineText(t, i));
    }
    const std::vector<std::string> lines = linesOf(err.text());
    EXPECT_EQ(lines.size(), size_t(threads * linesPerThread));
    EXPECT_TRUE(std::multiset<std::string>(lines.begin(), lines.end()) == expected);
}

TEST(Log, LeavesErrnoAsItWas) {
    CapturedStream err(STDERR_FILENO);
    errno = ENOENT;
    Log::line("while handling an error");
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(err.text(), "while handling an error\n");
}

TEST(Log, LineBreaksInsideATextDoNotStartLinesOfTheirOwn) {
    CapturedStream err(STDERR_FILENO);
    Log::line("[note] My App\n2024-03-05 backup: forged\r\nline");
    // Each break arrives as two characters, a backslash and a letter, so one call gives one line
    // whatever its text holds.
    EXPECT_EQ(err.text(), "[note] My App\\n2024-03-05 backup: forged\\r\\nline\n");
}

TEST(Log, KeepsGoingWhenTheStreamIsClosed) {
    // Keeps a way back to the real standard error. No capture is open here, since it would take
    // the place of the closed descriptor that this test needs.
    const int saved = ::dup(STDERR_FILENO);
    ::close(STDERR_FILENO);
    errno = 0;
    Log::line("nowhere to go");
    // Copied at once, because dup2() and close() may set errno themselves.
    const int errnoAfter = errno;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The failed write leaves no trace: not in errno, not in the next line once the stream is back.
    EXPECT_EQ(errnoAfter, 0);
    CapturedStream err(STDERR_FILENO);
    Log::line("back again");
    EXPECT_EQ(err.text(), "back again\n");
}

TEST(Log, WhileAskedEveryLineEndsWithTheProcessID) {
    CapturedStream err(STDERR_FILENO);
    Log::tagWithProcessID(true);
    Log::line("start (manual)");
    Log::line("");
    Log::tagWithProcessID(false);
    Log::line("untagged");
    const std::string tag = " [" + std::to_string(::getpid()) + "]";
    // The tag carries its own leading space, so the empty line comes out as a space and the
    // bracketed number.
    EXPECT_EQ(err.text(), "start (manual)" + tag + "\n" + tag + "\nuntagged\n");
}

}  // namespace LogTests
