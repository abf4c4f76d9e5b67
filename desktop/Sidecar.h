#pragma once
// The server a window starts: one child process with three pipes. Its standard output is cut into
// lines on a reader thread of its own and handed to `onLine` there; its standard error is copied to
// the shell's own standard error on another, so neither pipe fills up; writes to its standard input
// are queued and done on a writer thread, so a busy child never blocks the window.
#include <sys/types.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quorvel {

class Sidecar {
  public:
    using LineHandler = std::function<void(std::string line)>;

    // Starts `program` with no arguments. `onLine` is called on the reader thread, in order, and
    // never after stop() returns. Throws quorvel::Error with the system's text when it cannot start.
    static std::unique_ptr<Sidecar> start(const std::string& program, LineHandler onLine);

    ~Sidecar();  // stop(1 s)
    Sidecar(const Sidecar&) = delete;
    Sidecar& operator=(const Sidecar&) = delete;

    pid_t pid() const { return pid_; }

    // Queues the bytes for the child's standard input. A write after the input closed is dropped.
    void write(std::string bytes);
    // Ends the child's standard input once the queued writes are done: the server then ends.
    void closeInput();
    // Closes the input, waits up to `grace` for the child to end, then kills it; reaps it and joins
    // the threads.
    void stop(std::chrono::milliseconds grace);

  private:
    Sidecar() = default;
    void readOutput(int fd);
    void drainErrors(int fd);
    void writeInput(int fd);

    pid_t pid_ = -1;
    LineHandler onLine_;
    std::thread reader_, errors_, writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool inputClosed_ = false;
    bool stopped_ = false;
};

}  // namespace quorvel
