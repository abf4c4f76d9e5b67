#include "QuorvelCore/Web/HTTPMessage.h"

#include <string_view>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

namespace {

bool isASCIIAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c) {
    return isASCIIAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string HTTPRequest::host() const {
    std::string_view text = url;
    // scheme ":" "//" authority: a URL without the "//" (mailto:, about:) has no host.
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isASCIIAlpha(text[0]))
        return "";
    for (size_t i = 1; i < colon; ++i) {
        if (!isSchemeChar(text[i]))
            return "";
    }
    if (text.substr(colon + 1, 2) != "//")
        return "";
    std::string_view authority = text.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return "";
        return std::string(authority.substr(1, close - 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

HTTPResponse::HTTPResponse(int64_t status, const std::map<std::string, std::string>& headers,
                           std::string body)
    : status(status), body(std::move(body)) {
    for (const auto& [name, value] : headers)
        this->headers.emplace(lowercased(name), value);
}

}  // namespace quorvel

size_t std::hash<quorvel::HTTPRequest>::operator()(const quorvel::HTTPRequest& request) const noexcept {
    size_t headers = 0;
    for (const auto& [name, value] : request.headers) {
        quorvel::hashCombine(headers, name);
        quorvel::hashCombine(headers, value);
    }
    return quorvel::hashFields(request.url, request.method, headers, request.body);
}
