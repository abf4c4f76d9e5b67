#include "QuorvelCore/Web/ConnectivityProbe.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Web/CurlTransport.h"
#include "support/LocalHTTPServer.h"

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::LocalHTTPServer;

namespace {

// Sends what the probe asks for to a local origin instead (the path and everything else unchanged),
// through a real curl transport, and keeps the probe's request for the test to look at.
class LocalOrigin : public HTTPTransport {
  public:
    LocalOrigin(std::string origin, double timeout)
        : origin_(std::move(origin)),
          curl_(timeout, timeout, CurlTransport::Options{.allowPlainHTTPForLoopback = true}) {}

    HTTPResponse send(const HTTPRequest& request) override {
        asked = request;
        HTTPRequest local = request;
        const std::string https = "https://" + request.host();
        if (local.url.starts_with(https))
            local.url = origin_ + local.url.substr(https.size());
        return curl_.send(local);
    }

    std::optional<HTTPRequest> asked;

  private:
    std::string origin_;
    CurlTransport curl_;
};

// A transport that never answers.
class Throwing : public HTTPTransport {
  public:
    explicit Throwing(std::function<void()> thrower) : thrower_(std::move(thrower)) {}
    HTTPResponse send(const HTTPRequest&) override {
        thrower_();
        return {};
    }

  private:
    std::function<void()> thrower_;
};

TEST(ConnectivityProbe, AHeadRequestToTheCheckPageAnsweredWithAnyStatusMeansOnline) {
    ASSERT_TRUE(ConnectivityProbe::address().starts_with("https://"));
    ASSERT_TRUE(ConnectivityProbe::address().ends_with(ConnectivityProbe::path));
    std::atomic<int> status{0};
    std::mutex mutex;
    std::string method;
    LocalHTTPServer server([&](httplib::Server& s, LocalHTTPServer&) {
        s.Get(std::string(ConnectivityProbe::path),
              [&](const httplib::Request& request, httplib::Response& response) {
                  std::lock_guard lock(mutex);
                  method = request.method;
                  response.status = status.load();
              });
    });
    for (int answered : {200, 404, 500, 503}) {
        SCOPED_TRACE(answered);
        status = answered;
        LocalOrigin transport(server.url(""), 5);
        EXPECT_TRUE(ConnectivityProbe::online(transport));
        ASSERT_TRUE(transport.asked.has_value());
        EXPECT_EQ(*transport.asked,
                  (HTTPRequest{.url = ConnectivityProbe::address(), .method = "HEAD", .headers = {}}));
        std::lock_guard lock(mutex);
        EXPECT_EQ(method, "HEAD");
    }
}

TEST(ConnectivityProbe, NoAnswerMeansOffline) {
    LocalHTTPServer server([](httplib::Server& s, LocalHTTPServer& self) {
        s.Get(std::string(ConnectivityProbe::path),
              [&self](const httplib::Request&, httplib::Response&) { self.waitForStop(20s); });
    });
    // A server that takes the request and never answers: the transport's time-out ends the probe.
    LocalOrigin stalled(server.url(""), 1);
    EXPECT_FALSE(ConnectivityProbe::online(stalled));

    const std::function<void()> failures[] = {
        [] { throw TransportError(TransportError::Code::cannotFindHost); },
        [] { throw TransportError(TransportError::Code::timedOut); },
        [] { throw TransportError(TransportError::Code::notConnectedToInternet); },
        [] { throw CancellationError(); },
        [] { throw std::runtime_error("anything else"); },
    };
    for (const auto& failure : failures) {
        Throwing transport(failure);
        EXPECT_FALSE(ConnectivityProbe::online(transport));
    }
}

}  // namespace
