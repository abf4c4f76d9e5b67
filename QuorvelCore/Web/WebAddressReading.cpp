/*
 * Has libcurl parse an address and copies its parts into a WebAddressReading. Each part goes
 * through urlPart(), which owns curl's buffer just long enough to copy it; the handle is released
 * on every way out.
 */
#include "QuorvelCore/Web/WebAddressReading.h"

#include <memory>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Web/CurlLibrary.h"

namespace quorvel {

namespace {

struct URLHandleFree {
    void operator()(CURLU* handle) const { CurlLibrary::get().urlCleanup(handle); }
};
struct CurlTextFree {
    void operator()(char* text) const { CurlLibrary::get().free(text); }
};

// curl allocates the text and the caller must give it back through curl's own free. The
// std::string is built before owned is destroyed, so the copy never reads released memory.
std::optional<std::string> urlPart(CURLU* handle, CURLUPart which, unsigned int flags = 0) {
    char* raw = nullptr;
    if (CurlLibrary::get().urlGet(handle, which, &raw, flags) != CURLUE_OK || raw == nullptr)
        return std::nullopt;
    std::unique_ptr<char, CurlTextFree> owned(raw);
    return std::string(owned.get());
}

}  // namespace

std::optional<WebAddressReading> readWebAddress(const std::string& text) {
    std::unique_ptr<CURLU, URLHandleFree> handle(CurlLibrary::get().url());
    if (!handle)
        return std::nullopt;
    // The flag makes curl accept schemes it has no support for; without it such an address would
    // fail here instead of being returned with its scheme.
    if (CurlLibrary::get().urlSet(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK)
        return std::nullopt;
    std::optional<std::string> url = urlPart(handle.get(), CURLUPART_URL);
    std::optional<std::string> scheme = urlPart(handle.get(), CURLUPART_SCHEME);
    std::optional<std::string> host = urlPart(handle.get(), CURLUPART_HOST);
    // URL, scheme and host are required; a path that fails to decode becomes "" and an absent
    // query stays nullopt.
    if (!url || !scheme || scheme->empty() || !host || host->empty())
        return std::nullopt;
    WebAddressReading reading{std::move(*url), lowercased(*scheme), lowercased(*host),
                              urlPart(handle.get(), CURLUPART_PATH, CURLU_URLDECODE).value_or(""),
                              urlPart(handle.get(), CURLUPART_QUERY)};
    return reading;
}

}  // namespace quorvel
