#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/AnswerWalk.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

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

// What a placeholder of an artwork template at `at` asks for ("{w}" → "128"), else nothing.
std::string_view filling(std::string_view url, size_t at) {
    if (url[at] != '{' || at + 2 >= url.size() || url[at + 2] != '}')
        return {};
    switch (url[at + 1]) {
        case 'w':
        case 'h':
            return "128";
        case 'c':
            return "bb";
        case 'f':
            return "png";
        default:
            return {};
    }
}

// Artwork addresses are templates: "{w}x{h}{c}.{f}" asks for a size, crop and format. Filled in one
// pass: no filling holds a brace, so none can make a new placeholder. No filling is longer than its
// placeholder either, so the address is written over a copy of the template from its first brace on.
std::optional<std::string> icon(std::optional<std::string_view> url) {
    if (!url)
        return std::nullopt;
    std::string address(*url);
    if (const size_t first = url->find('{'); first != std::string_view::npos) {
        size_t written = first;
        for (size_t at = first; at < url->size();) {
            if (const std::string_view fill = filling(*url, at); !fill.empty()) {
                std::memcpy(address.data() + written, fill.data(), fill.size());
                written += fill.size();
                at += 3;
            } else {
                address[written++] = (*url)[at++];
            }
        }
        address.resize(written);
    }
    return WebAddress::webAddress(std::move(address));
}

// What a face is made of: the artwork's url, the rating's value and count.
struct FaceParts {
    std::optional<std::string_view> url;
    std::optional<double> rating;
    std::optional<int64_t> ratingCount;
};

AppFace face(const FaceParts& parts) {
    AppFace face;
    face.icon = icon(parts.url);
    face.rating = parts.rating;
    face.ratingCount = parts.ratingCount;
    return face;
}

// An id of 1 to 12 digits as two numbers that order as its text does and are equal only when the
// texts are: its bytes, a shorter text padded with zero bytes (which sort before every digit), and
// its length in the last byte (so that a zero byte of a text is no padding).
struct IDKey {
    uint64_t high = 0, low = 0;

    IDKey() = default;
    // For a text of at most 12 bytes.
    explicit IDKey(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint64_t byte = static_cast<unsigned char>(text[i]);
            if (i < 8)
                high |= byte << (56 - 8 * i);
            else
                low |= byte << (56 - 8 * (i - 8));
        }
        low |= text.size();
    }
    bool operator==(const IDKey&) const = default;
    bool operator<(const IDKey& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    size_t hash() const {
        return static_cast<size_t>(((high ^ (low * 0x9E3779B97F4A7C15)) * 0xFF51AFD7ED558CCD) >> 32);
    }
};

// A result's id and, once found, its details.
struct Result {
    std::string_view id;
    IDKey key;
    Element details;
};

// The results of one answer, at most the store's cap of them: kept on the stack, so that a read
// allocates nothing but the page it answers.
using Results = std::array<Result, StoreConstants::appStoreCap>;

// The positions of distinct results (at most the store's cap), looked up by id: open addressing
// over a power-of-two table.
class Positions {
  public:
    explicit Positions(const Results& results) : results_(results) { slots_.fill(0); }
    // False when the id is there already.
    bool insert(size_t position) {
        const IDKey& key = results_[position].key;
        for (size_t slot = key.hash() % slotCount;; slot = (slot + 1) % slotCount) {
            if (slots_[slot] == 0) {
                slots_[slot] = static_cast<uint16_t>(position + 1);
                return true;
            }
            if (results_[slots_[slot] - 1].key == key)
                return false;
        }
    }
    std::optional<size_t> find(std::string_view id) const {
        if (id.size() > longestID)
            return std::nullopt;
        const IDKey key(id);
        for (size_t slot = key.hash() % slotCount;; slot = (slot + 1) % slotCount) {
            if (slots_[slot] == 0)
                return std::nullopt;
            if (results_[slots_[slot] - 1].key == key)
                return slots_[slot] - 1;
        }
    }

  private:
    static constexpr size_t slotCount = 512;
    static_assert(slotCount >= 2 * StoreConstants::appStoreCap);
    const Results& results_;
    std::array<uint16_t, slotCount> slots_;  // a position + 1; 0 for an empty slot
};

// The ids of the results, checked; as many as the answer lists (only the first `Results` are kept).
size_t resultIDs(Element results, Results& ids) {
    size_t count = 0;
    for (const Element result : results.elements()) {
        const std::optional<std::string_view> id = result.pick<"id">()[0].text();
        if (!id)
            throw ParseError::malformed("result without id");
        if (id->empty() || id->size() > longestID || !allDigits(*id))
            throw ParseError::malformed("result id " + std::string(*id));
        if (count < ids.size())
            ids[count] = Result{*id, IDKey(*id), {}};
        ++count;
    }
    if (count > ids.size()) {
        throw ParseError::malformed(std::to_string(count) + " results, more than " +
                                    std::to_string(StoreConstants::appStoreCap));
    }
    return count;
}

// --- The forward pass: the answer's tokens walked front to back, taking only the members the page is
// made of and checking the rest without building it (most of the lockup's details). It reads only
// answers laid out as the store writes them and gives up, leaving the answer to the tree read, on
// anything else: a name repeated among those it reads (the tree read takes the last), a name or a
// text it reads written with an escape, the lockup before the page data, deep nesting, a number it
// is not sure the tree read takes as it does, and every answer the tree read refuses. So its page,
// when it has one, is the tree read's. The walk itself (AnswerWalk) is the lookup's too; here are
// the search answer's own reads.
class Forward : AnswerWalk {
  public:
    explicit Forward(std::string_view body) : AnswerWalk(body) {}

    std::optional<SearchPage> read(std::string_view expectedTerm,
                                   const std::optional<std::string>& expectedStorefront) {
        if (!ok() || !readRoot() || !TermMatching::same(*term_, expectedTerm))
            return std::nullopt;
        if (expectedStorefront && storefront_ != expectedStorefront)
            return std::nullopt;
        return page();
    }

  private:
    // One result: its id and what its details give.
    struct Found {
        std::string_view id;
        IDKey key;
        bool detailed = false;  // the lockup has details for it
        bool shown = false;     // and they are an object
        std::optional<std::string_view> name, subtitle;
        FaceParts parts;
    };

    // --- The answer

    bool readRoot() {
        bool pageData = false;
        const bool read = members<"pageData", "storePlatformData">([&](int index) {
            if (index == 0)
                return pageData = readPageData();
            // The details are kept by id, so the ids must come first, as the store writes them.
            return pageData && readPlatformData();
        });
        return read && pageData && atEnd();
    }

    bool readPageData() {
        bool bubbles = false;
        const bool read = peek() == '{' && members<"term", "spellCorrection", "bubbles">([&](int index) {
                              switch (index) {
                                  case 0:
                                      return text(term_);
                                  case 1:
                                      return optionalText(spellCorrection_);
                                  default:
                                      return bubbles = readBubbles();
                              }
                          });
        return read && term_ && bubbles && distinctResults();
    }

    // The first bubble named "software"; every bubble must be an object.
    bool readBubbles() {
        if (!take('[') || peek() == ']')
            return false;
        bool found = false;
        for (;;) {
            if (peek() != '{')
                return false;
            if (!(found ? skip() : readBubble(found)))
                return false;
            if (take(']'))
                return found;
            if (!take(','))
                return false;
        }
    }

    // A bubble's results are read before its name may be known, and dropped again when it is not
    // the software bubble.
    bool readBubble(bool& software) {
        bool results = false;
        std::optional<int64_t> totalCount;
        const bool read = members<"name", "results", "totalCount">([&](int index) {
            switch (index) {
                case 0: {
                    std::optional<std::string_view> name;
                    if (!optionalText(name))
                        return false;
                    software = name == "software";
                    return true;
                }
                case 1:
                    return results = readResults();
                default:
                    return optionalNumber(nullptr, &totalCount);
            }
        });
        if (!read)
            return false;
        if (software)
            totalCount_ = totalCount;
        return !software || results;
    }

    bool readResults() {
        if (!take('['))
            return false;
        count_ = 0;
        if (take(']'))
            return true;
        for (;;) {
            if (peek() != '{' || count_ == found_.size())
                return false;
            std::optional<std::string_view> id;
            if (!members<"id">([&](int) { return text(id); }))
                return false;
            if (!id || id->empty() || id->size() > longestID || !allDigits(*id))
                return false;
            found_[count_] = Found();
            found_[count_].id = *id;
            found_[count_++].key = IDKey(*id);
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool distinctResults() {
        for (size_t i = 0; i < count_; ++i) {
            ids_[i] = Result{found_[i].id, found_[i].key, {}};
            if (!positions_.insert(i))
                return false;
        }
        return true;
    }

    bool readPlatformData() {
        return optionalMembers<"native-search-lockup">([&](int) {
            return optionalMembers<"meta", "results">(
                [&](int index) { return index == 0 ? readMeta() : readDetails(); });
        });
    }

    // meta.storefront.id
    bool readMeta() {
        std::optional<std::string_view> id;
        const bool read = optionalMembers<"storefront">(
            [&](int) { return optionalMembers<"id">([&](int) { return optionalText(id); }); });
        if (id)
            storefront_.emplace(*id);
        return read;
    }

    // The position of the result a details member is named after (its name's opening quote at
    // `at`), else found_.size(); nothing for a name that may be written with an escape.
    std::optional<size_t> position() {
        if (holdsBackslash())
            return std::nullopt;
        const char* raw = here() + 1;
        size_t length = 0;
        while (length <= longestID && raw[length] != '"')
            ++length;
        if (length > longestID)
            return found_.size();
        return positions_.find(std::string_view(raw, length)).value_or(found_.size());
    }

    bool readDetails() {
        if (peek() != '{')
            return skip();
        next();
        if (take('}'))
            return true;
        for (;;) {
            if (peek() != '"')
                return false;
            const std::optional<size_t> at = position();
            if (!at)
                return false;
            next();
            if (!take(':'))
                return false;
            if (*at == found_.size()) {
                if (!skip())
                    return false;
            } else {
                if (found_[*at].detailed || !readApp(found_[*at]))
                    return false;
                found_[*at].detailed = true;
            }
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool readApp(Found& found) {
        if (peek() != '{')
            return skip();
        found.shown = true;
        return members<"name", "subtitle", "artwork", "userRating">([&](int index) {
            switch (index) {
                case 0:
                    return optionalText(found.name);
                case 1:
                    return optionalText(found.subtitle);
                case 2:
                    return optionalMembers<"url">([&](int) { return optionalText(found.parts.url); });
                default:
                    return optionalMembers<"value", "ratingCount">([&](int which) {
                        return which == 0 ? optionalNumber(&found.parts.rating, nullptr)
                                          : optionalNumber(nullptr, &found.parts.ratingCount);
                    });
            }
        });
    }

    SearchPage page() {
        SearchPage page;
        page.spellCorrection = spellCorrection_;
        page.termEcho = std::string(*term_);
        page.storefront = storefront_;
        page.ids.reserve(count_);
        page.top.reserve(count_);
        page.faces.reserve(count_);
        std::array<const Found*, StoreConstants::appStoreCap> shown;
        size_t shownCount = 0;
        for (size_t i = 0; i < count_; ++i) {
            const Found& found = found_[i];
            page.ids.emplace_back(found.id);
            if (!found.shown)
                continue;
            if (found.name) {
                SearchEntry& entry = page.top.emplace_back();
                entry.id = found.id;
                entry.name = *found.name;
                if (found.subtitle)
                    entry.subtitle.emplace(*found.subtitle);
            }
            shown[shownCount++] = &found;
        }
        // Into the faces in id order, each at their end.
        std::sort(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(shownCount),
                  [](const Found* a, const Found* b) { return a->key < b->key; });
        for (size_t i = 0; i < shownCount; ++i)
            page.faces.emplace_hint(page.faces.end(), shown[i]->id, face(shown[i]->parts));
        page.totalCount = totalCount_.value_or(static_cast<int64_t>(count_));
        return page;
    }

    std::optional<std::string_view> term_, spellCorrection_;
    std::optional<std::string> storefront_;
    std::optional<int64_t> totalCount_;
    std::array<Found, StoreConstants::appStoreCap> found_;
    size_t count_ = 0;
    Results ids_;
    Positions positions_{ids_};
};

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

namespace Detail {

SearchPage parseTree(std::string_view body, std::string_view expectedTerm,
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
    const auto [termMember, spellCorrection, bubblesMember] =
        pageData.pick<"term", "spellCorrection", "bubbles">();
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
        if (candidate.pick<"name">()[0].text() == "software") {
            bubble = candidate;
            break;
        }
    }
    if (!bubble.exists())
        throw ParseError::missing("software bubble");
    const auto [results, totalCount] = bubble.pick<"results", "totalCount">();
    if (!results.is_array())
        throw ParseError::missing("bubbles[0].results");
    Results ids;
    const size_t count = resultIDs(results, ids);
    Positions positions(ids);
    for (size_t i = 0; i < count; ++i) {
        if (!positions.insert(i))
            throw ParseError::malformed("duplicate results");
    }

    // Each app's details, the last of its id, found in one pass over the lockup's results.
    for (const Element::Member& member : detailsMember.object().members()) {
        if (const std::optional<size_t> at = positions.find(member.key))
            ids[*at].details = member.value;
    }
    page.ids.reserve(count);
    page.top.reserve(count);
    page.faces.reserve(count);
    // The apps with details, with the members their faces are read from.
    struct Shown {
        IDKey key;
        std::string_view id;
        Element artwork, rating;
    };
    std::array<Shown, StoreConstants::appStoreCap> shown;
    size_t shownCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto& [id, key, details] = ids[i];
        page.ids.emplace_back(id);
        const Element app = details.object();
        if (!app.exists())
            continue;
        const auto [name, subtitle, artwork, rating] =
            app.pick<"name", "subtitle", "artwork", "userRating">();
        if (const std::optional<std::string_view> named = name.text()) {
            SearchEntry& entry = page.top.emplace_back();
            entry.id = id;
            entry.name = *named;
            if (const std::optional<std::string_view> line = subtitle.text())
                entry.subtitle.emplace(*line);
        }
        shown[shownCount++] = Shown{key, id, artwork, rating};
    }
    // Into the faces in id order, each at their end.
    std::sort(shown.begin(), shown.begin() + static_cast<ptrdiff_t>(shownCount),
              [](const Shown& a, const Shown& b) { return a.key < b.key; });
    for (size_t i = 0; i < shownCount; ++i) {
        const auto [value, ratingCount] = shown[i].rating.pick<"value", "ratingCount">();
        page.faces.emplace_hint(
            page.faces.end(), shown[i].id,
            face({shown[i].artwork.pick<"url">()[0].text(), value.number(), ratingCount.integer()}));
    }

    page.totalCount = totalCount.integer().value_or(static_cast<int64_t>(page.ids.size()));
    return page;
}

std::optional<SearchPage> parseForward(std::string_view body, std::string_view expectedTerm,
                                       const std::optional<std::string>& expectedStorefront) {
    Forward pass(body);
    return pass.read(expectedTerm, expectedStorefront);
}

}  // namespace Detail

SearchPage parse(std::string_view body, std::string_view expectedTerm,
                 const std::optional<std::string>& expectedStorefront) {
    if (std::optional<SearchPage> page = Detail::parseForward(body, expectedTerm, expectedStorefront))
        return std::move(*page);
    return Detail::parseTree(body, expectedTerm, expectedStorefront);
}

}  // namespace quorvel::AppStoreNativeSearch
