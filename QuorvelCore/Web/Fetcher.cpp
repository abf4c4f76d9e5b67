/*
 * Fetches one request with retries and turns transport errors into an outcome instead of passing
 * them on. Each pass of fetch's loop asks the circuit breaker about the key, waits for the host's
 * turn at the pacer, sends, and lets the retry policy judge the answer or error. The decision ends
 * the call or starts another pass, so the circuit is read again before each send. The counters in
 * Call belong to one call, while the breaker and the pacer are held by shared pointer and outlive
 * it.
 */
#include "QuorvelCore/Web/Fetcher.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Web/Cancellation.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

const TaskLocal<bool> Fetcher::interactive{false};

// Compares just what the kind gives meaning to: two failures with the same reason are equal even
// if they followed different statuses.
bool FetchOutcome::operator==(const FetchOutcome& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
        case Kind::ok:
            return response == other.response;
        case Kind::failed:
            return reason == other.reason;
        case Kind::offline:
            return true;
    }
    return false;
}

std::ostream& operator<<(std::ostream& out, const FetchOutcome& outcome) {
    switch (outcome.kind) {
        case FetchOutcome::Kind::ok:
            return out << "ok(" << outcome.response.status << ")";
        case FetchOutcome::Kind::failed:
            return out << "failed(" << storedValue(outcome.reason) << ")";
        case FetchOutcome::Kind::offline:
            return out << "offline";
    }
    return out;
}

namespace {

// What one call of fetch keeps; nothing of it outlives the call.
struct Call {
    bool patient = false;
    // Retries already waited for, passed to the policy. Blocks and waits on an open circuit do not
    // raise it.
    int64_t attempt = 0;
    int circuitWaits = 0;
    int blocks = 0;
    // Unreachable failures in a row; an answer or another kind of error sets it back to 0.
    int unreachable = 0;
    bool probed = false;
};

}  // namespace

Fetcher::Fetcher(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<HostPacer> pacer,
                 RetryPolicy policy, std::shared_ptr<CircuitBreaker> circuit,
                 std::shared_ptr<Sleeper> sleeper, Probe probe)
    : transport_(std::move(transport)),
      pacer_(std::move(pacer)),
      policy_(policy),
      circuit_(std::move(circuit)),
      sleeper_(std::move(sleeper)),
      probe_(std::move(probe)) {}

FetchOutcome Fetcher::fetch(const HTTPRequest& request, const std::optional<std::string>& circuit,
                            Patience patience) const {
    const std::string host = request.host();
    // Requests given the same circuit name share one circuit even across hosts, while pacing stays
    // per host.
    const std::string key = circuit.value_or(host);
    Call call;
    // Read once: a flag bound later by another task does not change a fetch under way.
    call.patient = patience == Patience::measure && !interactive.get();

    // A wait that throws or a task cancelled during it ends the call; a cancelled task never sends.
    auto waited = [this](double seconds) {
        try {
            sleeper_->sleep(seconds);
        } catch (...) {
            logUnexpected("Fetcher: a wait");
            return false;
        }
        return !Task::isCancelled();
    };
    auto probeSaysOnline = [this] {
        // Without a probe, or with one that throws, the answer is no, so a second unreachable
        // failure in a row ends the call as offline.
        if (!probe_)
            return false;
        try {
            return probe_();
        } catch (...) {
            logUnexpected("Fetcher: the connectivity probe");
            return false;
        }
    };

    if (Task::isCancelled())
        return FetchOutcome::failed(FailureReason::transient);

    for (;;) {
        const CircuitState state = circuit_->state(key);
        // A stopped circuit is final for this call, whereas an open one has an end that a patient
        // call may wait for.
        if (state.isStopped())
            return FetchOutcome::failed(state.reason);
        if (state.isOpen()) {
            if (!call.patient || call.circuitWaits >= circuitWaits)
                return FetchOutcome::failed(FailureReason::blocked);
            const double left = durationToSeconds(state.until - sleeper_->now());
            // A wait cut short by longestCircuitWait may end while the circuit is still open; the
            // next pass then waits again, until circuitWaits are used up and the call ends as
            // blocked.
            if (!waited(std::min(longestCircuitWait, left)))
                return FetchOutcome::failed(FailureReason::transient);
            ++call.circuitWaits;
            continue;
        }

        try {
            pacer_->wait(host);
        } catch (...) {
            logUnexpected("Fetcher: the pacer");
            return FetchOutcome::failed(FailureReason::transient);
        }

        RetryDecision decision;
        // Declared outside the try so that a failure can carry its status; it stays empty when the
        // transport threw.
        std::optional<int64_t> answeredStatus;
        try {
            HTTPResponse response = transport_->send(request);
            answeredStatus = response.status;
            decision = policy_.decide(response.status, nullptr, call.attempt);
            if (decision.kind == RetryDecision::Kind::accept)
                return FetchOutcome::ok(std::move(response));
            if (decision.kind == RetryDecision::Kind::retry)
                call.unreachable = 0;
        } catch (const std::exception& error) {
            if (isCancellation(error))
                return FetchOutcome::failed(FailureReason::transient);
            logUnexpected("Fetcher: a request", error);
            // The first such failure makes the count 1 and goes to the policy; a second in a row
            // makes it 2 and asks the probe. If that says online, probed keeps a third failure
            // from asking again.
            if (RetryPolicy::unreachable(error)) {
                // Two hosts in a row that cannot be reached may mean the machine is offline; ask once.
                if (++call.unreachable >= 2 && !call.probed) {
                    if (!probeSaysOnline())
                        return FetchOutcome::offline();
                    call.probed = true;
                }
            } else {
                call.unreachable = 0;
            }
            decision = policy_.decide(std::nullopt, &error, call.attempt);
        } catch (...) {
            logUnexpected("Fetcher: a request");
            call.unreachable = 0;
            decision = policy_.decide(std::nullopt, nullptr, call.attempt);
        }

        switch (decision.kind) {
            case RetryDecision::Kind::accept:  // only an answer is accepted, and it went back above
            case RetryDecision::Kind::fail:
                return FetchOutcome::failed(decision.reason, answeredStatus);
            case RetryDecision::Kind::offline:
                return FetchOutcome::offline();
            case RetryDecision::Kind::openCircuit: {
                ++call.blocks;
                call.unreachable = 0;
                const CircuitState after = circuit_->recordBlock(key);
                if (after.isStopped())
                    return FetchOutcome::failed(after.reason);
                // Up to two blocks lead back to the circuit check; a third ends the call, even a
                // patient one.
                if (call.blocks > 2)
                    return FetchOutcome::failed(FailureReason::blocked);
                if (Task::isCancelled())
                    return FetchOutcome::failed(FailureReason::transient);
                // The circuit is open now: the check waits for it or gives up, by patience.
                continue;
            }
            case RetryDecision::Kind::retry:
                // An impatient call gets one retry: attempt 0 waits and becomes 1, and the next
                // retry decision ends it. A patient one goes on as long as the policy says retry
                // and its waits succeed.
                if (!call.patient && call.attempt > 0)
                    return FetchOutcome::failed(FailureReason::transient);
                if (!waited(decision.after))
                    return FetchOutcome::failed(FailureReason::transient);
                ++call.attempt;
                continue;
        }
    }
}

}  // namespace quorvel
