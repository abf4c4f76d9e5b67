/*
 * Builds the request for the store's web search page and reads app ids out of the answer. Both
 * readers take the page object from AppStorePageData::pageObject, gather its shelves and look for
 * the one whose contentType is "searchResult". They differ in strictness: page() first checks that
 * the page answers the expected term, then drops repeats and unusable ids and stops at a cap,
 * while parse() keeps one slot per item and falls back to the first shelf. The helpers hand out
 * pointers into the parsed document, so it must stay alive and unchanged while a reader walks it.
 */
#include "QuorvelCore/AppStore/AppStoreWebSearch.h"

#include <cstdint>
#include <unordered_set>

#include "QuorvelCore/AppStore/AppStorePageData.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel::AppStoreWebSearch {

namespace {

using AnswerJSON::integerText;
using AnswerJSON::member;
using AnswerJSON::object;
using AnswerJSON::optionalText;
using AnswerJSON::text;
using AnswerJSON::Value;

// Counted in characters: a 12-digit id passes, a 13-digit one is refused.
constexpr size_t longestID = 12;

// App Store ids are decimal; anything else in their place is not an app we could ever look up, and
// must not reach the names of files or paths made from ids.
bool isAppID(std::string_view id) {
    // The loop below has nothing to object to in an empty text, so without this check it would
    // pass as an id.
    if (id.empty() || id.size() > longestID)
        return false;
    for (char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The page writes adamId as a text or as a number.
std::optional<std::string> adamID(const Value* lockup) {
    const Value* id = member(lockup, "adamId");
    std::optional<std::string> found = optionalText(id);
    if (!found)
        found = integerText(id);
    // Both forms end in this one check, so an id written as a number is held to the same length
    // and digits as a text.
    if (!found || !isAppID(*found))
        return std::nullopt;
    return found;
}

const Value* lockupOf(const Value& item) {
    return object(member(&item, "lockup"));
}

// The searched term of the page's metrics: the first instruction that names one.
std::optional<std::string> searchTerm(const Value& pageObject) {
    const Value* instructions = member(member(&pageObject, "pageMetrics"), "instructions");
    if (instructions == nullptr || !instructions->is_array())
        return std::nullopt;
    // The whole list is checked before a term is read, so a stray entry after a good instruction
    // still voids the term, and page() then reports it missing.
    for (const Value& instruction : *instructions) {
        // A list with anything but objects in it is not the list of instructions.
        if (!instruction.is_object())
            return std::nullopt;
    }
    for (const Value& instruction : *instructions) {
        if (const std::string* term =
                text(member(member(member(&instruction, "data"), "fields"), "searchTerm")))
            return *term;
    }
    return std::nullopt;
}

// The shelves that are objects, in page order.
std::vector<const Value*> shelves(const Value& pageObject) {
    const Value* list = member(&pageObject, "shelves");
    if (list == nullptr || !list->is_array())
        throw ParseError::missing("data[0].data.shelves");
    // An empty list is no error here; page() makes an empty page of it, parse() throws.
    std::vector<const Value*> kept;
    for (const Value& shelf : *list) {
        if (shelf.is_object())
            kept.push_back(&shelf);
    }
    return kept;
}

const Value* resultShelf(const std::vector<const Value*>& shelves) {
    for (const Value* shelf : shelves) {
        if (const std::string* kind = text(member(shelf, "contentType")); kind && *kind == "searchResult")
            return shelf;
    }
    return nullptr;
}

}  // namespace

std::optional<HTTPRequest> request(std::string_view term, std::string_view country, Store device) {
    std::string lowered(country);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // The country goes into the path unescaped, so this check has to come before the address is
    // built; the term is escaped by the query.
    if (!WebAddress::isCountryCode(lowered))
        return std::nullopt;
    std::string_view segment = "iphone";
    if (device == Store::iPad)
        segment = "ipad";
    else if (device == Store::mac)
        segment = "mac";

    HTTPRequest request;
    request.url = "https://" + std::string(StoreHosts::appStoreWeb) + "/" + lowered + "/" +
                  std::string(segment) + "/search?" + WebAddress::query({{"term", std::string(term)}});
    request.method = "GET";
    request.headers = {{"User-Agent", std::string(StoreConstants::safariUA)}};
    return request;
}

SearchPage page(std::string_view body, std::string_view expectedTerm) {
    const Value pageObject = AppStorePageData::pageObject(body);
    std::optional<std::string> term = searchTerm(pageObject);
    if (!term)
        throw ParseError::missing("pageMetrics.searchTerm");
    // Compared before the shelves are looked at, so a page for another term is never taken for an
    // empty result.
    if (!TermMatching::same(*term, expectedTerm))
        throw ParseError::termMismatch(std::string(expectedTerm), *term);

    SearchPage page;
    page.termEcho = *term;
    const Value* shelf = resultShelf(shelves(pageObject));
    if (shelf == nullptr) {
        page.totalCount = 0;
        return page;
    }
    const Value* items = member(shelf, "items");
    if (items == nullptr || !items->is_array())
        throw ParseError::missing("searchResult.items");

    const size_t cap = static_cast<size_t>(StoreConstants::macCap);
    std::unordered_set<std::string> taken;
    for (const Value& item : *items) {
        // The cap counts ids taken, not items seen: repeats and items without a usable id use up
        // none of it.
        if (page.ids.size() >= cap)
            break;
        const Value* lockup = lockupOf(item);
        std::optional<std::string> id = adamID(lockup);
        // The insert fails for an id already taken, so ids 5, 7, 5 give 5, 7, with the title of
        // the first 5.
        if (!id || !taken.insert(*id).second)
            continue;
        const std::string* title = text(member(lockup, "title"));
        const std::string* subtitle = text(member(lockup, "subtitle"));
        // Both lists grow together, so the same index names the same app in each.
        page.ids.push_back(*id);
        page.top.push_back(SearchEntry{*id, title ? *title : std::string(),
                                       subtitle ? std::optional<std::string>(*subtitle) : std::nullopt});
    }
    page.totalCount = static_cast<int64_t>(page.ids.size());
    return page;
}

std::vector<std::optional<std::string>> parse(std::string_view body) {
    const Value pageObject = AppStorePageData::pageObject(body);
    const std::vector<const Value*> kept = shelves(pageObject);
    if (kept.empty())
        throw ParseError::missing("data[0].data.shelves[0]");
    const Value* shelf = resultShelf(kept);
    // There is a front shelf to fall back on, because an empty list has thrown above.
    if (shelf == nullptr)
        shelf = kept.front();
    const Value* items = member(shelf, "items");
    if (items == nullptr || !items->is_array())
        throw ParseError::missing("data[0].data.shelves[0].items");

    std::vector<std::optional<std::string>> ids;
    ids.reserve(items->size());
    for (const Value& item : *items)
        ids.push_back(adamID(lockupOf(item)));
    return ids;
}

}  // namespace quorvel::AppStoreWebSearch
