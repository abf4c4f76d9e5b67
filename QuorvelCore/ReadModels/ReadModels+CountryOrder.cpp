#include "QuorvelCore/ReadModels/ReadModels+CountryOrder.h"

#include <cstddef>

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

}  // namespace quorvel::ReadModels
