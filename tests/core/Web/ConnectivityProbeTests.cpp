/*
 * Pins down what counts as being online: one HEAD request to a fixed https address, where an HTTP
 * answer of whatever status proves that the network works and a failed send means it does not. The
 * first test goes through a real local server, so the method is checked both as asked and as
 * received. The second covers a server that stays silent and a scripted transport that throws.
 */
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
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"
#include "support/ScriptedTransport.h"

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::LocalHTTPServer;
using quorvel::testing::LoopbackTransport;
using quorvel::testing::ScriptedTransport;

namespace {

TEST(ConnectivityProbe, AHeadRequestToTheCheckPageAnsweredWithAnyStatusMeansOnline) {
    ASSERT_TRUE(ConnectivityProbe::address().starts_with("https://"));
    ASSERT_TRUE(ConnectivityProbe::address().ends_with(ConnectivityProbe::path));
    std::atomic<int> status{0};
    std::mutex mutex;
    std::string method;
    LocalHTTPServer server([&](httplib::Server& s, LocalHTTPServer&) {
        // httplib routes HEAD requests to the GET handlers, so this handler sees the probe and has
        // to record the method to tell the two apart.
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
        // A fresh transport for each status keeps asked() down to this round's single request.
        LoopbackTransport transport(server, 5, 5);
        EXPECT_TRUE(ConnectivityProbe::online(transport));
        EXPECT_EQ(transport.asked(),
                  (std::vector<HTTPRequest>{
                      {.url = ConnectivityProbe::address(), .method = "HEAD", .headers = {}}}));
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
    LoopbackTransport stalled(server, 1, 1);
    EXPECT_FALSE(ConnectivityProbe::online(stalled));

    const std::function<void()> failures[] = {
        [] { throw TransportError(TransportError::Code::cannotFindHost); },
        [] { throw TransportError(TransportError::Code::timedOut); },
        [] { throw TransportError(TransportError::Code::notConnectedToInternet); },
        [] { throw CancellationError(); },
        [] { throw std::runtime_error("anything else"); },
    };
    for (const auto& failure : failures) {
        ScriptedTransport transport;
        // The throw happens inside the send, in place of an answer. The last entry is a plain
        // std::runtime_error, so online() has to turn exceptions other than TransportError into
        // false as well.
        transport.onSend = [failure](const HTTPRequest&) { failure(); };
        EXPECT_FALSE(ConnectivityProbe::online(transport));
    }
}

}  // namespace
