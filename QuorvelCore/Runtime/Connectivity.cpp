#include "QuorvelCore/Runtime/Connectivity.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Web/ConnectivityProbe.h"

namespace quorvel::Connectivity {

bool online(
    const std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>& transports) {
    return ConnectivityProbe::online(
        *transports(RuntimeSettings::probeTimeout, RuntimeSettings::probeResourceTimeout));
}

}  // namespace quorvel::Connectivity
