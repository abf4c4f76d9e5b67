/*
 * Builds query strings and checks addresses and country codes by looking at the text alone.
 * isWebAddress() narrows in steps, from scheme to host to stray brackets to single bytes, and
 * webAddress() uses it as a filter on an optional text. query() relies on percentEncoded() to keep
 * separators inside names and values from being taken for its own.
 */
#include "QuorvelCore/WebAddress.h"

#include <cstring>

namespace quorvel::WebAddress {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The authority of an absolute address ("user@host:port"), or nothing when the text has no "://".
std::optional<std::string_view> authority(std::string_view text) {
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

// The host part of an authority as written, brackets kept; "" when it is malformed.
std::string_view hostOfAuthority(std::string_view authority) {
    // User details are dropped up to the last '@', leaving "host:80" of "user@host:80".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // Must precede the cut at ':', which would reduce "[::1]" to "[". An unclosed bracket or "[]"
    // counts as no host.
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1)
            return {};
        return authority.substr(0, close + 1);
    }
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.find_first_of("[]") != std::string_view::npos)
        return {};
    return host;
}

}  // namespace

// Keeps letters, digits and "-._~"; every other byte becomes '%' and two upper-case hex digits, so
// '&' (0x26) gives "%26" and a two-byte UTF-8 character gives two escapes.
std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (kept) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Items keep their order and repeated names are all written. {"q", "a&b"} and {"x", ""} give
// "q=a%26b&x=".
std::string query(const QueryItems& items) {
    std::string out;
    for (const auto& [name, value] : items) {
        if (!out.empty())
            out += '&';
        out += percentEncoded(name);
        out += '=';
        out += percentEncoded(value);
    }
    return out;
}

bool isWebAddress(std::string_view text) {
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return false;
    std::string scheme;
    for (char c : text.substr(0, schemeEnd))
        scheme += lowered(c);
    if (scheme != "http" && scheme != "https")
        return false;
    std::string_view whole = *authority(text);
    if (hostOfAuthority(whole).empty())
        return false;
    // The offset cannot pass the end, since whole was cut from this same text right after "://";
    // at the end it yields an empty view.
    std::string_view afterAuthority = text.substr(schemeEnd + 3 + whole.size());
    if (afterAuthority.find_first_of("[]") != std::string_view::npos)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Spaces, control characters and all non-ASCII bytes are refused, so an international host
        // or path must arrive already encoded. A zero byte stops at the first test and never
        // reaches strchr, which would match it.
        if (c <= 0x20 || c >= 0x7f || std::strchr("\"<>\\^`{|}", c) != nullptr)
            return false;
        // A '%' needs two hex digits after it: "/100%" and "/%zz" are refused, "/%2F" is accepted.
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])))
            return false;
    }
    return true;
}

// Hands back the text unchanged when it passes; a missing text and a refused one both give
// nullopt.
std::optional<std::string> webAddress(std::optional<std::string> text) {
    if (text && isWebAddress(*text))
        return text;
    return std::nullopt;
}

// Only two lower-case ASCII letters pass; whether such a country exists is not checked.
bool isCountryCode(std::string_view text) {
    return text.size() == 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] >= 'a' && text[1] <= 'z';
}

}  // namespace quorvel::WebAddress
