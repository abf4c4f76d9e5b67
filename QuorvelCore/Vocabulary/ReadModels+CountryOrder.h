#pragma once
// The one order in which lists of countries are shown: the 19 countries of countryOrder first, in
// that order, then every other code in ascending byte order. Codes are compared exactly as written
// (no case folding); the system's codes are lower case.
#include <algorithm>
#include <array>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ReadModels {

inline constexpr std::array<std::string_view, 19> countryOrder = {
    "us", "fr", "de", "gb", "it", "es", "br", "jp", "kr", "ru",
    "tr", "ca", "au", "mx", "nl", "pt", "be", "ch", "at",
};

// Strict weak order of the country order: both listed, the earlier list position first; one
// listed, that one first; neither, the smaller text first. A code is never before itself.
bool countryPrecedes(std::string_view a, std::string_view b);

// The distinct codes of `codes` in the country order.
std::vector<std::string> inCountryOrder(std::vector<std::string> codes);

// The distinct codes of `codes` as a list in the country order.
template <std::ranges::input_range Codes>
std::vector<std::string> sortedCountries(const Codes& codes) {
    std::vector<std::string> list;
    for (const auto& code : codes)
        list.emplace_back(code);
    return inCountryOrder(std::move(list));
}

}  // namespace quorvel::ReadModels
