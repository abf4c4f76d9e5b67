/*
 * Turns a problem with a systemd unit into one short sentence for the user, switching on its kind
 * and handing pick the English and French texts.
 */
#include "QuorvelCore/Strings/LaunchAgent.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Errors {

std::string launchAgent(const LaunchAgentProblem& error) {
    switch (error.kind) {
        case LaunchAgentProblem::Kind::badTime:
            return pick("that time doesn’t exist", "cette heure n'existe pas");
        case LaunchAgentProblem::Kind::launchctl:
        case LaunchAgentProblem::Kind::notLoaded:
            // Leaves the switch for the shared text below; a value outside the enumerators would
            // end there too.
            break;
    }
    return pick(
        "Linux refused to start it: check that your user’s systemd is running (systemctl --user status)",
        "Linux a refusé de le lancer : vérifie que le systemd de ton utilisateur tourne (systemctl --user "
        "status)");
}

}  // namespace quorvel::Strings::Errors
