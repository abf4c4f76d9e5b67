// The texts of popularity estimates, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/Strings/Estimate.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsEstimateTests {

namespace Texts = Strings::Estimate;
using testvalues::day;
using textcases::expectBothLanguages;

// Sets only what the explanation texts vary on: the letters typed, the place reached and the typed
// prefix, each of which may be absent. The 61 and the day are the same for every estimate. No
// expected paragraph contains 61, so these tests don't cover how that number is shown, while the
// day appears in the source paragraph as "2 March" or "2 mars", without its year.
PopularityEstimate estimate(std::optional<int64_t> letters, std::optional<int64_t> place,
                            std::optional<std::string> typed) {
    return PopularityEstimate{61, letters, place, std::move(typed), day("2025-03-02")};
}

// One copy of the rule, compared alone in the "formula" row and again as the second paragraph of
// every explanation, so a change of wording is made here once. By this wording, "not" at 3 letters
// and 2nd place gives 95 - 2 × 12 - 2 = 69, and 8 letters at 2nd place gives 95 - 84 - 2 = 9,
// raised to 10. The tests compare the words only and compute no score.
const std::string formulaEn =
    "The fewer letters it takes and the higher it comes, the more people search it: 95 for the first "
    "suggestion "
    "after one letter, minus 12 for each letter more and 2 for each place lower; at least 10 once suggested, "
    "5 "
    "when never suggested.";
// Must carry the same figures as formulaEn: 95, 12, 2, 10 and 5. The spaces before the colon and
// the semicolon count in the comparison.
const std::string formulaFr =
    "Moins il faut de lettres et plus il sort haut, plus on le cherche : 95 pour la première suggestion dès "
    "la "
    "première lettre, moins 12 par lettre de plus et 2 par place plus bas ; au moins 10 une fois proposé, 5 "
    "s'il ne l'est jamais.";

// The letter count is an argument of its own, next to the typed text, and it selects "letter" or
// "letters". The place takes an ordinal that agrees with the feminine "suggestion" in French, so 1
// gives "1re" here, where Strings::ordinal gives "1er".
TEST(StringsEstimate, SuggestedWithLettersAndPlace) {
    using Texts::suggested;
    // Each row holds a label, a callable and the English and French texts. A callable is passed
    // instead of a finished string because the text depends on the language in force when it is
    // built. The stores differ in their article: "The App Store" and "L'App Store", but plain
    // "Google Play" in both languages. The iPad row expects the same store name as the iPhone one.
    expectBothLanguages({
        {"1 letter, 1st", [] { return suggested("notes", Store::appStore, "n", 1, 1); },
         "The App Store suggested “notes” after “n”: 1 letter, 1st suggestion.",
         "L'App Store a proposé « notes » après « n » : 1 lettre, 1re suggestion."},
        {"3 letters, 2nd", [] { return suggested("notes", Store::googlePlay, "not", 3, 2); },
         "Google Play suggested “notes” after “not”: 3 letters, 2nd suggestion.",
         "Google Play a proposé « notes » après « not » : 3 lettres, 2e suggestion."},
        {"11th", [] { return suggested("notes", Store::mac, "no", 2, 11); },
         "The Mac App Store suggested “notes” after “no”: 2 letters, 11th suggestion.",
         "Le Mac App Store a proposé « notes » après « no » : 2 lettres, 11e suggestion."},
        {"never", [] { return Texts::neverSuggested("notes", Store::iPad); },
         "The App Store never suggested “notes”, even typed whole: 5, the lowest.",
         "L'App Store n'a jamais proposé « notes », même tapé en entier : 5, le plus bas."},
        {"formula", [] { return Texts::formula(); }, formulaEn, formulaFr},
    });
}

// An explanation is a run of paragraphs separated by a blank line: what the store suggested, the
// formula, the source of the estimate and, for the App Store and the iPad, where Apple's own
// figure is found. The Mac App Store and Google Play stop after the third.
TEST(StringsEstimate, ExplanationParagraphsByStore) {
    // Shared by the appStore and iPad rows, whose source paragraph is identical. The day comes
    // from estimate().
    const std::string appleSource =
        "An estimate from the App Store’s suggestions, not Apple’s figure. Worked out on 2 March; again each "
        "week.";
    const std::string appleSourceFr =
        "Une estimation tirée des suggestions de l'App Store, pas le chiffre d'Apple. Calculée le 2 mars ; "
        "de "
        "nouveau chaque semaine.";
    // Appended only in the appStore and iPad rows; adding it to another store's text would make
    // that row fail.
    const std::string applesOwn = "Apple’s own figure comes with Apple Ads, connected in Settings.";
    const std::string applesOwnFr = "Le chiffre d'Apple vient avec Apple Ads, à connecter dans Réglages.";
    // The typed prefix alone decides the first paragraph. The iPad row has 2 letters and 3rd place
    // but no prefix, and still expects "never suggested", with neither number shown.
    expectBothLanguages({
        {"App Store, four paragraphs",
         [] { return Texts::explanation(estimate(1, 1, "n"), "notes", Store::appStore); },
         "The App Store suggested “notes” after “n”: 1 letter, 1st suggestion.\n\n" + formulaEn + "\n\n" +
             appleSource + "\n\n" + applesOwn,
         "L'App Store a proposé « notes » après « n » : 1 lettre, 1re suggestion.\n\n" + formulaFr + "\n\n" +
             appleSourceFr + "\n\n" + applesOwnFr},
        {"no typed prefix is never suggested",
         [] { return Texts::explanation(estimate(2, 3, std::nullopt), "notes", Store::iPad); },
         "The App Store never suggested “notes”, even typed whole: 5, the lowest.\n\n" + formulaEn + "\n\n" +
             appleSource + "\n\n" + applesOwn,
         "L'App Store n'a jamais proposé « notes », même tapé en entier : 5, le plus bas.\n\n" + formulaFr +
             "\n\n" + appleSourceFr + "\n\n" + applesOwnFr},
        {"Mac App Store, three paragraphs with Apple's source",
         [] {
             // Here letters, place and prefix are all absent, and the text is still complete: the
             // never-suggested sentence needs none of them.
             return Texts::explanation(estimate(std::nullopt, std::nullopt, std::nullopt), "notes",
                                       Store::mac);
         },
         "The Mac App Store never suggested “notes”, even typed whole: 5, the lowest.\n\n" + formulaEn +
             "\n\nAn estimate from the Mac App Store’s suggestions, not Apple’s figure. Worked out on 2 "
             "March; again "
             "each week.",
         "Le Mac App Store n'a jamais proposé « notes », même tapé en entier : 5, le plus bas.\n\n" +
             formulaFr +
             "\n\nUne estimation tirée des suggestions de le Mac App Store, pas le chiffre d'Apple. Calculée "
             "le 2 "
             "mars ; de nouveau chaque semaine."},
        {"Google Play, three paragraphs",
         [] { return Texts::explanation(estimate(4, 2, "note"), "notes", Store::googlePlay); },
         "Google Play suggested “notes” after “note”: 4 letters, 2nd suggestion.\n\n" + formulaEn +
             "\n\nAn estimate from Google Play’s suggestions: Google Play publishes no figure of its own. "
             "Worked "
             "out on 2 March; again each week.",
         "Google Play a proposé « notes » après « note » : 4 lettres, 2e suggestion.\n\n" + formulaFr +
             "\n\nUne estimation tirée des suggestions de Google Play : Google Play ne publie aucun chiffre. "
             "Calculée le 2 mars ; de nouveau chaque semaine."},
    });
}

// The short forms shown beside a keyword. The number is printed as given, with no clamping: -3
// gives "~-3", so a caller that wants a range must apply it first.
TEST(StringsEstimate, ChipsAndSpotCheck) {
    // The text of chipHelp begins with a space and its own " · " separator, so it reads as the
    // continuation of another text; trimming it would break the match. The column help is checked
    // for the Mac App Store, where it explains why no number is shown.
    expectBothLanguages({
        {"chip 0", [] { return Texts::chip(0); }, "pop. ~0 (estimate)", "pop. ~0 (estimation)"},
        {"chip negative", [] { return Texts::chip(-3); }, "pop. ~-3 (estimate)", "pop. ~-3 (estimation)"},
        {"chip help", [] { return Texts::chipHelp(40); }, " · popularity ~40, an estimate",
         " · popularité ~40, une estimation"},
        {"in text", [] { return Texts::inText(33); }, "popularity ~33 (estimate)",
         "popularité ~33 (estimation)"},
        {"column help, mac", [] { return Texts::columnHelp(Store::mac); },
         "How often people search this keyword: Apple gives no figure for the Mac App Store, and its "
         "suggestions "
         "aren’t read, so Keldra has none to show here.",
         "À quel point on cherche ce mot-clé : Apple ne donne aucun chiffre pour le Mac App Store, et ses "
         "suggestions ne sont pas lues, donc Keldra n'en a pas à montrer ici."},
        {"chip note", [] { return Texts::chipNote(); },
         "“~” marks a popularity estimated from the store’s suggestions, not Apple’s figure.",
         "« ~ » marque une popularité estimée d'après les suggestions du store, pas le chiffre d'Apple."},
        {"estimating", [] { return Texts::estimating(); }, "Estimating…", "Estimation…"},
    });
}

}  // namespace StringsEstimateTests
}  // namespace quorvel
