// App Store Connect texts, byte for byte in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Connect.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsConnectTests {

using textcases::expectBothLanguages;

// Only an exact, case-sensitive match gets a translation. Any other code comes back unchanged in
// both languages, so a state the catalogue doesn't know shows its raw code instead of an empty
// label or an error. The lower-case row would fail if the comparison ignored case, and an empty
// code stays empty.
TEST(StringsConnect, VersionStateMatchesTheCodeExactlyBeforeTheLanguage) {
    // The code is taken by value and copied again into the inner lambda, so each row owns its text
    // until versionState() is called on it, once the language is set.
    auto state = [](std::string code) { return [code] { return Strings::Connect::versionState(code); }; };
    expectBothLanguages({
        {"prepare", state("PREPARE_FOR_SUBMISSION"), "Prepare for Submission",
         "Préparation pour la soumission"},
        {"rejected", state("DEVELOPER_REJECTED"), "Developer Rejected", "Rejetée par le développeur"},
        {"another state", state("READY_FOR_DISTRIBUTION"), "READY_FOR_DISTRIBUTION",
         "READY_FOR_DISTRIBUTION"},
        {"lower case", state("prepare_for_submission"), "prepare_for_submission", "prepare_for_submission"},
        {"empty", state(""), "", ""},
    });
}

// Some texts take another text as an argument: quoted(), listExpected() and aPlayListing() are
// called inside the row's lambda. That puts them in the same language as the sentence around them.
// Built before the rows, “a Google Play listing” would end up English inside the French message.
TEST(StringsConnect, PiecesAroundTheirArguments) {
    using namespace Strings::Connect;
    // An empty argument still gives the full frame: quoted("") keeps the pair of marks, with both
    // inner spaces in French, and invalid("") ends on the colon and its space. In partlyWritten()
    // the refusal brings its own full stop, “Too long.”, and the text adds none before “Nothing is
    // submitted”; a reason without one would run into that sentence.
    expectBothLanguages({
        {"server 503", [] { return server(503); },
         "App Store Connect answered with error 503: try again later.",
         "App Store Connect a répondu une erreur 503 : réessaie plus tard."},
        {"quoted empty", [] { return quoted(""); }, "\u201C\u201D", "\u00AB  \u00BB"},
        {"quoted word", [] { return quoted("maps"); }, "“maps”", "« maps »"},
        {"invalid with no detail", [] { return invalid(""); },
         "App Store Connect refuses these texts: ", "App Store Connect refuse ces textes : "},
        {"one custom page word", [] { return customPagesUse(quoted("hike")); },
         "Your custom product pages use “hike”: the proposal would remove them from the keyword field. "
         "Nothing is sent.",
         "Tes pages produit personnalisées utilisent « hike » : la proposition les retirerait du champ "
         "mots-clés. Rien n'est envoyé."},
        {"partly written", [] { return partlyWritten("Name, Subtitle", "Too long."); },
         "Partly written in App Store Connect: Name, Subtitle. The rest was refused: Too long. Nothing is "
         "submitted.",
         "Écrit en partie dans App Store Connect : Name, Subtitle. Le reste a été refusé : Too long. Rien "
         "n'est soumis."},
        {"unreadable list", [] { return unreadable(listExpected("/v1/apps")); },
         "App Store Connect’s answer can’t be read: a list was expected for /v1/apps",
         "Réponse d'App Store Connect illisible : liste attendue pour /v1/apps"},
        {"refused Play listing", [] { return refusedByQuorvel(aPlayListing()); },
         "Keldra refuses to send “a Google Play listing”: it only reads and prepares, never submits.",
         "Keldra refuse d'envoyer « une fiche Google Play » : il ne fait que lire et préparer, jamais "
         "soumettre."},
        {"prepared", [] { return prepared("2.1", "fr-FR", "Name, Keywords"); },
         "Prepared in version 2.1 (fr-FR): Name, Keywords. Nothing is submitted.",
         "Préparé dans la version 2.1 (fr-FR) : Name, Keywords. Rien n'est soumis."},
    });
}

// The functions without arguments are passed by name, since each is already a callable returning
// the text. If one of them gained a parameter, even with a default value, its row would need a
// lambda, because a default is not applied when calling through a function pointer.
TEST(StringsConnect, SpotChecks) {
    using namespace Strings::Connect;
    // The details given to forbidden(), languageMissing() and conflict() are inserted as received,
    // so “no role” and “busy” stay English in French. conflict() ends on its detail with no full
    // stop, while forbidden() puts the detail in brackets and closes the sentence itself.
    expectBothLanguages({
        {"forbidden", [] { return forbidden("no role"); },
         "App Store Connect refuses access with these keys (no role).",
         "App Store Connect refuse l'accès avec ces clés (no role)."},
        {"languageMissing", [] { return languageMissing("de-DE"); },
         "The language de-DE doesn’t exist in the version being prepared: Keldra doesn’t create it (an empty "
         "language would block the submission).",
         "La langue de-DE n'existe pas dans la version en préparation : Keldra ne la crée pas (une langue "
         "vide bloquerait la soumission)."},
        {"conflict", [] { return conflict("busy"); },
         "App Store Connect refuses the change as it stands: busy",
         "App Store Connect refuse la modification en l'état : busy"},
        {"badCredentials", badCredentials,
         "App Store Connect refused the keys: check the issuer, the key ID and the .p8 key in Settings, and "
         "that this PC’s date and time are right.",
         "Clés App Store Connect refusées : vérifie l'émetteur, l'identifiant de clé et la clé .p8 dans "
         "Réglages, et que la date et l'heure de ce PC sont justes."},
        {"unreadableKey", unreadableKey,
         "The .p8 key can’t be read: paste the AuthKey_\u2026.p8 file as it is, with its BEGIN and END "
         "lines.",
         "La clé .p8 ne se lit pas : colle le fichier AuthKey_\u2026.p8 tel quel, avec ses lignes BEGIN et "
         "END."},
        {"noEditableVersion", noEditableVersion,
         "No version being prepared in App Store Connect: create the next version (or wait for the review "
         "to end), then come back. Keldra doesn’t create versions.",
         "Aucune version en préparation dans App Store Connect : crée la prochaine version (ou attends la "
         "fin de l'examen), puis reviens. Keldra ne crée pas de version."},
        {"noEditableAppInfo", noEditableAppInfo,
         "The name and subtitle change only with a new version being prepared: nothing is sent.",
         "Le nom et le sous-titre ne changent qu'avec une nouvelle version en préparation : rien n'est "
         "envoyé."},
        {"offline", offline, "No connection: nothing was sent to App Store Connect.",
         "Pas de connexion : rien n'a été envoyé à App Store Connect."},
    });
}

}  // namespace StringsConnectTests
}  // namespace quorvel
