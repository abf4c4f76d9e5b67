#pragma once
// The environment a test gives a child process: its own, changed by a few variables.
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

}  // namespace quorvel::testing
