/*
 * Builds the short notes about which keyword-field words the custom product pages need. Each text
 * goes to pick as an English wording followed by its French one. failed() is a frame around a
 * cause, and keychain() and keys() supply two such causes, so those are built first and passed in
 * as its detail.
 */
#include "QuorvelCore/Strings/Keep.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Keep {

std::string unknown() {
    return pick(
        "Custom product page keywords: unknown. “Prepare” will read them and refuse to remove any.",
        "Mots des pages produit personnalisées : inconnus. « Préparer » les lira et refusera d'en retirer.");
}

std::string notLinked() {
    return pick(
        "Custom product page keywords: unknown (App Store Connect not connected). “Prepare” will read them "
        "and refuse to remove any.",
        "Mots des pages produit personnalisées : inconnus (App Store Connect non relié). « Préparer » les "
        "lira et refusera d'en retirer.");
}

std::string notReadInDryRun() {
    return pick("Custom product page keywords: not read (--dry-run).",
                "Mots des pages produit personnalisées : non lus (--dry-run).");
}

// The detail is followed directly by a blank and a new sentence, so it has to bring its own full
// stop. keychain() and keys() both end with one: keys("x") puts "unreadable keys (x)." in front of
// “Prepare”.
std::string failed(const std::string& detail) {
    return pick("Custom product page keywords: unknown. App Store Connect: " + detail +
                    " “Prepare” will read them again and refuse to remove any.",
                "Mots des pages produit personnalisées : inconnus — App Store Connect : " + detail +
                    " « Préparer » les relira et refusera d'en retirer.");
}

std::string keychain(int32_t status) {
    return pick(keychainTitleWord() + " unreadable (error " + std::to_string(status) + ").",
                keychainTitleWord() + " illisible (erreur " + std::to_string(status) + ").");
}

std::string keys(const std::string& detail) {
    return pick("unreadable keys (" + detail + ").", "clés illisibles (" + detail + ").");
}

std::string noneUsed() {
    return pick("No custom product page uses a keyword of this field in this language.",
                "Aucune page produit personnalisée n'utilise de mot de ce champ dans cette langue.");
}

// The words are appended as given. An empty text would leave the label with nothing after its
// colon; noneUsed() is the wording for that case.
std::string kept(const std::string& words) {
    return pick("Kept for the custom product pages: " + words,
                "Gardés pour les pages produit personnalisées : " + words);
}

}  // namespace quorvel::Strings::Keep
