#pragma once
// The tests' stand-in for the outside world: when QUORVEL_STANDIN_HOST names a loopback address with a
// port ("127.0.0.1:8080" or "[::1]:8080"), every request the program sends, to the stores and to the
// maker's services alike, goes to that address over plain HTTP instead. Only the scheme and host of the
// address change; the host the request was meant for travels in its Host header, so one local server
// can answer as every store. The rewrite happens below the fetcher, the pacer and the breakers, which
// keep seeing the real hosts.
//
// Any other value is refused with a log line and the program talks to the real hosts: the switch can
// send traffic nowhere but this machine, and plain HTTP stays refused for every other host.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Web/CurlTransport.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

class StandInTransport final : public HTTPTransport {
  public:
    static constexpr const char* variable = "QUORVEL_STANDIN_HOST";

    // "http://127.0.0.1:PORT" or "http://[::1]:PORT" for an accepted value (port 1-65535, digits only);
    // nothing for any other.
    static std::optional<std::string> origin(std::string_view value);
    // origin() of the variable; nothing when it is unset, and a log line (once) when it is set but refused.
    static std::optional<std::string> configured();

    // The curl transport with the given time-outs, behind the stand-in when the variable names one.
    // Every program's transports are made here.
    static std::shared_ptr<HTTPTransport> live(double timeout, std::optional<double> resourceTimeout);

    // request sent to origin: its scheme and host replaced, the host meant kept in "Host".
    static HTTPRequest redirected(const HTTPRequest& request, std::string_view origin);

    StandInTransport(std::string origin, double timeout, std::optional<double> resourceTimeout);

    HTTPResponse send(const HTTPRequest& request) override;

  private:
    std::string origin_;
    CurlTransport curl_;
};

}  // namespace quorvel
