#pragma once
// A fake HTTPTransport that answers each host from its own script, for tests that put a real Fetcher
// over scripted stores: the n-th request to a host gets the n-th answer of the host's script, and the
// last answer repeats once the script is used up. A host without a script answers 404. Every request
// is kept in the order it was sent. Safe to call from several threads at once.
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel::testing {

// One scripted answer: an HTTP answer, or a transport error instead of any answer.
struct ScriptedReply {
    int64_t status = 200;
    std::string body{};
    std::map<std::string, std::string> headers{};
    std::optional<TransportError::Code> error{};
};

inline ScriptedReply replyWith(std::string body, std::map<std::string, std::string> headers = {}) {
    return ScriptedReply{200, std::move(body), std::move(headers), std::nullopt};
}
inline ScriptedReply replyStatus(int64_t status) {
    return ScriptedReply{status, "", {}, std::nullopt};
}
inline ScriptedReply replyFailure(TransportError::Code code) {
    return ScriptedReply{0, "", {}, code};
}

class ScriptedTransport final : public HTTPTransport {
  public:
    // Replaces the host's script and starts it from its first answer.
    void script(const std::string& host, std::vector<ScriptedReply> replies) {
        std::lock_guard lock(mutex_);
        scripts_[host] = Script{std::move(replies), 0};
    }

    HTTPResponse send(const HTTPRequest& request) override {
        ScriptedReply reply = replyStatus(404);
        {
            std::lock_guard lock(mutex_);
            sent_.push_back(request);
            auto found = scripts_.find(request.host());
            if (found != scripts_.end() && !found->second.replies.empty()) {
                Script& script = found->second;
                reply = script.replies[std::min(script.next, script.replies.size() - 1)];
                ++script.next;
            }
        }
        if (reply.error)
            throw TransportError(*reply.error, "scripted");
        return HTTPResponse(reply.status, reply.headers, std::move(reply.body));
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    size_t sends() const { return sent().size(); }

  private:
    struct Script {
        std::vector<ScriptedReply> replies;
        size_t next = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Script> scripts_;
    std::vector<HTTPRequest> sent_;
};

}  // namespace quorvel::testing
