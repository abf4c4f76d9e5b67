#include "QuorvelCore/Base/HTMLText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUError.h"

namespace quorvel::HTMLText {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t longestEntity = 9;  // characters between "&" and ";"

// Where the grapheme clusters of a UTF-8 text begin. Two neighbouring ASCII bytes are always apart
// (CR LF aside), so ICU is only set up when a position asked about touches a non-ASCII byte: most
// store texts never need it.
class Clusters {
  public:
    explicit Clusters(std::string_view text) : text_(text) {}
    ~Clusters() {
        iterator_.reset();
        if (utext_ != nullptr)
            utext_close(utext_);
    }
    Clusters(const Clusters&) = delete;
    Clusters& operator=(const Clusters&) = delete;

    bool isBoundary(size_t position) {
        if (position == 0 || position >= text_.size())
            return true;
        const auto before = static_cast<unsigned char>(text_[position - 1]);
        const auto after = static_cast<unsigned char>(text_[position]);
        if (before < 0x80 && after < 0x80)
            return !(before == '\r' && after == '\n');
        return iterator().isBoundary(static_cast<int32_t>(position));
    }

    // Whether the byte at `position` is a whole cluster by itself (an "&" with no mark on it).
    bool isAlone(size_t position) { return isBoundary(position) && isBoundary(position + 1); }

    // Whether more than `limit` clusters lie between two boundaries.
    bool moreThan(size_t begin, size_t end, size_t limit) {
        if (end - begin <= limit)
            return false;
        size_t count = 0;
        for (size_t at = begin; at < end; at = next(at)) {
            if (++count > limit)
                return true;
        }
        return false;
    }

  private:
    size_t next(size_t position) {
        const auto here = static_cast<unsigned char>(text_[position]);
        if (here < 0x80 && position + 1 < text_.size() &&
            static_cast<unsigned char>(text_[position + 1]) < 0x80)
            return position + (here == '\r' && text_[position + 1] == '\n' ? 2 : 1);
        if (here < 0x80 && position + 1 == text_.size())
            return position + 1;
        return static_cast<size_t>(iterator().following(static_cast<int32_t>(position)));
    }

    icu::BreakIterator& iterator() {
        if (iterator_)
            return *iterator_;
        // The iterator's offsets are 32-bit; store answers are capped far below that.
        if (text_.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw Error("text too long to split into characters");
        std::unique_ptr<icu::BreakIterator> iterator = Graphemes::splitter();
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUTF8(nullptr, text_.data(), static_cast<int64_t>(text_.size()), &status);
        if (U_SUCCESS(status))
            iterator->setText(utext_, status);
        ICUError::check(status, ICUError::Kind::failed, "character splitter over UTF-8");
        iterator_ = std::move(iterator);
        return *iterator_;
    }

    std::string_view text_;
    UText* utext_ = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator_;
};

// The first position at or after `from` where `mark` stands as a character of its own.
size_t findAlone(std::string_view text, Clusters& clusters, char mark, size_t from) {
    for (size_t at = text.find(mark, from); at != npos; at = text.find(mark, at + 1)) {
        if (clusters.isAlone(at))
            return at;
    }
    return npos;
}

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The code point of a numeric entity's digits, or nothing when they are not an unsigned 32-bit
// number naming a Unicode scalar value.
std::optional<uint32_t> scalar(std::string_view digits, int base) {
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<std::string> character(std::string_view entity) {
    struct Named {
        std::string_view name;
        std::string_view character;
    };
    static constexpr Named named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"},
    };
    for (const auto& entry : named) {
        if (entity == entry.name)
            return std::string(entry.character);
    }

    std::optional<uint32_t> code;
    if (entity.starts_with("#x") || entity.starts_with("#X"))
        code = scalar(entity.substr(2), 16);
    else if (entity.starts_with("#"))
        code = scalar(entity.substr(1), 10);
    if (!code)
        return std::nullopt;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, *code);
    return std::string(bytes, static_cast<size_t>(length));
}

}  // namespace

std::string decodeEntities(std::string_view text) {
    if (text.find('&') == npos)
        return std::string(text);

    Clusters clusters(text);
    std::string decoded;
    decoded.reserve(text.size());
    size_t scan = 0;
    // The first ";" after the latest "&". Both only move forward, so it stays right for every "&"
    // before it, and once there is none there is none for any later "&" either.
    size_t semicolon = 0;
    bool semicolonFound = false;
    for (;;) {
        const size_t ampersand = findAlone(text, clusters, '&', scan);
        if (ampersand == npos) {
            decoded.append(text.substr(scan));
            return decoded;
        }
        decoded.append(text.substr(scan, ampersand - scan));

        if (!semicolonFound || (semicolon != npos && semicolon < ampersand)) {
            semicolon = findAlone(text, clusters, ';', ampersand + 1);
            semicolonFound = true;
        }
        if (semicolon == npos || clusters.moreThan(ampersand + 1, semicolon, longestEntity)) {
            decoded += '&';
            scan = ampersand + 1;
            continue;
        }

        const std::string_view entity = text.substr(ampersand + 1, semicolon - ampersand - 1);
        if (auto decodedCharacter = character(entity))
            decoded += *decodedCharacter;
        else
            decoded.append(text.substr(ampersand, semicolon + 1 - ampersand));
        scan = semicolon + 1;
    }
}

std::optional<std::string> title(std::string_view page) {
    constexpr std::string_view open = "<title";
    constexpr std::string_view close = "</title>";
    const size_t start = page.find(open);
    if (start == npos)
        return std::nullopt;
    const size_t tagEnd = page.find('>', start + open.size());
    if (tagEnd == npos)
        return std::nullopt;
    const size_t end = page.find(close, tagEnd + 1);
    if (end == npos)
        return std::nullopt;
    return decodeEntities(page.substr(tagEnd + 1, end - tagEnd - 1));
}

}  // namespace quorvel::HTMLText
