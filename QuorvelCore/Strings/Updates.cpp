/*
 * Gives the update-check command's label, ellipsis included, in English or French.
 */
#include "QuorvelCore/Strings/Updates.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Updates {

std::string checkForUpdates() {
    return pick("Check for Updates…", "Rechercher les mises à jour…");
}

}  // namespace quorvel::Strings::Updates
