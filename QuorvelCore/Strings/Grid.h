#pragma once
// The keyword table's grid of keywords by country.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Grid {

std::string title();
// "12 keywords · 3 countries": the words are Strings::Count's.
std::string detail(int64_t keywords, int64_t countries);
std::string keyword();
std::string provisional(int64_t search);
std::string notTrackedInCountry();
std::string notTrackedHere();
std::string notInFirst(int64_t depth);
std::string storeCorrects();
std::string paleProvisional();
std::string noMeasureHover();

}  // namespace quorvel::Strings::Grid
