#pragma once
// Texts of the one-country market page that other groups repeat.
#include <string>

namespace quorvel::Strings::Market {

std::string competition();
std::string rank();

}  // namespace quorvel::Strings::Market
