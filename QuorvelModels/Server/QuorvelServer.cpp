#include "QuorvelModels/Server/QuorvelServer.h"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OffMainWork.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Server/Hello.h"
#include "QuorvelModels/Server/LineStream.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"

namespace quorvel::QuorvelServer {

namespace {

std::mutex outputLock;
Output testOutput;

// Standard output, written by a thread of its own so that a page slow to read never holds up the
// main queue. A failed write means the page closed its end: later lines are dropped and `closed`
// (set by main) is called once.
class StandardOutput {
  public:
    void push(std::string line) {
        {
            std::lock_guard lock(mutex_);
            if (broken_)
                return;
            lines_.push_back(std::move(line));
            if (!writer_.joinable())
                writer_ = std::thread([this] { writeLines(); });
        }
        wake_.notify_one();
    }

    // Waits until every line pushed is written, or dropped, or `limit` passed.
    void flush(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        written_.wait_for(lock, limit, [this] { return lines_.empty() && !writing_; });
    }

    std::function<void()> closed;

  private:
    void writeLines() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !lines_.empty(); });
            std::string line = std::move(lines_.front());
            lines_.pop_front();
            writing_ = true;
            lock.unlock();
            const bool wrote = Files::writeAll(STDOUT_FILENO, line);
            lock.lock();
            writing_ = false;
            if (!wrote && !broken_) {
                broken_ = true;
                lines_.clear();
                if (closed)
                    closed();
            }
            written_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::deque<std::string> lines_;
    bool writing_ = false;
    bool broken_ = false;
    // Runs for the life of the process, which ends with _Exit.
    std::thread writer_;
};

StandardOutput& standardOutput() {
    static StandardOutput* const output = new StandardOutput;
    return *output;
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
        standardOutput().push(std::move(line));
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

void sendLine(std::string line) {
    output(line);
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

MainTask<void> refreshForever(std::shared_ptr<AppModel> model, bool refreshFirst) {
    if (refreshFirst)
        co_await model->refreshAtStart();
    MainQueue::Duration sinceTick{};
    MainQueue::Duration pause = lookPause;
    while (!Task::isCancelled()) {
        co_await sleepOnMain(pause);
        sinceTick += pause;
        pause = lookPause;
        const MainQueue::Duration began = MainQueue::now();
        bool refreshed = false;
        if (sinceTick < refreshPause) {
            refreshed = co_await model->refreshForChanges();
        } else {
            sinceTick = {};
            refreshed = co_await model->refreshOrCheckHealth();
        }
        if (refreshed) {
            // What a refresh freed stays in the malloc arenas, and the next one on a large file adds
            // its own on top: given back, the server stays near what its start keeps.
            co_await offMain([] { Linux::giveBackFreedMemory(); });
            // A file another program rewrites on and on (each time with new content) would have a
            // large file read at each look: the next look waits three times as long as the refresh
            // took, but never past the moment held commits are due.
            pause =
                std::clamp<MainQueue::Duration>(3 * (MainQueue::now() - began), lookPause, longestLookPause);
        }
    }
}

namespace {

// A line the page may send before the database is open whose answer needs nothing of it.
bool answeredBeforeOpening(const ServerTables& tables, const std::string& line) {
    const std::optional<ServerRequest> request = ServerRequest::decode(line);
    if (!request || request->method != "hello" || !tables.methods.find(request->method))
        return false;
    send(JSON(ServerAnswer{request->id, JSON(Hello())}));
    return true;
}

// Takes the lines the page sends while the database opens, answering its hellos, and hands the
// first other line, if any, to `kept`, which then ends: the session reads the rest from `input`.
MainTask<void> answerHellos(std::shared_ptr<const ServerTables> tables, std::shared_ptr<LineStream> input,
                            std::shared_ptr<LineStream> kept) {
    std::optional<std::string> line = co_await input->next();
    while (line && answeredBeforeOpening(*tables, *line))
        line = co_await input->next();
    if (line)
        kept->push(std::move(*line));
    kept->finish();
}

}  // namespace

MainTask<void> run(MainQueue& main, std::shared_ptr<const ServerTables> tables,
                   std::shared_ptr<LineStream> input, std::function<Runtime()> open) {
    Linux::keepFilesPrivate();
    const bool live = !input;
    if (!input)
        input = lines();
    // The database opens on a thread of its own (creating the file, migrating, the first reads),
    // so that the page's hello is answered at once; every other line waits for the opening, and
    // the model gets its outcome, a failure included, as if it had opened the file itself. The
    // model starts its work as soon as the file is open, whether the page has asked anything yet
    // or not: a window starts the server before its page has loaded.
    std::future<Runtime> opening = std::async(std::launch::async, std::move(open));
    auto kept = std::make_shared<LineStream>();
    startOnMain(main, answerHellos(tables, input, kept));
    co_await offMain([&opening] { opening.wait(); });
    const AppModel::RuntimeOpener opened = [&opening] { return opening.get(); };
    auto model =
        tables->makeModel ? tables->makeModel(main, opened) : std::make_shared<AppModel>(main, opened);
    // The live server, reading its own standard input, sets up the agent and fetches icons; a loop
    // fed by a test does not touch the user's systemd.
    if (live) {
        if (tables->beforeLaunch)
            co_await tables->beforeLaunch(*model);
        model->launch();
    }
    auto session = std::make_shared<ServerSession>(model, std::move(tables));
    session->holdEventsUntilFirstLine();
    session->watchChanges();
    startOnMain(main, refreshForever(model, /*refreshFirst=*/!live));
    std::optional<std::string> line = co_await kept->next();
    for (; line; line = co_await input->next())
        co_await session->handle(std::move(*line));
}

MainTask<void> run(MainQueue& main, std::shared_ptr<const ServerTables> tables,
                   std::shared_ptr<LineStream> input) {
    co_await run(main, std::move(tables), std::move(input), AppModel::openLive);
}

namespace {

MainTask<void> runToEnd(MainQueue& main, std::shared_ptr<const ServerTables> tables) {
    co_await run(main, std::move(tables), nullptr);
    main.stop();
}

}  // namespace

void setUpMalloc() {
    ::mallopt(M_ARENA_MAX, mallocArenas);
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(mmapThreshold));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(trimThreshold));
}

void main(ServerTables tables) {
    ::signal(SIGPIPE, SIG_IGN);
    setUpMalloc();
    Log::useStream(Log::Stream::standardError);
    MainQueue queue;
    // The page closed its end: what it asked for before still runs to its end below.
    standardOutput().closed = [&queue] { queue.stop(); };
    startOnMain(queue, runToEnd(queue, std::make_shared<const ServerTables>(std::move(tables))));
    queue.run();
    // A write the page asked for may still be under way: it and what it queued run on, for a few
    // seconds at most. Long actions still waiting on their timers, a refresh's pause and a change
    // event's pause are cut off.
    const MainQueue::Duration end = MainQueue::now() + exitWait;
    for (;;) {
        queue.runUntil([] { return false; }, MainQueue::Duration::zero());  // the jobs already queued
        if (OffMainWork::inFlight() == 0 || MainQueue::now() >= end)
            break;
        queue.runUntil([] { return OffMainWork::inFlight() == 0; }, end - MainQueue::now());
    }
    standardOutput().flush(std::chrono::duration_cast<std::chrono::milliseconds>(exitWait));
    std::_Exit(0);
}

}  // namespace quorvel::QuorvelServer
