#include "QuorvelCore/Web/ConnectivityProbe.h"

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::ConnectivityProbe {

std::string address() {
    return "https://" + std::string(StoreHosts::connectivityCheck) + std::string(path);
}

bool online(HTTPTransport& transport) {
    try {
        transport.send(HTTPRequest{.url = address(), .method = "HEAD", .headers = {}});
        return true;
    } catch (...) {
        logUnexpected("Connectivity probe");
        // A time-out, an unknown host, a refused connection, a cancellation: no answer came back.
        return false;
    }
}

}  // namespace quorvel::ConnectivityProbe
