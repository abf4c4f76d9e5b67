#pragma once
// Runs the built quorvel-server as the page does: a child process whose standard input the test
// writes request lines to and whose standard output it reads line by line; standard error is kept
// apart, so a test can tell protocol lines from log lines.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "support/ChildEnvironment.h"

namespace quorvel::testing {

class ServerProcess {
  public:
    // Starts the program with the environment changed by `variables`; its standard error goes to
    // `errorFile`.
    ServerProcess(const std::filesystem::path& program, const std::map<std::string, std::string>& variables,
                  const std::filesystem::path& errorFile) {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> pairs = childEnvironment(variables);
        std::vector<char*> envp;
        for (std::string& pair : pairs)
            envp.push_back(pair.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, DefaultSignals().get(), argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        input_ = input[1];
        output_ = output[0];
    }
    ~ServerProcess() {
        closeInput();
        closeOutput();
        if (pid_ > 0 && !exit_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Writes every byte (a writer thread would be needed only for input larger than the answers the
    // test leaves unread can hold: the pipe to the server keeps 64 KiB).
    bool write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(input_, bytes.data() + done, bytes.size() - done);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += static_cast<size_t>(written);
        }
        return true;
    }
    void closeInput() {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }
    void closeOutput() {
        if (output_ >= 0)
            ::close(output_);
        output_ = -1;
    }

    // The next line of standard output with its line feed, or nothing when none came in time or the
    // output ended.
    std::optional<std::string> readLine(double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            // Only what came since the last look is searched: a line of megabytes comes in many reads.
            const size_t feed = buffer_.find('\n', scanned_);
            scanned_ = buffer_.size();
            if (feed != std::string::npos) {
                std::string line = buffer_.substr(0, feed + 1);
                buffer_.erase(0, feed + 1);
                scanned_ = 0;
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || output_ < 0)
                return std::nullopt;
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char chunk[65536];
            const ssize_t got = ::read(output_, chunk, sizeof chunk);
            if (got <= 0) {
                closeOutput();
                continue;
            }
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

    // Sends one request under the next id (`params`: a JSON object's text, or empty for none) and
    // reads lines until its answer, which it returns whole; the change events met on the way are
    // counted. Null when no answer comes within `seconds`.
    JSON ask(const std::string& method, const std::string& params = "", double seconds = 20) {
        const int64_t id = ++lastID_;
        std::string line = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\"";
        if (!params.empty())
            line += ",\"params\":" + params;
        if (!write(line + "}\n"))
            return JSON(nullptr);
        while (std::optional<std::string> reply = readLine(seconds)) {
            JSON message = parseJSON(*reply);
            if (message.contains("event"))
                ++events_;
            if (message.contains("id") && message["id"] == id)
                return message;
        }
        return JSON(nullptr);
    }
    // The change events ask() and awaitEvent() have met so far.
    int eventsSeen() const { return events_; }
    // Reads lines until the change event after the first `seen` comes (none is missed: ask() counts
    // those it meets), for at most `seconds`; true when it came. No request may be waiting.
    bool awaitEvent(int seen, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (events_ <= seen) {
            const std::chrono::duration<double> left = end - std::chrono::steady_clock::now();
            if (left.count() <= 0)
                return false;
            const std::optional<std::string> line = readLine(left.count());
            if (!line)
                return false;
            if (parseJSON(*line).contains("event"))
                ++events_;
        }
        return true;
    }
    // Asks until `done` holds for the answer, asking again after each change event, as the page does:
    // the change the test waits for comes with one. The last answer when `done` never held within
    // `seconds`.
    template <typename Done>
    JSON askUntil(const std::string& method, const std::string& params, Done done, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const int seen = events_;
            JSON answer = ask(method, params, seconds);
            const std::chrono::duration<double> left = end - std::chrono::steady_clock::now();
            if (done(answer) || left.count() <= 0 || !awaitEvent(seen, left.count()))
                return answer;
        }
    }
    // The id of the last request ask() sent.
    int64_t lastID() const { return lastID_; }

    // Everything standard output still carries, up to its end.
    std::string readRest(double seconds = 20) {
        std::string rest;
        while (std::optional<std::string> line = readLine(seconds))
            rest += *line;
        rest += buffer_;
        buffer_.clear();
        scanned_ = 0;
        return rest;
    }

    // The exit status (128 + the signal for a signal), or nothing when it did not end in time.
    std::optional<int> wait(double seconds = 20) {
        if (exit_)
            return exit_;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exit_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffer_;
    size_t scanned_ = 0;  // how much of buffer_ holds no line feed
    std::optional<int> exit_;
    int64_t lastID_ = 0;
    int events_ = 0;
};

}  // namespace quorvel::testing
