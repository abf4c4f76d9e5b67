#include "QuorvelCore/Strings/LaunchAgent.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Errors {

std::string launchAgent(const LaunchAgent::Error& error) {
    switch (error.kind()) {
        case LaunchAgent::Error::Kind::badTime:
            return pick("that time doesn’t exist", "cette heure n'existe pas");
        case LaunchAgent::Error::Kind::launchctl:
        case LaunchAgent::Error::Kind::notLoaded:
            break;
    }
    return pick(
        "Linux refused to start it: check that Keldra is allowed in System Settings › General › Login Items",
        "Linux a refusé de le lancer : vérifie qu'Keldra est autorisé dans Réglages Système › Général › "
        "Ouverture");
}

}  // namespace quorvel::Strings::Errors
