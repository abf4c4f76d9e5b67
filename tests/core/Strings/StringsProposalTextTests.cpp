// Proposal texts, byte for byte in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/ProposalText.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsProposalTextTests {

using textcases::expectBothLanguages;
using namespace Strings::ProposalText;

// Counts can change the whole phrase and not just a plural. inDescription(0) says "absent from the
// long description", while 1 switches to the "×1" form. shared(…, 2) ends in "both" and 3 in "all
// of them". The places arrive already joined in one string, so the number has to be passed
// separately and must match that list.
TEST(StringsProposalText, CountsAndConditions) {
    // added("") still prints its label, colon and closing blank, so a caller that wants no line
    // for an empty list has to skip the call. The removal line starts with the real minus sign
    // U+2212, not a hyphen, while the addition line uses an ordinary plus.
    expectBothLanguages({
        {"0 calls", [] { return calls(0); }, "0 calls", "0 appels"},
        {"1 call", [] { return calls(1); }, "1 call", "1 appel"},
        {"2 calls", [] { return calls(2); }, "2 calls", "2 appels"},
        {"absent from the description", [] { return inDescription(0); }, "absent from the long description",
         "absent de la description longue"},
        {"once in the description", [] { return inDescription(1); }, "long description \u00D71",
         "description longue \u00D71"},
        {"shared by two", [] { return shared("France and Belgium", "fr-FR", 2); },
         "On Google Play, France and Belgium show the same listing (fr-FR): one proposal for both.",
         "Sur Google Play, France and Belgium montrent la même fiche (fr-FR) : une seule proposition pour "
         "les "
         "deux."},
        {"shared by three", [] { return shared("A, B and C", "de-DE", 3); },
         "On Google Play, A, B and C show the same listing (de-DE): one proposal for all of them.",
         "Sur Google Play, A, B and C montrent la même fiche (de-DE) : une seule proposition pour tous."},
        {"added nothing", [] { return added(""); }, "+ added: ", "+ ajoutés : "},
        {"removed", [] { return removed("trail, hike"); }, "\u2212 removed: trail, hike",
         "\u2212 retirés : trail, hike"},
    });
}

// Amounts, dates and token counts are passed as ready strings, so they are not reformatted by
// language: "12,000" keeps its English comma in the French line, and "5 March" stays as given.
TEST(StringsProposalText, SpotChecks) {
    // The cost line is three pieces joined with no separator, so every blank, bracket and colon
    // between them comes from the pieces themselves; trimming one would glue words together. In
    // the same way estimateFrom begins with a blank, ready to follow other text, while estimate
    // does not and can stand alone.
    expectBothLanguages({
        {"header", [] { return header("Maps+", "the App Store", "France", "fr-FR", "5 March"); },
         "Maps+ \u00B7 the App Store \u00B7 France (fr-FR) \u00B7 measurements of 5 March",
         "Maps+ \u00B7 the App Store \u00B7 France (fr-FR) \u00B7 mesures du 5 March"},
        {"nothing to report", nothingToReport, "  \u2713 nothing to report", "  \u2713 rien à signaler"},
        {"reasoning", reasoning, "The agent’s reasoning (an opinion, not a measurement):",
         "Raisonnement de l'agent (un avis, pas une mesure) :"},
        {"not preparable", notPreparable, "Can’t be prepared: an issue is blocking.",
         "Ne peut pas être préparée : un point bloque."},
        {"keywords unknown", keywordsUnknown, "unknown (private: App Store Connect not connected)",
         "inconnu (privé : App Store Connect non connecté)"},
        {"cost line",
         [] { return proposedIn(calls(1)) + otherModel() + usage("12,000", "1,000", "0", "800"); },
         "Proposed in 1 call (another model answered): 12,000 tokens sent (1,000 cached, 0 read from the "
         "cache) \u00B7 800 tokens written",
         "Proposée en 1 appel (un autre modèle a répondu) : 12,000 jetons envoyés (1,000 mis en cache, 0 "
         "relus du cache) \u00B7 800 jetons écrits"},
        {"estimate from prices", [] { return estimateFrom("$0.04"); },
         " \u2248 $0.04 (estimate, from the published prices)",
         " \u2248 $0.04 (estimation, d'après les tarifs publiés)"},
        {"estimate", [] { return estimate("$0.04"); }, "\u2248 $0.04 (estimate)",
         "\u2248 $0.04 (estimation)"},
        {"tokens", [] { return tokens("13,800"); }, "13,800 tokens", "13,800 jetons"},
        {"popularity", [] { return popularity("42"); }, "popularity 42", "popularité 42"},
        {"live", live, "Live:", "En ligne :"},
        {"frozen", [] { return frozen("Name"); }, "Frozen fields: Name", "Champs figés : Name"},
    });
}

}  // namespace StringsProposalTextTests
}  // namespace quorvel
