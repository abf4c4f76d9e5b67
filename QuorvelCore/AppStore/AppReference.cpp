#include "QuorvelCore/AppStore/AppReference.h"

#include <algorithm>
#include <array>
#include <memory>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Web/CurlLibrary.h"
#include "QuorvelCore/Web/WebAddressReading.h"

namespace quorvel {

namespace {

constexpr size_t fewestIDDigits = 5;
constexpr size_t mostIDDigits = 12;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAppStoreID(std::string_view text) {
    return text.size() >= fewestIDDigits && text.size() <= mostIDDigits &&
           std::all_of(text.begin(), text.end(), isDigit);
}

// The parts of a link that name an app; absent when the text is no URL with a host.
struct LinkParts {
    std::string host{};                  // lower-cased
    std::string path{};                  // percent-decoded
    std::optional<std::string> query{};  // as written
};

struct CurlTextFree {
    void operator()(char* text) const { CurlLibrary::get().free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextFree>;

std::optional<LinkParts> linkParts(const std::string& text) {
    // The parser reads up to the first NUL; a text with one inside is no link.
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    // Any scheme: a pasted itms-apps:// link names its app as well as an https:// one.
    std::optional<WebAddressReading> reading = readWebAddress(text);
    if (!reading)
        return std::nullopt;
    return LinkParts{std::move(reading->host), std::move(reading->path), std::move(reading->query)};
}

std::optional<std::string> unescaped(std::string_view text) {
    int length = 0;
    char* raw = CurlLibrary::get().easyUnescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    if (raw == nullptr)
        return std::nullopt;
    CurlText owned(raw);
    return std::string(owned.get(), static_cast<size_t>(length));
}

// The decoded value of the first query item named `name`; absent when there is no such item and when
// the item has no "=".
std::optional<std::string> queryValue(std::string_view query, std::string_view name) {
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const size_t equals = item.find('=');
        if (unescaped(item.substr(0, equals)) == name)
            return equals == std::string_view::npos ? std::nullopt : unescaped(item.substr(equals + 1));
        if (amp == std::string_view::npos)
            return std::nullopt;
        query.remove_prefix(amp + 1);
    }
}

// The digits of the first "id" followed by at least 5 digits, at most 12 of them.
std::optional<std::string> idInPath(std::string_view path) {
    for (size_t at = path.find("id"); at != std::string_view::npos; at = path.find("id", at + 1)) {
        size_t digits = 0;
        while (at + 2 + digits < path.size() && digits < mostIDDigits && isDigit(path[at + 2 + digits]))
            ++digits;
        if (digits >= fewestIDDigits)
            return std::string(path.substr(at + 2, digits));
    }
    return std::nullopt;
}

std::optional<AppReference> fromLink(const LinkParts& link) {
    if (link.host.ends_with(StoreHosts::appStoreWeb) || link.host.ends_with(StoreHosts::iTunesLookup)) {
        if (auto id = idInPath(link.path))
            return AppReference::appStore(std::move(*id));
        return std::nullopt;
    }
    if (link.host.ends_with(StoreHosts::googlePlayWeb)) {
        if (!link.query)
            return std::nullopt;
        std::optional<std::string> package = queryValue(*link.query, "id");
        if (package && PlayPage::isPackage(*package))
            return AppReference::googlePlay(std::move(*package));
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AppReference> AppReference::parse(std::string_view text) {
    const std::string trimmed = trimmingWhitespace(text);
    if (std::optional<LinkParts> link = linkParts(trimmed))
        return fromLink(*link);
    if (isAppStoreID(trimmed))
        return appStore(trimmed);
    if (PlayPage::isPackage(trimmed))
        return googlePlay(trimmed);
    return std::nullopt;
}

}  // namespace quorvel
