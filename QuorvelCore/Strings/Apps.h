#pragma once
// Texts of the apps page.
#include <string>

namespace quorvel::Strings::Apps {

std::string title();

}  // namespace quorvel::Strings::Apps
