/*
 * Returns fixed source names, each an English and French pair from which pick takes one.
 */
#include "QuorvelCore/Strings/Sources.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Sources {

std::string appStorePage() {
    return pick("The App Store page", "La page App Store");
}

std::string iTunesAPI() {
    return pick("The iTunes API", "L'API iTunes");
}

}  // namespace quorvel::Strings::Sources
