/*
 * Takes addresses apart for the App Store Connect clients, builds their authorised requests and
 * tests request paths against an allow-list. parse splits an absolute address into scheme, host
 * and path, and apiPath builds on it to yield a path only for the API's own https host.
 * PathPatterns judges such a path alone, so host and scheme have to be checked separately.
 */
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "QuorvelCore/Base/Regex.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"

namespace quorvel::ASCEndpoint {

const std::string& base() {
    static const std::string address = "https://" + std::string(StoreHosts::appStoreConnectAPI);
    return address;
}

std::optional<Address> parse(std::string_view url) {
    if (!WebAddress::isWebAddress(url))
        return std::nullopt;
    // The offset colon + 3 steps over "://", so it depends on the check above admitting only text
    // that contains it.
    const size_t colon = url.find("://");
    Address address;
    address.scheme = lowercased(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 3);
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // A user part or a port is not the host.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    // An IPv6 host has colons of its own, so it is cut at the bracket instead: "[::1]:8080" gives
    // "::1".
    if (!authority.empty() && authority.front() == '[') {
        address.host = std::string(authority.substr(1, authority.find(']') - 1));
    } else {
        address.host = std::string(authority.substr(0, authority.find(':')));
    }
    // When "?" or "#" follows the host directly, the path stays empty.
    if (end != std::string_view::npos && rest[end] == '/') {
        std::string_view path = rest.substr(end);
        address.path = std::string(path.substr(0, path.find_first_of("?#")));
    }
    return address;
}

std::optional<std::string> apiPath(std::string_view url) {
    const std::optional<Address> address = parse(url);
    // The host is compared exactly as written, so one with upper-case letters is refused, while
    // the scheme was lower-cased by parse.
    if (!address || address->scheme != "https" || address->host != StoreHosts::appStoreConnectAPI)
        return std::nullopt;
    return address->path;
}

HTTPRequest request(std::string url, std::string method, std::optional<std::string> body,
                    std::string_view token) {
    HTTPRequest request{std::move(url), std::move(method), {}, std::move(body)};
    request.headers["Authorization"] = "Bearer " + std::string(token);
    request.headers["Accept"] = "application/json";
    // An empty string still counts as a body here; only nullopt leaves the header out.
    if (request.body)
        request.headers["Content-Type"] = "application/json";
    return request;
}

bool isOffline(TransportError::Code code) {
    return code == TransportError::Code::notConnectedToInternet ||
           code == TransportError::Code::internationalRoamingOff ||
           code == TransportError::Code::dataNotAllowed;
}

struct PathPatterns::Compiled {
    std::vector<std::unique_ptr<icu::RegexPattern>> patterns;
};

PathPatterns::PathPatterns(const std::vector<std::string_view>& patterns)
    : compiled_(std::make_unique<Compiled>()) {
    for (std::string_view pattern : patterns)
        compiled_->patterns.push_back(Regex::compiled(pattern));
}

// Defined here because the unique_ptr can only delete Compiled where that type is complete.
PathPatterns::~PathPatterns() = default;

bool PathPatterns::matches(std::string_view path) const {
    // The matcher refers to this text without copying it, so the text must outlive every matcher
    // made in the loop.
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(path.data(), static_cast<int32_t>(path.size())));
    for (const auto& pattern : compiled_->patterns) {
        // Each pattern starts with a fresh status, because ICU calls do nothing once handed a
        // failed one.
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
        if (U_FAILURE(status))
            continue;
        // find accepts a match anywhere in the path, so only "^" and "$" in a pattern make it
        // cover the whole path.
        if (matcher->find(status) && U_SUCCESS(status))
            return true;
    }
    return false;
}

}  // namespace quorvel::ASCEndpoint
