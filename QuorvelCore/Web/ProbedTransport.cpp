/*
 * Passes each request to the wrapped transport and asks the probe only after a failure that may
 * mean no network.
 */
#include "QuorvelCore/Web/ProbedTransport.h"

#include <utility>

namespace quorvel {

ProbedTransport::ProbedTransport(std::shared_ptr<HTTPTransport> inner, Probe online)
    : inner_(std::move(inner)), online_(std::move(online)) {}

bool ProbedTransport::mayBeOffline(TransportError::Code code) {
    using Code = TransportError::Code;
    return code == Code::cannotFindHost || code == Code::dnsLookupFailed || code == Code::cannotConnectToHost;
}

HTTPResponse ProbedTransport::send(const HTTPRequest& request) {
    try {
        return inner_->send(request);
    } catch (const TransportError& error) {
        // The probe is asked last: other codes skip it, and an empty online_ would throw
        // std::bad_function_call if called.
        if (!mayBeOffline(error.code()) || !online_ || online_())
            throw;
        throw TransportError(TransportError::Code::notConnectedToInternet,
                             "the connectivity probe found no network");
    }
}

}  // namespace quorvel
