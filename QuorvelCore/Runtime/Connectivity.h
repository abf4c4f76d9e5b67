#pragma once
// Whether this machine is online, asked once beside or before long work: offline, every request of the
// work would fail in turn, each after its retries, and the user would learn it only at the end.
#include <functional>
#include <memory>

namespace quorvel {

class HTTPTransport;

namespace Connectivity {

// ConnectivityProbe::online over a fresh transport of `transports` with the probe's short time-outs
// (a Runtime's TransportMaker). Blocks: call it off the main thread.
bool online(
    const std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>& transports);

// ProbeBeside::offline with that probe: `work` (true when the outside answered it) runs with the probe
// beside it, and the answer is true when the machine is offline. Blocks: call it off the main thread.
bool offlineBeside(
    const std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>& transports,
    const std::function<bool()>& work);

}  // namespace Connectivity

}  // namespace quorvel
