#pragma once
// Mixing the hashes of a record's fields, in declaration order, for the std::hash of value records.
#include <cstddef>
#include <functional>

namespace quorvel {

template <typename T>
void hashCombine(size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename... Fields>
size_t hashFields(const Fields&... fields) {
    size_t seed = 0;
    (hashCombine(seed, fields), ...);
    return seed;
}

}  // namespace quorvel
