#pragma once
// The JSON value tree of the system and its one writer.
//
// Values are nlohmann::ordered_json so that objects keep the order their fields were set in; the
// writer can sort keys instead, and writes text by the rules of JSONText (JSONStream.h). Reading goes
// through parseJSON, which turns a syntax error, or a document nested too deep or too wide, into
// JSONError. Records put their optional fields through putOptional, which leaves empty ones out.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSONStream.h"

namespace quorvel {

using JSON = nlohmann::ordered_json;

class JSONError : public Error {
  public:
    using Error::Error;
};

// Writes `value` in the given style. Text that is not valid UTF-8 is written with U+FFFD in place of
// the bad bytes, never thrown. A number that is not finite is written as null, unless the style
// refuses it.
std::string writeJSON(const JSON& value, JSONStyle style = {});

// What parseJSON reads at most: arrays and objects nested 256 deep, and 1,000 names given in any one
// object (a repeated name counts again). Past either, a document is refused before anything deep or
// large is built: copying a tree recurses once per level (a request line of 100,000 brackets ended
// the program), and an object of the value type finds a name by going through all its members, so
// reading one the library's way grows with the square of their count (a line of 100,000 names took
// half a minute). No peer's document comes near either limit; the program's own files may hold
// more names (parseStoredJSON).
constexpr size_t maxJSONDepth = 256;
constexpr size_t maxJSONMembers = 1000;

// Parses a whole document; throws JSONError on malformed input and on a document past the limits
// above.
JSON parseJSON(std::string_view text);
// The same for what the program wrote itself (its preferences, its stored records): nested as deep
// as above at most, but an object may hold any number of names, so a power user's large file keeps
// reading. Still read in time linear in its size.
JSON parseStoredJSON(std::string_view text);

// Sets object[key] to the value when it is present; leaves the key out otherwise.
template <typename T>
void putOptional(JSON& object, const char* key, const std::optional<T>& value) {
    if (value)
        object[key] = *value;
}

// An optional value, or null where the protocol writes an absent one as null (a view not shown, an
// entry of a list).
template <typename T>
JSON orNull(const std::optional<T>& value) {
    return value ? JSON(*value) : JSON(nullptr);
}

// A list of optional values, each absent one written as null.
template <typename T>
JSON withNulls(const std::vector<std::optional<T>>& values) {
    JSON list = JSON::array();
    list.get_ref<JSON::array_t&>().reserve(values.size());
    for (const std::optional<T>& value : values)
        list.push_back(orNull(value));
    return list;
}

// An object built member by member when its keys are distinct literals in the order they are to be
// written: each member goes straight into storage reserved for `members` of them, without the key
// lookup and the regrowth of operator[]. The big views build their rows through it.
class JSONFields {
  public:
    JSONFields(JSON& json, size_t members) : members_((json = JSON::object()).get_ref<JSON::object_t&>()) {
        members_.reserve(members);
    }

    template <typename T>
    JSONFields& add(const char* key, T&& value) {
        members_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<T>(value)));
        return *this;
    }

    // Leaves the key out when the value is absent, as putOptional does.
    template <typename T>
    JSONFields& optional(const char* key, const std::optional<T>& value) {
        if (value)
            add(key, *value);
        return *this;
    }

  private:
    JSON::object_t& members_;
};

// A value tree built through the calls of a JSONStream, so that one function writes a view either
// as text or as a tree. The hints of beginObject and beginArray reserve storage.
class JSONTree : public JSONWriting<JSONTree> {
  public:
    explicit JSONTree(JSON& root) : root_(root) {}

    void beginObject(size_t members = 0);
    void endObject() { open_.pop_back(); }
    void beginArray(size_t elements = 0);
    void endArray() { open_.pop_back(); }
    void key(std::string_view name) { key_ = name; }

    template <typename T>
    void value(const T& v) {
        slot() = v;
    }

  private:
    // Where the next value goes: the root, a member under the last key, or a new element.
    JSON& slot();

    JSON& root_;
    std::vector<JSON*> open_;
    std::string key_;
};

// Reads an optional field: absent and null both give nothing.
template <typename T>
std::optional<T> getOptional(const JSON& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    return found->template get<T>();
}

}  // namespace quorvel
