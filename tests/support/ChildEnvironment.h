#pragma once
// The environment a test gives a child process: its own, changed by a few variables, and the
// signals as a program started from a shell has them.
#include <signal.h>
#include <spawn.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace quorvel::testing {

// The test's environment changed by `variables` (an empty value removes the variable), as the
// "NAME=value" texts a child process is given.
inline std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& variables) {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : variables) {
        if (value.empty())
            environment.erase(name);
        else
            environment[name] = value;
    }
    std::vector<std::string> pairs;
    for (const auto& [name, value] : environment)
        pairs.push_back(name + "=" + value);
    return pairs;
}

// Spawn attributes that give the child SIGPIPE's default action: the test programs ignore it
// (TestMain.cpp), and an ignored signal would otherwise pass to the child.
class DefaultSignals {
  public:
    DefaultSignals() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attributes_, &pipe);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~DefaultSignals() { ::posix_spawnattr_destroy(&attributes_); }
    DefaultSignals(const DefaultSignals&) = delete;
    DefaultSignals& operator=(const DefaultSignals&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

}  // namespace quorvel::testing
