/*
 * Runs the connectivity probe over a transport from the caller's maker, alone or beside other
 * work.
 */
#include "QuorvelCore/Runtime/Connectivity.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/ConnectivityProbe.h"
#include "QuorvelCore/Web/ProbeBeside.h"

namespace quorvel::Connectivity {

bool online(
    const std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>& transports) {
    // The transport is a temporary that lives until the probe's call returns.
    return ConnectivityProbe::online(
        *transports(RuntimeSettings::probeTimeout, RuntimeSettings::probeResourceTimeout));
}

bool offlineBeside(
    const std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>& transports,
    const std::function<bool()>& work) {
    // Passed as a function, so the transport is made only when the probe runs.
    return ProbeBeside::offline([&transports] { return online(transports); }, work);
}

}  // namespace quorvel::Connectivity
