#include "QuorvelCore/Base/TextFolding.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

#include "QuorvelCore/Base/ICUError.h"

namespace quorvel {

namespace {

icu::UnicodeString fromUTF8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The ICU normalizer singletons are immutable and safe to share between threads.
using NormalizerGetter = const icu::Normalizer2* (*)(UErrorCode&);

const icu::Normalizer2& normalizer(NormalizerGetter get) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = get(status);
    if (U_SUCCESS(status) && n == nullptr)
        status = U_MISSING_RESOURCE_ERROR;
    ICUError::check(status, ICUError::Kind::unavailable, "normaliser");
    return *n;
}

const icu::Normalizer2& nfc() {
    return normalizer(&icu::Normalizer2::getNFCInstance);
}
const icu::Normalizer2& nfd() {
    return normalizer(&icu::Normalizer2::getNFDInstance);
}
const icu::Normalizer2& nfkc() {
    return normalizer(&icu::Normalizer2::getNFKCInstance);
}

icu::UnicodeString normalize(const icu::Normalizer2& n, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = n.normalize(text, status);
    ICUError::check(status, ICUError::Kind::failed, "normalisation");
    return out;
}

// Full-width and half-width forms (decomposition types <wide> and <narrow>) to their ordinary forms.
icu::UnicodeString widthFolded(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        int32_t type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString mapped;
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkc().getRawDecomposition(c, mapped)) {
            out += mapped;
        } else {
            out.append(c);
        }
    }
    return out;
}

// Canonical decomposition, then every nonspacing mark left out.
icu::UnicodeString withoutDiacritics(const icu::UnicodeString& text) {
    icu::UnicodeString decomposed = normalize(nfd(), text);
    icu::UnicodeString out;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            out.append(c);
    }
    return out;
}

// The text without the code points that `blank` accepts at either end; an ill-formed byte is never
// blank.
template <typename Blank>
std::string_view trimmedWhere(std::string_view text, Blank blank) {
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(text.data(), next, length, c);
        if (c < 0 || !blank(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(text.data(), start, previous, c);
        if (c < 0 || !blank(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string lowercased(std::string_view text) {
    // ASCII text lower-cases the same way in every locale: skip ICU for the common case.
    if (isASCII(text))
        return asciiLowercased(text);
    icu::UnicodeString u = fromUTF8(text);
    u.toLower(icu::Locale::getRoot());
    return toUTF8(u);
}

std::string uppercased(std::string_view text) {
    icu::UnicodeString u = fromUTF8(text);
    u.toUpper(icu::Locale::getRoot());
    return toUTF8(u);
}

std::string folded(std::string_view text) {
    // ASCII has no width forms, no marks and nothing to compose, and folds its case as it
    // lower-cases: a large account folds tens of thousands of keywords at each start.
    if (isASCII(text))
        return asciiLowercased(text);
    icu::UnicodeString u = normalize(nfc(), fromUTF8(text));
    u = widthFolded(u);
    u.foldCase(U_FOLD_CASE_DEFAULT);
    u = withoutDiacritics(u);
    return toUTF8(normalize(nfc(), u));
}

std::string composed(std::string_view text) {
    // ASCII is composed already; most keywords are, and a scale sorts thousands of them.
    if (isASCII(text))
        return std::string(text);
    return toUTF8(normalize(nfc(), fromUTF8(text)));
}

int composedOrder(std::string_view a, std::string_view b) {
    if (isASCII(a) && isASCII(b)) {
        const int order = a.compare(b);
        return (order > 0) - (order < 0);
    }
    const std::string ca = composed(a);
    const std::string cb = composed(b);
    return ca < cb ? -1 : (cb < ca ? 1 : 0);
}

std::string trimmingWhitespace(std::string_view text) {
    return std::string(trimmedWhere(text, [](UChar32 c) { return u_isUWhiteSpace(c) != 0; }));
}

std::string_view trimmedHorizontally(std::string_view text) {
    return trimmedWhere(text, [](UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; });
}

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace quorvel
