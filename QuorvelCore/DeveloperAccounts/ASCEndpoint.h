#pragma once
// What the App Store Connect clients (listings, analytics reports, customer reviews) share: the API's
// root address, the reading of an address's parts, the offline codes of the transport and the path
// allow-lists they check before anything is sent.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/HTTPMessage.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel::ASCEndpoint {

// "https://api.appstoreconnect.apple.com": scheme and host, no path.
const std::string& base();

// The parts of an absolute address that the clients check; nothing when the text is no web address.
struct Address {
    std::string scheme;  // lower-cased
    std::string host;    // as written
    std::string path;    // from the first "/" after the host up to "?" or "#"; "" when none
};
std::optional<Address> parse(std::string_view url);

// The path of an https address on the API's own host; nothing for any other address.
std::optional<std::string> apiPath(std::string_view url);

// A request to the API: the bearer token, "Accept" and, only with a body, "Content-Type" (JSON).
HTTPRequest request(std::string url, std::string method, std::optional<std::string> body,
                    std::string_view token);

// Not connected to the internet, international roaming off, data not allowed.
bool isOffline(TransportError::Code code);

// A list of anchored regular expressions over request paths, compiled once; a path is allowed when
// one of them finds a match in it. The patterns are our own: one that does not compile is a bug, and
// making the list throws ICUError (badPattern) rather than leave it out.
class PathPatterns {
  public:
    explicit PathPatterns(const std::vector<std::string_view>& patterns);
    ~PathPatterns();
    PathPatterns(const PathPatterns&) = delete;
    PathPatterns& operator=(const PathPatterns&) = delete;

    bool matches(std::string_view path) const;

  private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace quorvel::ASCEndpoint
