#include "QuorvelModels/Server/ServerSession.h"

#include <atomic>
#include <coroutine>
#include <memory>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Base/ObservationOwner.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelModels/AppModel/AppModel+Loading.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewAnswers.h"

namespace quorvel {

namespace {
constexpr std::string_view unreadable = "unreadable request";
constexpr std::string_view unknownMethod = "unknown method ";
constexpr std::string_view notWritten = ": the answer could not be written";

// Resumes the awaiting task on the queue once the model's work of one kind has ended (`busy` false,
// `after` calling back), or once `limit` has passed, whichever comes first.
class WorkEnded {
  public:
    using Busy = std::function<bool()>;
    using After = std::function<void(std::function<void()>)>;
    WorkEnded(MainQueue& queue, Busy busy, After after, MainQueue::Duration limit)
        : queue_(queue), busy_(std::move(busy)), after_(std::move(after)), limit_(limit) {}
    bool await_ready() const { return !busy_(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        MainQueue& queue = queue_;
        auto resumed = std::make_shared<bool>(false);
        auto resume = [awaiting, resumed] {
            if (std::exchange(*resumed, true))
                return;
            awaiting.resume();
        };
        // Posted, not run inside the work's own step; a queue that goes first drops both jobs and
        // the suspended task with them.
        after_([&queue, resume] { queue.post(resume); });
        queue.postAfter(limit_, resume);
    }
    void await_resume() noexcept {}

  private:
    MainQueue& queue_;
    Busy busy_;
    After after_;
    MainQueue::Duration limit_;
};

WorkEnded pageLoads(AppModel& model, MainQueue::Duration limit) {
    return WorkEnded(
        mainOf(model), [&model] { return ShownLoad::loading(model); },
        [&model](std::function<void()> then) { ShownLoad::afterLoads(model, std::move(then)); }, limit);
}

WorkEnded startWork(ServerSession& session, const ServerTables::StartWork& work) {
    return WorkEnded(
        mainOf(session.model()),
        [&session, &work] { return work.underWay && work.afterIt && work.underWay(session); },
        [&session, &work](std::function<void()> then) { work.afterIt(session, std::move(then)); },
        work.limit);
}

}  // namespace

ServerSession::ServerSession(std::shared_ptr<AppModel> model, std::shared_ptr<const ServerTables> tables)
    : recent(recentFrom(Linux::string(recentKey, AppIdentity::current().preferencesDomain))),
      settingsKeys(tables->makeSettingsKeys ? tables->makeSettingsKeys(mainOf(*model)) : nullptr),
      model_(std::move(model)),
      tables_(std::move(tables)),
      viewAnswers_(std::make_shared<ViewAnswers>()) {
    viewAnswers_->keyBy(ShownPage::readKey(*model_));
}

std::vector<std::string> ServerSession::recentFrom(const std::optional<std::string>& stored) {
    std::vector<std::string> ids;
    if (!stored)
        return ids;
    size_t start = 0;
    while (start <= stored->size()) {
        size_t end = stored->find('\n', start);
        if (end == std::string::npos)
            end = stored->size();
        if (end > start)
            ids.push_back(stored->substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

MainTask<void> ServerSession::handle(std::string line) {
    ObservationOwner::checkThisThread(registrarOf(*model_));
    // The page's first line, at a start: the start's work the tables name (the to-do report) is
    // waited for a little, so that the first views show it rather than an event redrawing them a
    // moment later. Its change meanwhile writes no event: everything the page asks for is made after.
    if (eventsHeld_)
        co_await startWork(*this, tables_->firstLineWaitsFor);
    eventsHeld_ = false;
    std::optional<ServerRequest> request = ServerRequest::decode(line);
    // A line may hold a whole file; the request holds what is needed of it now.
    std::string().swap(line);
    if (!request) {
        QuorvelServer::send(JSON(ServerFailure{std::nullopt, std::string(unreadable)}));
        co_return;
    }
    const ServerMethods::Entry* entry = tables_->methods.find(request->method);
    if (!entry) {
        fail(*request, std::string(unknownMethod) + request->method);
        co_return;
    }
    // A handler that throws is a fault of ours; the page still gets a line for its request, and no
    // throw ends the loop but the loop's own cancellation. Neither the request nor its parameters go
    // to the log.
    bool failed = false;
    try {
        if (entry->direct)
            entry->direct(*this, *request);
        else
            co_await entry->awaited(*this, *request);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        Log::line(std::string("A request handler failed: ") + error.what());
        failed = true;
    } catch (...) {
        logUnexpected("A request handler failed");
        failed = true;
    }
    if (failed)
        fail(*request, request->method + std::string(notWritten));
}

void ServerSession::answer(const ServerRequest& request, JSON result) {
    ObservationOwner::checkThisThread(registrarOf(*model_));
    if (!QuorvelServer::send(JSON(ServerAnswer{request.id, std::move(result)})))
        fail(request, request.method + std::string(notWritten));
}

void ServerSession::answerWritten(const ServerRequest& request,
                                  const std::function<void(JSONStream&)>& write) {
    const auto line = [&](JSONStream& out) { writeAnswer(out, request.id, write); };
    if (!QuorvelServer::sendWritten(line))
        fail(request, request.method + std::string(notWritten));
}

void ServerSession::answerText(const ServerRequest& request, std::string_view text) {
    ObservationOwner::checkThisThread(registrarOf(*model_));
    std::string line = "{\"id\":";
    JSONText::appendInteger(line, request.id);
    line.reserve(line.size() + text.size() + 12);
    line += ",\"result\":";
    line += text;
    line += '}';
    QuorvelServer::sendLine(std::move(line));
}

void ServerSession::answerSame(const ServerRequest& request, int64_t earlier) {
    ObservationOwner::checkThisThread(registrarOf(*model_));
    QuorvelServer::send(JSON(ServerSame{request.id, earlier}));
}

void ServerSession::done(const ServerRequest& request) {
    answer(request, JSON(ServerDone{}));
}

void ServerSession::fail(const ServerRequest& request, std::string_view text) {
    ObservationOwner::checkThisThread(registrarOf(*model_));
    QuorvelServer::send(JSON(ServerFailure{request.id, std::string(text)}));
}

void ServerSession::startAction(MainTask<void> action) {
    startOnMain(mainOf(*model_), std::move(action));
}

void ServerSession::watchChanges() {
    std::weak_ptr<ServerSession> weak = weak_from_this();
    MainQueue* main = &mainOf(*model_);
    // Beside the views: a change another program made outside the database, which views read at
    // each ask without a trace of their own.
    // The page shown, which the views' texts leave out of their reads, as their key holds it.
    Observation::track(
        [this] {
            (void)outsideFilesMovesOf(*model_);
            (void)ShownPage::get(*model_);
            viewAnswers_->whileWatching([this] { tables_->reads.runAll(*this, viewAnswers_->agains()); });
        },
        [weak, main] { startOnMain(*main, changeEvent(weak)); });
}

MainTask<void> ServerSession::changeEvent(std::weak_ptr<ServerSession> weak) {
    std::shared_ptr<ServerSession> self = weak.lock();
    if (!self)
        co_return;
    const auto& delay = self->tables_->eventDelay;
    if (delay) {
        if (const MainQueue::Duration pause = delay(*self); pause > MainQueue::Duration::zero())
            co_await sleepOnMain(pause);
    }
    co_await pageLoads(*self->model_, pageLoadWait);
    // The event goes out before the views are made again, so that the page's asks travel while they
    // are made; with no suspension between, those asks are handled after it and find them made.
    if (!self->eventsHeld_)
        QuorvelServer::send(JSON(ServerEvent{}));
    self->watchChanges();
}

std::optional<Store> ServerSession::store(std::string_view text) {
    return parseStore(text);
}

std::string ServerSession::mime(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG"))
        return "image/png";
    if (bytes.starts_with("\xFF\xD8"))
        return "image/jpeg";
    if (bytes.starts_with("RIFF"))
        return "image/webp";
    if (bytes.starts_with("GIF8"))
        return "image/gif";
    return "application/octet-stream";
}

}  // namespace quorvel
