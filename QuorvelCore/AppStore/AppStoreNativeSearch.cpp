#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/AnswerTokens.h"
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
// when it has one, is the tree read's.

constexpr int noName = -1;

// Containers nested deeper than this below the members the pass reads are left to the tree read.
constexpr int deepest = 512;

using Name = AnswerJSON::Element;

// Whether the bytes at `at` are those of `word`, whose length is known when this is compiled: a few
// inline compares where a call of memcmp would cost more than the compare.
template <size_t N>
[[gnu::always_inline]] inline bool spells(const char* at, const char (&word)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) {
        if (at[i] != word[i])
            return false;
    }
    return true;
}

// Which of `names` the member name `raw` (its bytes as written, after the opening quote) is, else
// noName. The names are known when this is compiled, so each costs a few compares.
template <Name::Key... names>
[[gnu::always_inline]] inline int nameIndex(const char* raw) {
    int found = noName;
    int index = 0;
    // The closing quote and the first byte rule out most names before a compare.
    ((found == noName && raw[names.view().size()] == '"' && spells(raw, names.name) ? void(found = index)
                                                                                    : void(),
      ++index),
     ...);
    return found;
}

// What may follow a number or a literal: whitespace or a structural character. Not a quote: the
// first pass makes no token of a quote right after a scalar, so `0"a"` is one token, and no JSON.
constexpr std::array<bool, 256> endings = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" \t\n\r,:[]{}"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

inline bool ends(char c) {
    return endings[static_cast<unsigned char>(c)];
}

inline bool digit(char c) {
    return c >= '0' && c <= '9';
}

// A number as JSON writes it, starting at `at`: its end, and whether it is written as an integer.
// Nothing for anything else, and for the numbers whose reading is not plain: more than 40 digits, an
// integer of more than 18 digits (it may not fit, where the tree read turns to nlohmann), an exponent
// that could take it near the ends of a double ("1e999" is no JSON for the tree read).
struct NumberText {
    const char* end;
    bool integral;
};
[[gnu::always_inline]] inline std::optional<NumberText> numberText(const char* at) {
    const char* p = at;
    if (*p == '-')
        ++p;
    const char* digits = p;
    if (*p == '0') {
        ++p;
    } else if (digit(*p)) {
        while (digit(*p))
            ++p;
    } else {
        return std::nullopt;
    }
    const ptrdiff_t whole = p - digits;
    ptrdiff_t fraction = 0;
    if (*p == '.') {
        const char* first = ++p;
        while (digit(*p))
            ++p;
        fraction = p - first;
        if (fraction == 0)
            return std::nullopt;
    }
    bool exponent = false;
    if (*p == 'e' || *p == 'E') {
        exponent = true;
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        int value = 0;
        const char* first = p;
        while (digit(*p) && p - first < 4)
            value = value * 10 + (*p++ - '0');
        if (p == first || digit(*p) || value > 250)
            return std::nullopt;
    }
    if (!ends(*p) || whole + fraction > 40)
        return std::nullopt;
    const bool integral = fraction == 0 && !exponent;
    if (integral && whole > 18)
        return std::nullopt;
    return NumberText{p, integral};
}

class Forward {
  public:
    explicit Forward(std::string_view body)
        : tokens_(body),
          text_(tokens_.text()),
          at_(tokens_.positions()),
          end_(tokens_.positions() + tokens_.count()),
          escapes_(tokens_.backslashes()) {}

    std::optional<SearchPage> read(std::string_view expectedTerm,
                                   const std::optional<std::string>& expectedStorefront) {
        if (!tokens_.ok() || !readRoot() || !TermMatching::same(*term_, expectedTerm))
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

    // --- The tokens

    // The first byte of the current token; 0 past the last (AnswerTokens' sentinel).
    char peek() const { return text_[*at_]; }
    const char* here() const { return text_ + *at_; }
    void next() { ++at_; }
    // Takes the current token when it is `c`.
    bool take(char c) {
        if (peek() != c)
            return false;
        next();
        return true;
    }

    // The closing quote of the string whose token is `token`, else null. It is the last quote before
    // the next token: only whitespace can stand between the two, anything else would be a token of
    // its own.
    const char* closingQuote(const uint32_t* token) const {
        const char* open = text_ + token[0];
        const char* quote = text_ + token[1] - 1;
        while (quote > open && (*quote == ' ' || *quote == '\n' || *quote == '\r' || *quote == '\t'))
            --quote;
        return quote > open && *quote == '"' ? quote : nullptr;
    }

    // Whether the string (or name) whose token is `token` holds a backslash, in an answer that holds
    // one somewhere. Strings are asked about in the order they stand, so the next backslash is looked
    // for only once the walk has passed the last one found.
    [[gnu::always_inline]] bool holdsBackslash(const uint32_t* token) {
        if (backslash_ < token[0]) {
            const void* next = std::memchr(text_ + token[0], '\\', tokens_.size() - token[0]);
            backslash_ = next ? static_cast<size_t>(static_cast<const char*>(next) - text_) : tokens_.size();
        }
        // Whitespace alone stands between a string and the next token.
        return backslash_ < token[1];
    }

    // Whether the string whose token is `token` holds an escape that is not a plain one.
    [[gnu::always_inline]] bool badEscapes(const uint32_t* token) {
        return escapes_ && holdsBackslash(token) && !plainEscapes(token);
    }

    // Whether the escapes of the string whose token is `token` are all plain ones, found with
    // memchr so that an answer holding a few backslashes is walked nearly as fast as one without.
    // Looked at only in answers holding a backslash; a \u escape of a surrogate is left to the tree
    // read.
    [[gnu::noinline]] bool plainEscapes(const uint32_t* token) const {
        const char* const close = closingQuote(token);
        if (!close)
            return false;
        for (const char* p = text_ + token[0] + 1;; ++p) {
            p = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(close - p)));
            if (!p)
                return true;
            ++p;
            switch (*p) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    break;
                case 'u': {
                    unsigned value = 0;
                    for (int i = 1; i <= 4; ++i) {
                        const char c = p[i];
                        unsigned nibble;
                        if (digit(c))
                            nibble = static_cast<unsigned>(c - '0');
                        else if (c >= 'a' && c <= 'f')
                            nibble = static_cast<unsigned>(c - 'a' + 10);
                        else if (c >= 'A' && c <= 'F')
                            nibble = static_cast<unsigned>(c - 'A' + 10);
                        else
                            return false;
                        value = value * 16 + nibble;
                    }
                    if (value >= 0xD800 && value <= 0xDFFF)
                        return false;
                    p += 4;
                    break;
                }
                default:
                    return false;
            }
        }
    }

    // Passes over a value, checking it as the tree read would: the grammar of its containers, the
    // spelling of its numbers and literals, the escapes of its strings. One loop over locals, with
    // the kinds of the open containers on a stack, so that the walk stays in registers.
    [[gnu::always_inline]] bool skip() {
        // The strings, numbers and literals passed over are taken here without a call.
        const char* const value = here();
        switch (*value) {
            case '"':
                if (badEscapes(at_))
                    return false;
                break;
            case 't':
                if (!spells(value, "true") || !ends(value[4]))
                    return false;
                break;
            case 'f':
                if (!spells(value, "false") || !ends(value[5]))
                    return false;
                break;
            case 'n':
                if (!spells(value, "null") || !ends(value[4]))
                    return false;
                break;
            case '{':
            case '[':
                return skipAny();
            default:
                if (!numberText(value))
                    return false;
        }
        next();
        return true;
    }

    [[gnu::noinline]] bool skipAny() {
        const char* const text = text_;
        const uint32_t* at = at_;
        std::array<bool, deepest> inObject;  // per open container: an object, else an array
        int depth = 0;
    value:
        switch (text[*at]) {
            case '{':
                ++at;
                if (text[*at] == '}') {
                    ++at;
                    goto after;
                }
                if (depth == deepest)
                    return false;
                inObject[static_cast<size_t>(depth++)] = true;
                goto key;
            case '[':
                ++at;
                if (text[*at] == ']') {
                    ++at;
                    goto after;
                }
                if (depth == deepest)
                    return false;
                inObject[static_cast<size_t>(depth++)] = false;
                goto value;
            case '"':
                if (badEscapes(at))
                    return false;
                ++at;
                goto after;
            case 't':
                if (!spells(text + *at, "true") || !ends(text[*at + 4]))
                    return false;
                ++at;
                goto after;
            case 'f':
                if (!spells(text + *at, "false") || !ends(text[*at + 5]))
                    return false;
                ++at;
                goto after;
            case 'n':
                if (!spells(text + *at, "null") || !ends(text[*at + 4]))
                    return false;
                ++at;
                goto after;
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                if (!numberText(text + *at))
                    return false;
                ++at;
                goto after;
            default:  // a 0 byte past the last token too
                return false;
        }
    key:
        if (text[at[0]] != '"' || text[at[1]] != ':' || badEscapes(at))
            return false;
        at += 2;
        goto value;
    after:
        if (depth == 0) {
            at_ = at;
            return true;
        }
        switch (text[*at++]) {
            case ',':
                if (inObject[static_cast<size_t>(depth - 1)])
                    goto key;
                goto value;
            case '}':
                if (!inObject[static_cast<size_t>(depth - 1)])
                    return false;
                --depth;
                goto after;
            case ']':
                if (inObject[static_cast<size_t>(depth - 1)])
                    return false;
                --depth;
                goto after;
            default:
                return false;
        }
    }

    // A string's text, which must hold no escape.
    bool text(std::optional<std::string_view>& found) {
        if (peek() != '"')
            return false;
        const char* start = here() + 1;
        const char* quote = closingQuote(at_);
        if (!quote)
            return false;
        const std::string_view read(start, static_cast<size_t>(quote - start));
        if (escapes_ && holdsBackslash(at_))
            return false;
        found = read;
        next();
        return true;
    }

    // A member's value as the tree read reads it: a text when it is a string, else nothing.
    bool optionalText(std::optional<std::string_view>& found) { return peek() == '"' ? text(found) : skip(); }

    // A number as the tree read reads it: any number as a double (`real`), or an integer that fits
    // int64_t (not "12.0"), else nothing. A negative zero, which simdjson and nlohmann read apart,
    // is left to the tree read.
    bool optionalNumber(std::optional<double>* real, std::optional<int64_t>* integer) {
        const char c = peek();
        if (c != '-' && !digit(c))
            return skip();
        const std::optional<NumberText> number = numberText(here());
        if (!number)
            return false;
        if (number->integral) {
            int64_t value = 0;
            if (std::from_chars(here(), number->end, value).ec != std::errc())
                return false;
            if (value == 0 && c == '-')
                return false;
            if (real)
                *real = static_cast<double>(value);
            if (integer)
                *integer = value;
        } else {
            double value = 0;
            if (std::from_chars(here(), number->end, value).ec != std::errc())
                return false;
            if (value == 0 && c == '-')
                return false;
            if (real)
                *real = value;
        }
        next();
        return true;
    }

    // The members of the object at the current token, each handed to `read` with the index of its
    // name among `names` (the others are passed over); false when a read fails, a name of `names`
    // repeats or one may be written with an escape.
    template <Name::Key... names, typename Read>
    bool members(Read&& read) {
        if (!take('{'))
            return false;
        if (take('}'))
            return true;
        std::array<bool, sizeof...(names)> seen{};
        for (;;) {
            if (peek() != '"')
                return false;
            const int index = nameIndex<names...>(here() + 1);
            // A name written with an escape could be one of them: only unescaping could tell.
            if (index == noName && escapes_ && holdsBackslash(at_))
                return false;
            next();
            if (!take(':'))
                return false;
            if (index == noName) {
                if (!skip())
                    return false;
            } else {
                if (seen[static_cast<size_t>(index)] || !read(index))
                    return false;
                seen[static_cast<size_t>(index)] = true;
            }
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    // The members of an object, or a value of another type passed over.
    template <Name::Key... names, typename Read>
    bool optionalMembers(Read&& read) {
        return peek() == '{' ? members<names...>(read) : skip();
    }

    // --- The answer

    bool readRoot() {
        bool pageData = false;
        const bool read = members<"pageData", "storePlatformData">([&](int index) {
            if (index == 0)
                return pageData = readPageData();
            // The details are kept by id, so the ids must come first, as the store writes them.
            return pageData && readPlatformData();
        });
        return read && pageData && at_ == end_;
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
        if (escapes_ && holdsBackslash(at_))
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

    AnswerTokens tokens_;
    const char* text_;
    const uint32_t* at_;
    const uint32_t* end_;
    const bool escapes_;
    size_t backslash_ = 0;  // where the next backslash stands, once looked for; the size for none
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
        const auto [name, subtitle, artwork, rating] = app.pick<"name", "subtitle", "artwork", "userRating">();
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
    for (size_t i = 0; i < shownCount; ++i)
    {
        const auto [value, ratingCount] = shown[i].rating.pick<"value", "ratingCount">();
        page.faces.emplace_hint(page.faces.end(), shown[i].id,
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
