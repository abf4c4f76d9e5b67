#pragma once
// One signed call to App Store Connect, made the same way by every client of the API (listings,
// analytics reports, customer reviews): the path checked against the client's allow-list before
// anything is sent, an ES256 token signed once or for each send, and a server that is busy or
// failing (429, 5xx) asked again after a pause, up to three sends, where the client allows it. What a
// status means stays the client's own: the call hands back the last answer, whatever its status.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class HTTPTransport;
class Sleeper;
struct ASCCredentials;

struct ASCCall {
    // The pauses before the second and the third send of a request answered 429 or 5xx.
    static constexpr double retryPauses[2] = {2, 5};

    using Allowed = bool (*)(std::string_view method, std::string_view path);

    std::string method;
    std::string url;  // absolute, on the API's own host
    std::optional<std::string> body;
    // A token of its own for each send; else every send of the call carries the first one's.
    bool signsEachSend = false;

    // Whether `url` is on the API's host and `allowed` lets `method` reach its path.
    bool allowedBy(Allowed allowed) const;

    // Sends the call and returns the last answer. With a `retrySleeper`, a 429 or 5xx answer is sent
    // again after each of `retryPauses`; without one it is returned at once. Throws ASCError when the
    // key cannot sign, and the transport's TransportError as it came (a cancellation among them).
    HTTPResponse send(const ASCCredentials& credentials, const std::function<Instant()>& now,
                      HTTPTransport& transport, Sleeper* retrySleeper) const;
};

}  // namespace quorvel
