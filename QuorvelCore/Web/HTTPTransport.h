#pragma once
// The one operation through which every outside request leaves the system. Programs pick the real
// transport (CurlTransport); tests put scripted ones in its place.
#include "QuorvelCore/Web/HTTPMessage.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

class HTTPTransport {
  public:
    virtual ~HTTPTransport() = default;

    // Sends one request and blocks until the whole answer is in. Every HTTP answer is returned,
    // whatever its status. Throws TransportError when no HTTP answer was obtained: no connection, a
    // time-out, an unknown host, a TLS failure, or the calling task cancelled (Code::cancelled).
    // Safe to call from many threads at once.
    virtual HTTPResponse send(const HTTPRequest& request) = 0;
};

}  // namespace quorvel
