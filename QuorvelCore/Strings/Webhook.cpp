#include "QuorvelCore/Strings/Webhook.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Webhook {

std::string problem(WebhookAddress::Problem problem) {
    switch (problem) {
        case WebhookAddress::Problem::notAnAddress:
            return pick(
                "This doesn’t read as a web address: paste it whole, from https:// on.",
                "Ceci ne se lit pas comme une adresse web : colle-la en entier, à partir de https://.");
        case WebhookAddress::Problem::notHTTPS:
            return pick("The address must start with https://: an alert says what you measure.",
                        "L'adresse doit commencer par https:// : une alerte dit ce que tu mesures.");
        case WebhookAddress::Problem::noChat:
            break;
    }
    return pick("This Telegram address names no chat: add ?chat_id= and your chat at its end.",
                "Cette adresse Telegram ne nomme aucune conversation : ajoute ?chat_id= et ta conversation à "
                "sa fin.");
}

namespace {

std::string refused(int64_t code) {
    if (code == 401 || code == 403)
        return pick(fmt::format("the service no longer takes messages at this address ({})", code),
                    fmt::format("le service ne prend plus de messages à cette adresse ({})", code));
    if (code == 404 || code == 410)
        return pick(fmt::format("the service doesn’t know this address any more ({})", code),
                    fmt::format("le service ne connaît plus cette adresse ({})", code));
    if (code == 429)
        return pick("the service asked to slow down", "le service a demandé de ralentir");
    if (code >= 500)
        return pick(fmt::format("the service had a problem on its side ({})", code),
                    fmt::format("le service a eu un problème de son côté ({})", code));
    return pick(
        fmt::format("the service refused the message ({}); check the address, and its chat_id for Telegram",
                    code),
        fmt::format("le service a refusé le message ({}) ; vérifie l'adresse, et son chat_id pour Telegram",
                    code));
}

}  // namespace

std::string failure(const WebhookFailure& failure) {
    switch (failure.which()) {
        case WebhookFailure::Case::refused:
            return refused(failure.status());
        case WebhookFailure::Case::noAnswer:
            return pick("no answer within 15 seconds", "pas de réponse en 15 secondes");
        case WebhookFailure::Case::offline:
            return pick("the PC had no internet", "le PC n'avait pas internet");
        case WebhookFailure::Case::unreachable:
            return pick("the address couldn’t be reached", "l'adresse n'a pas pu être jointe");
        case WebhookFailure::Case::unreadable:
            break;
    }
    return pick("Keldra’s daily measurement couldn’t read the address in the " + keychainWord() +
                    "; save it again here",
                "la mesure quotidienne d'Keldra n'a pas pu lire l'adresse dans le " + keychainWord() +
                    " ; enregistre-la de nouveau ici");
}

}  // namespace quorvel::Strings::Webhook
