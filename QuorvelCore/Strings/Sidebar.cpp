#include "QuorvelCore/Strings/Sidebar.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Sidebar {

std::string addApp() {
    return pick("Add an App", "Ajouter une app");
}

std::string findKeywords() {
    return pick("Find Keywords", "Trouver des mots");
}

std::string proposeListing() {
    return pick("Propose a Listing", "Proposer une fiche");
}

std::string settings() {
    return pick("Settings", "Réglages");
}

std::string appearance() {
    return pick("Appearance", "Apparence");
}

}  // namespace quorvel::Strings::Sidebar
