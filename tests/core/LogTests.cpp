/*
 * Checks what Log writes by swapping the process's real standard descriptors for temporary files
 * and reading back the bytes. A captor takes over one descriptor when built and gives it back at
 * the first call of text or on destruction, so the code under test has to run in between. The
 * chosen stream is shared by the whole process, and the test that changes it also sets it back.
 * The rest covers threads writing at once, errno, and a closed descriptor.
 */
#include "QuorvelCore/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace quorvel;

namespace {

// Points a standard descriptor at a temporary file for the captor's lifetime.
class Captured {
  public:
    // Everything buffered is flushed before the switch, otherwise earlier output would land in the
    // capture file.
    explicit Captured(int fd) : fd_(fd), file_(std::tmpfile()), saved_(::dup(fd)) {
        std::fflush(nullptr);
        ::dup2(::fileno(file_), fd_);
    }
    ~Captured() {
        // Restoring comes first, so the descriptor no longer points at the file when it is closed.
        restore();
        std::fclose(file_);
    }

    // Puts the descriptor back and answers what was written to it.
    std::string text() {
        restore();
        // The standard descriptor and the file's own share one offset, left at the end by the
        // writes, so reading has to go back to the start.
        std::string result;
        ::lseek(::fileno(file_), 0, SEEK_SET);
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(::fileno(file_), buffer, sizeof buffer)) > 0)
            result.append(buffer, size_t(got));
        return result;
    }

  private:
    void restore() {
        // -1 marks a descriptor already given back, which makes the destructor's call harmless
        // after text.
        if (saved_ < 0)
            return;
        std::fflush(nullptr);
        ::dup2(saved_, fd_);
        ::close(saved_);
        saved_ = -1;
    }
    int fd_;
    FILE* file_;
    int saved_;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // Text after the last line feed would be a cut line, and the loop wouldn't return it.
    EXPECT_EQ(start, text.size()) << "the text ends inside a line";
    return lines;
}

}  // namespace

TEST(Log, WritesToStandardErrorByDefault) {
    Captured out(STDOUT_FILENO);
    Captured err(STDERR_FILENO);
    Log::line("[note] Title: body");
    EXPECT_EQ(err.text(), "[note] Title: body\n");
    EXPECT_EQ(out.text(), "");
}

TEST(Log, WritesToStandardOutputOnlyWhenChosen) {
    {
        Captured out(STDOUT_FILENO);
        Captured err(STDERR_FILENO);
        Log::useStream(Log::Stream::standardOutput);
        Log::line("to the agent's log");
        Log::line("");
        EXPECT_EQ(out.text(), "to the agent's log\n\n");
        EXPECT_EQ(err.text(), "");
    }
    Captured out(STDOUT_FILENO);
    Captured err(STDERR_FILENO);
    // Undoes the choice made above; without this line the tests that run later would log to
    // standard output.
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
        // Indexes 0, 50, 100 and so on get 100000 characters of padding, 8 lines per thread; the
        // others get 40 to 220 (index 6: 40 + 6 * 30). The letter differs by thread, so mixed
        // lines would match no expected one.
        const size_t padding = index % 50 == 0 ? 100000 : 40 + size_t(index % 7) * 30;
        return "thread " + std::to_string(thread) + " line " + std::to_string(index) + " " +
               std::string(padding, char('a' + thread));
    };

    Captured err(STDERR_FILENO);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t, &lineText] {
            for (int i = 0; i < linesPerThread; ++i)
                Log::line(lineText(t, i));
        });
    }
    for (auto& writer : writers)
        writer.join();

    // Threads may interleave in any order, so lines are compared as a multiset: nothing lost,
    // doubled or split.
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
    Captured err(STDERR_FILENO);
    // A caller may log before it reads errno, so the write mustn't disturb it.
    errno = ENOENT;
    Log::line("while handling an error");
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(err.text(), "while handling an error\n");
}

TEST(Log, KeepsGoingWhenTheStreamIsClosed) {
    // The duplicate lets the test put standard error back. Reaching SUCCEED is the check: a write
    // that fails must neither throw nor end the process.
    const int saved = ::dup(STDERR_FILENO);
    ::close(STDERR_FILENO);
    Log::line("nowhere to go");
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    SUCCEED();
}
