// Starting other programs: posix_spawn with an argument vector (never a shell), and the search path.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/ValidUTF8.h"

extern char** environ;

namespace quorvel::Linux {

namespace {

class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0)
            ::close(fd_);  // a failure to close leaves nothing to do
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// A close-on-exec descriptor numbered above 2, so the child's dup2 onto 0, 1 and 2 never overwrites
// another pipe end even when the parent runs with a standard stream closed.
Descriptor aboveStandard(int fd) {
    if (fd < 0 || fd > 2)
        return Descriptor(fd);
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return Descriptor(moved);
}

struct Pipe {
    Descriptor read;
    Descriptor write;
};

std::optional<Pipe> makePipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    Pipe made{aboveStandard(ends[0]), aboveStandard(ends[1])};
    if (!made.read || !made.write)
        return std::nullopt;
    return made;
}

class FileActions {
  public:
    FileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_)
            ::posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    void dup2(int from, int to) { note(::posix_spawn_file_actions_adddup2(&actions_, from, to)); }
    // Standard output and standard error both to the null device.
    void outputToNull() {
        note(::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0));
        dup2(1, 2);
    }
    // Last: closes every descriptor above 2 that the parent left open without close-on-exec.
    void closeTheRest() { note(::posix_spawn_file_actions_addclosefrom_np(&actions_, 3)); }

    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    void note(int result) {
        if (result != 0)
            ok_ = false;
    }
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

// The child starts with no blocked signal and every signal at its default action, whatever the
// calling thread blocks or the program ignores (an ignored SIGPIPE would otherwise be inherited).
class SpawnAttributes {
  public:
    SpawnAttributes() {
        ok_ = ::posix_spawnattr_init(&attributes_) == 0;
        if (!ok_)
            return;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ok_ = ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
              ::posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
              ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    bool ok() const { return ok_; }
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// The child's process id, or nothing when it cannot be started. argv[0] is the program's path.
std::optional<pid_t> spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const FileActions& actions) {
    SpawnAttributes attributes;
    if (!actions.ok() || !attributes.ok())
        return std::nullopt;
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, path.c_str(), actions.get(), attributes.get(), argv.data(), environ) != 0)
        return std::nullopt;
    return child;
}

// 128 + the signal's number for a program a signal ended, as a shell reports it.
int32_t exitStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int32_t waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return exitStatus(status);
}

// How long a child may take, and whether its caller still wants it: a child ends at its time limit
// or when the calling task is cancelled, whichever comes first.
class Limit {
  public:
    explicit Limit(double seconds)
        : deadline_(std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(std::clamp(seconds, 0.0, maxSeconds)))) {}

    static constexpr double maxSeconds = 1e7;  // far beyond any child, and within the clock's range

    bool cancelled() const { return Task::isCancelled(); }
    bool over() const { return cancelled() || std::chrono::steady_clock::now() >= deadline_; }

    // The milliseconds of the next wait: until the deadline, in slices short enough to notice a
    // cancellation soon.
    int slice() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 50));
    }

  private:
    std::chrono::steady_clock::time_point deadline_;
};

// Waits for the child until it ends or the limit is over, then kills it; the child is always reaped.
int32_t endChild(pid_t child, const Limit& limit) {
    // Most children end as they close their output: look again soon, then less and less often.
    int pause = 1;
    while (!limit.over()) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return exitStatus(status);
        if (ended < 0 && errno != EINTR)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(limit.slice(), 1, pause)));
        pause = std::min(pause * 2, 50);
    }
    ::kill(child, SIGKILL);
    return waitFor(child);
}

// The child's exit status once it has ended (see endChild); throws CancellationError, the child reaped,
// when the calling task was cancelled.
int32_t finish(pid_t child, const Limit& limit) {
    const int32_t status = endChild(child, limit);
    if (limit.cancelled())
        throw CancellationError();
    return status;
}

// Writing into a pipe the child has closed raises SIGPIPE, which would end this process: the signal is
// blocked on this thread while writing, and one it raised is taken back before unblocking.
class PipeSignalGuard {
  public:
    PipeSignalGuard() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
        sigset_t pending;
        sigemptyset(&pending);
        ::sigpending(&pending);
        alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~PipeSignalGuard() {
        if (!alreadyPending_) {
            const timespec noWait{};
            const int saved = errno;
            while (::sigtimedwait(&pipeSignal_, nullptr, &noWait) == SIGPIPE) {
            }
            errno = saved;
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalGuard(const PipeSignalGuard&) = delete;
    PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

  private:
    sigset_t pipeSignal_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

void setNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Feeds the input while reading the output, so a child that answers before it has read all its input
// cannot block both sides on full pipes. Returns the raw output bytes at its end, or at the limit.
std::string converse(std::optional<Descriptor> input, std::string_view data, Descriptor output,
                     const Limit& limit) {
    std::string bytes;
    PipeSignalGuard guard;
    if (input) {
        if (data.empty()) {
            input->close();
        } else {
            setNonBlocking(input->get());
        }
    }
    char chunk[16384];
    for (;;) {
        const bool writing = input && *input;
        if (!output && !writing)
            break;
        pollfd watched[2];
        int readAt = -1;
        int writeAt = -1;
        nfds_t count = 0;
        if (output) {
            readAt = static_cast<int>(count);
            watched[count++] = {output.get(), POLLIN, 0};
        }
        if (writing) {
            writeAt = static_cast<int>(count);
            watched[count++] = {input->get(), POLLOUT, 0};
        }
        if (limit.over())
            break;
        const int ready = ::poll(watched, count, limit.slice());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        if (writeAt >= 0 && watched[writeAt].revents != 0) {
            ssize_t wrote = ::write(input->get(), data.data(), data.size());
            if (wrote > 0)
                data.remove_prefix(static_cast<size_t>(wrote));
            if ((wrote < 0 && errno != EAGAIN && errno != EINTR) || data.empty())
                input->close();
        }
        if (readAt >= 0 && watched[readAt].revents != 0) {
            ssize_t got = ::read(output.get(), chunk, sizeof chunk);
            if (got > 0)
                bytes.append(chunk, static_cast<size_t>(got));
            else if (got == 0 || (errno != EINTR && errno != EAGAIN))
                output.close();
        }
    }
    return bytes;
}

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<RunResult> run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             const std::optional<std::string>& input, double timeLimit) {
    const Limit limit(timeLimit);
    std::optional<Pipe> output = makePipe();
    if (!output)
        return std::nullopt;
    std::optional<Pipe> inputPipe;
    if (input) {
        inputPipe = makePipe();
        if (!inputPipe)
            return std::nullopt;
    }
    FileActions actions;
    if (inputPipe)
        actions.dup2(inputPipe->read.get(), 0);
    actions.dup2(output->write.get(), 1);
    actions.dup2(output->write.get(), 2);
    actions.closeTheRest();
    std::optional<pid_t> child = spawn(program, arguments, actions);
    if (!child)
        return std::nullopt;
    output->write.close();
    std::optional<Descriptor> toChild;
    if (inputPipe) {
        inputPipe->read.close();
        toChild.emplace(std::move(inputPipe->write));
    }
    std::string bytes = converse(std::move(toChild), input ? std::string_view(*input) : std::string_view(),
                                 std::move(output->read), limit);
    RunResult result;
    result.status = finish(*child, limit);
    result.output = repairedUTF8(bytes);
    return result;
}

bool feed(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          std::string_view data, double timeLimit) {
    const Limit limit(timeLimit);
    std::optional<Pipe> inputPipe = makePipe();
    if (!inputPipe)
        return false;
    FileActions actions;
    actions.dup2(inputPipe->read.get(), 0);
    actions.outputToNull();
    actions.closeTheRest();
    std::optional<pid_t> child = spawn(program, arguments, actions);
    if (!child)
        return false;
    inputPipe->read.close();
    converse(std::move(inputPipe->write), data, Descriptor(), limit);
    return finish(*child, limit) == 0;
}

bool launch(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    FileActions actions;
    actions.outputToNull();
    actions.closeTheRest();
    std::optional<pid_t> child = spawn(program, arguments, actions);
    if (!child)
        return false;
    // The caller never waits; a detached thread reaps the child so it does not stay a zombie.
    try {
        std::thread([pid = *child] { waitFor(pid); }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child is reaped only when this process ends.
    }
    return true;
}

std::optional<std::filesystem::path> ownExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return self;
}

std::string commandBeside(std::string_view name, const std::optional<std::filesystem::path>& self) {
    if (!self)
        return std::string(name);
    const std::filesystem::path beside = self->parent_path() / name;
    if (!isExecutableFile(beside.string()))
        return std::string(name);
    std::error_code error;
    if (const std::optional<std::filesystem::path> found = which(name);
        found && std::filesystem::equivalent(*found, beside, error))
        return std::string(name);
    return beside.string();
}

std::optional<std::filesystem::path> which(std::string_view name) {
    const char* variable = std::getenv("PATH");
    std::string_view searched = variable ? std::string_view(variable) : "/usr/local/bin:/usr/bin:/bin";
    while (!searched.empty()) {
        size_t colon = searched.find(':');
        std::string_view folder = searched.substr(0, colon);
        searched = colon == std::string_view::npos ? std::string_view() : searched.substr(colon + 1);
        if (folder.empty())
            continue;
        std::string candidate = std::string(folder) + "/" + std::string(name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace quorvel::Linux
