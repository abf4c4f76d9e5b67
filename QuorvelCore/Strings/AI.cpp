#include "QuorvelCore/Strings/AI.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::AI {

std::string offline() {
    return pick("No connection: nothing was sent to the agent.",
                "Pas de connexion : rien n'a été envoyé à l'agent.");
}

std::string network(std::string_view detail) {
    return pick(std::string("Network: ") + std::string(detail),
                std::string("Réseau : ") + std::string(detail));
}

std::string unreadable(std::string_view detail) {
    return pick(std::string("The agent’s answer can’t be read: ") + std::string(detail),
                std::string("Réponse de l'agent illisible : ") + std::string(detail));
}

std::string noText() {
    return pick("The agent answered without any text.", "L'agent a répondu sans texte.");
}

std::string truncated() {
    return pick("The agent’s answer was cut off before the end: nothing is kept.",
                "La réponse de l'agent a été coupée avant la fin : rien n'est gardé.");
}

std::string declined() {
    return pick("The agent declined the request: nothing was proposed.",
                "L'agent a décliné la demande : rien n'a été proposé.");
}

std::string busy() {
    return pick("The agent is overloaded: try again in a few minutes.",
                "L'agent est surchargé : réessaie dans quelques minutes.");
}

std::string server(int64_t status) {
    return pick(
        std::string("The agent answered with error ") + std::to_string(status) + ": try again later.",
        std::string("L'agent a répondu une erreur ") + std::to_string(status) + " : réessaie plus tard.");
}

std::string tooLarge() {
    return pick("The request is too long for the agent: nothing was sent.",
                "La demande est trop longue pour l'agent : rien n'a été envoyé.");
}

std::string invalid(std::string_view detail) {
    return pick(std::string("The agent refused the request: ") + std::string(detail),
                std::string("L'agent a refusé la demande : ") + std::string(detail));
}

std::string unreadableSchema() {
    return pick("unreadable JSON schema", "schéma JSON illisible");
}

std::string notJSON() {
    return pick("not JSON", "pas du JSON");
}

std::string listUnreadable(std::string_view name) {
    return pick(std::string("list ") + std::string(name) + " unreadable",
                std::string("liste ") + std::string(name) + " illisible");
}

std::string proposalNotJSON() {
    return pick("the proposal is not JSON", "la proposition n'est pas du JSON");
}

std::string fieldMissing(std::string_view name) {
    return pick(std::string("field ") + std::string(name) + " missing",
                std::string("champ ") + std::string(name) + " absent");
}

std::string declined(std::string_view reason) {
    return pick(
        std::string("The agent declined the request (") + std::string(reason) + "): nothing was proposed.",
        std::string("L'agent a décliné la demande (") + std::string(reason) + ") : rien n'a été proposé.");
}

}  // namespace quorvel::Strings::AI
