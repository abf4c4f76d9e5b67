// quorvel-agent: the daily measurer that the user's systemd timer starts ("run --trigger schedule").
// One launch runs one agent job and exits; AgentLaunch holds the whole sequence.
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentLaunch.h"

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
    quorvel::AgentLaunch::Seams seams;
    seams.timeLimit = timeLimit();
    return quorvel::AgentLaunch::run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), seams);
}
