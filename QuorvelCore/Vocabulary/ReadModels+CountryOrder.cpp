#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

#include <cstddef>
#include <utility>

namespace quorvel::ReadModels {

namespace {

// The position in countryOrder, or the list's size for a code that is not in it.
size_t position(std::string_view code) {
    auto found = std::find(countryOrder.begin(), countryOrder.end(), code);
    return static_cast<size_t>(found - countryOrder.begin());
}

}  // namespace

bool countryPrecedes(std::string_view a, std::string_view b) {
    size_t left = position(a);
    size_t right = position(b);
    if (left != right)
        return left < right;
    // Both unlisted (both listed at one position means a == b).
    return left == countryOrder.size() && a < b;
}

std::vector<std::string> inCountryOrder(std::vector<std::string> codes) {
    // Sorted by (position, code), each position looked up once rather than on every comparison: the
    // same order as countryPrecedes, as two codes at one listed position are the same code.
    std::vector<std::pair<size_t, std::string>> keyed;
    keyed.reserve(codes.size());
    for (std::string& code : codes) {
        const size_t at = position(code);
        keyed.emplace_back(at, std::move(code));
    }
    std::sort(keyed.begin(), keyed.end());
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    std::vector<std::string> list;
    list.reserve(keyed.size());
    for (auto& [at, code] : keyed)
        list.push_back(std::move(code));
    return list;
}

}  // namespace quorvel::ReadModels
