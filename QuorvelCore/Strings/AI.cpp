/*
 * Builds the wording of a failed AI request, giving pick an English and a French form of each
 * text. Some functions return a whole sentence for the user, others a lower-case fragment without
 * a full stop that fits after the colon of such a sentence. Nothing is kept between calls, and
 * details, names and status numbers go into both forms as they are given.
 */
#include "QuorvelCore/Strings/AI.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::AI {

std::string offline() {
    return pick("No connection: nothing was sent to the agent.",
                "Pas de connexion : rien n'a été envoyé à l'agent.");
}

std::string network(std::string_view detail) {
    return pick(fmt::format("Network: {}", detail), fmt::format("Réseau : {}", detail));
}

// The detail ends the sentence, so no full stop follows it: with notJSON() as the detail, the
// English reads "The agent’s answer can’t be read: not JSON".
std::string unreadable(std::string_view detail) {
    return pick(fmt::format("The agent’s answer can’t be read: {}", detail),
                fmt::format("Réponse de l'agent illisible : {}", detail));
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
    return pick(fmt::format("The agent answered with error {}: try again later.", status),
                fmt::format("L'agent a répondu une erreur {} : réessaie plus tard.", status));
}

std::string tooLarge() {
    return pick("The request is too long for the agent: nothing was sent.",
                "La demande est trop longue pour l'agent : rien n'a été envoyé.");
}

std::string invalid(std::string_view detail) {
    return pick(fmt::format("The agent refused the request: {}", detail),
                fmt::format("L'agent a refusé la demande : {}", detail));
}

// From here to fieldMissing() the texts are fragments: a capital or a full stop added to one would
// land in the middle of a longer message.
std::string unreadableSchema() {
    return pick("unreadable JSON schema", "schéma JSON illisible");
}

std::string notJSON() {
    return pick("not JSON", "pas du JSON");
}

std::string listUnreadable(std::string_view name) {
    return pick(fmt::format("list {} unreadable", name), fmt::format("liste {} illisible", name));
}

std::string proposalNotJSON() {
    return pick("the proposal is not JSON", "la proposition n'est pas du JSON");
}

std::string fieldMissing(std::string_view name) {
    return pick(fmt::format("field {} missing", name), fmt::format("champ {} absent", name));
}

// The reason goes between the parentheses unchecked, so an empty one would leave "()" in the
// sentence; the overload without an argument is the form for no reason.
std::string declined(std::string_view reason) {
    return pick(fmt::format("The agent declined the request ({}): nothing was proposed.", reason),
                fmt::format("L'agent a décliné la demande ({}) : rien n'a été proposé.", reason));
}

}  // namespace quorvel::Strings::AI
