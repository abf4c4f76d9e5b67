/*
 * Runs a tool server over standard input and output: main prepares the process, opens the runtime
 * and hands one MCPServer to serve, which reads a line, gets its answer and writes it before
 * reading on. The runtime is shared, and the closures given to the server hold references to it,
 * so it lives as long as they do. Logging has to be turned to standard error before anything logs,
 * because a stray line on standard output would be read as an answer.
 */
#include "QuorvelCore/MCP/MCPProgram.h"

#include <signal.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/LineReader.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/MCP.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel::MCPProgram {

namespace {

void complain(const std::string& text) {
    Files::writeAll(STDERR_FILENO, text + "\n");
}

// The app looked up and saved as a followed competitor, its fetches made for a waiting user.
MCPStoreAccess storeAccess(const std::shared_ptr<const Runtime>& runtime) {
    return MCPStoreAccess(runtime->search, [runtime](const AppReference& reference, std::optional<Store> as,
                                                     std::string_view country) {
        return Fetcher::interactive.withValue(true, [&] {
            return OnboardingSetup::add(reference, as, false, std::nullopt, country, *runtime->db,
                                        *runtime->fetcher);
        });
    });
}

}  // namespace

int main() {
    Linux::keepFilesPrivate();
    Log::useStream(Log::Stream::standardError);
    // A closed standard output shows as a failed write, not the end of the process.
    ::signal(SIGPIPE, SIG_IGN);
    const DataPaths paths = DataPaths::live();
    std::error_code missing;
    // The error_code overload does not throw; a path that cannot be examined gives false and ends
    // like a missing database.
    if (!std::filesystem::exists(paths.database(), missing)) {
        complain(Strings::MCP::noDatabase(paths.database().string()));
        return 1;
    }
    std::shared_ptr<const Runtime> runtime;
    try {
        runtime = std::make_shared<const Runtime>(Runtime::live(paths, Calendar::current(), busyTimeout));
    } catch (const std::exception& error) {
        logUnexpected("opening keldra-mcp's runtime");
        complain(Strings::MCP::startFailed(Strings::Errors::plain(error)));
        return 1;
    }
    // The day is asked through a closure, so a process running past midnight does not keep its
    // starting day.
    const MCPServer server(
        runtime->db, [runtime] { return runtime->today(); }, runtime->calendar, storeAccess(runtime),
        writeBudget);
    serve(server, STDIN_FILENO, STDOUT_FILENO);
    return 0;
}

void serve(const MCPServer& server, int input, int output) {
    LineReader reader(input, MCPServer::lineLimit);
    while (std::optional<LineSplitter::Line> line = reader.next()) {
        std::optional<std::string> answer;
        // An overlong line gets a refusal and the loop goes on; it does not end the session.
        if (line->tooLong)
            answer = MCPServer::refused();
        else if (!trimmedHorizontally(line->text).empty())
            answer = server.handle(std::move(line->text));
        // Blank lines, and messages for which handle returns nothing, produce no output at all,
        // not even an empty line.
        if (!answer)
            continue;
        answer->push_back('\n');
        // A failed write means the assistant has gone; its end of the input follows.
        Files::writeAll(output, *answer);
    }
}

}  // namespace quorvel::MCPProgram
