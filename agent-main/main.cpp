// quorvel-agent: the daily measurer that the user's systemd timer starts ("run --trigger schedule").
// One launch runs one agent job and exits; AgentLaunch holds the whole sequence. The user's own command,
// "set-service-token", talks to the terminal instead of the agent's log.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentLaunch.h"
#include "QuorvelCore/Secrets/ServiceTokenCommand.h"

namespace {

// The watchdog's limit: three hours, unless QUORVEL_AGENT_TIME_LIMIT gives a shorter one in seconds
// (how the program's own tests see the watchdog fire).
double timeLimit() {
    const char* text = std::getenv("QUORVEL_AGENT_TIME_LIMIT");
    if (!text || !*text)
        return quorvel::Watchdog::measurementLimit;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end != '\0' || !(seconds > 0) || seconds > quorvel::Watchdog::measurementLimit)
        return quorvel::Watchdog::measurementLimit;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!arguments.empty() && arguments[0] == quorvel::ServiceTokenCommand::name)
        return quorvel::ServiceTokenCommand::run(
            std::vector<std::string>(arguments.begin() + 1, arguments.end()), STDIN_FILENO, stdout, stderr);
    quorvel::AgentLaunch::Seams seams;
    seams.timeLimit = timeLimit();
    return quorvel::AgentLaunch::run(arguments, seams);
}
