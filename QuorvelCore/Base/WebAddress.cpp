#include "QuorvelCore/Base/WebAddress.h"

#include <array>
#include <cstdint>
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

bool isASCIIAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c) {
    return isASCIIAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

namespace {

// The authority at the start of what follows "://" (up to the first "/", "?" or "#"), and its part
// after the last "@": one pass finds both.
struct Authority {
    std::string_view whole;
    std::string_view afterUser;
};
Authority authorityOf(std::string_view rest) {
    size_t end = 0, hostStart = 0;
    for (; end < rest.size(); ++end) {
        const char c = rest[end];
        if (c == '/' || c == '?' || c == '#')
            break;
        if (c == '@')
            hostStart = end + 1;
    }
    const std::string_view whole = rest.substr(0, end);
    return {whole, whole.substr(hostStart)};
}

// Whether the authority's part after the user names a host before any port. For addresses holding
// no bracket.
bool namesHost(std::string_view afterUser) {
    return !afterUser.empty() && afterUser.front() != ':';
}

}  // namespace

std::optional<Parts> parts(std::string_view address) {
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isASCIIAlpha(address[0]))
        return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        if (!isSchemeChar(address[i]))
            return std::nullopt;
    }
    if (address.substr(colon + 1, 2) != "//")
        return std::nullopt;
    Parts found;
    found.scheme = address.substr(0, colon);
    const Authority authority = authorityOf(address.substr(colon + 3));
    found.authority = authority.whole;
    const std::string_view host = authority.afterUser;
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        found.host = close == std::string_view::npos ? std::string_view() : host.substr(0, close + 1);
    } else {
        found.host = host.substr(0, host.find(':'));
    }
    return found;
}

std::string percentEncoded(std::string_view text) {
    return percentEncoded(text, {});
}

std::string percentEncoded(std::string_view text, std::string_view alsoKept) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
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

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = Hex::digitValue(text[i + 1]), low = Hex::digitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!isValidUTF8(out))
        return std::nullopt;
    return out;
}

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

std::vector<QueryPart> queryParts(std::string_view address) {
    std::vector<QueryPart> parts;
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

namespace {

// What each byte of an address is: printable ASCII but for the ones that must be escaped is kept as
// it is; "%" starts an escape; brackets may only stand around a host.
enum class AddressByte : uint8_t { refused, kept, escape, bracket };
constexpr std::array<AddressByte, 256> addressBytes = [] {
    std::array<AddressByte, 256> kinds{};
    for (int c = 0x21; c < 0x7f; ++c) {
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos)
            kinds[static_cast<size_t>(c)] = AddressByte::kept;
    }
    kinds['%'] = AddressByte::escape;
    kinds['['] = AddressByte::bracket;
    kinds[']'] = AddressByte::bracket;
    return kinds;
}();

// Whether all 16 bytes at `bytes` are kept as they are in an address.
bool allKept(const char* bytes) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes b;
    std::memcpy(&b, bytes, sizeof b);
    const auto refused = (b < 0x21) | (b > 0x7e) | (b == '"') | (b == '<') | (b == '>') | (b == '\\') |
                         (b == '^') | (b == '`') | (b == '{') | (b == '|') | (b == '}') | (b == '%') |
                         (b == '[') | (b == ']');
    uint64_t halves[2];
    std::memcpy(halves, &refused, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

// Whether every byte of a text of at least 16 bytes is kept as it is in an address: sixteen at a time
// with no branch, the last block reaching back over bytes already looked at. Printable ASCII is one
// compare once shifted to start at zero, and the runs from "[" to "^" and from "{" to "}" one each.
bool allKept(std::string_view text) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes refused{};
    const auto add = [&refused](const char* bytes) {
        Bytes b;
        std::memcpy(&b, bytes, sizeof b);
        const auto out = ((b - 0x21) > 0x5D) | (b == '"') | (b == '%') | (b == '<') | (b == '>') |
                         ((b - '[') < 4) | (b == '`') | ((b - '{') < 3);
        refused |= reinterpret_cast<Bytes>(out);
    };
    size_t i = 0;
    for (; i + 16 <= text.size(); i += 16)
        add(text.data() + i);
    if (i < text.size())
        add(text.data() + text.size() - 16);
    uint64_t halves[2];
    std::memcpy(halves, &refused, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}

bool holdsBracket(std::string_view text) {
    for (char c : text) {
        if (c == '[' || c == ']')
            return true;
    }
    return false;
}

bool sameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (lowered(text[i]) != lower[i])
            return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(std::string_view text) {
    // Nearly every address checked (icon addresses, one per app an answer lists) starts with a
    // lower-case "https://" or "http://" and holds no escape, bracket or refused byte: then only the
    // host is left to check.
    if (text.size() >= 16 && allKept(text)) {
        if (text.starts_with("https://"))
            return namesHost(authorityOf(text.substr(8)).afterUser);
        if (text.starts_with("http://"))
            return namesHost(authorityOf(text.substr(7)).afterUser);
    }
    const std::optional<Parts> found = parts(text);
    if (!found)
        return false;
    if (!sameLetters(found->scheme, "http") && !sameLetters(found->scheme, "https"))
        return false;
    // Most addresses (icon addresses by the hundred per answer) hold no escape, bracket or refused
    // byte at all: then only the host is left to check.
    if (text.size() >= 16 && allKept(text))
        return !found->host.empty();
    // Brackets only around a host, and around something.
    const std::string_view host = found->host;
    const bool bracketed = host.starts_with('[');
    if (host.empty() || host == "[]" || (!bracketed && holdsBracket(host)))
        return false;
    // One pass over the bytes (icon addresses are checked by the hundred per answer): sixteen at a
    // time while all are kept as they are, then one at a time.
    const size_t afterAuthority = found->scheme.size() + 3 + found->authority.size();
    size_t i = 0;
    while (i + 16 <= text.size() && allKept(text.data() + i))
        i += 16;
    for (; i < text.size(); ++i) {
        switch (addressBytes[static_cast<unsigned char>(text[i])]) {
            case AddressByte::kept:
                break;
            case AddressByte::refused:
                return false;
            case AddressByte::escape:
                if (i + 2 >= text.size() || Hex::digitValue(text[i + 1]) < 0 ||
                    Hex::digitValue(text[i + 2]) < 0)
                    return false;
                break;
            case AddressByte::bracket:
                if (i >= afterAuthority)
                    return false;
                break;
        }
    }
    return true;
}

std::optional<std::string> webAddress(std::optional<std::string> text) {
    if (text && isWebAddress(*text))
        return text;
    return std::nullopt;
}

bool isCountryCode(std::string_view text) {
    return text.size() == 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] >= 'a' && text[1] <= 'z';
}

}  // namespace quorvel::WebAddress
