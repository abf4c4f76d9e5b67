#pragma once
// The real HTTPTransport, over libcurl.
//
// Each request runs on an easy handle of its own: no cookie engine, no cache, no connection or
// DNS cache shared with any other request, so no answer depends on an earlier one. Redirects are
// followed (up to Options::maxRedirects), compressed answers are accepted and decoded, TLS peers and
// host names are always verified, and only https is spoken unless a test allows plain http to a
// loopback address. A cancelled calling task ends its transfer at once.
//
// The value holds only settings; copies and concurrent sends are independent.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel {

class CurlTransport final : public HTTPTransport {
  public:
    // The same cap as the gzip reader: any store answer or report fits, a hostile one cannot take the
    // machine's memory. Applies to the decoded body.
    static constexpr size_t defaultMaxBodyBytes = size_t{256} * 1024 * 1024;

    struct Options {
        // A larger body, after decoding, ends in Code::dataLengthExceedsMaximum.
        size_t maxBodyBytes = defaultMaxBodyBytes;
        // One more redirect ends in Code::httpTooManyRedirects.
        int64_t maxRedirects = 10;
        // For tests against their own servers on 127.0.0.1: plain http is allowed, but only to a
        // loopback address. The programs never set it.
        bool allowPlainHTTPForLoopback = false;
    };

    // The resource time-out when none is given: the larger of 4 × timeout and 120 s.
    static double defaultResourceTimeout(double timeout);

    // timeout: the longest wait for a connection or for more data while a request is under way
    // (seconds). resourceTimeout: the longest one whole request may take, redirects included;
    // defaultResourceTimeout(timeout) when absent. A time-out that is not positive sets no limit.
    explicit CurlTransport(double timeout, std::optional<double> resourceTimeout = std::nullopt);
    CurlTransport(double timeout, std::optional<double> resourceTimeout, Options options);

    double timeout() const { return timeout_; }
    double resourceTimeout() const { return resourceTimeout_; }
    const Options& options() const { return options_; }

    // Response header names lower-cased; when an answer repeats a name, its last value is kept.
    HTTPResponse send(const HTTPRequest& request) override;

  private:
    double timeout_;
    double resourceTimeout_;
    Options options_;
};

}  // namespace quorvel
