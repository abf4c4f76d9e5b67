/*
 * Supplies the labels, help and results for entering, testing and removing store keys, in English
 * and French. Fixed texts go straight through pick(); the others first set a key ID, an error
 * detail or app names into both wordings. No state is kept here, so the caller decides which text
 * fits the moment, such as seesNothing() in place of sees() for an empty result.
 */
#include "QuorvelCore/Strings/Connections.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Connections {

std::string title() {
    return pick("Store Connections", "Connexions aux stores");
}

std::string appStoreConnectKey() {
    return pick("App Store Connect Key", "Clé App Store Connect");
}

// The menu path and the name of the Traffic page are typed into the text, so they don't follow a
// change made elsewhere; seesNothing() repeats the same path.
std::string appStoreConnectNote() {
    return pick(
        "Create it in App Store Connect › Users and Access › Integrations. An Admin key also lets Apple send "
        "your search traffic, shown in Traffic.",
        "Crée-la dans App Store Connect › Utilisateurs et accès › Intégrations. Une clé Admin permet aussi à "
        "Apple d'envoyer ton trafic de recherche, affiché dans « Trafic ».");
}

std::string chooseKeyFile() {
    return pick("Choose the .p8 File…", "Choisir le fichier .p8…");
}

std::string appStoreConnectKeys() {
    return pick("App Store Connect Keys", "Clés App Store Connect");
}

// fmt::format takes the string_view directly, where joining a literal and a string_view with +
// doesn't compile. Braces inside `keyID` print as they are, since only the literal is read as a
// format.
std::string keyRow(std::string_view keyID) {
    return pick(fmt::format("Key {}", keyID), fmt::format("Clé {}", keyID));
}

std::string keptKey() {
    return pick("Key kept on this PC", "Clé gardée sur ce PC");
}

std::string test() {
    return pick("Test", "Tester");
}

std::string testing() {
    return pick("Testing…", "Test…");
}

std::string testHelp() {
    return pick("Asks App Store Connect which apps this key sees.",
                "Demande à App Store Connect quelles apps cette clé voit.");
}

// One app has its own wording because the noun changes in both languages. Two apps give "Sees 2
// apps: " and the joined names; an empty vector would take this plural path too and read "Sees 0
// apps: ".
std::string sees(const std::vector<std::string>& apps) {
    if (apps.size() == 1)
        return pick("Sees 1 app: " + apps.front(), "Voit 1 app : " + apps.front());
    const std::string n = std::to_string(apps.size());
    const std::string names = list(apps);
    return pick("Sees " + n + " apps: " + names, "Voit " + n + " apps : " + names);
}

std::string seesNothing() {
    return pick(
        "Sees no app: give this key access to your apps in App Store Connect › Users and Access › "
        "Integrations.",
        "Ne voit aucune app : donne-lui accès à tes apps dans App Store Connect › Utilisateurs et accès › "
        "Intégrations.");
}

std::string testFailed(std::string_view detail) {
    return pick(fmt::format("The test failed: {}", detail), fmt::format("Le test a échoué : {}", detail));
}

std::string remove() {
    return pick("Remove", "Retirer");
}

std::string removeQuestion(std::string_view keyID) {
    return pick(fmt::format("Remove key {}?", keyID), fmt::format("Retirer la clé {} ?", keyID));
}

// keychainWord() follows "le" in the French sentence, here and in connected(), so its French word
// has to be one that takes that article. "Elle" stands for "la clé" of removeQuestion().
std::string removeMessage() {
    return pick(
        "It leaves this PC's " + keychainWord() +
            ". To add it again you'll need its .p8 file: Apple lets you download it only once.",
        "Elle quitte le " + keychainWord() +
            " de ce PC. Pour la remettre, il te faudra son fichier .p8 : Apple ne le laisse télécharger "
            "qu'une fois.");
}

std::string addAnotherKey() {
    return pick("Add Another Key", "Ajouter une autre clé");
}

std::string addAnotherHelp() {
    return pick("One key per team: Keldra reads each app with the key that sees it.",
                "Une clé par équipe : Keldra lit chaque app avec la clé qui la voit.");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

std::string playServiceAccount() {
    return pick("Google Play Service Account", "Compte de service Google Play");
}

std::string playNote() {
    return pick("The JSON key file of a service account invited in the Play Console's Users and permissions.",
                "Le fichier de clé JSON d'un compte de service invité dans les utilisateurs et autorisations "
                "de la Play Console.");
}

std::string chooseJSONFile() {
    return pick("Choose the JSON File…", "Choisir le fichier JSON…");
}

std::string connected() {
    return pick("Connected: kept in this PC's " + keychainWord() + ".",
                "Connecté : gardé dans le " + keychainWord() + " de ce PC.");
}

// client_email and private_key are field names in Google's JSON file, so they stay untranslated.
std::string notAServiceAccount() {
    return pick("This file isn't a service account's key: it has no client_email and private_key.",
                "Ce fichier n'est pas la clé d'un compte de service : il n'a pas de client_email ni de "
                "private_key.");
}

}  // namespace quorvel::Strings::Connections
