/*
 * Words the outcomes of App Store Connect work as sentences in English and French. A caller passes
 * raw details such as a locale, a status or a server's explanation, the function sets them into
 * both wordings, and pick() returns the one for the current language. Both wordings are built on
 * each call, so an inserted value has to read well in either. The result is a finished string:
 * text that is kept stays in the language it was built in.
 */
#include "QuorvelCore/Strings/Connect.h"

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Connect {

namespace {
// The texts name the machine the way the settings page does.
const std::string pc = "PC";
}  // namespace

// The clock is named beside the keys because App Store Connect tokens carry an expiry time: with a
// wrong date, correct keys are refused too.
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

// The sentence promises that nothing is sent, so it holds only when returned before the first
// write.
std::string notPreparable() {
    return pick("This proposal has a blocking issue: nothing is sent.",
                "Cette proposition a un point bloquant : rien n'est envoyé.");
}

std::string forbidden(const std::string& detail) {
    return pick("App Store Connect refuses access with these keys (" + detail + ").",
                "App Store Connect refuse l'accès avec ces clés (" + detail + ").");
}

std::string languageMissing(const std::string& locale) {
    return pick("The language " + locale +
                    " doesn’t exist in the version being prepared: Keldra doesn’t create it (an empty "
                    "language would block the submission).",
                "La langue " + locale +
                    " n'existe pas dans la version en préparation : Keldra ne la crée pas (une langue vide "
                    "bloquerait la soumission).");
}

// `words` is inserted as it comes, so its quotation marks have to be there already; bare words
// would run into the sentence.
std::string customPagesUse(const std::string& words) {
    return pick("Your custom product pages use " + words +
                    ": the proposal would remove them from the keyword field. Nothing is sent.",
                "Tes pages produit personnalisées utilisent " + words +
                    " : la proposition les retirerait du champ mots-clés. Rien n'est envoyé.");
}

std::string conflict(const std::string& detail) {
    return pick("App Store Connect refuses the change as it stands: " + detail,
                "App Store Connect refuse la modification en l'état : " + detail);
}

std::string invalid(const std::string& detail) {
    return pick("App Store Connect refuses these texts: " + detail,
                "App Store Connect refuse ces textes : " + detail);
}

// Here the quotation marks are part of the sentence, so `request` comes bare: a value from
// quoted() would show two pairs.
std::string refusedByQuorvel(const std::string& request) {
    return pick(
        "Keldra refuses to send “" + request + "”: it only reads and prepares, never submits.",
        "Keldra refuse d'envoyer « " + request + " » : il ne fait que lire et préparer, jamais soumettre.");
}

// std::to_string groups no digits, so the status reads as a code: 503 gives "error 503".
std::string server(int64_t status) {
    const std::string n = std::to_string(status);
    return pick("App Store Connect answered with error " + n + ": try again later.",
                "App Store Connect a répondu une erreur " + n + " : réessaie plus tard.");
}

std::string unreadable(const std::string& detail) {
    return pick("App Store Connect’s answer can’t be read: " + detail,
                "Réponse d'App Store Connect illisible : " + detail);
}

// `written` gets its full stop here, but `refused` is followed by a space alone and has to bring
// its own: "Subtitle" and "Too long." give "Partly written in App Store Connect: Subtitle. The
// rest was refused: Too long. Nothing is submitted."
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

std::string noEditableAppInfo() {
    return pick(
        "The name and subtitle change only with a new version being prepared: nothing is sent.",
        "Le nom et le sous-titre ne changent qu'avec une nouvelle version en préparation : rien n'est "
        "envoyé.");
}

std::string offline() {
    return pick("No connection: nothing was sent to App Store Connect.",
                "Pas de connexion : rien n'a été envoyé à App Store Connect.");
}

std::string quoted(const std::string& word) {
    // The qualifier is needed: a bare quoted() would find this function first and call itself
    // without end.
    return Strings::quoted(word);
}

// A fragment with no capital or full stop, fit to end another message:
// unreadable(listExpected("apps")) reads "App Store Connect’s answer can’t be read: a list was
// expected for apps".
std::string listExpected(const std::string& path) {
    return pick("a list was expected for " + path, "liste attendue pour " + path);
}

std::string aPlayListing() {
    return pick("a Google Play listing", "une fiche Google Play");
}

std::string prepared(const std::string& version, const std::string& locale, const std::string& fields) {
    return pick(
        "Prepared in version " + version + " (" + locale + "): " + fields + ". Nothing is submitted.",
        "Préparé dans la version " + version + " (" + locale + ") : " + fields + ". Rien n'est soumis.");
}

// The comparison is exact, case included: "prepare_for_submission" or an empty string comes back
// as given.
std::string versionState(const std::string& state) {
    // The code decides before the language: an unknown state is shown as App Store Connect wrote it.
    if (state == "PREPARE_FOR_SUBMISSION")
        return pick("Prepare for Submission", "Préparation pour la soumission");
    if (state == "DEVELOPER_REJECTED")
        return pick("Developer Rejected", "Rejetée par le développeur");
    return state;
}

}  // namespace quorvel::Strings::Connect
