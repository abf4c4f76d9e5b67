/*
 * Words each outcome of storing the service token from the terminal, in English and French. The
 * functions neither read nor check the token: the caller finds the outcome and picks the matching
 * text, and no function takes the token as an argument, so it can't slip into a message. The
 * refusals say that nothing was stored, so they fit only where the store was left untouched.
 */
#include "QuorvelCore/Strings/ServiceToken.h"

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::ServiceToken {

std::string prompt() {
    // Ends in a space and no line feed, so the cursor waits on the same line. The text only
    // announces that typing is hidden; turning the echo off is left to the caller.
    return pick("Paste the token of Keldra’s service, then press Enter (it isn’t shown): ",
                "Colle le jeton du service de Keldra, puis appuie sur Entrée (il ne s'affiche pas) : ");
}

std::string stored() {
    return pick(
        "Token stored: this computer now reaches Keldra’s service for the agent, the alert e-mails and the "
        "measurement backup.",
        "Jeton enregistré : cet ordinateur joint maintenant le service de Keldra pour l'agent, les alertes "
        "par e-mail et la sauvegarde des mesures.");
}

std::string blank() {
    return pick("No token was given: nothing was stored.",
                "Aucun jeton n'a été donné : rien n'a été enregistré.");
}

std::string malformed() {
    return pick(
        "That isn’t a token: a token is one word of letters, digits and signs, with no spaces. Nothing was "
        "stored.",
        "Ce n'est pas un jeton : un jeton est un seul mot de lettres, de chiffres et de signes, sans espace. "
        "Rien n'a été enregistré.");
}

std::string moreThanOneLine() {
    return pick("That is more than one line: a token is one line alone. Nothing was stored.",
                "Cela fait plus d'une ligne : un jeton tient sur une seule ligne. Rien n'a été enregistré.");
}

std::string notStored(const std::string& reason) {
    // The reason is appended as it comes, in the same words for both languages.
    return pick("The token couldn’t be stored: " + reason, "Le jeton n'a pas pu être enregistré : " + reason);
}

std::string fromInputOnly() {
    // Both wordings are built before pick chooses, so command() runs twice here.
    return pick("The token is read from standard input, never from the command line: run " + command() +
                    " alone and paste it. Nothing was stored.",
                "Le jeton se lit sur l'entrée standard, jamais sur la ligne de commande : lance " +
                    command() + " seul et colle-le. Rien n'a été enregistré.");
}

std::string command() {
    return Linux::commandBeside("quorvel-agent") + " set-service-token";
}

}  // namespace quorvel::Strings::ServiceToken
