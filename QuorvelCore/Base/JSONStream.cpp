#include "QuorvelCore/Base/JSONStream.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

namespace {

// nlohmann's own text for a string, the slow path for text that is not valid UTF-8 (its bad bytes
// become U+FFFD exactly as the library replaces them).
void writeRepairedString(std::string& out, std::string_view text, const JSONStyle& style) {
    std::string quoted = JSON(std::string(text)).dump(-1, ' ', false, JSON::error_handler_t::replace);
    if (!style.escapeSlashes) {
        out += quoted;
        return;
    }
    for (char c : quoted) {
        if (c == '/')
            out += '\\';
        out += c;
    }
}

// What a byte needs in a string: nothing, an escape, a check of the whole text (the first byte of
// a multi-byte sequence), or an escape only when the style asks ("/").
enum class ByteNeed : unsigned char { plain, escape, check, slash };

constexpr std::array<ByteNeed, 256> byteNeeds = [] {
    std::array<ByteNeed, 256> needs{};
    for (int c = 0; c < 0x20; ++c)
        needs[c] = ByteNeed::escape;
    needs['"'] = ByteNeed::escape;
    needs['\\'] = ByteNeed::escape;
    needs['/'] = ByteNeed::slash;
    for (int c = 0x80; c < 0x100; ++c)
        needs[c] = ByteNeed::check;
    return needs;
}();

constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;

// The bytes of a word of eight that need a look: below 0x20, quote, backslash and slash, and those
// above 0x7F while the text is not checked. (A marked byte may mark the ones above it too.)
[[gnu::always_inline]] inline uint64_t busyBytes(uint64_t word, bool checked) {
    auto zeroByte = [](uint64_t w) { return (w - ones) & ~w & highs; };
    const uint64_t busy = ((word - ones * 0x20) & ~word & highs) | zeroByte(word ^ (ones * '"')) |
                          zeroByte(word ^ (ones * '\\')) | zeroByte(word ^ (ones * '/'));
    return checked ? busy : busy | (word & highs);
}

[[gnu::always_inline]] inline uint64_t wordAt(const char* data) {
    uint64_t word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

// How many bytes from the start need nothing at all: for most texts, every one. A text of eight
// bytes or more ends with a word that overlaps the one before it.
size_t plainPrefix(const char* data, size_t size) {
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        if (busyBytes(wordAt(data + i), false))
            return i;
    if (i == size)
        return size;
    if (size >= 8)
        return busyBytes(wordAt(data + size - 8), false) ? i : size;
    while (i < size && byteNeeds[static_cast<unsigned char>(data[i])] == ByteNeed::plain)
        ++i;
    return i;
}

// A short text that needs nothing, quoted between `before` and `after` (none when 0) in one append;
// false, writing nothing, for any other text.
bool appendPlain(std::string& out, char before, std::string_view text, char after) {
    char buffer[64];
    if (text.size() > sizeof buffer - 4 || plainPrefix(text.data(), text.size()) != text.size())
        return false;
    char* next = buffer;
    if (before)
        *next++ = before;
    *next++ = '"';
    std::memcpy(next, text.data(), text.size());
    next += text.size();
    *next++ = '"';
    if (after)
        *next++ = after;
    out.append(buffer, static_cast<size_t>(next - buffer));
    return true;
}

}  // namespace

// The library's escapes: the short forms, \u00xx (lower-case) for other control characters, and
// every other byte as it is; "/" only when the style asks. Text with bytes above 0x7F is checked
// once, from the first of them (what comes before it is ASCII).
void JSONText::appendString(std::string& out, std::string_view text, const JSONStyle& style) {
    static constexpr char hex[] = "0123456789abcdef";
    const char* data = text.data();
    const size_t plain = plainPrefix(data, text.size());
    const size_t mark = out.size();
    out += '"';
    if (plain == text.size()) {
        out.append(data, text.size());
        out += '"';
        return;
    }
    bool checked = false;
    size_t start = 0;
    for (size_t i = plain; i < text.size(); ++i) {
        // Eight plain bytes at a time.
        while (i + 8 <= text.size() && !busyBytes(wordAt(data + i), checked))
            i += 8;
        if (i >= text.size())
            break;
        const auto c = static_cast<unsigned char>(data[i]);
        const ByteNeed need = byteNeeds[c];
        if (need == ByteNeed::plain)
            continue;
        if (need == ByteNeed::check) {
            if (!checked) {
                if (!isValidUTF8(text.substr(i))) {
                    out.resize(mark);
                    writeRepairedString(out, text, style);
                    return;
                }
                checked = true;
            }
            continue;
        }
        if (need == ByteNeed::slash && !style.escapeSlashes)
            continue;
        out.append(data + start, i - start);
        start = i + 1;
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '/':
                out += "\\/";
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(data + start, text.size() - start);
    out += '"';
}

namespace {

template <typename Integer>
void appendDigits(std::string& out, Integer value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

}  // namespace

void JSONText::appendInteger(std::string& out, int64_t value) {
    appendDigits(out, value);
}

void JSONText::appendInteger(std::string& out, uint64_t value) {
    appendDigits(out, value);
}

void JSONText::appendReal(std::string& out, double value, const JSONStyle& style) {
    if (!std::isfinite(value)) {
        if (style.refuseNonFinite)
            throw JSONError("a number that is not finite");
        out += "null";
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(end - buffer));
}

void JSONStream::beginObject(size_t) {
    separate();
    out_ += '{';
    comma_ = false;
}

void JSONStream::endObject() {
    out_ += '}';
    comma_ = true;
}

void JSONStream::beginArray(size_t) {
    separate();
    out_ += '[';
    comma_ = false;
}

void JSONStream::endArray() {
    out_ += ']';
    comma_ = true;
}

void JSONStream::key(std::string_view name) {
    if (!appendPlain(out_, comma_ ? ',' : 0, name, ':')) {
        separate();
        JSONText::appendString(out_, name, style_);
        out_ += ':';
    }
    comma_ = false;
}

void JSONStream::value(std::string_view text) {
    if (!appendPlain(out_, comma_ ? ',' : 0, text, 0)) {
        separate();
        JSONText::appendString(out_, text, style_);
    }
    comma_ = true;
}

void JSONStream::value(int64_t number) {
    separate();
    JSONText::appendInteger(out_, number);
    comma_ = true;
}

void JSONStream::value(uint64_t number) {
    separate();
    JSONText::appendInteger(out_, number);
    comma_ = true;
}

void JSONStream::value(double number) {
    separate();
    JSONText::appendReal(out_, number, style_);
    comma_ = true;
}

void JSONStream::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    comma_ = true;
}

void JSONStream::value(std::nullptr_t) {
    separate();
    out_ += "null";
    comma_ = true;
}

}  // namespace quorvel
