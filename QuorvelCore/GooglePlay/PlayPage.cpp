/*
 * Finds a script data block inside a Play page, parses it, and answers smaller questions about a
 * page: a server error, a package, the searched term, the declared language. blockText locates the
 * block as a view into the page, with findFrom doing the fast search, and dataBlock parses that
 * view or works out which error to throw when there is none. The view is valid only while the
 * page's text is. The remaining functions work on whatever text or value they are given and need
 * no earlier call.
 */
#include "QuorvelCore/GooglePlay/PlayPage.h"

#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <utility>
#include <vector>

#include "QuorvelCore/Base/HTMLText.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace quorvel::PlayPage {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view blockEnd = ", sideChannel: {}});</script>";
constexpr std::string_view detailsLink = "details?id=";

bool isASCIILetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isPackageCharacter(char c) {
    return isASCIILetter(c) || isASCIIDigit(c) || c == '_';
}

// Deeper blocks are refused so that no later walk or copy of the value can run out of stack; the
// store's pages nest a few dozen levels.
constexpr size_t maximumDepth = 256;

#if defined(__x86_64__)
// findFrom's step with 32-byte registers, for processors that have them: the first place of a needle
// of at least 2 bytes, else npos with `from` where the step stopped.
__attribute__((target("avx2"))) size_t findWide(const char* base, size_t size, std::string_view needle,
                                                size_t& from) {
    const size_t length = needle.size();
    const __m256i first = _mm256_set1_epi8(needle.front());
    const __m256i last = _mm256_set1_epi8(needle.back());
    // The furthest byte loaded is at from + length - 1 + 63, so this bound keeps each read inside
    // the text. A needle of 10 bytes needs 73 bytes left.
    for (; from + length - 1 + 64 <= size; from += 64) {
        const char* at = base + from;
        const __m256i low = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), first),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + length - 1)), last));
        const __m256i high = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32)), first),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 + length - 1)),
                              last));
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any))
            continue;
        // Low bits stand for the first 32 places, high bits for the next 32. The casts through
        // uint32_t matter: movemask returns an int, and a negative one would otherwise spread its
        // sign over the upper half.
        uint64_t both = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
        // Takes the lowest set bit first and then clears it, so candidates come in text order:
        // with bits 3 and 40 set, from + 3 is compared before from + 40.
        for (; both != 0; both &= both - 1) {
            const size_t place = from + static_cast<size_t>(__builtin_ctzll(both));
            // The first and last bytes already match, so length - 2 remain; for a needle of 2
            // bytes this compares nothing and succeeds.
            if (std::memcmp(base + place + 1, needle.data() + 1, length - 2) == 0)
                return place;
        }
    }
    // By now from has moved past the places already ruled out, and the caller goes on from there.
    return npos;
}
#endif

// The first `needle` at or after `from`, else npos. A page's data block comes after a megabyte of
// other script, and its end marker begins with ",", which the block holds at nearly every other byte:
// 64 places at a time are tested for the needle's first and last bytes (in 32-byte registers where
// the processor has them, else in 16-byte ones), and only where both match is the rest compared
// (memmem for the tail).
size_t findFrom(std::string_view haystack, std::string_view needle, size_t from) {
    // Without this, size - from in the tail search would wrap round to a huge length.
    if (from > haystack.size())
        return npos;
    const char* const base = haystack.data();
    const size_t size = haystack.size();
    const size_t length = needle.size();
#if defined(__x86_64__)
    if (length >= 2) {
        // Asked once and kept. findWide holds AVX2 instructions, which a processor without them
        // cannot run.
        static const bool wide = __builtin_cpu_supports("avx2");
        if (wide) {
            if (const size_t found = findWide(base, size, needle, from); found != npos)
                return found;
        }
        const __m128i first = _mm_set1_epi8(needle.front());
        const __m128i last = _mm_set1_epi8(needle.back());
        // The places among the 16 from `at` where both bytes match, as bits.
        auto matches = [&](size_t at) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + length - 1));
            return _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last));
        };
        auto verify = [&](size_t at, unsigned both) -> size_t {
            for (; both != 0; both &= both - 1) {
                const auto place = at + static_cast<size_t>(__builtin_ctz(both));
                if (std::memcmp(base + place + 1, needle.data() + 1, length - 2) == 0)
                    return place;
            }
            return npos;
        };
        // 64 places a step while they fit, with one test of all four masks; then 16 a step.
        for (; from + length - 1 + 64 <= size; from += 64) {
            const __m128i a = matches(from), b = matches(from + 16), c = matches(from + 32),
                          d = matches(from + 48);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0)
                continue;
            const __m128i masks[] = {a, b, c, d};
            for (size_t k = 0; k < 4; ++k) {
                const size_t at = from + 16 * k;
                if (const size_t found = verify(at, static_cast<unsigned>(_mm_movemask_epi8(masks[k])));
                    found != npos)
                    return found;
            }
        }
        // After findWide fewer than length + 63 bytes remain, so this loop, not the one above,
        // takes up its rest.
        for (; from + length - 1 + 16 <= size; from += 16) {
            if (const size_t found = verify(from, static_cast<unsigned>(_mm_movemask_epi8(matches(from))));
                found != npos)
                return found;
        }
    }
#endif
    // Covers the last places, too few for a 16-byte step, and the whole search for needles under 2
    // bytes or on other processors.
    const void* found = memmem(base + from, size - from, needle.data(), length);
    return found == nullptr ? npos : static_cast<size_t>(static_cast<const char*>(found) - base);
}

// Only the first link in the text is tried; when its id is not a package, later links are not
// looked at. The id runs to the first other character, so "details?id=com.example.app&hl=en" gives
// "com.example.app".
std::optional<std::string> packageInText(std::string_view text) {
    const size_t link = text.find(detailsLink);
    if (link == npos)
        return std::nullopt;
    const size_t start = link + detailsLink.size();
    size_t end = start;
    while (end < text.size() && (isPackageCharacter(text[end]) || text[end] == '.'))
        ++end;
    std::string_view run = text.substr(start, end - start);
    if (!isPackage(run))
        return std::nullopt;
    return std::string(run);
}

}  // namespace

std::string text(std::string_view body) {
    // Nearly every page is well-formed: checking that first is many times faster than repairing.
    if (AnswerJSON::isUTF8(body))
        return std::string(body);
    return repairedUTF8(body);
}

std::optional<std::string_view> blockText(std::string_view key, std::string_view page) {
    // The closing quote is part of the marker, so the key "ds:5" does not match a block named
    // "ds:50".
    std::string marker = "AF_initDataCallback({key: '";
    marker += key;
    marker += '\'';
    size_t start = findFrom(page, marker, 0);
    // Moves start just past "data:", which is 5 bytes long. A missing piece leaves npos, which
    // carries through to the one test of end.
    if (start != npos)
        start = page.find("data:", start + marker.size());
    if (start != npos)
        start += 5;
    const size_t end = start == npos ? npos : findFrom(page, blockEnd, start);
    if (end == npos)
        return std::nullopt;
    return page.substr(start, end - start);
}

AnswerJSON::Value dataBlock(std::string_view key, std::string_view page) {
    return dataBlock(key, page, blockText(key, page));
}

AnswerJSON::Value dataBlock(std::string_view key, std::string_view page,
                            std::optional<std::string_view> found) {
    if (!found) {
        // Looked for only when the block is missing, so an app text that quotes such an error does
        // not spoil a good page.
        if (auto status = serverError(page))
            throw ParseError::serverError(*status);
        throw ParseError::missing(std::string(key));
    }
    std::optional<AnswerJSON::Value> value = AnswerJSON::parse(*found, maximumDepth);
    if (!value)
        throw ParseError::malformed("not JSON");
    return std::move(*value);
}

bool isUTF8Around(std::string_view page, std::optional<std::string_view> found) {
    if (!found)
        return AnswerJSON::isUTF8(page);
    // found must be a view into page: the subtraction is only defined for two pointers into the
    // same text.
    const auto start = static_cast<size_t>(found->data() - page.data());
    return AnswerJSON::isUTF8(page.substr(0, start)) &&
           AnswerJSON::isUTF8(page.substr(start + found->size()));
}

std::optional<int64_t> serverError(std::string_view page) {
    constexpr std::string_view lead = "Error 5";
    for (size_t at = page.find(lead); at != npos; at = page.find(lead, at + 1)) {
        const size_t digits = at + lead.size();
        // Four characters must follow the lead: two digits, a space and "(". Later finds would be
        // even nearer the end, so the search can stop.
        if (page.size() - digits < 4)
            return std::nullopt;
        // "Error 503 (" gives 500 + 0 * 10 + 3 = 503, while "Error 503 on" is passed over.
        if (isASCIIDigit(page[digits]) && isASCIIDigit(page[digits + 1]) && page[digits + 2] == ' ' &&
            page[digits + 3] == '(')
            return 500 + (page[digits] - '0') * 10 + (page[digits + 1] - '0');
    }
    return std::nullopt;
}

// Gives the first package in reading order. Only strings are read and only arrays entered, so a
// link inside an object is not seen.
std::optional<std::string> firstDetailsPackage(const AnswerJSON::Value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return packageInText(value->view());
    if (!value->is_array())
        return std::nullopt;
    // Depth first without recursion: a page cannot nest deep enough to exhaust the stack.
    std::vector<std::pair<const AnswerJSON::Value*, size_t>> path{{value, 0}};
    while (!path.empty()) {
        auto& [array, next] = path.back();
        if (next >= array->size()) {
            path.pop_back();
            continue;
        }
        // The index moves on before path grows, since emplace_back may move the entries and leave
        // array and next dangling. element stays good, as it lies in the parsed value, not in
        // path.
        const AnswerJSON::Value& element = (*array)[next++];
        if (element.is_string()) {
            if (auto package = packageInText(element.view()))
                return package;
        } else if (element.is_array()) {
            path.emplace_back(&element, 0);
        }
    }
    return std::nullopt;
}

// Needs a letter first and at least two pieces of letters, digits or underscores, split by points:
// "com.app" and "com.2app" pass; "com", "com..app" and "com.app." do not.
bool isPackage(std::string_view text) {
    if (text.empty() || !isASCIILetter(text.front()))
        return false;
    size_t pieces = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        std::string_view piece = text.substr(start, dot == npos ? npos : dot - start);
        if (piece.empty())
            return false;
        for (char c : piece) {
            if (!isPackageCharacter(c))
                return false;
        }
        ++pieces;
        if (dot == npos)
            break;
        start = dot + 1;
    }
    return pieces >= 2;
}

// Accepts the term alone, the term before or after one of the separators, or the term followed by
// ", " and one last part that names google play. Both sides are normalized first, so like is
// compared with like.
bool titleMatches(std::string_view title, std::string_view term) {
    const std::string t = TermMatching::normalized(title);
    const std::string q = TermMatching::normalized(term);
    if (t == q)
        return true;
    for (std::string_view separator : titleSeparators) {
        if (t.size() < q.size() + separator.size())
            continue;
        std::string_view whole = t;
        if (whole.starts_with(q) && whole.substr(q.size()).starts_with(separator))
            return true;
        if (whole.ends_with(q) && whole.substr(0, whole.size() - q.size()).ends_with(separator))
            return true;
    }
    std::string_view whole = t;
    if (whole.starts_with(q) && whole.substr(q.size()).starts_with(", ")) {
        std::string_view rest = whole.substr(q.size() + 2);
        // A second ", " means the term may be only the start of a longer one: for "chess", a
        // normalized title "chess, go, apps on google play" is refused.
        return rest.find(", ") == npos && rest.find("google play") != npos;
    }
    return false;
}

std::optional<std::string> searchedTerm(std::string_view page) {
    std::optional<std::string> title = HTMLText::title(page);
    if (!title)
        return std::nullopt;
    // The rightmost separator of any kind is the cut, so a separator inside the term itself is
    // kept. With none found the title is given back uncut.
    size_t cut = npos;
    for (std::string_view separator : titleSeparators) {
        const size_t last = title->rfind(separator);
        if (last != npos && (cut == npos || last > cut))
            cut = last;
    }
    if (cut == npos)
        return title;
    return title->substr(0, cut);
}

std::optional<std::string> declaredLanguage(std::string_view page) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The first "<html" followed by a blank or the tag's end, in any case.
    size_t start = npos;
    for (size_t at = page.find('<'); at != npos && at + 5 <= page.size(); at = page.find('<', at + 1)) {
        std::string name;
        for (size_t index = at + 1; index < at + 5; ++index)
            name += lower(page[index]);
        const char next = at + 5 < page.size() ? page[at + 5] : '>';
        if (name == "html" && (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r')) {
            start = at + 5;
            break;
        }
    }
    if (start == npos)
        return std::nullopt;
    const size_t end = page.find('>', start);
    // The lowered copy also lowers the value, so "pt-BR" comes back as "pt-br".
    std::string tag;
    for (char c : page.substr(start, end == npos ? npos : end - start))
        tag += lower(c);
    for (size_t at = tag.find("lang"); at != npos; at = tag.find("lang", at + 4)) {
        const char before = at == 0 ? ' ' : tag[at - 1];
        // A blank must stand before the name, so the "lang" in "xml:lang" or "hreflang" is not
        // taken.
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r')
            continue;
        size_t value = at + 4;
        while (value < tag.size() && tag[value] == ' ')
            ++value;
        if (value >= tag.size() || tag[value] != '=')
            continue;
        ++value;
        while (value < tag.size() && tag[value] == ' ')
            ++value;
        if (value >= tag.size())
            return std::nullopt;
        // A quoted value runs to the same quote, an unquoted one to a space or "/"; either also
        // stops where the tag does.
        const char quote = tag[value];
        const bool quoted = quote == '"' || quote == '\'';
        const size_t from = quoted ? value + 1 : value;
        size_t to = from;
        while (to < tag.size() && (quoted ? tag[to] != quote : tag[to] != ' ' && tag[to] != '/'))
            ++to;
        std::string language = tag.substr(from, to - from);
        if (language.empty())
            return std::nullopt;
        return language;
    }
    return std::nullopt;
}

}  // namespace quorvel::PlayPage
