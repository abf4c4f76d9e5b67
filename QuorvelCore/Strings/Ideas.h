#pragma once
// Texts of the keyword ideas page.
#include <string>

namespace quorvel::Strings::Ideas {

std::string country();
std::string track();

}  // namespace quorvel::Strings::Ideas
