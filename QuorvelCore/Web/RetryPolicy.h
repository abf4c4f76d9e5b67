#pragma once
// What to do with one answer or one transport error: accept it, send again after a back-off, open the
// host's circuit, give up with a reason, or report the machine offline. A pure function of its
// arguments, safe from any thread.
#include <array>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <optional>

#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"

namespace quorvel {

struct RetryDecision {
    enum class Kind {
        retry,        // send again after `after` seconds
        fail,         // give up with `reason`
        accept,       // a good answer
        openCircuit,  // the host refuses this client
        offline,      // the machine is not connected
    };

    static RetryDecision retry(double after) { return {Kind::retry, after, {}}; }
    static RetryDecision fail(FailureReason reason) { return {Kind::fail, 0, reason}; }
    static RetryDecision accept() { return {Kind::accept, 0, {}}; }
    static RetryDecision openCircuit() { return {Kind::openCircuit, 0, {}}; }
    static RetryDecision offline() { return {Kind::offline, 0, {}}; }

    Kind kind = Kind::accept;
    double after = 0;                                 // retry only
    FailureReason reason = FailureReason::transient;  // fail only

    // Equal cases with equal values; the value a case does not carry takes no part.
    bool operator==(const RetryDecision& other) const;
};

std::ostream& operator<<(std::ostream& out, const RetryDecision& decision);

struct RetryPolicy {
    // The waits before a retry, in seconds, by attempt count.
    static constexpr std::array<double, 4> backoff = {2.0, 5.0, 15.0, 60.0};

    // A status decides alone, whatever the error: 2xx accept; 403 and 429 open the circuit; 5xx retry
    // after backoff[attempt] up to attempt 3, then fail(transient); any other status
    // fail(invalidResponse). Without a status, a TransportError saying the machine is not connected
    // (not connected to the internet, international roaming off, data not allowed) is offline at any
    // attempt; any other error, or none, retries like a 5xx. `attempt` is 0 for the first send.
    RetryDecision decide(std::optional<int64_t> status, const std::exception* error, int64_t attempt) const;

    // Whether the error tells that no connection to the host came about: a TransportError that timed
    // out, found no host, could not connect, lost the connection or failed its DNS lookup.
    static bool unreachable(const std::exception& error);
};

}  // namespace quorvel
