#pragma once
// The order in which lists of names are shown to people: case ignored, runs of digits compared by
// their numeric value ("App 2" before "App 10"), in the root locale through ICU.
#include <string_view>

namespace quorvel {

// Negative, zero or positive as a sorts before, with, or after b. Ill-formed UTF-8 is read as U+FFFD.
int standardCompare(std::string_view a, std::string_view b);

}  // namespace quorvel
