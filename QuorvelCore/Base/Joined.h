#pragma once
// Texts joined with a separator between them.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline std::string joined(const std::vector<std::string>& items, std::string_view separator = ", ") {
    std::string out;
    for (size_t index = 0; index < items.size(); ++index) {
        if (index > 0)
            out += separator;
        out += items[index];
    }
    return out;
}

}  // namespace quorvel
