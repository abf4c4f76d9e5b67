#include "QuorvelCore/Strings/Settings.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Settings {

std::string languageSystem() {
    return pick("System", "Comme le PC");
}

}  // namespace quorvel::Strings::Settings
