#pragma once
// JSON texts nested deep or holding many names, for the lines a peer may send past what the readers
// take (maxJSONDepth and maxJSONMembers, QuorvelCore/Base/JSON.h), and for ones just within it.
#include <cstddef>
#include <string>

namespace quorvel::testing::outsized {

// `levels` arrays, each inside the one around it: "[[[]]]" for 3.
inline std::string arrays(size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// `levels` objects, each the member "a" of the one around it: {"a":{"a":{}}} for 3.
inline std::string objects(size_t levels) {
    std::string text;
    text.reserve(levels * 6);
    for (size_t level = 1; level < levels; ++level)
        text += "{\"a\":";
    text += "{}";
    text.append(levels - 1, '}');
    return text;
}

// One object of `count` members, "n0":0 to "n<count-1>":<count-1>.
inline std::string names(size_t count) {
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += "\"n" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

}  // namespace quorvel::testing::outsized
