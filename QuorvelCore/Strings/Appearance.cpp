#include "QuorvelCore/Strings/Appearance.h"

#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Settings.h"

namespace quorvel::Strings::Settings {

std::string appearanceSystem() {
    return languageSystem();
}

std::string appearanceLight() {
    return pick("Light", "Clair");
}

std::string appearanceDark() {
    return pick("Dark", "Sombre");
}

}  // namespace quorvel::Strings::Settings
