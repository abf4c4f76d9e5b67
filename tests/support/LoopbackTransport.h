#pragma once
// The real curl transport, with every request sent to the test's local server instead of the store:
// the scheme and host of each address give way to the server's origin, the path and query and all
// else unchanged. Plain HTTP is allowed there, and redirects are followed as they would be. Keeps
// every request as it was asked, before the rewrite.
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Web/CurlTransport.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "support/LocalHTTPServer.h"

namespace quorvel::testing {

class LoopbackTransport final : public HTTPTransport {
  public:
    explicit LoopbackTransport(const LocalHTTPServer& server, double timeout = 5,
                               std::optional<double> resourceTimeout = std::nullopt)
        : origin_(server.url("")),
          curl_(timeout, resourceTimeout, CurlTransport::Options{.allowPlainHTTPForLoopback = true}) {}

    HTTPResponse send(const HTTPRequest& request) override {
        {
            std::lock_guard lock(mutex_);
            asked_.push_back(request);
        }
        HTTPRequest local = request;
        const size_t scheme = request.url.find("://");
        const size_t path = request.url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        local.url = origin_ + (path == std::string::npos ? "/" : request.url.substr(path));
        return curl_.send(local);
    }

    std::vector<HTTPRequest> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    const std::string origin_;
    CurlTransport curl_;
    mutable std::mutex mutex_;
    std::vector<HTTPRequest> asked_;
};

}  // namespace quorvel::testing
