/*
 * Chooses between an English and a French wording through pick, except in addApp, which forwards
 * to Apps so that its wording lives in one place.
 */
#include "QuorvelCore/Strings/Sidebar.h"

#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Sidebar {

std::string proposeListing() {
    return pick("Propose a Listing", "Proposer une fiche");
}

std::string settings() {
    return pick("Settings", "Réglages");
}

std::string addApp() {
    return Apps::addApp();
}

}  // namespace quorvel::Strings::Sidebar
