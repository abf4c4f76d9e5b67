#pragma once
// A transport that tells "no network" apart from "no such host". Without any network the name lookup
// fails first, and curl reports a host it cannot find (or cannot connect to) where the machine is in
// fact offline; callers that read only the offline codes would then record a host failure. On those
// failures this transport asks the connectivity probe, and when it finds no network the failure is
// rethrown as notConnectedToInternet. Every other answer and error passes through unchanged.
#include <functional>
#include <memory>

#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

class ProbedTransport : public HTTPTransport {
  public:
    // True when the machine is online (ConnectivityProbe::online over a transport of its own).
    using Probe = std::function<bool()>;

    ProbedTransport(std::shared_ptr<HTTPTransport> inner, Probe online);

    HTTPResponse send(const HTTPRequest& request) override;

    // Whether a failure of this code may be the machine being offline.
    static bool mayBeOffline(TransportError::Code code);

  private:
    std::shared_ptr<HTTPTransport> inner_;
    Probe online_;
};

}  // namespace quorvel
