/*
 * Works out the host that pacing and circuits are keyed by, folds response header names to one
 * letter case, and hashes whole requests so that equal requests hash alike.
 */
#include "QuorvelCore/Web/HTTPMessage.h"

#include <string_view>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"

namespace quorvel {

std::string HTTPRequest::host() const {
    // scheme ":" "//" authority: a URL without the "//" (mailto:, about:) has no host.
    const std::optional<WebAddress::Parts> parts = WebAddress::parts(url);
    if (!parts)
        return "";
    std::string_view host = parts->host;
    // "[::1]" has five characters, so three are kept from index 1, giving "::1".
    if (host.starts_with('['))
        host = host.substr(1, host.size() - 2);
    return std::string(host);
}

HTTPResponse::HTTPResponse(int64_t status, const std::map<std::string, std::string>& headers,
                           std::string body)
    : status(status), body(std::move(body)) {
    // emplace never overwrites, and the map's order puts "ETag" before "etag", so the value under
    // "ETag" stays.
    for (const auto& [name, value] : headers)
        this->headers.emplace(lowercased(name), value);
}

}  // namespace quorvel

size_t std::hash<quorvel::HTTPRequest>::operator()(const quorvel::HTTPRequest& request) const noexcept {
    size_t headers = 0;
    // The map iterates in name order, so the order in which headers were added cannot change the
    // hash.
    for (const auto& [name, value] : request.headers) {
        quorvel::hashCombine(headers, name);
        quorvel::hashCombine(headers, value);
    }
    return quorvel::hashFields(request.url, request.method, headers, request.body);
}
