#include "QuorvelCore/Strings/Credentials.h"

#include "QuorvelCore/Strings.h"

namespace quorvel::Strings {

namespace {
const std::string pc = "PC";
}

namespace Connect {

std::string badCredentials() {
    return pick(
        "App Store Connect refused the keys: check the issuer, the key ID and the .p8 key in Settings, and "
        "that this " +
            pc + "’s date and time are right.",
        "Clés App Store Connect refusées : vérifie l'émetteur, l'identifiant de clé et la clé .p8 dans "
        "Réglages, et que la date et l'heure de ce " +
            pc + " sont justes.");
}

std::string unreadableKey() {
    return pick(
        "The .p8 key can’t be read: paste the AuthKey_….p8 file as it is, with its BEGIN and END lines.",
        "La clé .p8 ne se lit pas : colle le fichier AuthKey_….p8 tel quel, avec ses lignes BEGIN et END.");
}

}  // namespace Connect

namespace PlayConsole {

std::string unreadableKey() {
    return pick("The service account key can’t be read: paste Google’s JSON file as it is.",
                "La clé du compte de service ne se lit pas : colle le fichier JSON de Google tel quel.");
}

}  // namespace PlayConsole

namespace Connections {

std::string notAServiceAccount() {
    return pick("This file isn't a service account's key: it has no client_email and private_key.",
                "Ce fichier n'est pas la clé d'un compte de service : il n'a pas de client_email ni de "
                "private_key.");
}

}  // namespace Connections

}  // namespace quorvel::Strings
