/*
 * Follows a web request as it is turned away from its real host to a server on this machine. A
 * text from a variable is first checked and made into an origin, the origin decides which
 * transport live gives out, and redirected then puts it in place of the scheme and host of a
 * request's URL. The host the caller meant is no longer in the URL after that, so it travels in
 * the Host header, and the last test sends a real request to see it arrive.
 */
#include "QuorvelCore/Web/StandInTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "support/LocalHTTPServer.h"
#include "support/ScopedVariable.h"

using namespace quorvel;
using quorvel::testing::LocalHTTPServer;
using quorvel::testing::ScopedVariable;

namespace {

// One text for the variable and the origin it gives; nullopt means the text is refused.
struct OriginCase {
    std::string value;
    std::optional<std::string> origin;
};

TEST(StandInTransport, AcceptsOnlyALoopbackAddressWithAPort) {
    const std::vector<OriginCase> cases = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"127.0.0.1:1", "http://127.0.0.1:1"},
        {"127.0.0.1:65535", "http://127.0.0.1:65535"},
        {"[::1]:4000", "http://[::1]:4000"},
        {"127.0.0.1", std::nullopt},  // no port
        {"127.0.0.1:", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:080", std::nullopt},
        {"127.0.0.1:80a", std::nullopt},
        {"127.0.0.1:8080/", std::nullopt},
        {"127.0.0.1:8080@example.com", std::nullopt},
        {"127.0.0.2:8080", std::nullopt},  // loopback range, but not the one address
        {"127.0.0.1.example.com:8080", std::nullopt},
        {"localhost:8080", std::nullopt},  // a name can resolve anywhere
        {"::1:8080", std::nullopt},        // IPv6 without brackets
        {"[::1]", std::nullopt},
        {"10.0.0.1:8080", std::nullopt},
        {"example.com:443", std::nullopt},
        {"http://127.0.0.1:8080", std::nullopt},
        {" 127.0.0.1:8080", std::nullopt},
        {"", std::nullopt},
    };
    // The value is printed in quotes so that a leading space or an empty text can be seen in a
    // failure.
    for (const OriginCase& c : cases)
        EXPECT_EQ(StandInTransport::origin(c.value), c.origin) << "value \"" << c.value << "\"";
}

TEST(StandInTransport, ARefusedOrMissingVariableLeavesTheRealTransport) {
    for (std::optional<std::string> value : {std::optional<std::string>{}, std::optional<std::string>{""},
                                             std::optional<std::string>{"example.com:80"}}) {
        ScopedVariable variable(StandInTransport::variable, value);
        EXPECT_EQ(StandInTransport::configured(), std::nullopt);
        // The cast tells the transports apart by their run-time type. The object from live exists
        // until the whole comparison is done, so the raw pointer is not left dangling.
        EXPECT_EQ(dynamic_cast<StandInTransport*>(StandInTransport::live(5, std::nullopt).get()), nullptr);
    }
    // Nothing has to listen on port 9, since the transport is only built here and sends nothing.
    ScopedVariable variable(StandInTransport::variable, "127.0.0.1:9");
    EXPECT_EQ(StandInTransport::configured(), "http://127.0.0.1:9");
    EXPECT_NE(dynamic_cast<StandInTransport*>(StandInTransport::live(5, std::nullopt).get()), nullptr);
}

// Only the scheme and the authority change. An address without a path gains a slash, so ?term=x
// becomes /?term=x.
TEST(StandInTransport, KeepsPathQueryAndNamesTheHostMeant) {
    struct Case {
        std::string url;
        std::string local;
        // The authority of the URL as written, with its port if it has one, such as
        // backup.keldra.app:8443.
        std::string host;
    };
    const std::vector<Case> cases = {
        {"https://itunes.apple.com/lookup?id=1&country=us", "http://127.0.0.1:9/lookup?id=1&country=us",
         "itunes.apple.com"},
        {"https://play.google.com/store/apps/details?id=a.b&hl=en",
         "http://127.0.0.1:9/store/apps/details?id=a.b&hl=en", "play.google.com"},
        {"https://backup.keldra.app:8443/v1/ai", "http://127.0.0.1:9/v1/ai", "backup.keldra.app:8443"},
        {"https://captive.apple.com", "http://127.0.0.1:9/", "captive.apple.com"},
        {"https://search.itunes.apple.com?term=x", "http://127.0.0.1:9/?term=x", "search.itunes.apple.com"},
    };
    for (const Case& c : cases) {
        const HTTPRequest request{.url = c.url, .method = "GET", .headers = {{"user-agent", "Keldra"}}};
        const HTTPRequest local = StandInTransport::redirected(request, "http://127.0.0.1:9");
        EXPECT_EQ(local.url, c.local) << c.url;
        EXPECT_EQ(local.headers.at("Host"), c.host) << c.url;
        EXPECT_EQ(local.headers.at("user-agent"), "Keldra");
        EXPECT_EQ(local.method, "GET");
    }
}

TEST(StandInTransport, SendsEveryRequestToTheLocalServerOverPlainHTTP) {
    LocalHTTPServer server([](httplib::Server& routes, LocalHTTPServer&) {
        // The route answers only a POST to this path, so a status of 200 also shows that method
        // and path came through. It echoes the Host header and the body, which lets one string
        // prove both.
        routes.Post("/v1/backup/measured", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Host") + " " + request.body, "text/plain");
        });
    });
    StandInTransport transport("http://127.0.0.1:" + std::to_string(server.port()), 5, std::nullopt);
    const HTTPResponse response =
        transport.send(HTTPRequest{.url = "https://backup.keldra.app/v1/backup/measured",
                                   .method = "POST",
                                   .headers = {},
                                   .body = "{}"});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "backup.keldra.app {}");
}

}  // namespace
