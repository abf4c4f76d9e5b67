#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Records/Store.h"
#include "QuorvelCore/Vocabulary/StoreHosts.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"
#include "QuorvelCore/Web/WebAddress.h"

namespace quorvel::AppStoreNativeSearch {

namespace {

using AnswerJSON::Element;

constexpr std::string_view searchPath = "/WebObjects/MZStore.woa/wa/search";
constexpr size_t longestID = 12;

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Artwork addresses are templates: "{w}x{h}{c}.{f}" asks for a size, crop and format. Filled in one
// pass: no filling holds a brace, so none can make a new placeholder.
std::optional<std::string> icon(Element artwork) {
    const std::optional<std::string_view> url = artwork["url"].text();
    if (!url)
        return std::nullopt;
    std::string address;
    address.reserve(url->size() + 8);
    size_t from = 0;
    for (size_t at = url->find('{'); at != std::string_view::npos; at = url->find('{', at)) {
        std::string_view filling;
        if (at + 2 < url->size() && (*url)[at + 2] == '}') {
            switch ((*url)[at + 1]) {
                case 'w':
                case 'h':
                    filling = "128";
                    break;
                case 'c':
                    filling = "bb";
                    break;
                case 'f':
                    filling = "png";
                    break;
                default:
                    break;
            }
        }
        if (filling.empty()) {
            ++at;
            continue;
        }
        address.append(*url, from, at - from);
        address.append(filling);
        at += 3;
        from = at;
    }
    address.append(*url, from);
    return WebAddress::webAddress(std::move(address));
}

AppFace face(Element artwork, Element rating) {
    AppFace face;
    face.icon = icon(artwork);
    const auto [value, ratingCount] = rating.pick<"value", "ratingCount">();
    face.rating = value.number();
    face.ratingCount = ratingCount.integer();
    return face;
}

// An id of 1 to 12 digits as two numbers that order as its text does (a shorter text is padded with
// zero bytes, which sort before every digit).
struct IDOrder {
    explicit IDOrder(std::string_view text) : id(text) {
        char bytes[16] = {};
        std::memcpy(bytes, text.data(), text.size());
        for (int i = 0; i < 8; ++i) {
            high = (high << 8) | static_cast<unsigned char>(bytes[i]);
            low = (low << 8) | static_cast<unsigned char>(bytes[8 + i]);
        }
    }
    bool operator<(const IDOrder& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    std::string_view id;
    uint64_t high = 0, low = 0;
};

// A result's id and, once found, its details.
struct Result {
    std::string_view id;
    Element details;
};

// The positions of distinct results (at most the store's cap), looked up by id: open addressing
// over a power-of-two table.
class Positions {
public:
    explicit Positions(const std::vector<Result>& results) : results_(results) { slots_.fill(0); }
    // False when the id is there already.
    bool insert(size_t position) {
        for (size_t slot = first(results_[position].id);; slot = (slot + 1) % slots_.size()) {
            if (slots_[slot] == 0) {
                slots_[slot] = static_cast<uint16_t>(position + 1);
                return true;
            }
            if (results_[slots_[slot] - 1].id == results_[position].id)
                return false;
        }
    }
    std::optional<size_t> find(std::string_view id) const {
        for (size_t slot = first(id);; slot = (slot + 1) % slots_.size()) {
            if (slots_[slot] == 0)
                return std::nullopt;
            if (results_[slots_[slot] - 1].id == id)
                return slots_[slot] - 1;
        }
    }

private:
    static size_t first(std::string_view id) { return std::hash<std::string_view>()(id) % slotCount; }

    static constexpr size_t slotCount = 512;
    static_assert(slotCount >= 2 * StoreConstants::appStoreCap);
    const std::vector<Result>& results_;
    std::array<uint16_t, slotCount> slots_;  // a position + 1; 0 for an empty slot
};

std::vector<Result> resultIDs(Element results) {
    std::vector<Result> ids;
    ids.reserve(results.count());
    for (const Element result : results.elements()) {
        const std::optional<std::string_view> id = result["id"].text();
        if (!id)
            throw ParseError::malformed("result without id");
        if (id->empty() || id->size() > longestID || !allDigits(*id))
            throw ParseError::malformed("result id " + std::string(*id));
        ids.push_back(Result{*id, {}});
    }
    if (ids.size() > static_cast<size_t>(StoreConstants::appStoreCap)) {
        throw ParseError::malformed(std::to_string(ids.size()) + " results, more than " +
                                    std::to_string(StoreConstants::appStoreCap));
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
    const std::optional<AnswerJSON::Tape> tape = AnswerJSON::Tape::parse(body);
    if (!tape)
        throw ParseError::malformed("not JSON");
    const Element root = tape->root();
    if (!root.is_object())
        throw ParseError::missing("root");
    const auto [pageDataMember, platformData] = root.pick<"pageData", "storePlatformData">();
    const Element pageData = pageDataMember.object();
    if (!pageData.exists())
        throw ParseError::missing("pageData");
    const auto [termMember, spellCorrection, bubblesMember] = pageData.pick<"term", "spellCorrection", "bubbles">();
    const std::optional<std::string_view> term = termMember.text();
    if (!term)
        throw ParseError::missing("pageData.term");
    if (!TermMatching::same(*term, expectedTerm))
        throw ParseError::termMismatch(std::string(expectedTerm), std::string(*term));

    const Element lockup = platformData["native-search-lockup"].object();
    const auto [meta, detailsMember] = lockup.pick<"meta", "results">();
    std::optional<std::string> storefront = meta["storefront"]["id"].textCopy();
    if (expectedStorefront) {
        if (!storefront)
            throw ParseError::missing("storefront");
        if (*storefront != *expectedStorefront)
            throw ParseError::storefrontMismatch(*expectedStorefront, *storefront);
    }

    SearchPage page;
    page.spellCorrection = spellCorrection.textCopy();
    page.termEcho = std::string(*term);
    page.storefront = std::move(storefront);

    // The store answers even a search that finds nothing with its "software" bubble: an answer
    // without one is a changed format, never an empty result list. Anything but a list of objects
    // counts as no bubbles at all.
    bool bubbles = bubblesMember.is_array() && !bubblesMember.elements().empty();
    for (const Element candidate : bubblesMember.elements())
        bubbles = bubbles && candidate.is_object();
    if (!bubbles)
        throw ParseError::missing("bubbles");
    Element bubble;
    for (const Element candidate : bubblesMember.elements()) {
        if (candidate["name"].text() == "software") {
            bubble = candidate;
            break;
        }
    }
    if (!bubble.exists())
        throw ParseError::missing("software bubble");
    const auto [results, totalCount] = bubble.pick<"results", "totalCount">();
    if (!results.is_array())
        throw ParseError::missing("bubbles[0].results");
    std::vector<Result> ids = resultIDs(results);
    Positions positions(ids);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!positions.insert(i))
            throw ParseError::malformed("duplicate results");
    }

    // Each app's details, the last of its id, found in one pass over the lockup's results.
    for (const Element::Member& member : detailsMember.object().members()) {
        if (const std::optional<size_t> at = positions.find(member.key))
            ids[*at].details = member.value;
    }
    page.ids.reserve(ids.size());
    page.top.reserve(ids.size());
    // The apps with details, with the members their faces are read from.
    struct Shown {
        IDOrder id;
        Element artwork, rating;
    };
    std::vector<Shown> shown;
    shown.reserve(ids.size());
    for (const auto& [id, details] : ids) {
        page.ids.emplace_back(id);
        const Element app = details.object();
        if (!app.exists())
            continue;
        const auto [name, subtitle, artwork, rating] = app.pick<"name", "subtitle", "artwork", "userRating">();
        if (const std::optional<std::string_view> named = name.text())
            page.top.push_back(SearchEntry{std::string(id), std::string(*named), subtitle.textCopy()});
        shown.push_back(Shown{IDOrder(id), artwork, rating});
    }
    // Into the map in id order, each at its end: no id is compared but with the one before it.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.id < b.id; });
    for (const Shown& app : shown)
        page.faces.emplace_hint(page.faces.end(), app.id.id, face(app.artwork, app.rating));

    page.totalCount = totalCount.integer().value_or(static_cast<int64_t>(page.ids.size()));
    return page;
}

}  // namespace quorvel::AppStoreNativeSearch
