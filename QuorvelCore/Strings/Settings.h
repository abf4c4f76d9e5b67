#pragma once
// Texts of the settings page.
#include <string>

namespace quorvel::Strings::Settings {

// The language choice that follows the system's language.
std::string languageSystem();

}  // namespace quorvel::Strings::Settings
