#include "QuorvelCore/Base/JSON.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {

void writeString(std::string& out, const std::string& text, const JSONStyle& style) {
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
            std::vector<std::pair<const std::string*, const JSON*>> members;
            members.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) members.emplace_back(&it.key(), &it.value());
            if (style.keys == JSONStyle::Keys::sorted) {
                std::sort(members.begin(), members.end(),
                          [](const auto& a, const auto& b) { return *a.first < *b.first; });
            }
            out += '{';
            bool first = true;
            for (const auto& [key, member] : members) {
                if (!first) out += ',';
                first = false;
                newline(out, style, depth + 1);
                writeString(out, *key, style);
                out += style.pretty ? " : " : ":";
                writeValue(out, *member, style, depth + 1);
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
            if (style.refuseNonFinite && !std::isfinite(value.get<double>()))
                throw JSONError("a number that is not finite");
            out += value.dump();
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
