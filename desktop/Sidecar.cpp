/*
 * Spawns the child over three pipes and gives each parent end to one thread, which closes it when
 * its loop ends. The two reading threads run until their pipe ends or fails, while the writer
 * sleeps on wake_ until something is queued or the input is closed. mutex_ guards the queue and
 * both flags. stop() closes the input, waits for the child to be gone and only then joins the
 * threads.
 */
#include "desktop/Sidecar.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Files.h"
#include "desktop/LineCutter.h"

extern char** environ;

namespace quorvel {

namespace {

struct Pipe {
    int read = -1, write = -1;
};

// Leaves -1 behind, so a second call, or one on a pipe that was never opened, does nothing.
void closeFD(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Reads the pipe to its end, `bufferSize` bytes at most at a time, handing each piece read to `piece`.
template <size_t bufferSize, typename OnPiece>
void readToEnd(int fd, OnPiece piece) {
    char buffer[bufferSize];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        piece(std::string_view(buffer, std::size_t(n)));
    }
}

}  // namespace

std::unique_ptr<Sidecar> Sidecar::start(const std::string& program, LineHandler onLine) {
    Pipe pipes[3];  // standard input, output, error
    for (auto& p : pipes) {
        int fds[2];
        // Close-on-exec keeps the parent's ends out of the child: holding its own copy of
        // in.write, it would never see its input end. The copies that adddup2 makes below stay
        // open in it.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            // Kept before the clean-up, since close may overwrite errno.
            int failure = errno;
            for (auto& opened : pipes)
                closeFD(opened.read), closeFD(opened.write);
            throw Error(std::strerror(failure));
        }
        p = {fds[0], fds[1]};
    }
    auto& [in, out, err] = pipes;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held out.write or err.write, the reading threads would never meet
    // end of file.
    closeFD(in.read), closeFD(out.write), closeFD(err.write);
    if (failed != 0) {
        closeFD(in.write), closeFD(out.read), closeFD(err.read);
        throw Error(std::strerror(failed));
    }
    std::unique_ptr<Sidecar> child(new Sidecar());
    child->pid_ = pid;
    // Set before the reader thread starts, which calls it without taking the lock.
    child->onLine_ = std::move(onLine);
    child->reader_ = std::thread(&Sidecar::readOutput, child.get(), out.read);
    child->errors_ = std::thread(&Sidecar::drainErrors, child.get(), err.read);
    child->writer_ = std::thread(&Sidecar::writeInput, child.get(), in.write);
    return child;
}

Sidecar::~Sidecar() {
    stop(std::chrono::seconds(1));
}

void Sidecar::write(std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        if (inputClosed_)
            return;
        queue_.push_back(std::move(bytes));
    }
    wake_.notify_one();
}

void Sidecar::closeInput() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the lock, or the writer could test its condition just before the change
        // and sleep through the notify.
        inputClosed_ = true;
    }
    wake_.notify_one();
}

void Sidecar::stop(std::chrono::milliseconds grace) {
    {
        std::lock_guard lock(mutex_);
        // The destructor after an explicit stop() ends here, so a pid already reaped is never
        // waited for or killed again.
        if (stopped_)
            return;
        stopped_ = true;
    }
    closeInput();
    auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Zero means the child was still unreaped at the deadline, so the pid is still its own when
    // the signal goes out.
    if (done == 0) {
        ::kill(pid_, SIGKILL);
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The child is gone, so a write still blocked on its full input pipe fails now.
    if (writer_.joinable())
        writer_.join();
    if (reader_.joinable())
        reader_.join();
    if (errors_.joinable())
        errors_.join();
}

void Sidecar::readOutput(int fd) {
    LineCutter cutter;
    readToEnd<64 * 1024>(fd, [&](std::string_view bytes) {
        for (auto& line : cutter.feed(bytes))
            onLine_(std::move(line));
    });
    for (auto& line : cutter.finish())
        onLine_(std::move(line));
    ::close(fd);
}

void Sidecar::drainErrors(int fd) {
    readToEnd<16 * 1024>(fd, [](std::string_view bytes) { Files::writeAll(STDERR_FILENO, bytes); });
    ::close(fd);
}

void Sidecar::writeInput(int fd) {
    for (;;) {
        std::string bytes;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return !queue_.empty() || inputClosed_; });
            // Awake with nothing queued means the input is closed. With two writes queued before
            // closeInput(), both go out and the third pass breaks; closing fd then ends the
            // child's input.
            if (queue_.empty())
                break;
            bytes = std::move(queue_.front());
            queue_.pop_front();
        }
        // A child that has gone makes the write fail with EPIPE; the shell ignores SIGPIPE, and
        // the lost request is the page's to notice, as with any server that stopped answering.
        Files::writeAll(fd, bytes);
    }
    ::close(fd);
}

}  // namespace quorvel
