#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Records/Store.h"
#include "QuorvelCore/Vocabulary/StoreHosts.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"
#include "QuorvelCore/Web/WebAddress.h"

namespace quorvel::AppStoreNativeSearch {

namespace {

using AnswerJSON::integer;
using AnswerJSON::member;
using AnswerJSON::number;
using AnswerJSON::object;
using AnswerJSON::objects;
using AnswerJSON::optionalText;
using AnswerJSON::text;
using AnswerJSON::Value;

constexpr std::string_view searchPath = "/WebObjects/MZStore.woa/wa/search";
constexpr size_t longestID = 12;

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Artwork addresses are templates: "{w}x{h}{c}.{f}" asks for a size, crop and format.
std::optional<std::string> icon(const Value* details) {
    const std::string* url = text(member(member(details, "artwork"), "url"));
    if (url == nullptr)
        return std::nullopt;
    std::string address = *url;
    replaceAll(address, "{w}", "128");
    replaceAll(address, "{h}", "128");
    replaceAll(address, "{c}", "bb");
    replaceAll(address, "{f}", "png");
    return WebAddress::webAddress(std::move(address));
}

AppFace face(const Value* details) {
    AppFace face;
    face.icon = icon(details);
    const Value* rating = member(details, "userRating");
    face.rating = number(member(rating, "value"));
    face.ratingCount = integer(member(rating, "ratingCount"));
    return face;
}

std::vector<std::string> resultIDs(const Value& results) {
    std::vector<std::string> ids;
    ids.reserve(results.size());
    for (const Value& result : results) {
        const std::string* id = text(member(&result, "id"));
        if (id == nullptr)
            throw ParseError::malformed("result without id");
        if (id->empty() || id->size() > longestID || !allDigits(*id))
            throw ParseError::malformed("result id " + *id);
        ids.push_back(*id);
    }
    if (ids.size() > static_cast<size_t>(StoreConstants::appStoreCap)) {
        throw ParseError::malformed(std::to_string(ids.size()) + " results, more than " +
                                    std::to_string(StoreConstants::appStoreCap));
    }
    std::unordered_set<std::string_view> seen;
    for (const std::string& id : ids) {
        if (!seen.insert(id).second)
            throw ParseError::malformed("duplicate results");
    }
    return ids;
}

}  // namespace

std::optional<HTTPRequest> request(std::string_view term, const Market& market) {
    const std::string storefront = market.storefrontID.value_or("");
    if (!allDigits(storefront))
        return std::nullopt;
    const std::string_view platform =
        market.store == Store::iPad ? StoreConstants::iPadPlatform : StoreConstants::iPhonePlatform;

    HTTPRequest request;
    request.url =
        "https://" + std::string(StoreHosts::appStoreSearch) + std::string(searchPath) + "?" +
        WebAddress::query(
            {{"clientApplication", "Software"}, {"media", "software"}, {"term", std::string(term)}});
    request.method = "GET";
    request.headers = {
        {"User-Agent", std::string(StoreConstants::appStoreUA)},
        {"X-Apple-Store-Front", storefront + "," + std::string(platform)},
        {"Accept", "application/json"},
    };
    return request;
}

SearchPage parse(std::string_view body, std::string_view expectedTerm,
                 const std::optional<std::string>& expectedStorefront) {
    const std::optional<Value> parsed = AnswerJSON::parse(body);
    if (!parsed)
        throw ParseError::malformed("not JSON");
    const Value& root = *parsed;
    if (!root.is_object())
        throw ParseError::missing("root");
    const Value* pageData = object(member(&root, "pageData"));
    if (pageData == nullptr)
        throw ParseError::missing("pageData");
    const std::string* term = text(member(pageData, "term"));
    if (term == nullptr)
        throw ParseError::missing("pageData.term");
    if (!TermMatching::same(*term, expectedTerm))
        throw ParseError::termMismatch(std::string(expectedTerm), *term);

    const Value* lockup = object(member(member(&root, "storePlatformData"), "native-search-lockup"));
    std::optional<std::string> storefront =
        optionalText(member(member(member(lockup, "meta"), "storefront"), "id"));
    if (expectedStorefront) {
        if (!storefront)
            throw ParseError::missing("storefront");
        if (*storefront != *expectedStorefront)
            throw ParseError::storefrontMismatch(*expectedStorefront, *storefront);
    }

    SearchPage page;
    page.spellCorrection = optionalText(member(pageData, "spellCorrection"));
    page.termEcho = *term;
    page.storefront = std::move(storefront);

    // The store answers even a search that finds nothing with its "software" bubble: an answer
    // without one is a changed format, never an empty result list.
    const std::vector<const Value*> bubbles = objects(member(pageData, "bubbles"));
    if (bubbles.empty())
        throw ParseError::missing("bubbles");
    const Value* bubble = nullptr;
    for (const Value* candidate : bubbles) {
        if (const std::string* name = text(member(candidate, "name")); name && *name == "software") {
            bubble = candidate;
            break;
        }
    }
    if (bubble == nullptr)
        throw ParseError::missing("software bubble");
    const Value* results = member(bubble, "results");
    if (results == nullptr || !results->is_array())
        throw ParseError::missing("bubbles[0].results");
    page.ids = resultIDs(*results);

    const Value* details = object(member(lockup, "results"));
    for (const std::string& id : page.ids) {
        const Value* app = object(member(details, id.c_str()));
        if (app == nullptr)
            continue;
        if (const std::string* name = text(member(app, "name")))
            page.top.push_back(SearchEntry{id, *name, optionalText(member(app, "subtitle"))});
        page.faces.emplace(id, face(app));
    }

    page.totalCount = integer(member(bubble, "totalCount")).value_or(static_cast<int64_t>(page.ids.size()));
    return page;
}

}  // namespace quorvel::AppStoreNativeSearch
