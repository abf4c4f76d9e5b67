#pragma once
// A real Fetcher over a scripted transport that answers icon addresses from a table, on a virtual
// clock with the breaker's states in memory: what the icon cache and the icon check are tested through.
#include <map>
#include <memory>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "support/ScriptedTransport.h"

namespace quorvel::icontests {

// Icon addresses answer images: every answer says so.
using Reply = testing::ScriptedReply;
inline Reply answer(std::string body) {
    return testing::replyWith(std::move(body), {{"Content-Type", "image/png"}});
}
inline Reply status(int64_t code) {
    return Reply(code, "", {{"Content-Type", "image/png"}});
}
inline Reply failure(TransportError::Code code) {
    return testing::replyFailure(code);
}

// Each address answers from the table, the same answer every time; any other address answers 404.
struct FetchRig {
    explicit FetchRig(std::map<std::string, Reply> replies)
        : clock(std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'767'225'600'000)))),
          transport(std::make_shared<testing::ScriptedTransport>()),
          fetcher(std::make_shared<Fetcher>(
              transport, std::make_shared<HostPacer>(1.0, 0.0, clock, [] { return 0.0; }), RetryPolicy(),
              std::make_shared<CircuitBreaker>(1800, 3, clock, nullptr, Calendar::utc()), clock,
              [] { return true; })) {
        for (auto& [address, reply] : replies)
            transport->script(address, {std::move(reply)});
    }

    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<testing::ScriptedTransport> transport;
    std::shared_ptr<Fetcher> fetcher;
};

}  // namespace quorvel::icontests
