/*
 * Turns a status or an error into a RetryDecision and keeps no state between calls. decide looks
 * at the status first and reads the error only when there is none. 5xx answers and errors that are
 * not offline codes both end in backOff, which turns the caller's attempt number into a wait or a
 * final failure. unreachable sorts the same transport codes by a separate question, so timedOut is
 * retried by decide and also counts as unreachable.
 */
#include "QuorvelCore/Web/RetryPolicy.h"

#include <ostream>

#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

namespace {

std::optional<TransportError::Code> transportCode(const std::exception* error) {
    // The cast gives null for a null pointer as well as for another type, so both end as nullopt.
    if (auto transport = dynamic_cast<const TransportError*>(error))
        return transport->code();
    return std::nullopt;
}

RetryDecision backOff(int64_t attempt) {
    // The range is checked before the cast to size_t, which would turn a negative attempt into a
    // huge index. Attempt 0 waits 2 seconds, attempt 3 waits 60, and attempt 4 fails as transient.
    if (attempt >= 0 && attempt < static_cast<int64_t>(RetryPolicy::backoff.size()))
        return RetryDecision::retry(RetryPolicy::backoff[static_cast<size_t>(attempt)]);
    return RetryDecision::fail(FailureReason::transient);
}

}  // namespace

bool RetryDecision::operator==(const RetryDecision& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
        case Kind::retry:
            return after == other.after;
        case Kind::fail:
            return reason == other.reason;
        default:
            return true;
    }
}

std::ostream& operator<<(std::ostream& out, const RetryDecision& decision) {
    switch (decision.kind) {
        case RetryDecision::Kind::retry:
            return out << "retry(after: " << decision.after << ")";
        case RetryDecision::Kind::fail:
            return out << "fail(" << storedValue(decision.reason) << ")";
        case RetryDecision::Kind::accept:
            return out << "accept";
        case RetryDecision::Kind::openCircuit:
            return out << "openCircuit";
        case RetryDecision::Kind::offline:
            return out << "offline";
    }
    return out;
}

RetryDecision RetryPolicy::decide(std::optional<int64_t> status, const std::exception* error,
                                  int64_t attempt) const {
    if (status) {
        const int64_t s = *status;
        if (s >= 200 && s <= 299)
            return RetryDecision::accept();
        if (s == 403 || s == 429)
            return RetryDecision::openCircuit();
        if (s >= 500 && s <= 599)
            return backOff(attempt);
        return RetryDecision::fail(FailureReason::invalidResponse);
    }
    // Offline codes return before backOff is reached, so even attempt 4 answers offline and not a
    // transient failure.
    if (auto code = transportCode(error)) {
        switch (*code) {
            case TransportError::Code::notConnectedToInternet:
            case TransportError::Code::internationalRoamingOff:
            case TransportError::Code::dataNotAllowed:
                return RetryDecision::offline();
            default:
                break;
        }
    }
    return backOff(attempt);
}

bool RetryPolicy::unreachable(const std::exception& error) {
    auto code = transportCode(&error);
    if (!code)
        return false;
    switch (*code) {
        case TransportError::Code::timedOut:
        case TransportError::Code::cannotFindHost:
        case TransportError::Code::cannotConnectToHost:
        case TransportError::Code::networkConnectionLost:
        case TransportError::Code::dnsLookupFailed:
            return true;
        default:
            return false;
    }
}

}  // namespace quorvel
