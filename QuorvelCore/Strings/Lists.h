#pragma once
// The toggle under a long list that shows the rest of it or folds it again.
#include <cstdint>
#include <string>

namespace quorvel::Strings::Lists {

// "Show All 12" in English; the French count stands in parentheses: "Tout afficher (12)".
std::string showAll(int64_t count);
std::string showLess();

}  // namespace quorvel::Strings::Lists
