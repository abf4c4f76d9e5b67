/*
 * Escapes and unescapes URL text, builds and splits query strings, and decides whether a text is
 * an acceptable http or https address. The checks work on the text alone, with no network or URL
 * library: isWebAddress() cuts out the authority, takes the host from it, then goes over every
 * byte. Encoding and decoding work byte by byte, and the decoder accepts its result only if the
 * whole is valid UTF-8. No state is kept between calls.
 */
#include "QuorvelCore/Web/WebAddress.h"

#include <cstring>

#include "QuorvelCore/Base/Hex.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel::WebAddress {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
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
    // The last '@' counts, so "a@b@host" yields "host" and not "b@host".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // A bracketed IPv6 host holds colons of its own, so it is cut at ']' before the port rule
    // below can split it: "[::1]:443" gives "[::1]". A close of 1 means "[]", an empty host.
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

std::string percentEncoded(std::string_view text) {
    return percentEncoded(text, {});
}

// '%' is escaped too unless alsoKept names it, so text encoded twice changes twice: "a b",
// "a%20b", "a%2520b". With "/" in alsoKept, "a/b c" becomes "a/b%20c".
std::string percentEncoded(std::string_view text, std::string_view alsoKept) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The byte must be unsigned: as a negative char, c >> 4 would index before the hex table. 0xC3
    // gives "%C3".
    for (unsigned char c : text) {
        if (isUnreserved(c) || alsoKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Fails as a whole and never returns a partly decoded text. A '+' stays a plus sign; it is not
// read as a space.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, "%4" has
        // size 2 and fails.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = Hex::digitValue(text[i + 1]), low = Hex::digitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%41" is 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Checked only at the end, since one character may span several escapes, as in "%C3%A9".
    if (!isValidUTF8(out))
        return std::nullopt;
    return out;
}

std::string query(const QueryItems& items) {
    std::string out;
    for (const auto& [name, value] : items) {
        // Each item adds at least its '=', so out is empty only before the first one, even when a
        // name is empty.
        if (!out.empty())
            out += '&';
        out += percentEncoded(name);
        out += '=';
        out += percentEncoded(value);
    }
    return out;
}

// Names and values stay percent-encoded. "?a=1&&b&c=&d=x=y" gives a with "1", b with no value, c
// with an empty value and d with "x=y"; the empty item between the two ampersands is dropped.
std::vector<QueryPart> queryParts(std::string_view address) {
    std::vector<QueryPart> parts;
    // The fragment goes first, so a '?' behind '#' does not start a query.
    address = address.substr(0, address.find('#'));
    const size_t question = address.find('?');
    if (question == std::string_view::npos)
        return parts;
    std::string_view query = address.substr(question + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            parts.push_back(QueryPart{item, std::nullopt});
        else
            parts.push_back(QueryPart{item.substr(0, equals), item.substr(equals + 1)});
    }
    return parts;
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
    // The dereference relies on the "://" found above; authority() returns nothing only without
    // it.
    std::string_view whole = *authority(text);
    if (hostOfAuthority(whole).empty())
        return false;
    std::string_view afterAuthority = text.substr(schemeEnd + 3 + whole.size());
    // Brackets are accepted only around an IPv6 host, so one in the path, query or fragment
    // refuses the address.
    if (afterAuthority.find_first_of("[]") != std::string_view::npos)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Leaves printable ASCII from 0x21 to 0x7e minus the listed characters. The range test
        // must come before strchr, which would find a zero byte at the list's terminator.
        if (c <= 0x20 || c >= 0x7f || std::strchr("\"<>\\^`{|}", c) != nullptr)
            return false;
        if (c == '%' && (i + 2 >= text.size() || Hex::digitValue(text[i + 1]) < 0 || Hex::digitValue(text[i + 2]) < 0))
            return false;
    }
    return true;
}

std::optional<std::string> webAddress(std::optional<std::string> text) {
    if (text && isWebAddress(*text))
        return text;
    return std::nullopt;
}

// Tests the form only: "zz" passes, while "US" and "usa" fail.
bool isCountryCode(std::string_view text) {
    return text.size() == 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] >= 'a' && text[1] <= 'z';
}

}  // namespace quorvel::WebAddress
