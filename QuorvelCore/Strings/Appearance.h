#pragma once
// The labels of the window's appearance choices on the settings side.
#include <string>

#include "QuorvelCore/Vocabulary/AppearanceChoice.h"

namespace quorvel {

// The choice's label in the interface language.
std::string label(AppearanceChoice choice);

}  // namespace quorvel

namespace quorvel::Strings::Settings {

// The same text as languageSystem: "System" / "Comme le PC".
std::string appearanceSystem();
std::string appearanceLight();
std::string appearanceDark();

}  // namespace quorvel::Strings::Settings
