/*
 * Gives the measuring command's label in English or French through pick().
 */
#include "QuorvelCore/Strings/Toolbar.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Toolbar {

std::string measureNow() {
    return pick("Measure Now", "Mesurer maintenant");
}

}  // namespace quorvel::Strings::Toolbar
