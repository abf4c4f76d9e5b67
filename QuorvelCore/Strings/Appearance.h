#pragma once
// The labels of the window's appearance choices on the settings side.
#include <string>

namespace quorvel::Strings::Settings {

// The same text as languageSystem: "System" / "Comme le PC".
std::string appearanceSystem();
std::string appearanceLight();
std::string appearanceDark();

}  // namespace quorvel::Strings::Settings
