/*
 * Rewrites a store's image address to a 128-pixel form by editing its text alone, then lets
 * WebAddress decide whether the result is a web address.
 */
#include "QuorvelCore/Records/Common/AppFace.h"

#include "QuorvelCore/Base/WebAddress.h"

namespace quorvel {

std::optional<std::string> AppFace::playIcon(std::string_view address) {
    size_t slash = address.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view lastPart = address.substr(slash + 1);
    std::string result(address.substr(0, slash + 1));
    // Without an "=", find returns npos and substr keeps the whole part, so "a/b" and "a/b=w64"
    // both become "a/b=s128".
    result += lastPart.substr(0, lastPart.find('='));
    result += "=s128";
    return WebAddress::webAddress(result);
}

std::optional<std::string> AppFace::appStoreIcon(std::string_view address) {
    size_t slash = address.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    constexpr std::string_view size = "128x128bb.png";
    std::string sized;
    sized.reserve(slash + 1 + size.size());
    sized.append(address.substr(0, slash + 1)).append(size);
    return WebAddress::webAddress(std::move(sized));
}

}  // namespace quorvel
