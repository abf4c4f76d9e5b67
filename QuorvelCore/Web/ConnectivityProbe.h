#pragma once
// Tells an offline machine apart from a host that does not answer: one HEAD request to a small page
// of a large outside party. Any answer, whatever its status, means the machine is online.
//
// Stateless, with no time-out of its own: the transport's time-outs bound it.
#include <string>
#include <string_view>

#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel::ConnectivityProbe {

inline constexpr std::string_view path = "/library/test/success.html";

// "https://" + StoreHosts::connectivityCheck + path.
std::string address();

// Sends HEAD address(), without headers or body, through transport: true when a response came
// back, false when the transport threw, whatever it threw.
bool online(HTTPTransport& transport);

}  // namespace quorvel::ConnectivityProbe
