#pragma once
// A real Fetcher over a transport that answers icon addresses from a table, on a virtual clock with
// the breaker's states in memory: what the icon cache and the icon check are tested through.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel::icontests {

// One scripted answer: an HTTP answer, or a transport error instead.
struct Reply {
    int64_t status = 200;
    std::string body{};
    std::optional<TransportError::Code> error{};
};

inline Reply answer(std::string body) {
    return Reply{200, std::move(body), {}};
}
inline Reply status(int64_t code) {
    return Reply{code, "", {}};
}
inline Reply failure(TransportError::Code code) {
    return Reply{0, "", code};
}

// Answers each address from its table (404 for an address it does not know) and keeps every request
// it was sent. `onSend` runs before the answer, on the sending thread.
class TableTransport final : public HTTPTransport {
  public:
    explicit TableTransport(std::map<std::string, Reply> replies) : replies_(std::move(replies)) {}

    HTTPResponse send(const HTTPRequest& request) override {
        {
            std::lock_guard lock(mutex_);
            sent_.push_back(request);
        }
        if (onSend)
            onSend(request);
        auto found = replies_.find(request.url);
        const Reply reply = found == replies_.end() ? status(404) : found->second;
        if (reply.error)
            throw TransportError(*reply.error, "scripted");
        return HTTPResponse(reply.status, {{"Content-Type", "image/png"}}, reply.body);
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    std::vector<std::string> sentURLs() const {
        std::vector<std::string> urls;
        for (const HTTPRequest& request : sent())
            urls.push_back(request.url);
        return urls;
    }

    std::function<void(const HTTPRequest&)> onSend;

  private:
    const std::map<std::string, Reply> replies_;
    mutable std::mutex mutex_;
    std::vector<HTTPRequest> sent_;
};

struct FetchRig {
    explicit FetchRig(std::map<std::string, Reply> replies)
        : clock(std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'767'225'600'000)))),
          transport(std::make_shared<TableTransport>(std::move(replies))),
          fetcher(std::make_shared<Fetcher>(
              transport, std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }), RetryPolicy(),
              std::make_shared<CircuitBreaker>(1800, 3, clock, nullptr, Calendar::utc()), clock,
              [] { return true; })) {}

    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<TableTransport> transport;
    std::shared_ptr<Fetcher> fetcher;
};

}  // namespace quorvel::icontests
