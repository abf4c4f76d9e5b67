/*
 * Words the reasons a key was turned down, as English and French pairs given to pick. The first
 * four functions concern a key file, the last two the Apple Ads credentials.
 */
#include "QuorvelCore/Strings/KeyFiles.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::KeyFiles {

std::string notAbsolute() {
    return pick(
        "Keldra reads a key file only from its full path: choose the file again.",
        "Keldra ne lit un fichier de clé que par son chemin complet : choisis de nouveau le fichier.");
}

std::string notAFile() {
    return pick("This isn’t a plain file: choose the key file itself.",
                "Ce n'est pas un fichier ordinaire : choisis le fichier de clé lui-même.");
}

// The 64 KB limit is written out in both languages and not passed in, so a change to the limit
// applied when reading has to be repeated here.
std::string tooBig() {
    return pick(
        "This file is too big to be a key (over 64 KB): choose the key file itself.",
        "Ce fichier est trop gros pour être une clé (plus de 64 Ko) : choisis le fichier de clé lui-même.");
}

// Only the opening words depend on the language; the reason is added unchanged after them, so it
// should already be in the user's language.
std::string unreadable(std::string_view reason) {
    return pick("Couldn’t read the key file: ", "Impossible de lire le fichier de clé : ") +
           std::string(reason);
}

std::string adsIncomplete() {
    return pick(
        "Nothing was saved: Apple Ads needs the client ID, the team ID, the key ID and the private key.",
        "Rien n'a été enregistré : Apple Ads demande l'ID client, l'ID d'équipe, l'ID de clé et la clé "
        "privée.");
}

// BEGIN and END stay untranslated because they are the literal markers of the PEM format.
std::string adsUnreadableKey() {
    return pick(
        "Nothing was saved: this private key can’t be read. Paste the whole PEM text, with its BEGIN and END "
        "lines.",
        "Rien n'a été enregistré : cette clé privée est illisible. Colle tout le texte PEM, avec ses lignes "
        "BEGIN et END.");
}

}  // namespace quorvel::Strings::KeyFiles
