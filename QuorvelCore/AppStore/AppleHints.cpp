/*
 * Forms the request for the store's search hints and reads the suggested terms from the property
 * list in the answer. An unusable storefront id is left out rather than refused, while an answer
 * of the wrong shape throws.
 */
#include "QuorvelCore/AppStore/AppleHints.h"

#include <optional>

#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/PropertyList.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::AppleHints {

namespace {

// True for an empty text as well, which request() then passes on unchanged as an empty storefront.
bool allDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

HTTPRequest request(std::string_view prefix, std::string_view storefrontID) {
    HTTPRequest request;
    // Every byte outside the unreserved set is escaped, so a space is "%20" and "+" is "%2B".
    request.url = "https://" + std::string(StoreHosts::appStoreSearch) +
                  "/WebObjects/MZSearchHints.woa/wa/hints?" +
                  WebAddress::query({{"clientApplication", "Software"}, {"term", std::string(prefix)}});
    request.method = "GET";
    // Digits only, so no comma or line break from the id can get into the header value.
    std::string storefront = allDigits(storefrontID) ? std::string(storefrontID) : std::string();
    request.headers = {
        {"User-Agent", std::string(StoreConstants::appStoreUA)},
        {"X-Apple-Store-Front", storefront + "-1," + std::string(StoreConstants::iPhonePlatform)},
    };
    return request;
}

std::vector<std::string> parse(std::string_view body) {
    std::optional<PlistValue> root = PropertyList::read(body);
    if (!root)
        throw ParseError::malformed("not a plist");
    const PlistValue* hints = root->member("hints");
    if (!hints || hints->kind() != PlistValue::Kind::array)
        throw ParseError::missing("hints");
    // Checked in a pass of its own: one entry that is no dictionary fails the whole answer, even
    // after good hints. An empty list passes and gives no terms.
    for (const PlistValue& hint : hints->items()) {
        if (hint.kind() != PlistValue::Kind::dictionary)
            throw ParseError::missing("hints");
    }
    std::vector<std::string> terms;
    for (const PlistValue& hint : hints->items()) {
        const PlistValue* term = hint.member("term");
        if (term && term->text())
            terms.push_back(*term->text());
    }
    return terms;
}

}  // namespace quorvel::AppleHints
