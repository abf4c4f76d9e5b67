#pragma once
// Points a standard descriptor (standard output or error) at a temporary file for the captor's
// lifetime, so a test can read what a program part wrote there.
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace quorvel {

class CapturedStream {
  public:
    explicit CapturedStream(int fd) : fd_(fd), file_(std::tmpfile()), saved_(::dup(fd)) {
        std::fflush(nullptr);
        ::dup2(::fileno(file_), fd_);
    }
    ~CapturedStream() {
        restore();
        std::fclose(file_);
    }

    // Puts the descriptor back and answers what was written to it.
    std::string text() {
        restore();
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

}  // namespace quorvel
