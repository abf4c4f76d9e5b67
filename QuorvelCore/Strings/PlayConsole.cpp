/*
 * Words the outcomes of talking to the Play Console by joining strings with +, then hands pick the
 * English version first and the French second. Google's messages, language names and field labels
 * are inserted unchanged, so they must already suit the middle of a sentence. Three functions
 * return lower-case fragments instead of sentences, which complete the texts of refusedByQuorvel
 * and unreadable.
 */
#include "QuorvelCore/Strings/PlayConsole.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::PlayConsole {

namespace {
// The texts name the machine the way the settings page does.
const std::string pc = "PC";
}  // namespace

std::string unreadableKey() {
    return pick("The service account key can’t be read: paste Google’s JSON file as it is.",
                "La clé du compte de service ne se lit pas : colle le fichier JSON de Google tel quel.");
}

// A fragment with its article, fit for the quotation marks in refusedByQuorvel.
std::string anAppStoreListing() {
    return pick("an App Store listing", "une fiche App Store");
}

// The machine's clock is mentioned because service account sign-in uses a signed token with issue
// and expiry times, so a wrong clock makes a valid key fail. `pc` being a std::string is what lets
// + join it to the literals around it.
std::string badCredentials() {
    return pick(
        "Google refuses this service account: check the JSON file in Settings, and that this " + pc +
            "’s date and time are right.",
        "Google refuse ce compte de service : vérifie le fichier JSON dans Réglages, et que la date et "
        "l'heure de ce " +
            pc + " sont justes.");
}

std::string forbidden(const std::string& googleMessage) {
    return pick("The Play Console refuses access to this service account (" + googleMessage + ").",
                "La Play Console refuse l'accès à ce compte de service (" + googleMessage + ").");
}

std::string languageMissing(const std::string& language) {
    return pick(
        "The listing doesn’t exist in " + language + " in the Play Console: Keldra doesn’t create it.",
        "La fiche n'existe pas en " + language + " dans la Play Console : Keldra ne la crée pas.");
}

// Written to follow the colon in unreadable, as is noToken: “Google’s answer can’t be read: no
// edit ID”.
std::string noEditID() {
    return pick("no edit ID", "identifiant de modification absent");
}

std::string noToken() {
    return pick("no access token", "pas de jeton d'accès");
}

std::string nothingToChange(const std::string& language) {
    return pick("Nothing to change in " + language + ": the listing already says the same.",
                "Rien à changer en " + language + " : la fiche dit déjà la même chose.");
}

std::string offline() {
    return pick("No connection: nothing was sent to Google.",
                "Pas de connexion : rien n'a été envoyé à Google.");
}

// `fields` is one ready-joined list. The closing words promise that nothing is published, so this
// belongs only after a save that left the changes unsent for review.
std::string prepared(const std::string& language, const std::string& fields) {
    return pick("Prepared in the Play Console (" + language + "): " + fields +
                    ", as “changes not sent for review”. Nothing is published.",
                "Préparé dans la Play Console (" + language + ") : " + fields +
                    ", en « modifications non envoyées pour examen ». Rien n'est publié.");
}

std::string refusedByQuorvel(const std::string& what) {
    return pick(
        "Keldra refuses to send “" + what + "”: it only prepares a listing, never publishes.",
        "Keldra refuse d'envoyer « " + what + " » : il ne fait que préparer une fiche, jamais publier.");
}

// The message is followed by a space and a new sentence, so its own full stop has to end the first
// one; forbidden puts it in parentheses and adds the stop itself.
std::string rejected(const std::string& googleMessage) {
    return pick("The Play Console refuses the change: " + googleMessage + " Nothing was kept.",
                "La Play Console refuse la modification : " + googleMessage + " Rien n'a été gardé.");
}

std::string server(int64_t status) {
    // An HTTP status is a code, not a quantity: plain decimal digits in both languages.
    std::string n = std::to_string(status);
    return pick("Google answered with error " + n + ": try again later.",
                "Google a répondu une erreur " + n + " : réessaie plus tard.");
}

std::string unreadable(const std::string& detail) {
    return pick("Google’s answer can’t be read: " + detail, "Réponse de Google illisible : " + detail);
}

}  // namespace quorvel::Strings::PlayConsole
