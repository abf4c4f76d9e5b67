#pragma once
// The notice of a page that another platform's build does not have yet.
#include <string>

namespace quorvel::Strings::WindowsPort {

std::string notYet();

}  // namespace quorvel::Strings::WindowsPort
