#pragma once
// The scripted HTTPTransport of the tests: each request is answered from the script of its exact
// address, else of its host, else of anyHost; the n-th request to a script gets its n-th answer, and
// the last answer repeats once the script is used up. A request no script covers answers from the queue (each
// answer once, in order, whatever the host), else 404, or, once failUnscripted() is called, throws a
// logic_error naming it. Every request is kept in the order it was sent, with the instant of the
// clock it was given. Safe to call from several threads at once.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel::testing {

// One scripted answer: an HTTP answer, or a transport error instead of any answer. `before` runs on
// the sending thread first and may throw instead of answering.
struct ScriptedReply {
    int64_t status = 200;
    std::string body{};
    std::map<std::string, std::string> headers{};
    std::optional<TransportError::Code> error{};
    std::function<void()> before{};

    ScriptedReply() = default;
    ScriptedReply(int64_t status, std::string body, std::map<std::string, std::string> headers = {})
        : status(status), body(std::move(body)), headers(std::move(headers)) {}
    ScriptedReply(const HTTPResponse& response)  // NOLINT: a recorded answer reads as a reply
        : status(response.status), body(response.body), headers(response.headers) {}
    ScriptedReply(const TransportError& failure)  // NOLINT: so does a transport error
        : status(0), error(failure.code()) {}
};

inline ScriptedReply replyWith(std::string body, std::map<std::string, std::string> headers = {}) {
    return ScriptedReply(200, std::move(body), std::move(headers));
}
inline ScriptedReply replyStatus(int64_t status) {
    return ScriptedReply(status, "");
}
inline ScriptedReply replyFailure(TransportError::Code code) {
    return ScriptedReply(TransportError(code, "scripted"));
}
// The reply, after `act` ran on the sending thread (cancelling the task, throwing its cancellation).
inline ScriptedReply replyAfter(std::function<void()> act, ScriptedReply reply = replyStatus(200)) {
    reply.before = std::move(act);
    return reply;
}
// Never answers: holds the request until its task is cancelled, as curl does with a transfer that is
// given up, then fails as cancelled. `cancelled` (when given) tells whether the task was asked to stop
// rather than the ten-second bound ending the wait.
inline ScriptedReply replyStalled(std::shared_ptr<std::atomic<bool>> cancelled = nullptr) {
    return replyAfter([cancelled] {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Task::isCancelled() && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (cancelled)
            *cancelled = Task::isCancelled();
        throw TransportError(TransportError::Code::cancelled, "stalled");
    });
}

class ScriptedTransport final : public HTTPTransport {
  public:
    // `clock` stamps each request (sendTimes()); none: the requests go unstamped.
    explicit ScriptedTransport(std::shared_ptr<Sleeper> clock = nullptr) : clock_(std::move(clock)) {}

    // The script key that answers every host without a script of its own.
    static constexpr const char* anyHost = "*";

    // Replaces the script of a host ("hooks.slack.com"), of an exact address ("https://…") or of
    // anyHost, and starts it from its first answer.
    void script(const std::string& hostOrAddress, std::vector<ScriptedReply> replies) {
        std::lock_guard lock(mutex_);
        scripts_[hostOrAddress] = Script{std::move(replies), 0};
    }
    // Adds answers to the queue that answers every request no script covers, each once.
    void queue(std::vector<ScriptedReply> replies) {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), replies.begin(), replies.end());
    }
    // From now on a request that neither a script nor the queue answers throws a logic_error.
    void failUnscripted() {
        std::lock_guard lock(mutex_);
        failUnscripted_ = true;
    }
    // Runs with every request before it is answered, on the sending thread; may throw instead.
    std::function<void(const HTTPRequest&)> onSend;

    HTTPResponse send(const HTTPRequest& request) override {
        std::optional<ScriptedReply> reply;
        {
            std::lock_guard lock(mutex_);
            sent_.push_back(request);
            if (clock_)
                times_.push_back(clock_->now());
            auto found = scripts_.find(request.url);
            if (found == scripts_.end())
                found = scripts_.find(request.host());
            if (found == scripts_.end())
                found = scripts_.find(anyHost);
            if (found != scripts_.end() && !found->second.replies.empty()) {
                Script& script = found->second;
                reply = script.replies[std::min(script.next, script.replies.size() - 1)];
                ++script.next;
            } else if (!queue_.empty()) {
                reply = std::move(queue_.front());
                queue_.pop_front();
            } else if (failUnscripted_) {
                throw std::logic_error("unscripted request " + request.method + " " + request.url);
            }
        }
        if (onSend)
            onSend(request);
        if (!reply)
            reply = replyStatus(404);
        if (reply->before)
            reply->before();
        if (reply->error)
            throw TransportError(*reply->error, "scripted");
        return HTTPResponse(reply->status, reply->headers, std::move(reply->body));
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    size_t sends() const { return sent().size(); }
    std::vector<std::string> sentURLs() const {
        std::vector<std::string> urls;
        for (const HTTPRequest& request : sent())
            urls.push_back(request.url);
        return urls;
    }
    // The clock's instant at each request, in order.
    std::vector<Instant> sendTimes() const {
        std::lock_guard lock(mutex_);
        return times_;
    }
    // The queued answers no request has taken yet.
    size_t unanswered() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

  private:
    struct Script {
        std::vector<ScriptedReply> replies;
        size_t next = 0;
    };

    const std::shared_ptr<Sleeper> clock_;
    mutable std::mutex mutex_;
    std::map<std::string, Script> scripts_;
    std::deque<ScriptedReply> queue_;
    bool failUnscripted_ = false;
    std::vector<HTTPRequest> sent_;
    std::vector<Instant> times_;
};

}  // namespace quorvel::testing
