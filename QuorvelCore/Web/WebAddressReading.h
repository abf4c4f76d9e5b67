#pragma once
// A web address read by libcurl, kept apart from the address helpers so that those need no curl and
// can stand below every area that checks an address.
#include <optional>
#include <string>

namespace quorvel {

// An address as libcurl reads it, whatever its scheme (a pasted itms-apps:// link, an ftp:// address
// to refuse for its scheme): nothing when curl cannot read it or it has no host. curl reads the text up
// to a NUL, so a caller that must not ignore one checks for it first.
struct WebAddressReading {
    std::string url;                     // as curl rebuilds it
    std::string scheme;                  // lower-cased
    std::string host;                    // lower-cased, never empty
    std::string path;                    // percent-decoded; "" when it does not decode
    std::optional<std::string> query{};  // as written
};
std::optional<WebAddressReading> readWebAddress(const std::string& text);

}  // namespace quorvel
