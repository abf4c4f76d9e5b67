#include "QuorvelCore/Web/CurlTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Gzip.h"
#include "support/LocalHTTPServer.h"

namespace CurlTransportTests {

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::LocalHTTPServer;
using Code = TransportError::Code;

// The local servers speak plain HTTP, which the transport refuses unless this option is set.
const CurlTransport::Options loopback{.allowPlainHTTPForLoopback = true};

HTTPRequest get(std::string url) {
    return HTTPRequest{.url = std::move(url), .method = "GET", .headers = {}};
}

// The code the send failed with; a test failure when it was answered.
Code failureOf(HTTPTransport& transport, const HTTPRequest& request) {
    try {
        HTTPResponse response = transport.send(request);
        // ADD_FAILURE records the failure without leaving the function, so control goes on to the
        // return of Code::unknown below. Exceptions other than TransportError are not caught and
        // reach the test itself.
        ADD_FAILURE() << "answered with status " << response.status;
    } catch (const TransportError& error) {
        return error.code();
    }
    return Code::unknown;
}

// A socket bound to 127.0.0.1 on a port of the kernel's choice, and that port.
int loopbackSocket(int& port) {
    // The caller owns the returned descriptor and has to close it. The socket is bound but not yet
    // listening, so connections to it are refused until listen is called.
    int socketFD = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the struct leaves the port at 0, which asks the kernel to pick a free one. The
    // choice is only known after bind, so getsockname reads it back into the same struct, in
    // network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(socketFD, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(socketFD, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return socketFD;
}

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    int port = 0;
    // The socket never listened, so closing it frees the port at once and a connection attempt
    // there is refused instead of timing out.
    close(loopbackSocket(port));
    return port;
}

// What the server saw of the requests that reached it.
struct Seen {
    std::mutex mutex;
    std::vector<httplib::Request> requests;

    void add(const httplib::Request& request) {
        std::lock_guard lock(mutex);
        requests.push_back(request);
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    // Needs at least one recorded request, as back() on an empty vector is undefined. Call it
    // after a send that was answered by a recording handler.
    httplib::Request last() {
        std::lock_guard lock(mutex);
        return requests.back();
    }
};

// Serves a fixed set of answers; the bodies are octet streams so the server never compresses them
// on its own.
class CurlTransportTest : public ::testing::Test {
  protected:
    static constexpr const char* bytes = "application/octet-stream";

    // Declared before the server because members are destroyed in reverse order: the server goes
    // first, and its handlers cannot write to a record that is already gone.
    Seen seen;
    LocalHTTPServer server{[this](httplib::Server& s, LocalHTTPServer&) {
        auto answer = [this](int status, std::string body) {
            // Status and body are captured by value, since the handler is called long after the
            // call to answer that made it has returned.
            return [this, status, body](const httplib::Request& request, httplib::Response& response) {
                seen.add(request);
                response.status = status;
                response.set_content(body, bytes);
            };
        };
        s.Get("/ok", answer(200, "fine"));
        s.Get("/missing", answer(404, "no such page"));
        s.Get("/unavailable", answer(503, "busy"));
        s.Get("/moved", [this](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.set_redirect("/ok", 301);
        });
        s.Get("/loop", [this](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.set_redirect("/loop", 302);
        });
        // The same name is set twice in different case, so the answer carries two lines that the
        // transport has to fold into one entry.
        s.Get("/headers", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Request-Id", "abc-123");
            response.set_header("X-Twice", "first");
            response.set_header("x-twice", "second");
            response.set_content("{}", "application/json");
        });
        // Answers with the method, a space and the body, so comparing one string proves that both
        // arrived: POST with a=1&b=2 comes back as "POST a=1&b=2".
        auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.set_content(request.method + " " + request.body, bytes);
        };
        s.Post("/echo", echo);
        s.Patch("/echo", echo);
        s.Put("/echo", echo);
        s.Delete("/echo", echo);
        s.Get("/echo", echo);
        s.Get("/gzip", [this](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.set_header("Content-Encoding", "gzip");
            response.set_content(Gzip::compress(std::string(5000, 'k') + "end"), bytes);
        });
        // Answers with exactly n bytes, which lets a test stand on either side of a size limit.
        s.Get("/size", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.get_param_value("n")), 'b'), bytes);
        });
    }};
};

// A 404 or 503 is an answer, not an error: send returns it with its body and throws nothing. For
// /moved the server's last record must be /ok, which shows that the redirect was followed and not
// just reported.
TEST_F(CurlTransportTest, EveryHTTPAnswerIsAResponseAndRedirectsAreFollowed) {
    struct Case {
        const char* path;
        int64_t status;
        const char* body;
        const char* servedBy;
    };
    const Case cases[] = {
        {"/ok", 200, "fine", "/ok"},
        {"/moved", 200, "fine", "/ok"},
        {"/missing", 404, "no such page", "/missing"},
        {"/unavailable", 503, "busy", "/unavailable"},
    };
    CurlTransport transport(5, std::nullopt, loopback);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HTTPResponse response = transport.send(get(server.url(c.path)));
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(seen.last().path, c.servedBy);
    }
}

TEST_F(CurlTransportTest, HeaderNamesComeBackLowerCasedAndARepeatedNameKeepsItsLastValue) {
    CurlTransport transport(5, std::nullopt, loopback);
    HTTPResponse response = transport.send(get(server.url("/headers")));
    EXPECT_EQ(response.headers["x-request-id"], "abc-123");
    EXPECT_EQ(response.headers["content-type"], "application/json");
    EXPECT_EQ(response.headers["x-twice"], "second");
    // Goes over the headers the server library added by itself too, not just those the handler
    // set.
    for (const auto& [name, value] : response.headers) {
        for (char c : name)
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
    }
}

TEST_F(CurlTransportTest, SendsTheMethodBodyAndHeadersAsBuiltAndNothingOfItsOwnForTheBody) {
    struct Case {
        const char* method;
        std::optional<std::string> body;
        const char* answer;
    };
    // Tells a missing body from an empty one: POST without a body and PUT with an empty one must
    // both keep their method and arrive with nothing after it. A transport that picked the method
    // by the presence of a body would fail here.
    const Case cases[] = {
        {"POST", "a=1&b=2", "POST a=1&b=2"},
        {"POST", std::nullopt, "POST "},
        {"PATCH", R"({"title":"x"})", R"(PATCH {"title":"x"})"},
        {"PUT", "", "PUT "},
        {"DELETE", std::nullopt, "DELETE "},
        {"GET", std::nullopt, "GET "},
    };
    CurlTransport transport(5, std::nullopt, loopback);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        HTTPRequest request{.url = server.url("/echo"),
                            .method = c.method,
                            .headers = {{"X-Token", "t0k3n"}},
                            .body = c.body};
        HTTPResponse response = transport.send(request);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, c.answer);
        httplib::Request received = seen.last();
        EXPECT_EQ(received.get_header_value("X-Token"), "t0k3n");
        // Left alone, curl labels a posted body as form data and may send an Expect header ahead
        // of a large one. Both would change a request the caller has already built, so the
        // transport has to suppress them.
        EXPECT_FALSE(received.has_header("Content-Type")) << "no form type added to a body";
        EXPECT_FALSE(received.has_header("Expect"));
        EXPECT_FALSE(received.has_header("Cookie"));
    }
}

// An answer to HEAD may announce the length of the page it stands for, here the 12 bytes of "no
// such page", though no body follows. The transport must not wait for those bytes.
TEST_F(CurlTransportTest, AHeadRequestAnswersTheStatusWithoutABody) {
    CurlTransport transport(5, std::nullopt, loopback);
    HTTPResponse response =
        transport.send(HTTPRequest{.url = server.url("/missing"), .method = "HEAD", .headers = {}});
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(seen.last().method, "HEAD");
}

TEST_F(CurlTransportTest, AGzipBodyIsAskedForAndHandedOverDecoded) {
    CurlTransport transport(5, std::nullopt, loopback);
    HTTPResponse response = transport.send(get(server.url("/gzip")));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, std::string(5000, 'k') + "end");
    // The header still says gzip although the body has been decoded, so callers must not take it
    // as a sign that they have to unpack the body themselves.
    EXPECT_EQ(response.headers["content-encoding"], "gzip");
    EXPECT_NE(seen.last().get_header_value("Accept-Encoding").find("gzip"), std::string::npos);
}

TEST_F(CurlTransportTest, RedirectsAreBounded) {
    CurlTransport::Options options = loopback;
    // Three redirects are followed, which makes four requests; the fourth answer is a redirect as
    // well and ends the send with an error.
    options.maxRedirects = 3;
    CurlTransport transport(5, std::nullopt, options);
    EXPECT_EQ(failureOf(transport, get(server.url("/loop"))), Code::httpTooManyRedirects);
    EXPECT_EQ(seen.count(), 4u) << "the first request and three redirects";
}

TEST_F(CurlTransportTest, TheBodyCapAppliesToTheDecodedBody) {
    CurlTransport::Options options = loopback;
    options.maxBodyBytes = 1000;
    CurlTransport transport(5, std::nullopt, options);
    // The limit is inclusive: 1000 bytes pass with a cap of 1000, and 1001 fail. A refused body
    // gives an error, not a shortened response.
    EXPECT_EQ(transport.send(get(server.url("/size?n=1000"))).body.size(), 1000u);
    EXPECT_EQ(failureOf(transport, get(server.url("/size?n=1001"))), Code::dataLengthExceedsMaximum);
    // 5003 bytes from a gzip body of a few dozen.
    EXPECT_EQ(failureOf(transport, get(server.url("/gzip"))), Code::dataLengthExceedsMaximum);
}

TEST_F(CurlTransportTest, OnlyHTTPSLeavesTheShippedTransport) {
    // Built without options, so plain http is turned down even for 127.0.0.1. The count of 0 shows
    // that the refusal comes before a request reaches the server.
    CurlTransport shipped(5);
    EXPECT_EQ(failureOf(shipped, get(server.url("/ok"))), Code::unsupportedURL);
    EXPECT_EQ(seen.count(), 0u);
}

TEST_F(CurlTransportTest, AHeaderWithALineBreakIsNeverSent) {
    CurlTransport transport(5, std::nullopt, loopback);
    HTTPRequest request = get(server.url("/ok"));
    // Written out as it stands, the value would end its own line and start a second header. The
    // whole send has to fail, and the error text must not quote the value, because it holds the
    // token.
    request.headers["Authorization"] = "Bearer s3cret\r\nX-Injected: 1";
    try {
        transport.send(request);
        ADD_FAILURE() << "sent";
    } catch (const TransportError& error) {
        EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos) << error.what();
    }
    EXPECT_EQ(seen.count(), 0u);
}

TEST_F(CurlTransportTest, ManyThreadsSendThroughOneTransportAtOnce) {
    CurlTransport transport(5, std::nullopt, loopback);
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The threads share the transport without a lock of their own, so send has to keep the
        // state of its transfers apart. Eight threads with five requests make the 40 answers
        // expected below.
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                if (transport.send(get(server.url("/ok"))).body == "fine")
                    ++answered;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(answered.load(), 40);
}

TEST(CurlTransport, AClosedPortIsCannotConnectAndTheErrorHoldsNoSecret) {
    CurlTransport transport(5, std::nullopt, loopback);
    // The query and the header both contain the word SECRET, so a single search of the error text
    // covers the two places a credential could leak from. The host has to stay in the text, as it
    // tells the reader which server failed.
    HTTPRequest request =
        get("http://127.0.0.1:" + std::to_string(closedPort()) + "/v1/items?key=QUERYSECRET");
    request.headers["Authorization"] = "Bearer HEADERSECRET";
    try {
        transport.send(request);
        ADD_FAILURE() << "answered";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.code(), Code::cannotConnectToHost);
        EXPECT_EQ(error.number(), -1004);
        const std::string text = error.what();
        EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    }
}

// The exact bytes of one request sent to `target` on 127.0.0.1, read by a bare socket (the test
// server drops header lines with an empty value).
std::string rawRequest(HTTPRequest request, const std::string& target) {
    int port = 0;
    int listener = loopbackSocket(port);
    // Listening starts before the send, so the kernel can queue the connection even if the peer
    // thread has not reached accept yet.
    listen(listener, 1);
    request.url = "http://127.0.0.1:" + std::to_string(port) + target;
    // The request is complete once the blank line that closes the headers and this many body bytes
    // are in. A missing body counts as 0.
    const size_t bodySize = request.body.value_or("").size();
    std::string received;
    std::thread peer([&] {
        int connection = accept(listener, nullptr, nullptr);
        char buffer[4096];
        for (;;) {
            // One read may bring any part of the request, so the end is looked for again after
            // each one. With the body {} the loop stops at the position of the blank line plus 4
            // plus 2 bytes. Without this check the read would block, because the client keeps the
            // connection open while it waits for the answer.
            size_t end = received.find("\r\n\r\n");
            if (end != std::string::npos && received.size() >= end + 4 + bodySize)
                break;
            ssize_t n = read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, static_cast<size_t>(n));
        }
        // A 204 has no body, so the client knows that the answer is complete after the headers.
        const std::string answer = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
        (void)!write(connection, answer.data(), answer.size());
        close(connection);
    });
    CurlTransport transport(5, std::nullopt, loopback);
    EXPECT_EQ(transport.send(request).status, 204);
    // The peer thread fills received, and joining it first makes the string safe to read here
    // without a lock.
    peer.join();
    close(listener);
    return received;
}

TEST(CurlTransport, HeadersGoOutAsWrittenAnEmptyValueIncluded) {
    HTTPRequest request{
        .url = "",
        .method = "PATCH",
        .headers = {{"Authorization", "Bearer t"}, {"If-Match", ""}, {"Accept", "application/json"}},
        .body = "{}"};
    std::string raw = rawRequest(request, "/v3/edits?x=1");
    EXPECT_TRUE(raw.starts_with("PATCH /v3/edits?x=1 HTTP/1.1\r\n")) << raw;
    EXPECT_NE(raw.find("\r\nAuthorization: Bearer t\r\n"), std::string::npos) << raw;
    // libcurl takes a name followed by a bare colon as an order to drop the header. Joining name
    // and value in the usual way would therefore lose If-Match, and an empty value needs curl's
    // separate notation.
    EXPECT_NE(raw.find("\r\nIf-Match:\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\r\nAccept: application/json\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("Accept: */*"), std::string::npos) << "the request's own Accept replaces curl's";
    EXPECT_TRUE(raw.ends_with("\r\n\r\n{}")) << raw;
}

TEST(CurlTransport, AServerThatStopsSendingEndsInTheTimeOut) {
    LocalHTTPServer server([](httplib::Server& s, LocalHTTPServer& self) {
        // Takes the request and never answers.
        s.Get("/stall", [&self](const httplib::Request&, httplib::Response& response) {
            self.waitForStop(20s);
            response.set_content("late", "text/plain");
        });
        // Keeps sending a byte every 100 ms, so only the whole-request limit can end it.
        s.Get("/trickle", [&self](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [&self](size_t, httplib::DataSink& sink) {
                                                      // Ends when the server stops or when a write fails
                                                      // because the client has gone, so the handler does
                                                      // not outlive the test.
                                                      while (!self.stopping()) {
                                                          if (!sink.write("t", 1))
                                                              return false;
                                                          self.waitForStop(100ms);
                                                      }
                                                      sink.done();
                                                      return true;
                                                  });
        });
    });
    struct Case {
        const char* path;
        double timeout;
        double resourceTimeout;
    };
    // Each row leaves one limit to do the work. For /stall it is the 1 s request time-out, as 30 s
    // lies far beyond the 5 s bound below. For /trickle the line is never silent for 1 s, so the
    // 1.5 s limit on the whole transfer has to end it.
    const Case cases[] = {{"/stall", 1, 30}, {"/trickle", 1, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CurlTransport transport(c.timeout, c.resourceTimeout, loopback);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(failureOf(transport, get(server.url(c.path))), Code::timedOut);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
}

TEST(CurlTransport, CancellingTheTaskEndsASlowTransferWithinASecond) {
    std::atomic<int> sent{0};
    LocalHTTPServer server([&sent](httplib::Server& s, LocalHTTPServer& self) {
        // A few bytes, then silence until the end of the test: only the cancellation can end it.
        s.Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [&](size_t, httplib::DataSink& sink) {
                                                      for (int i = 0; i < 3; ++i) {
                                                          if (!sink.write("s", 1))
                                                              return false;
                                                          ++sent;
                                                      }
                                                      self.waitForStop(30s);
                                                      sink.done();
                                                      return true;
                                                  });
        });
    });
    // With 30 s for the request and the default of 120 s for the whole transfer, no time-out can
    // end it within the second measured below.
    CurlTransport transport(30, std::nullopt, loopback);
    // Set inside the spawned task and read after group.wait(), which is what makes the unlocked
    // access sound.
    std::optional<TransportError> error;
    TaskGroup group;
    group.spawn([&] {
        try {
            transport.send(get(server.url("/slow")));
        } catch (const TransportError& e) {
            error = e;
        }
    });
    // Waits until the server has written its three bytes, so that the cancellation meets a
    // transfer under way and not a connection being set up. The deadline keeps the test from
    // hanging if the transfer does not start.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (sent.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(sent.load(), 3) << "the transfer never started";
    // Lets the transfer fall silent first. The cancellation then has to be noticed while no data
    // comes in, so checking for it just when bytes arrive would not be enough.
    std::this_thread::sleep_for(200ms);

    auto cancelledAt = std::chrono::steady_clock::now();
    group.cancelAll();
    group.wait();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, 1s);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), Code::cancelled);
}

TEST(CurlTransport, ACancelledTaskSendsNothing) {
    Seen seen;
    LocalHTTPServer server([&seen](httplib::Server& s, LocalHTTPServer&) {
        s.Get("/ok", [&seen](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.set_content("fine", "text/plain");
        });
    });
    CurlTransport transport(5, std::nullopt, loopback);
    std::optional<Code> code;
    TaskGroup group;
    group.spawn([&] {
        // The task cancels itself before it sends, so there is no race between the cancellation
        // and the request. The send must fail as cancelled, with nothing recorded by the server.
        Task::cancelCurrent();
        code = failureOf(transport, get(server.url("/ok")));
    });
    group.wait();
    EXPECT_EQ(code, Code::cancelled);
    EXPECT_EQ(seen.count(), 0u);
}

TEST(CurlTransport, TheResourceTimeOutDefaultsToFourRequestTimeOutsButNoLessThan120Seconds) {
    struct Case {
        double timeout;
        std::optional<double> resourceTimeout;
        double expected;
    };
    // Without a value the limit is the larger of 120 and four times the request time-out: 4 x 45
    // gives 180, while 4 x 5 gives 20 and is raised to 120. A value that is given counts as it is,
    // even the 10 below that floor.
    const Case cases[] = {
        {30, std::nullopt, 120}, {5, std::nullopt, 120}, {45, std::nullopt, 180}, {60, 240, 240}, {5, 10, 10},
    };
    for (const Case& c : cases) {
        CurlTransport transport(c.timeout, c.resourceTimeout);
        EXPECT_EQ(transport.timeout(), c.timeout);
        EXPECT_EQ(transport.resourceTimeout(), c.expected) << c.timeout;
    }
}

}  // namespace CurlTransportTests
