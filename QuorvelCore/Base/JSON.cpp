#include "QuorvelCore/Base/JSON.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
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

namespace {

// Builds the tree from the parser's events, the same tree as the library's own reader builds, but
// refuses to open a level past maxJSONDepth or to take a name past maxJSONMembers in one object, so
// that nothing past them is ever built. An open object gathers its members in a list of its own and
// becomes a value once closed: the value's storage holds constant names, so each time it grew it
// copied every member's whole tree, and it finds a name by going through all of them.
class LimitedBuilder {
  public:
    LimitedBuilder(JSON& root, size_t maxMembers) : root_(root), maxMembers_(maxMembers) {}

    bool null() { return value(JSON(nullptr)); }
    bool boolean(bool given) { return value(JSON(given)); }
    bool number_integer(JSON::number_integer_t given) { return value(JSON(given)); }
    bool number_unsigned(JSON::number_unsigned_t given) { return value(JSON(given)); }
    bool number_float(JSON::number_float_t given, const JSON::string_t&) { return value(JSON(given)); }
    // The lexer's buffer, which it empties before the next token: taken, not copied, as a request's
    // text may be a whole file.
    bool string(JSON::string_t& given) { return value(JSON(std::move(given))); }
    bool binary(JSON::binary_t& given) { return value(JSON(std::move(given))); }

    bool start_object(size_t) { return open(true); }
    bool start_array(size_t) { return open(false); }

    // A name given again counts again: it is work all the same.
    bool key(JSON::string_t& name) {
        std::vector<Member>& members = open_.back().members;
        if (members.size() == maxMembers_) {
            refusal_ = "an object of more than " + std::to_string(maxMembers_) + " members";
            return false;
        }
        members.emplace_back(name, JSON());
        return true;
    }

    bool end_object() {
        std::vector<Member>& members = open_.back().members;
        JSON object = JSON::object();
        auto& storage = object.get_ref<JSON::object_t&>();
        storage.reserve(members.size());
        // A name given twice keeps its first place and takes its last value, as in the library. A
        // large object finds the places by hash, so that reading it grows with its size alone; the
        // views are of the names in `storage`, which never moves once reserved.
        const bool hashed = members.size() > 16;
        std::unordered_map<std::string_view, size_t> places;
        for (Member& member : members) {
            auto same = storage.end();
            if (!hashed)
                same = std::ranges::find(storage, member.first, &JSON::object_t::value_type::first);
            else if (const auto found = places.find(member.first); found != places.end())
                same = storage.begin() + static_cast<std::ptrdiff_t>(found->second);
            if (same != storage.end()) {
                same->second = std::move(member.second);
                continue;
            }
            storage.emplace_back(std::move(member.first), std::move(member.second));
            if (hashed)
                places.emplace(storage.back().first, storage.size() - 1);
        }
        open_.pop_back();
        return value(std::move(object));
    }

    bool end_array() {
        JSON array = std::move(open_.back().array);
        open_.pop_back();
        return value(std::move(array));
    }

    template <typename Exception>
    bool parse_error(size_t, const std::string&, const Exception& error) {
        // parse_error, and out_of_range for a number too large for a double ("1e999").
        throw JSONError(error.what());
    }

    // Why the events stopped before the end.
    const std::string& refusal() const { return refusal_; }

  private:
    using Member = std::pair<std::string, JSON>;

    struct Open {
        bool object = false;
        JSON array;                     // an array's elements go straight in: moving a value is cheap
        std::vector<Member> members{};  // an object's, each name as it was given
    };

    bool open(bool object) {
        if (open_.size() == maxJSONDepth) {
            refusal_ = "a document nested more than " + std::to_string(maxJSONDepth) + " deep";
            return false;
        }
        Open& added = open_.emplace_back();
        added.object = object;
        if (!object)
            added.array = JSON::array();
        return true;
    }

    bool value(JSON&& given) {
        if (open_.empty())
            root_ = std::move(given);
        else if (open_.back().object)
            open_.back().members.back().second = std::move(given);
        else
            open_.back().array.get_ref<JSON::array_t&>().push_back(std::move(given));
        return true;
    }

    JSON& root_;
    size_t maxMembers_;
    std::vector<Open> open_;
    std::string refusal_;
};

}  // namespace

namespace {

JSON parsedWithin(std::string_view text, size_t maxMembers) {
    JSON root;
    LimitedBuilder builder(root, maxMembers);
    if (!JSON::sax_parse(text.begin(), text.end(), &builder))
        throw JSONError(builder.refusal());
    return root;
}

}  // namespace

JSON parseJSON(std::string_view text) {
    return parsedWithin(text, maxJSONMembers);
}

JSON parseStoredJSON(std::string_view text) {
    return parsedWithin(text, std::numeric_limits<size_t>::max());
}

}  // namespace quorvel
