#pragma once
// One launch of quorvel-agent, from its command line to its exit code: the log file, the notice sink,
// the watchdog, the runtime, one agent job, the stamped lines and the launch's report. The program's
// main() is this with the real network; the tests' replay program is this with recorded answers.
//
// Exit codes: 0 done (or "notifications", or --help), 1 the runtime or the job failed, 64 wrong usage,
// 75 stopped by the watchdog. Everything goes to agent.log in the data folder's logs folder, never to the
// terminal, but the usage that a person asks for (--help, on standard output) or gets after a command
// line the agent does not know (on standard error, as well as its line in agent.log).
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Measurement/Watchdog.h"
#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

class Sleeper;

namespace AgentLaunch {

enum ExitCode { done = 0, failed = 1, wrongUsage = 64, stoppedByWatchdog = 75 };

// What a launch may be given other than the real world.
struct Seams {
    // Every transport of the launch: the runtime's, the backup client's and the chat webhook's.
    TransportMaker transports = Runtime::curlTransport;
    // The runtime's waits and clock; none: the system's (the replay program's is virtual).
    std::shared_ptr<Sleeper> sleeper{};
    // The watchdog's limit in seconds.
    double timeLimit = Watchdog::measurementLimit;
};

// The launch for the arguments after the program's name. Returns the exit code; only the watchdog
// ends the process itself.
int run(const std::vector<std::string>& arguments, const Seams& seams);

}  // namespace AgentLaunch
}  // namespace quorvel
