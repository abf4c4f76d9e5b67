#pragma once
// A one-way signal between a test and the processes it forks: a pipe that one side raises and the
// other awaits, with a time limit so a broken child cannot hang the test; and the exit code of a child.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace quorvel::testing {

class ProcessSignal {
  public:
    ProcessSignal() {
        if (::pipe(fds_) != 0)
            throw std::runtime_error("pipe failed");
    }
    ~ProcessSignal() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    ProcessSignal(const ProcessSignal&) = delete;
    ProcessSignal& operator=(const ProcessSignal&) = delete;

    void raise(int times = 1) {
        for (int i = 0; i < times; ++i) {
            char byte = 1;
            if (::write(fds_[1], &byte, 1) != 1)
                throw std::runtime_error("signal failed");
        }
    }
    // One raise; false when none came within the time.
    bool await(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        pollfd fd{fds_[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(timeout.count())) != 1)
            return false;
        char byte = 0;
        return ::read(fds_[0], &byte, 1) == 1;
    }

  private:
    int fds_[2];
};

// The child's exit code once it ends, or -1 when it did not exit on its own.
inline int exitCodeOf(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quorvel::testing
