#pragma once
// A one-way signal between a test and the processes it forks: a pipe that one side raises and the
// other awaits, with a time limit so a broken child cannot hang the test; the exit code of a child;
// and children started together.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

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

// Forks `count` children that each wait until all are forked, so that they start together, then exit
// with what `body(child)` returns; body must not throw. Their exit codes in order, -1 for a child that
// could not be forked or did not exit on its own.
inline std::vector<int> exitCodesTogether(int count, const std::function<int(int child)>& body) {
    int gate[2];
    if (::pipe(gate) != 0)
        return std::vector<int>(static_cast<size_t>(count), -1);
    std::vector<pid_t> children;
    for (int child = 0; child < count; ++child) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            char ignored;
            while (::read(gate[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            ::_exit(body(child));
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // every child starts now
    std::vector<int> codes;
    for (const pid_t pid : children)
        codes.push_back(pid < 0 ? -1 : exitCodeOf(pid));
    return codes;
}

}  // namespace quorvel::testing
