// Listing rule finding texts, byte for byte in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Finding.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsFindingTests {

using textcases::expectBothLanguages;
using namespace Strings::Finding;

// These functions take several integers in a row, so swapped arguments would still compile.
// Distinct values such as 33, 30 and 3 make a swap visible in the text: length, then limit, then
// difference.
TEST(StringsFinding, NumbersInTheirOrder) {
    // The difference is passed in by the caller: 33 - 30 = 3 too many, 30 - 20 = 10 unused. Field
    // names also arrive ready to show, which is why "Subtitle" and "Keywords" stay English in the
    // French rows. The fact number 4,294,967,296 is 2 to the power 32, so a 32-bit parameter would
    // turn it into 0; it is printed without grouping because it is an identifier.
    expectBothLanguages({
        {"too long", [] { return tooLong("Subtitle", 33, 30, 3); }, "Subtitle: 33/30 characters, 3 too many",
         "Subtitle : 33/30 caractères, 3 de trop"},
        {"under-filled", [] { return underFilled("Keywords", 20, 30, 10); },
         "Keywords: 20/30 characters, 10 unused", "Keywords : 20/30 caractères, 10 inutilisés"},
        {"one word left out of one", [] { return wordsLeftOut(1, 1); },
         "1 of your 1 words were left out to fit what the agent reads at once: the ones that say least (not "
         "ranked, not in your listing).",
         "1 de tes 1 mots ont été laissés de côté pour tenir dans ce que l'agent lit d'un coup : ceux qui en "
         "disent le moins (non classés, absents de ta fiche)."},
        {"unknown fact", [] { return unknownFact(4'294'967'296); },
         "A targeted word cites a measurement that doesn’t exist (no. 4294967296)",
         "Un mot visé renvoie à une mesure qui n'existe pas (n\u00B0 4294967296)"},
    });
}

// Most findings read as field, colon, explanation, but an empty field gives just "Title empty",
// and targetMissing, notAField and repairFailed name no field in front.
TEST(StringsFinding, SpotChecks) {
    // Quoted words take curly quotes in English and spaced guillemets in French, added by the
    // function and not by the caller. plural takes the plural first and then the form already
    // there. claimInTitle and claim differ in force: the first says Google Play forbids the claim,
    // the second that it advises against it. repairFailed appends its reason untranslated, so the
    // caller supplies it in the right language.
    expectBothLanguages({
        {"empty has no colon", [] { return empty("Title"); }, "Title empty", "Title vide"},
        {"space around comma", [] { return spaceAroundComma("Keywords"); },
         "Keywords: a space around a comma (Apple: commas, no spaces)",
         "Keywords : espace autour d'une virgule (Apple : des virgules, sans espace)"},
        {"plural", [] { return plural("Keywords", "maps", "map"); },
         "Keywords: “maps” is the plural of “map”, already there (Apple advises keeping one form)",
         "Keywords : « maps » est le pluriel de « map », déjà présent (Apple conseille de ne garder qu'une "
         "forme)"},
        {"also in name", [] { return alsoInName("Keywords", "hike"); },
         "Keywords: “hike” is already in the name (Apple doesn’t say whether it counts twice)",
         "Keywords : « hike » est déjà dans le nom (Apple ne dit pas s'il compte deux fois)"},
        {"competitor word", [] { return competitorWord("Subtitle", "strava"); },
         "Subtitle: “strava” is also a competitor’s app name (Apple forbids competitors’ app names; keep it "
         "only if it’s the word people search)",
         "Subtitle : « strava » est aussi le nom d'une app concurrente (Apple interdit les noms d'apps "
         "concurrentes ; à garder seulement si c'est le mot que les gens cherchent)"},
        {"claim in title", [] { return claimInTitle("Title", "best"); },
         "Title: “best” (Google Play forbids ranking, price or promotion claims there)",
         "Title : « best » (Google Play interdit d'y parler de classement, de prix ou de promotion)"},
        {"claim", [] { return claim("Short description", "free"); },
         "Short description: “free” (Google Play advises against this kind of claim)",
         "Short description : « free » (Google Play déconseille ce genre de promesse)"},
        {"removed without reason", [] { return removedWithoutReason("Keywords", "trail"); },
         "Keywords: “trail” is removed with no measurement to justify it (a word Keldra doesn’t measure is "
         "unknown, not useless)",
         "Keywords : « trail » est retiré sans mesure qui le justifie (un mot qu'Keldra ne mesure pas est "
         "inconnu, pas inutile)"},
        {"target missing", [] { return targetMissing("trail"); },
         "“trail” is targeted but doesn’t appear in the proposed text",
         "« trail » est visé mais n'apparaît pas dans le texte proposé"},
        {"not a field", [] { return notAField("promo", "Google Play", "title, short"); },
         "“promo” isn’t a field of Google Play: title, short",
         "« promo » n'est pas un champ de Google Play : title, short"},
        {"repair failed", [] { return repairFailed("no answer"); },
         "Repair not possible, the first proposal is kept: no answer",
         "Réparation impossible, la première proposition est gardée : no answer"},
    });
}

}  // namespace StringsFindingTests
}  // namespace quorvel
