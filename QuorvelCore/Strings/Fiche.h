#pragma once
// Texts of the listing sheet of the one-country market page.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Strings::Fiche {

std::string title();
std::string readOn(std::string_view day);
std::string over(int64_t limit);
std::string missing();
std::string missingHelp();

}  // namespace quorvel::Strings::Fiche
