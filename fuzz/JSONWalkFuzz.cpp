// Walking parsed JSON by position, the way the store readers take apart their answers, on whatever
// value the bytes parse to, as either value type.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONPath.h"
#include "QuorvelCore/Base/ParseError.h"

using namespace quorvel;
using Fuzz::check;

namespace {

// Deep enough for any store answer; bounds the work on inputs such as "[[[[...".
constexpr size_t maxDepth = 64;

template <typename V>
void walk(const V& value, size_t depth) {
    check(JSONPath::at(value) == (value.is_null() ? nullptr : &value),
          "no positions is not the value itself");

    try {
        const auto& elements = JSONPath::array(value, "value");
        if constexpr (std::is_same_v<V, AnswerJSON::Value>)
            check(value.is_array() && &elements == &value, "array() answered a non-array or a copy");
        else
            check(value.is_array() && &elements == &value.template get_ref<const typename V::array_t&>(),
                  "array() answered a non-array or a copy");
    } catch (const ParseError&) {
        check(!value.is_array(), "array() refused an array");
    }

    if (!value.is_array()) {
        check(JSONPath::at(value, 0) == nullptr, "a position into a non-array");
    } else {
        const int64_t count = static_cast<int64_t>(value.size());
        for (int64_t position :
             {int64_t{-1}, count, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()})
            check(JSONPath::at(value, position) == nullptr, "a position outside the array");
        for (int64_t position = 0; position < count; ++position) {
            const V& element = value[static_cast<size_t>(position)];
            const V* reached = JSONPath::at(value, position);
            check(reached == (element.is_null() ? nullptr : &element),
                  "a position reached the wrong element");
            // Two steps at once go where one step and then another go.
            const V* deeper = JSONPath::at(value, position, 0);
            check(deeper == (reached ? JSONPath::at(*reached, 0) : nullptr),
                  "two steps differ from one and one");
        }
        // Positions of other integer types: unsigned, narrow, and one that does not fit int64_t.
        check(JSONPath::at(value, std::numeric_limits<uint64_t>::max()) == nullptr, "huge unsigned position");
        if (count > 0)
            check(JSONPath::at(value, uint8_t{0}) == JSONPath::at(value, 0), "narrow position differs");
    }

    if (depth == maxDepth)
        return;
    if (value.is_array() || value.is_object()) {
        for (const auto& element : value)
            walk(element, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JSON value;
    try {
        value = parseJSON(Fuzz::bytes(data, size));
    } catch (const JSONError&) {
        return 0;
    }
    // parseJSON builds its own tree from the parser's events: within its limits it is the library's.
    const std::string_view text = Fuzz::bytes(data, size);
    const JSON reference = JSON::parse(text.begin(), text.end());
    check(value.dump() == reference.dump(), "parseJSON read another tree than the library");
    walk(value, 0);
    if (const std::optional<AnswerJSON::Value> mapped = AnswerJSON::parse(Fuzz::bytes(data, size)))
        walk(*mapped, 0);
    return 0;
}
