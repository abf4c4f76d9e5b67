#pragma once
// The one way the store clients reach the outside. For one request the fetcher checks the circuit of
// the request's key for today, waits for the host's pacing slot, sends, classifies the answer, retries
// with back-off, waits out an open circuit when the caller is the patient daily measurement, and asks
// the connectivity probe whether the machine is offline. It never throws: every way a request can end
// is one FetchOutcome.
//
// Its fields are set once and never change, so any number of fetches run side by side from any
// threads; the per-host order comes from the pacer alone, and the breaker serialises its own changes.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/HTTPMessage.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/RetryPolicy.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

struct FetchOutcome {
    enum class Kind {
        ok,       // the host answered 2xx; `response` is the whole answer
        failed,   // the request gave up; `reason` tells why
        offline,  // the machine is not connected to the internet
    };

    static FetchOutcome ok(HTTPResponse response) { return {Kind::ok, std::move(response), {}}; }
    static FetchOutcome failed(FailureReason reason, std::optional<int64_t> refusedStatus = std::nullopt) {
        return {Kind::failed, {}, reason, refusedStatus};
    }
    static FetchOutcome offline() { return {Kind::offline, {}, {}}; }

    Kind kind = Kind::offline;
    HTTPResponse response{};                          // ok only
    FailureReason reason = FailureReason::transient;  // failed only
    // failed only: the status of the answer that was refused (404, 400, 410 ...), when the host
    // answered at all, so a caller can tell "not found" from other refusals. Equality ignores it.
    std::optional<int64_t> refusedStatus{};

    bool isOK() const { return kind == Kind::ok; }

    // Equal cases with equal values; the value a case does not carry takes no part.
    bool operator==(const FetchOutcome& other) const;
};

std::ostream& operator<<(std::ostream& out, const FetchOutcome& outcome);

class Fetcher {
  public:
    // How long one fetch may keep trying. `measure` is the patient daily measurement: it waits out
    // open circuits (up to three times, at most 1800 s each) and retries up to five sends. `background`,
    // and any fetch while `interactive` is set, gives up on an open circuit at once and sends at most
    // twice.
    enum class Patience { measure, background };

    // True when the machine can reach the internet. Must not throw.
    using Probe = std::function<bool()>;

    // Set for the length of an operation a user is waiting for; every fetch inside it, in the same task
    // or in the tasks it starts through TaskGroup, is impatient whatever its patience.
    static const TaskLocal<bool> interactive;

    // The longest single wait for an open circuit, and how many such waits one fetch makes.
    static constexpr double longestCircuitWait = 1800;
    static constexpr int circuitWaits = 3;

    // `probe` may be empty: then a second unreachable error in a call means offline.
    Fetcher(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<HostPacer> pacer, RetryPolicy policy,
            std::shared_ptr<CircuitBreaker> circuit, std::shared_ptr<Sleeper> sleeper, Probe probe = {});

    // `circuit` names the key the breaker keeps this request's state under; none means the URL's host.
    // The pacer always spaces by the URL's host. Blocks the calling thread; ends early, with
    // failed(transient), when the calling task is cancelled.
    FetchOutcome fetch(const HTTPRequest& request, const std::optional<std::string>& circuit,
                       Patience patience) const;

    // For callers that report readable and unreadable answers, or stop a key, themselves.
    CircuitBreaker& breaker() const { return *circuit_; }
    // The probe it asks, for work that asks it beside its first request (ProbeBeside.h); may be empty.
    const Probe& probe() const { return probe_; }

  private:
    const std::shared_ptr<HTTPTransport> transport_;
    const std::shared_ptr<HostPacer> pacer_;
    const RetryPolicy policy_;
    const std::shared_ptr<CircuitBreaker> circuit_;
    const std::shared_ptr<Sleeper> sleeper_;
    const Probe probe_;
};

}  // namespace quorvel
