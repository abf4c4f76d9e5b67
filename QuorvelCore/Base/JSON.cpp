#include "QuorvelCore/Base/JSON.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel {

namespace {

// nlohmann's own text for a string, the slow path for text that is not valid UTF-8 (its bad bytes
// become U+FFFD exactly as the library replaces them).
void writeRepairedString(std::string& out, const std::string& text, const JSONStyle& style) {
    std::string quoted = JSON(text).dump(-1, ' ', false, JSON::error_handler_t::replace);
    if (!style.escapeSlashes) {
        out += quoted;
        return;
    }
    for (char c : quoted) {
        if (c == '/') out += '\\';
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

// The library's escapes: the short forms, \u00xx (lower-case) for other control characters, and
// every other byte as it is; "/" only when the style asks. Text with bytes above 0x7F is checked
// once, on the first of them.
void writeString(std::string& out, const std::string& text, const JSONStyle& style) {
    static constexpr char hex[] = "0123456789abcdef";
    const char* data = text.data();
    const size_t mark = out.size();
    out += '"';
    bool checked = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Eight plain bytes at a time: none below 0x20, no quote, backslash or slash, and no byte
        // above 0x7F before the text has been checked.
        while (i + 8 <= text.size()) {
            uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
            auto zeroByte = [](uint64_t w) { return (w - ones) & ~w & highs; };
            uint64_t busy = ((word - ones * 0x20) & ~word & highs) | zeroByte(word ^ (ones * '"')) |
                            zeroByte(word ^ (ones * '\\')) | zeroByte(word ^ (ones * '/'));
            if (!checked)
                busy |= word & highs;
            if (busy)
                break;
            i += 8;
        }
        if (i >= text.size())
            break;
        const auto c = static_cast<unsigned char>(data[i]);
        const ByteNeed need = byteNeeds[c];
        if (need == ByteNeed::plain)
            continue;
        if (need == ByteNeed::check) {
            if (!checked) {
                if (!isValidUTF8(text)) {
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
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(data + start, text.size() - start);
    out += '"';
}

template <typename Integer>
void writeInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

// The library's shortest round-trip form ("2.5", "1e+20", "-0.0"); null for what is not finite.
void writeReal(std::string& out, double value, const JSONStyle& style) {
    if (!std::isfinite(value)) {
        if (style.refuseNonFinite) throw JSONError("a number that is not finite");
        out += "null";
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(end - buffer));
}

void newline(std::string& out, const JSONStyle& style, int depth) {
    if (!style.pretty) return;
    out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

void writeValue(std::string& out, const JSON& value, const JSONStyle& style, int depth) {
    switch (value.type()) {
        case JSON::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            // The object's own storage is already in declared order; only sorting needs a list.
            const auto& members = value.get_ref<const JSON::object_t&>();
            auto writeMember = [&](bool first, const std::string& key, const JSON& member) {
                if (!first) out += ',';
                newline(out, style, depth + 1);
                writeString(out, key, style);
                out += style.pretty ? " : " : ":";
                writeValue(out, member, style, depth + 1);
            };
            out += '{';
            if (style.keys == JSONStyle::Keys::sorted) {
                std::vector<const JSON::object_t::value_type*> sorted;
                sorted.reserve(members.size());
                for (const auto& member : members) sorted.push_back(&member);
                std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
                for (size_t i = 0; i < sorted.size(); ++i) writeMember(i == 0, sorted[i]->first, sorted[i]->second);
            } else {
                bool first = true;
                for (const auto& member : members) {
                    writeMember(first, member.first, member.second);
                    first = false;
                }
            }
            newline(out, style, depth);
            out += '}';
            return;
        }
        case JSON::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                newline(out, style, depth + 1);
                writeValue(out, element, style, depth + 1);
            }
            newline(out, style, depth);
            out += ']';
            return;
        }
        case JSON::value_t::string:
            writeString(out, value.get_ref<const std::string&>(), style);
            return;
        case JSON::value_t::number_float:
            writeReal(out, value.get<double>(), style);
            return;
        case JSON::value_t::number_integer:
            writeInteger(out, value.get<int64_t>());
            return;
        case JSON::value_t::number_unsigned:
            writeInteger(out, value.get<uint64_t>());
            return;
        case JSON::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case JSON::value_t::null:
            out += "null";
            return;
        default:
            out += value.dump();
            return;
    }
}

}  // namespace

std::string writeJSON(const JSON& value, JSONStyle style) {
    std::string out;
    writeValue(out, value, style, 0);
    return out;
}

JSON parseJSON(std::string_view text) {
    try {
        return JSON::parse(text.begin(), text.end());
    } catch (const JSON::exception& e) {
        // parse_error, and out_of_range for a number too large for a double ("1e999").
        throw JSONError(e.what());
    }
}

}  // namespace quorvel
