#include "QuorvelCore/Base/JSON.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvel {

namespace {

void newline(std::string& out, const JSONStyle& style, int depth) {
    if (!style.pretty)
        return;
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
                if (!first)
                    out += ',';
                newline(out, style, depth + 1);
                JSONText::appendString(out, key, style);
                out += style.pretty ? " : " : ":";
                writeValue(out, member, style, depth + 1);
            };
            out += '{';
            if (style.keys == JSONStyle::Keys::sorted) {
                std::vector<const JSON::object_t::value_type*> sorted;
                sorted.reserve(members.size());
                for (const auto& member : members)
                    sorted.push_back(&member);
                std::sort(sorted.begin(), sorted.end(),
                          [](const auto* a, const auto* b) { return a->first < b->first; });
                for (size_t i = 0; i < sorted.size(); ++i)
                    writeMember(i == 0, sorted[i]->first, sorted[i]->second);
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
                if (!first)
                    out += ',';
                first = false;
                newline(out, style, depth + 1);
                writeValue(out, element, style, depth + 1);
            }
            newline(out, style, depth);
            out += ']';
            return;
        }
        case JSON::value_t::string:
            JSONText::appendString(out, value.get_ref<const std::string&>(), style);
            return;
        case JSON::value_t::number_float:
            JSONText::appendReal(out, value.get<double>(), style);
            return;
        case JSON::value_t::number_integer:
            JSONText::appendInteger(out, value.get<int64_t>());
            return;
        case JSON::value_t::number_unsigned:
            JSONText::appendInteger(out, value.get<uint64_t>());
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

void JSONTree::beginObject(size_t members) {
    JSON& object = slot();
    object = JSON::object();
    object.get_ref<JSON::object_t&>().reserve(members);
    open_.push_back(&object);
}

void JSONTree::beginArray(size_t elements) {
    JSON& array = slot();
    array = JSON::array();
    array.get_ref<JSON::array_t&>().reserve(elements);
    open_.push_back(&array);
}

JSON& JSONTree::slot() {
    if (open_.empty())
        return root_;
    JSON& open = *open_.back();
    if (open.is_object()) {
        auto& members = open.get_ref<JSON::object_t&>();
        members.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key_)),
                             std::forward_as_tuple());
        return members.back().second;
    }
    auto& elements = open.get_ref<JSON::array_t&>();
    elements.emplace_back();
    return elements.back();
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
