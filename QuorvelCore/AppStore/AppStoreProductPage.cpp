#include "QuorvelCore/AppStore/AppStoreProductPage.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>

#include "QuorvelCore/AppStore/AppStorePageData.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::AppStoreProductPage {

namespace {

using AnswerJSON::member;
using AnswerJSON::number;
using AnswerJSON::object;
using AnswerJSON::objects;
using AnswerJSON::text;
using AnswerJSON::Value;

constexpr std::string_view phoneMediaShelf = "product_media_phone";

// The first item of a named shelf: only a shelf whose items are a non-empty list of objects has one.
const Value* firstItem(const Value* shelfMap, const char* name) {
    const std::vector<const Value*> items = objects(member(object(member(shelfMap, name)), "items"));
    return items.empty() ? nullptr : items.front();
}

// The templates of the phone media shelf: the first shelf, in name order, whose name begins with
// "product_media_phone" (the page names it per device class and size).
std::vector<std::string> screenshots(const Value* shelfMap) {
    std::vector<std::string> templates;
    if (shelfMap == nullptr)
        return templates;
    const auto shelves = AnswerJSON::sortedMembers(shelfMap);
    // Every name with the prefix sorts at or after the prefix itself, and before any later name
    // without it, so the first such name is the first one not below the prefix.
    const auto shelf =
        std::lower_bound(shelves.begin(), shelves.end(), phoneMediaShelf,
                         [](const auto& entry, std::string_view name) { return entry.first < name; });
    if (shelf == shelves.end() || !shelf->first.starts_with(phoneMediaShelf))
        return templates;
    for (const Value* item : objects(member(shelf->second, "items"))) {
        if (const std::string* found = text(member(object(member(item, "screenshot")), "template")))
            templates.push_back(*found);
    }
    return templates;
}

// Where the run of decimal digits that starts at `from` ends (`from` itself when there is none).
int32_t digitsEnd(const uint8_t* bytes, int32_t from, int32_t length) {
    int32_t at = from;
    while (at < length) {
        int32_t next = at;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isdigit(c))
            break;
        at = next;
    }
    return at;
}

}  // namespace

std::optional<HTTPRequest> request(std::string_view appID, std::string_view country) {
    const std::string lowered = lowercased(country);
    if (!WebAddress::isCountryCode(lowered))
        return std::nullopt;
    const std::string id = urlPart(appID);
    if (id.empty())
        return std::nullopt;

    HTTPRequest request;
    request.url = "https://" + std::string(StoreHosts::appStoreWeb) + "/" + lowered + "/app/id" + id;
    request.method = "GET";
    request.headers = {{"User-Agent", std::string(StoreConstants::safariUA)}};
    return request;
}

ProductPageReading parse(std::string_view body) {
    const Value page = AppStorePageData::pageObject(body);
    const Value* lockup = object(member(&page, "lockup"));
    if (lockup == nullptr)
        throw ParseError::missing("lockup");
    const std::string* title = text(member(lockup, "title"));
    if (title == nullptr)
        throw ParseError::missing("lockup.title");

    ProductPageReading reading;
    reading.name = *title;
    if (const std::string* subtitle = text(member(lockup, "subtitle")))
        reading.subtitle = *subtitle;

    const Value* shelfMap = object(member(&page, "shelfMap"));
    if (const std::string* shown =
            text(member(object(member(firstItem(shelfMap, "description"), "paragraph")), "text")))
        reading.text = *shown;
    if (const std::string* subtitle =
            text(member(firstItem(shelfMap, "mostRecentVersion"), "primarySubtitle")))
        reading.version = versionNumber(*subtitle);
    reading.screenshots = screenshots(shelfMap);
    const Value* ratings = firstItem(shelfMap, "productRatings");
    reading.rating = number(member(ratings, "ratingAverage"));
    reading.ratingCount = AnswerJSON::integer(member(ratings, "totalNumberOfRatings"));
    return reading;
}

// Scanned rather than matched with a pattern: a regex search restarts its digit run at every digit,
// which takes quadratic time on a long run of digits without a dot.
std::optional<std::string> versionNumber(std::string_view text) {
    // ICU walks int32_t offsets; no version line comes near that length.
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t at = 0;
    while (at < length) {
        const int32_t digits = digitsEnd(bytes, at, length);
        if (digits == at) {
            UChar32 c = 0;
            U8_NEXT(bytes, at, length, c);
            continue;
        }
        // A run of digits matches when a dot and more digits follow; backing off to fewer digits
        // cannot help, since a digit would then stand where the dot must be.
        int32_t end = digits;
        while (end < length && bytes[end] == '.') {
            const int32_t more = digitsEnd(bytes, end + 1, length);
            if (more == end + 1)
                break;
            end = more;
        }
        if (end > digits)
            return std::string(text.substr(static_cast<size_t>(at), static_cast<size_t>(end - at)));
        at = digits;
    }
    return std::nullopt;
}

}  // namespace quorvel::AppStoreProductPage
