#pragma once
// Runs the built quorvel-agent as a child process with its own environment, the way the systemd timer
// starts it, and reads what it left in agent.log.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildEnvironment.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/TestPaths.h"

extern char** environ;

namespace quorvel::testing {

struct AgentExit {
    int code = -1;         // the exit status; -1 when it did not end in time (it was killed)
    double seconds = 0;    // how long it ran
    std::string terminal;  // what it wrote to the standard output and error it was given
};

// The lines of a log file; none when it does not exist.
inline std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::filesystem::path agentProgram() {
    return std::filesystem::path(quorvel::testpaths::binaries()) / "quorvel-agent";
}

// Starts `program arguments...` with the test's environment changed by `variables` (an empty value
// removes the variable) and its standard output and error in `terminalFile`, so the test sees anything
// it writes to the terminal; its standard input is `inputFile` when one is named, else the test's own.
// Its process id, or -1 when it could not be started; the caller waits for it (waitpid) or kills it.
inline pid_t startProcess(const std::vector<std::string>& command,
                          const std::map<std::string, std::string>& variables,
                          const std::filesystem::path& terminalFile,
                          const std::filesystem::path& inputFile = {}) {
    std::vector<std::string> pairs = childEnvironment(variables);
    std::vector<char*> envp;
    for (std::string& pair : pairs)
        envp.push_back(pair.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentsCopy = command;
    std::vector<char*> argv;
    for (std::string& argument : argumentsCopy)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminalFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (!inputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv[0], &actions, DefaultSignals().get(), argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// Runs the command as startProcess does and waits for it, at most `limit` seconds.
inline AgentExit runProcess(const std::vector<std::string>& command,
                            const std::map<std::string, std::string>& variables,
                            const std::filesystem::path& terminalFile, double limit = 60,
                            const std::filesystem::path& inputFile = {}) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = startProcess(command, variables, terminalFile, inputFile);
    AgentExit result;
    if (child < 0)
        return result;
    int status = 0;
    const bool ended = eventually([&] { return waitpid(child, &status, WNOHANG) == child; }, limit);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (ended) {
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    result.terminal = testfiles::text(terminalFile);
    return result;
}

// The length of a log line without the " [<process id>]" the agent ends each line with; the whole
// length when the line has none.
inline size_t untaggedLength(const std::string& line) {
    const size_t open = line.rfind(" [");
    if (open == std::string::npos || line.size() < open + 4 || line.back() != ']' ||
        line.find_first_not_of("0123456789", open + 2) != line.size() - 1)
        return line.size();
    return open;
}

}  // namespace quorvel::testing
