#pragma once
// Texts of the window's toolbar that other groups repeat.
#include <string>

namespace quorvel::Strings::Toolbar {

std::string measureNow();

}  // namespace quorvel::Strings::Toolbar
