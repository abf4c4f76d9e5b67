#include "QuorvelCore/Web/HTTPMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace quorvel;

namespace {

TEST(HTTPRequest, HostIsTheURLsHostOrEmpty) {
    struct Case {
        const char* url;
        const char* host;
    };
    const Case cases[] = {
        {"https://apps.apple.com/us/app/id123?mt=8", "apps.apple.com"},
        {"https://play.google.com?hl=en", "play.google.com"},
        {"https://search.itunes.apple.com#top", "search.itunes.apple.com"},
        {"https://user:pass@api.example.org:8443/v1", "api.example.org"},
        {"http://127.0.0.1:8080/ok", "127.0.0.1"},
        {"http://[::1]:8080/ok", "::1"},
        {"HTTPS://Mixed.Example.COM/", "Mixed.Example.COM"},
        {"mailto:someone@example.org", ""},
        {"file:///tmp/page.html", ""},
        {"/relative/path", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((HTTPRequest{.url = c.url, .method = "GET", .headers = {}}).host(), c.host) << c.url;
    }
}

TEST(HTTPRequest, EqualityAndHashCoverAllFourFieldsButNotHeaderOrder) {
    HTTPRequest a{.url = "https://a.example/", .method = "POST", .headers = {}, .body = "x"};
    a.headers["Accept"] = "*/*";
    a.headers["User-Agent"] = "ua";
    HTTPRequest b{.url = "https://a.example/", .method = "POST", .headers = {}, .body = "x"};
    b.headers["User-Agent"] = "ua";
    b.headers["Accept"] = "*/*";
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<HTTPRequest>{}(a), std::hash<HTTPRequest>{}(b));

    HTTPRequest noBody = a;
    noBody.body = std::nullopt;
    HTTPRequest emptyBody = a;
    emptyBody.body = "";
    HTTPRequest otherMethod = a;
    otherMethod.method = "PATCH";
    HTTPRequest otherHeader = a;
    otherHeader.headers["accept"] = "*/*";
    for (const HTTPRequest& other : {noBody, emptyBody, otherMethod, otherHeader})
        EXPECT_NE(a, other);
    EXPECT_NE(noBody, emptyBody);
    EXPECT_NE(std::hash<HTTPRequest>{}(noBody), std::hash<HTTPRequest>{}(emptyBody));
}

TEST(HTTPResponse, HeaderNamesAreLowerCasedAndTheFirstMetOfACaseOnlyPairSurvives) {
    // In the map's order "Content-Type" comes before "content-type" (upper case sorts first).
    HTTPResponse response(
        200, {{"Content-Type", "text/html"}, {"content-type", "text/plain"}, {"X-Request-Id", "r1"}}, "body");
    const std::map<std::string, std::string> expected = {{"content-type", "text/html"},
                                                         {"x-request-id", "r1"}};
    EXPECT_EQ(response.headers, expected);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "body");
    EXPECT_EQ(response, HTTPResponse(200, {{"content-type", "text/html"}, {"x-request-id", "r1"}}, "body"));
}

}  // namespace
