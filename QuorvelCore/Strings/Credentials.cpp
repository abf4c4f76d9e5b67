/*
 * Holds the user's texts about store credentials in three groups: Connect for App Store Connect
 * outcomes, PlayConsole for Google Play outcomes, and Connections for the labels and results of
 * the key settings. In each group a function sets its arguments into an English and a French
 * wording and lets pick() return the one for the current language. Several names, such as
 * badCredentials(), offline() and prepared(), exist in both store groups with different texts, so
 * the namespace decides which store the user reads about. Short fragments such as noToken() are
 * worded to sit inside a longer message.
 */
#include "QuorvelCore/Strings/Credentials.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings {

namespace {
// Shared by the Connect and PlayConsole texts below. It is built during static initialization,
// whose order between source files isn't fixed, so a static initializer elsewhere can't count on
// it being ready.
const std::string pc = "PC";
}

namespace Connect {

// Advice about the clock belongs here because the tokens signed with these keys carry an expiry
// time: a PC set to the wrong day gets correct keys refused.
std::string badCredentials() {
    return pick(
        "App Store Connect refused the keys: check the issuer, the key ID and the .p8 key in Settings, and "
        "that this " +
            pc + "’s date and time are right.",
        "Clés App Store Connect refusées : vérifie l'émetteur, l'identifiant de clé et la clé .p8 dans "
        "Réglages, et que la date et l'heure de ce " +
            pc + " sont justes.");
}

// A .p8 key is PEM text, where the BEGIN and END lines mark the key's bounds; pasting the middle
// alone loses them. The two words stay in English in the French text because they are written so
// in the file.
std::string unreadableKey() {
    return pick(
        "The .p8 key can’t be read: paste the AuthKey_….p8 file as it is, with its BEGIN and END lines.",
        "La clé .p8 ne se lit pas : colle le fichier AuthKey_….p8 tel quel, avec ses lignes BEGIN et END.");
}

// Fits a proposal stopped before any request: once a field has been written, "nothing is sent"
// would be untrue and partlyWritten() is the text to use.
std::string notPreparable() {
    return pick("This proposal has a blocking issue: nothing is sent.",
                "Cette proposition a un point bloquant : rien n'est envoyé.");
}

std::string forbidden(const std::string& detail) {
    return pick("App Store Connect refuses access with these keys (" + detail + ").",
                "App Store Connect refuse l'accès avec ces clés (" + detail + ").");
}

// `locale` is shown as received, with no translation into a language name: "de-DE" gives "The
// language de-DE doesn’t exist in the version being prepared".
std::string languageMissing(const std::string& locale) {
    return pick("The language " + locale +
                    " doesn’t exist in the version being prepared: Keldra doesn’t create it (an empty "
                    "language would block the submission).",
                "La langue " + locale +
                    " n'existe pas dans la version en préparation : Keldra ne la crée pas (une langue vide "
                    "bloquerait la soumission).");
}

// Expects one ready string, each word already passed through quoted() and the words joined, since
// the sentence adds neither marks nor separators.
std::string customPagesUse(const std::string& words) {
    return pick("Your custom product pages use " + words +
                    ": the proposal would remove them from the keyword field. Nothing is sent.",
                "Tes pages produit personnalisées utilisent " + words +
                    " : la proposition les retirerait du champ mots-clés. Rien n'est envoyé.");
}

// `detail` ends the sentence and nothing follows it, so its own punctuation closes the message; an
// empty one leaves the text hanging after the colon. invalid() and unreadable() work the same way.
std::string conflict(const std::string& detail) {
    return pick("App Store Connect refuses the change as it stands: " + detail,
                "App Store Connect refuse la modification en l'état : " + detail);
}

std::string invalid(const std::string& detail) {
    return pick("App Store Connect refuses these texts: " + detail,
                "App Store Connect refuse ces textes : " + detail);
}

// The sentence brings its own quotation marks, a different pair for each language, so `request`
// has to come without any.
std::string refusedByQuorvel(const std::string& request) {
    return pick(
        "Keldra refuses to send “" + request + "”: it only reads and prepares, never submits.",
        "Keldra refuse d'envoyer « " + request + " » : il ne fait que lire et préparer, jamais soumettre.");
}

std::string server(int64_t status) {
    const std::string n = std::to_string(status);
    return pick("App Store Connect answered with error " + n + ": try again later.",
                "App Store Connect a répondu une erreur " + n + " : réessaie plus tard.");
}

std::string unreadable(const std::string& detail) {
    return pick("App Store Connect’s answer can’t be read: " + detail,
                "Réponse d'App Store Connect illisible : " + detail);
}

// The two arguments are punctuated differently. A full stop is added after `written`, so a list of
// labels comes without one, while `refused` is followed directly by " Nothing is submitted." and
// needs its own: "Name" and "Already used." end as "Name. The rest was refused: Already used.
// Nothing is submitted."
std::string partlyWritten(const std::string& written, const std::string& refused) {
    return pick("Partly written in App Store Connect: " + written + ". The rest was refused: " + refused +
                    " Nothing is submitted.",
                "Écrit en partie dans App Store Connect : " + written +
                    ". Le reste a été refusé : " + refused + " Rien n'est soumis.");
}

std::string noEditableVersion() {
    return pick(
        "No version being prepared in App Store Connect: create the next version (or wait for the "
        "review to end), then come back. Keldra doesn’t create versions.",
        "Aucune version en préparation dans App Store Connect : crée la prochaine version (ou attends "
        "la fin de l'examen), puis reviens. Keldra ne crée pas de version.");
}

// Separate from noEditableVersion() because it concerns the name and subtitle alone; it too states
// that nothing is sent, so it has to come before any write.
std::string noEditableAppInfo() {
    return pick(
        "The name and subtitle change only with a new version being prepared: nothing is sent.",
        "Le nom et le sous-titre ne changent qu'avec une nouvelle version en préparation : rien n'est "
        "envoyé.");
}

// Claims that nothing reached App Store Connect, which suits a connection that failed before the
// first write, not one lost between two writes.
std::string offline() {
    return pick("No connection: nothing was sent to App Store Connect.",
                "Pas de connexion : rien n'a été envoyé à App Store Connect.");
}

std::string quoted(const std::string& word) {
    // Strings:: reaches the shared function of the enclosing namespace. Without it, name lookup
    // stops at this function and the call recurses endlessly.
    return Strings::quoted(word);
}

// Starts in lower case and has no full stop, so that it can follow the colon in unreadable().
std::string listExpected(const std::string& path) {
    return pick("a list was expected for " + path, "liste attendue pour " + path);
}

std::string aPlayListing() {
    return pick("a Google Play listing", "une fiche Google Play");
}

// `fields` is a joined list without a final full stop: "2.1", "fr-FR" and "Subtitle, Keywords"
// give "Prepared in version 2.1 (fr-FR): Subtitle, Keywords. Nothing is submitted."
std::string prepared(const std::string& version, const std::string& locale, const std::string& fields) {
    return pick(
        "Prepared in version " + version + " (" + locale + "): " + fields + ". Nothing is submitted.",
        "Préparé dans la version " + version + " (" + locale + ") : " + fields + ". Rien n'est soumis.");
}

// Matches whole codes, case included. A code added here needs both wordings; until then the user
// sees the raw code in either language.
std::string versionState(const std::string& state) {
    // The code decides before the language: an unknown state is shown as App Store Connect wrote it.
    if (state == "PREPARE_FOR_SUBMISSION")
        return pick("Prepare for Submission", "Préparation pour la soumission");
    if (state == "DEVELOPER_REJECTED")
        return pick("Developer Rejected", "Rejetée par le développeur");
    return state;
}

}  // namespace Connect

namespace PlayConsole {

std::string unreadableKey() {
    return pick("The service account key can’t be read: paste Google’s JSON file as it is.",
                "La clé du compte de service ne se lit pas : colle le fichier JSON de Google tel quel.");
}

std::string anAppStoreListing() {
    return pick("an App Store listing", "une fiche App Store");
}

// As with App Store Connect, the clock matters: a service account signs a request that holds its
// issue and expiry times, and Google refuses it when they are off.
std::string badCredentials() {
    return pick(
        "Google refuses this service account: check the JSON file in Settings, and that this " + pc +
            "’s date and time are right.",
        "Google refuse ce compte de service : vérifie le fichier JSON dans Réglages, et que la date et "
        "l'heure de ce " +
            pc + " sont justes.");
}

// Google's message goes between parentheses with a full stop after them, so one that ends in its
// own full stop shows both, as in "(Not allowed.).".
std::string forbidden(const std::string& googleMessage) {
    return pick("The Play Console refuses access to this service account (" + googleMessage + ").",
                "La Play Console refuse l'accès à ce compte de service (" + googleMessage + ").");
}

std::string languageMissing(const std::string& language) {
    return pick(
        "The listing doesn’t exist in " + language + " in the Play Console: Keldra doesn’t create it.",
        "La fiche n'existe pas en " + language + " dans la Play Console : Keldra ne la crée pas.");
}

// This fragment and noToken() name what is absent from an answer: unreadable(noEditID()) reads
// "Google’s answer can’t be read: no edit ID".
std::string noEditID() {
    return pick("no edit ID", "identifiant de modification absent");
}

std::string noToken() {
    return pick("no access token", "pas de jeton d'accès");
}

// Reports a comparison that found no difference, so it is an outcome without a write and not a
// refusal.
std::string nothingToChange(const std::string& language) {
    return pick("Nothing to change in " + language + ": the listing already says the same.",
                "Rien à changer en " + language + " : la fiche dit déjà la même chose.");
}

std::string offline() {
    return pick("No connection: nothing was sent to Google.",
                "Pas de connexion : rien n'a été envoyé à Google.");
}

// Takes no version, unlike the Connect function of the same name. `fields` runs on into a comma,
// so it comes without a full stop: "fr-FR" and "Title" give "Prepared in the Play Console (fr-FR):
// Title, as “changes not sent for review”. Nothing is published."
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

// Only a space separates Google's message from "Nothing was kept.", so the message has to end with
// its own full stop: "Title too long." gives "The Play Console refuses the change: Title too long.
// Nothing was kept."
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

}  // namespace PlayConsole

namespace Connections {

std::string title() {
    return pick("Store Connections", "Connexions aux stores");
}

std::string appStoreConnectKey() {
    return pick("App Store Connect Key", "Clé App Store Connect");
}

// Names the Traffic page by its title in each language; the title is typed in, so renaming the
// page means changing both wordings here.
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

// The string_view goes into fmt::format because + can't join it to a literal. testFailed() and
// removeQuestion() do the same for their arguments.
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

std::string sees(const std::vector<std::string>& apps) {
    // Exactly one name is the singular case, and it makes front() valid. An empty vector falls
    // through to the plural wording with "0", which is why seesNothing() exists.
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

// Both wordings call keychainWord(), and the French one puts "le" before it, so the word has to
// agree with that article. The warning about the .p8 file belongs before the removal, since Apple
// won't offer the download again.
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

// The French participles are masculine, to agree with "compte de service"; for "clé" they would
// have to be feminine, as in keptKey().
std::string connected() {
    return pick("Connected: kept in this PC's " + keychainWord() + ".",
                "Connecté : gardé dans le " + keychainWord() + " de ce PC.");
}

// Names the two JSON fields exactly as they are spelled in Google's key file, in both languages,
// so the user can look for them there.
std::string notAServiceAccount() {
    return pick("This file isn't a service account's key: it has no client_email and private_key.",
                "Ce fichier n'est pas la clé d'un compte de service : il n'a pas de client_email ni de "
                "private_key.");
}

}  // namespace Connections

}  // namespace quorvel::Strings
