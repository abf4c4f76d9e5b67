#include "QuorvelModels/Server/QuorvelServer.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Runtime/Linux.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/LineStream.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::QuorvelServer {

namespace {

std::mutex outputLock;
Output testOutput;

// Every byte of the line, or the end of the process: the page closed its end, and there is no one
// left to answer.
void writeOut(std::string_view line) {
    const char* next = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            std::_Exit(0);
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
}

// Compact, slashes unescaped, keys as set; a number that is not finite fails the line.
JSONStyle lineStyle() {
    JSONStyle style = JSONStyle::compact();
    style.refuseNonFinite = true;
    return style;
}

void output(std::string& line) {
    line.push_back('\n');
    std::lock_guard lock(outputLock);
    if (testOutput)
        testOutput(line);
    else
        writeOut(line);
}

}  // namespace

bool send(const JSON& message) {
    std::string line;
    try {
        line = writeJSON(message, lineStyle());
    } catch (const JSONError&) {
        return false;
    }
    output(line);
    return true;
}

bool sendWritten(const std::function<void(JSONStream&)>& write) {
    JSONStream out(lineStyle());
    try {
        write(out);
    } catch (const JSONError&) {
        return false;
    }
    std::string line = out.take();
    output(line);
    return true;
}

void useOutput(Output output) {
    std::lock_guard lock(outputLock);
    testOutput = std::move(output);
}

void useStandardOutput() {
    useOutput(nullptr);
}

std::shared_ptr<LineStream> lines() {
    return LineStream::reading(STDIN_FILENO);
}

MainTask<void> refreshForever(std::shared_ptr<AppModel> model) {
    co_await model->refresh();
    while (!Task::isCancelled()) {
        co_await sleepOnMain(refreshPause);
        co_await model->refresh();
    }
}

MainTask<void> run(MainQueue& main, std::shared_ptr<const ServerTables> tables,
                   std::shared_ptr<LineStream> input) {
    Linux::keepFilesPrivate();
    auto model = std::make_shared<AppModel>(main);
    // The live server, reading its own standard input, sets up the agent and fetches icons; a loop
    // fed by a test does not touch the user's systemd.
    if (!input)
        model->launch();
    auto session = std::make_shared<ServerSession>(model, std::move(tables));
    session->watchChanges();
    startOnMain(main, refreshForever(model));
    if (!input)
        input = lines();
    while (std::optional<std::string> line = co_await input->next())
        co_await session->handle(std::move(*line));
}

namespace {
MainTask<void> runToEnd(MainQueue& main) {
    co_await run(main, std::make_shared<const ServerTables>(ServerTables::standard()), nullptr);
    // Long actions, a refresh under way and a change event waiting for its pause are all cut off.
    std::_Exit(0);
}
}  // namespace

void main() {
    ::signal(SIGPIPE, SIG_IGN);
    Log::useStream(Log::Stream::standardError);
    MainQueue queue;
    startOnMain(queue, runToEnd(queue));
    queue.run();
    std::_Exit(0);
}

}  // namespace quorvel::QuorvelServer
