#pragma once
// The two records every outside request travels in: what is sent and what came back.
//
// Request builders fill an HTTPRequest completely (URL already percent-encoded, every header named);
// the record adds nothing of its own. Responses always hold lower-case header names, so readers look
// headers up by their lower-case name.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quorvel {

struct HTTPRequest {
    // Absolute, query included.
    std::string url;
    // Exactly as sent: "GET", "POST", "HEAD", "PATCH", "DELETE" ...
    std::string method;
    // Names as the builder wrote them.
    std::map<std::string, std::string> headers;
    std::optional<std::string> body = std::nullopt;

    // The host of url as written (an IPv6 address without its brackets), or "" when the URL names
    // none. Requests are paced, and their circuits kept, under this value.
    std::string host() const;

    bool operator==(const HTTPRequest&) const = default;
};

struct HTTPResponse {
    int64_t status = 0;
    // Every name lower-case.
    std::map<std::string, std::string> headers;
    std::string body;

    HTTPResponse() = default;
    // Lower-cases the header names. Of names that differ only in letter case, the one met first
    // (in the map's order) keeps its value; the others are dropped.
    HTTPResponse(int64_t status, const std::map<std::string, std::string>& headers, std::string body);

    bool operator==(const HTTPResponse&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::HTTPRequest> {
    // Combines url, method, headers and body; an absent body hashes apart from an empty one.
    size_t operator()(const quorvel::HTTPRequest& request) const noexcept;
};
