#pragma once
// Texts of the rank bands of the one-country market page; each has a form for one keyword and one for
// several.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Bands {

std::string top10();
std::string top50(int64_t upper);
std::string beyond(int64_t cap);
// English has one form; French agrees with the number of keywords.
std::string absent(int64_t cap, int64_t count);
std::string corrected(int64_t count);

}  // namespace quorvel::Strings::Bands
