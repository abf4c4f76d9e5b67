/*
 * Checks the onboarding texts word for word in English and French. Most tests hand a table to
 * textcases::expectBothLanguages, where a row holds a label, a callable that builds the text, the
 * English wording and the French wording. The text functions take no language argument, so the
 * calls are wrapped in lambdas: the helper can then run the same call once for each language,
 * which a string built along with the table would not allow. Rows sit on the edges where the
 * wording changes, such as zero, one, a full list or a spelling the store corrected. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Onboarding/CountryProposal.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Vocabulary/OnboardingFeature.h"
#include "QuorvelCore/Vocabulary/OnboardingStep.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsOnboardingTextsTests {

// Covers names looked up from a language code and the sentences built from lists of codes, where
// English and French join the items differently.
TEST(StringsOnboardingTexts, LanguageNamesFromTheLocale) {
    // The code "xx" comes back unchanged in both languages, so an unknown language shows its code
    // instead of an empty text. In lists, French repeats its preposition before every name ("en
    // anglais et en allemand"), while English has none inside the list. A translation that only
    // swapped the names would therefore fail here.
    textcases::expectBothLanguages({
        {"fr", [] { return Strings::Onboarding::languageName("fr"); }, "French", "fran\u00e7ais"},
        {"an unknown code", [] { return Strings::Onboarding::languageName("xx"); }, "xx", "xx"},
        {"in languages",
         [] {
             // Two items are joined by the conjunction alone. The comma first appears with three,
             // in the next row.
             return Strings::Onboarding::inLanguages({"en", "de"});
         },
         "English and German", "en anglais et en allemand"},
        {"three languages",
         [] {
             // appLanguages returns an optional, and the dereference relies on a non-empty list
             // giving a value. The lambda's deduced return type is a plain value, so the text
             // outlives the temporary optional it was taken from.
             return *Strings::Onboarding::appLanguages({"en", "de", "fr"});
         },
         "your app is in English, German and French",
         "ton app est en anglais, en allemand et en fran\u00e7ais"},
        {"four languages are counted",
         [] {
             // Three languages are still named, and the fourth switches the sentence to a count:
             // {"en", "de", "fr", "it"} gives "4 languages". French changes its verb as well, from
             // "est en" to "est traduite en".
             return *Strings::Onboarding::appLanguages({"en", "de", "fr", "it"});
         },
         "your app is in 4 languages", "ton app est traduite en 4 langues"},
    });
    // With no language there is no sentence at all. The result is an empty optional, not an empty
    // string, so callers have to test it before they dereference it. It needs its own check
    // because the table's rows compare texts.
    EXPECT_FALSE(Strings::Onboarding::appLanguages({}).has_value());
}

// A proposed country can have several reasons. They are joined in the order given, and the wording
// of a reason depends on whether it comes first.
TEST(StringsOnboardingTexts, TheReasonsOfAProposedCountry) {
    using Reason = CountryProposal::Reason;
    // The first reason opens the line, so it is capitalised, and a language reason becomes a full
    // sentence there: "Your app is in English". Later in the line the same reason shrinks to "in
    // English", and the region starts in lower case. An empty list gives an empty string, unlike
    // appLanguages, which gives no value.
    textcases::expectBothLanguages({
        {"no reason", [] { return Strings::Onboarding::reasons({}); }, "", ""},
        {"the region first", [] { return Strings::Onboarding::reasons({Reason::macRegion()}); },
         "Your PC\u2019s region", "La r\u00e9gion de ton PC"},
        {"languages after ratings",
         [] {
             return Strings::Onboarding::reasons(
                 {Reason::ratings(1204), Reason::languages({"en"}), Reason::macRegion()});
         },
         "1,204 reviews of your app \u00b7 in English \u00b7 your PC\u2019s region",
         "1\u202f204 avis sur ton app \u00b7 en anglais \u00b7 la r\u00e9gion de ton PC"},
        {"languages first", [] { return Strings::Onboarding::reasons({Reason::languages({"en"})}); },
         "Your app is in English", "Ton app est en anglais"},
        {"one rating", [] { return Strings::Onboarding::reason(Reason::ratings(1), true); },
         "1 review of your app", "1 avis sur ton app"},
    });
}

// How a missing place is worded depends on the number of results seen and on the store, since a
// list shorter than the store's depth can be described by its real length.
TEST(StringsOnboardingTexts, PlacesByTheStoresDepth) {
    // For Google Play, absent(30) and absent(100) both read "top 30": the number is capped at the
    // store's depth, so the text never claims a deeper search. The App Store's absent(12) is below
    // its depth and reads "not in its 12 results". No place at all means no answer yet, which is
    // kept apart from being absent. Ordinals also differ: 1 gives "1st" and "1er", 12 gives "12th"
    // and "12e".
    textcases::expectBothLanguages({
        {"no answer", [] { return Strings::Onboarding::placeText(std::nullopt, Store::appStore); },
         "no answer yet", "pas encore de r\u00e9ponse"},
        {"a full list",
         [] { return Strings::Onboarding::placeText(YourPlace::absent(30), Store::googlePlay); },
         "not in the top 30", "hors du top 30"},
        {"more than the depth",
         [] { return Strings::Onboarding::placeText(YourPlace::absent(100), Store::googlePlay); },
         "not in the top 30", "hors du top 30"},
        {"a short list",
         [] { return Strings::Onboarding::placeText(YourPlace::absent(12), Store::appStore); },
         "not in its 12 results", "absente de ses 12 r\u00e9sultats"},
        {"first", [] { return Strings::Onboarding::placeText(YourPlace::ranked(1), Store::appStore); }, "1st",
         "1er"},
        {"twelfth", [] { return Strings::Onboarding::placeText(YourPlace::ranked(12), Store::appStore); },
         "12th", "12e"},
        {"corrected",
         [] { return Strings::Onboarding::placeText(YourPlace::corrected("lux"), Store::appStore); },
         "searched as \u201clux\u201d", "cherch\u00e9 comme \u00ab lux \u00bb"},
        {"lead where you're third",
         [] {
             // The country code becomes a flag made of two regional indicator letters: U+1F1EB is
             // F and U+1F1F7 is R, so "fr" shows the French flag. The first number is the other
             // app's rank, and the ranked place adds the "where you're 3rd" clause.
             return Strings::Onboarding::lead(Lead{"lux", "fr", 1, YourPlace::ranked(3)}, Store::appStore);
         },
         "1st on \u201clux\u201d \U0001f1eb\U0001f1f7, where you\u2019re 3rd",
         "1er sur \u00ab lux \u00bb \U0001f1eb\U0001f1f7, o\u00f9 ton app est 3e"},
        {"lead where you're corrected",
         [] {
             // A corrected search says nothing about where your app stands for the typed word, so
             // the "where you're" clause is dropped and the line ends at the flag.
             return Strings::Onboarding::lead(Lead{"lux", "fr", 2, YourPlace::corrected("luxe")},
                                              Store::appStore);
         },
         "2nd on \u201clux\u201d \U0001f1eb\U0001f1f7", "2e sur \u00ab lux \u00bb \U0001f1eb\U0001f1f7"},
        {"lead below the Mac's depth",
         [] {
             // On the Mac, 15 results already count as a full list, hence "top 15". The same
             // number would be a short list on a deeper store, so the store has to be passed along
             // with the place.
             return Strings::Onboarding::lead(Lead{"lux", "fr", 2, YourPlace::absent(15)}, Store::mac);
         },
         "2nd on \u201clux\u201d \U0001f1eb\U0001f1f7, where you\u2019re not in the top 15",
         "2e sur \u00ab lux \u00bb \U0001f1eb\U0001f1f7, o\u00f9 ton app est hors du top 15"},
        {"lead in a short list",
         [] {
             // Nine results are a short list even on the Mac, so the real count is named. French
             // uses a longer form here ("n'est dans aucun de ses 9 résultats") than placeText does
             // on its own ("absente de ses 12 résultats").
             return Strings::Onboarding::lead(Lead{"lux", "fr", 2, YourPlace::absent(9)}, Store::mac);
         },
         "2nd on \u201clux\u201d \U0001f1eb\U0001f1f7, where you\u2019re not in its 9 results",
         "2e sur \u00ab lux \u00bb \U0001f1eb\U0001f1f7, o\u00f9 ton app n'est dans aucun de ses 9 "
         "r\u00e9sultats"},
    });
}

// Judges how well the app shows when people search its own name. The message has plain, warning,
// absent and corrected forms.
TEST(StringsOnboardingTexts, TheAppsOwnName) {
    // The warning starts between positions 3 and 4: 3 reads "find your app in position 3", while 4
    // adds "only" and says that people can miss it. Position 0 takes the plain form, so the test
    // is for a place beyond 3, not for one between 1 and 3. A corrected search names both
    // spellings, the one typed and the one the store used.
    textcases::expectBothLanguages({
        {"third", [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::ranked(3)); },
         "People typing \u201cLumen\u201d find your app in position 3.",
         "Quand on tape \u00ab Lumen \u00bb, ton app sort en position 3."},
        {"fourth", [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::ranked(4)); },
         "People typing \u201cLumen\u201d find your app only in position 4: someone looking for it can miss "
         "it.",
         "Quand on tape \u00ab Lumen \u00bb, ton app ne sort qu'en position 4 : qui la cherche peut la "
         "manquer."},
        {"zero is plain", [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::ranked(0)); },
         "People typing \u201cLumen\u201d find your app in position 0.",
         "Quand on tape \u00ab Lumen \u00bb, ton app sort en position 0."},
        {"absent", [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::absent(7)); },
         "People typing \u201cLumen\u201d don\u2019t find your app in the store\u2019s results.",
         "Quand on tape \u00ab Lumen \u00bb, ton app n'est pas dans les r\u00e9sultats du store."},
        {"corrected", [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::corrected("Lumens")); },
         "People typing \u201cLumen\u201d see the results for \u201cLumens\u201d: your app may not show for "
         "its own name.",
         "Quand on tape \u00ab Lumen \u00bb, le store montre les r\u00e9sultats de \u00ab Lumens \u00bb : "
         "ton app peut ne "
         "pas sortir sur son propre nom."},
    });
    // The depth carried by an absent place must not leak into this message. Depths 0 and 250 give
    // the same English text, whereas placeText words an absence by its depth.
    EXPECT_EQ(textcases::in(UILanguage::en,
                            [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::absent(0)); }),
              textcases::in(UILanguage::en,
                            [] { return Strings::Onboarding::nameCheck("Lumen", YourPlace::absent(250)); }));
}

// The three arguments are the keywords a competitor leads on, the keywords in total and the
// keywords searched so far.
TEST(StringsOnboardingTexts, AheadOfYou) {
    // When the last two numbers are equal the search is complete and the text speaks of "your
    // keywords". When fewer were searched, the count is set against those: (2, 5, 3) reads "2 of
    // the 3 keywords searched so far", not 2 of 5. Zero, a single keyword and a full sweep such as
    // (4, 4, 4) have sentences of their own, which avoids "1 of 1" and "4 of 4".
    textcases::expectBothLanguages({
        {"0, 5, 5", [] { return Strings::Onboarding::aheadOn(0, 5, 5); },
         "In your keywords\u2019 top 10s, never ahead of you",
         "Dans le top 10 de tes mots-cl\u00e9s, jamais devant toi"},
        {"1, 1, 1", [] { return Strings::Onboarding::aheadOn(1, 1, 1); }, "Ahead of you on your keyword",
         "Devant toi sur ton mot-cl\u00e9"},
        {"4, 4, 4", [] { return Strings::Onboarding::aheadOn(4, 4, 4); },
         "Ahead of you on all 4 of your keywords", "Devant toi sur tes 4 mots-cl\u00e9s"},
        {"2, 5, 5", [] { return Strings::Onboarding::aheadOn(2, 5, 5); },
         "Ahead of you on 2 of your 5 keywords", "Devant toi sur 2 de tes 5 mots-cl\u00e9s"},
        {"1, 5, 1", [] { return Strings::Onboarding::aheadOn(1, 5, 1); },
         "Ahead of you on the keyword searched so far",
         "Devant toi sur le mot-cl\u00e9 cherch\u00e9 pour l'instant"},
        {"2, 5, 3", [] { return Strings::Onboarding::aheadOn(2, 5, 3); },
         "Ahead of you on 2 of the 3 keywords searched so far",
         "Devant toi sur 2 des 3 mots-cl\u00e9s cherch\u00e9s pour l'instant"},
    });
}

// Collects the remaining texts that take a step, a feature, a store or a number, with the
// singular, zero and out-of-range inputs beside the usual ones.
TEST(StringsOnboardingTexts, StepsFeaturesAndFigures) {
    // Minutes of 1 or less, -3 included, read "about a minute"; 2 is the first to show a number.
    // Zero otherwise takes the plural, as in "Add All 0" and "0 cochés sur 10". The iPad store is
    // named "App Store", while the Mac has its own name. The Google Play depth of 30 quoted in the
    // real-rank text is also the cap placeText applies, so the two have to move together.
    textcases::expectBothLanguages({
        {"title of the app step", [] { return Strings::Onboarding::title(OnboardingStep::app); }, "Your App",
         "Ton app"},
        {"scale title of the app step", [] { return Strings::Onboarding::scaleTitle(OnboardingStep::app); },
         "Your App", "Ton app"},
        {"scale title of the measure step",
         [] { return Strings::Onboarding::scaleTitle(OnboardingStep::measure); }, "First Measurement",
         "Premi\u00e8re mesure"},
        {"scale title of the welcome step",
         [] { return Strings::Onboarding::scaleTitle(OnboardingStep::welcome); }, "Welcome", "Bienvenue"},
        {"scale title of the competitors step",
         [] { return Strings::Onboarding::scaleTitle(OnboardingStep::competitors); }, "Ahead of You",
         "Devant toi"},
        {"the verdict's day", [] { return Strings::Onboarding::featureTitle(OnboardingFeature::verdict); },
         "A verdict on day 28.", "Un verdict au 28e jour."},
        {"the real rank", [] { return Strings::Onboarding::featureDetail(OnboardingFeature::realRank); },
         "Each keyword is searched three times a day, in the stores\u2019 own order: App Store top 250, "
         "Google Play top "
         "30.",
         "Chaque mot-cl\u00e9 est cherch\u00e9 trois fois par jour, dans l'ordre des stores : top 250 sur "
         "l'App Store, "
         "top 30 sur Google Play."},
        {"about a minute for 1", [] { return Strings::Onboarding::aboutMinutes(1); }, "about a minute",
         "environ une minute"},
        {"about a minute for 0", [] { return Strings::Onboarding::aboutMinutes(0); }, "about a minute",
         "environ une minute"},
        {"about a minute for -3", [] { return Strings::Onboarding::aboutMinutes(-3); }, "about a minute",
         "environ une minute"},
        {"about 2 minutes", [] { return Strings::Onboarding::aboutMinutes(2); }, "about 2 minutes",
         "environ 2 minutes"},
        {"add it", [] { return Strings::Onboarding::addSuggested(1); }, "Add It", "L'ajouter"},
        {"add all 0", [] { return Strings::Onboarding::addSuggested(0); }, "Add All 0", "Ajouter les 0"},
        {"with keywords", [] { return Strings::Onboarding::withKeywords(10, 2400, 1); },
         "With 10 keywords: 2,400 searches a day, about a minute of searching, in the background.",
         "Avec 10 mots-cl\u00e9s : 2\u202f400 recherches par jour, environ une minute de recherche, en "
         "t\u00e2che de "
         "fond."},
        {"no answer from the iPad store", [] { return Strings::Onboarding::noAnswer(Store::iPad); },
         "No answer from the App Store", "Pas de r\u00e9ponse de l'App Store"},
        {"nothing found in China", [] { return Strings::Onboarding::nothingFound(Store::mac, "cn"); },
         "No app under this name on the Mac App Store (China).",
         "Aucune app sous ce nom sur le Mac App Store (Chine)."},
        {"corrected on the Mac", [] { return Strings::Onboarding::corrected(Store::mac, "lux"); },
         "The Mac App Store searched \u201clux\u201d instead: paste your app\u2019s link if it isn\u2019t "
         "listed.",
         "Le Mac App Store a cherch\u00e9 \u00ab lux \u00bb \u00e0 la place : colle le lien de ton app si "
         "elle n'est pas "
         "dans la liste."},
        {"rowApp", [] { return Strings::Onboarding::rowApp(); }, "App", "App"},
        {"settingsTitle", [] { return Strings::Onboarding::settingsTitle(); }, "Introduction",
         "Introduction"},
        {"one ticked", [] { return Strings::Onboarding::ticked(1, 10); }, "1 of 10 ticked",
         "1 coch\u00e9 sur 10"},
        {"none ticked", [] { return Strings::Onboarding::ticked(0, 10); }, "0 of 10 ticked",
         "0 coch\u00e9s sur 10"},
        {"one check", [] { return Strings::Onboarding::checks(1); },
         "Plus 1 check a day that the store answers right.",
         "Plus 1 contr\u00f4le par jour des r\u00e9ponses du store."},
        {"the cap names the keywords page, quoted in French only",
         [] { return Strings::Onboarding::capReached(10); }, "10 to start: add more any time in Keywords.",
         "10 pour commencer : ajoute-en d'autres quand tu veux dans \u00ab Mots-cl\u00e9s \u00bb."},
        {"one competitor not added",
         [] { return Strings::Onboarding::competitorsNotAdded({"Rival"}, "offline"); },
         "Couldn\u2019t add Rival: offline. Continue again, or untick it.",
         "Impossible d'ajouter Rival : offline. Continue \u00e0 nouveau, ou d\u00e9coche-la."},
        {"two competitors not added",
         [] {
             // Two names turn the closing pronoun into "them" and "les". The error text "offline"
             // is inserted as given in both languages, so it is not translated here.
             return Strings::Onboarding::competitorsNotAdded({"Rival", "Photon"}, "offline");
         },
         "Couldn\u2019t add Rival and Photon: offline. Continue again, or untick them.",
         "Impossible d'ajouter Rival et Photon : offline. Continue \u00e0 nouveau, ou d\u00e9coche-les."},
    });
    // Read this with the check below. Looking for a missing phrase would also pass if the phrase
    // were reworded, and the true case is what proves that "on each store" is still the wording in
    // use.
    EXPECT_EQ(textcases::in(UILanguage::en, [] { return Strings::Onboarding::checksHelp(false); })
                  .find("on each store"),
              std::string::npos);
    EXPECT_NE(textcases::in(UILanguage::en, [] { return Strings::Onboarding::checksHelp(true); })
                  .find("on each store"),
              std::string::npos);
}

// Pins longer texts that take no arguments, so an accidental edit to either language shows up.
TEST(StringsOnboardingTexts, SpotCheck) {
    // Some of these sentences quote other labels. The setUpLaterHelp text sends people to
    // "Settings › Introduction", and "Introduction" is also what settingsTitle returns, so
    // renaming that page means changing both. Adjacent literals are joined by the compiler, so the
    // space at the end of a piece is part of the expected text.
    textcases::expectBothLanguages({
        {"storesAnswering", [] { return Strings::Onboarding::storesAnswering(); },
         "The stores are answering\u2026", "Les stores r\u00e9pondent\u2026"},
        {"setUpLaterHelp", [] { return Strings::Onboarding::setUpLaterHelp(); },
         "Go straight to the app. Settings \u203a Introduction shows these steps again.",
         "Aller directement \u00e0 l'app. R\u00e9glages \u203a Introduction remontre ces \u00e9tapes."},
        {"checksLegend", [] { return Strings::Onboarding::checksLegend(); },
         "beside each: your place today \u00b7 difficulty out of 100",
         "\u00e0 c\u00f4t\u00e9 de chacun : ta place aujourd'hui \u00b7 difficult\u00e9 sur 100"},
        {"storeSilent", [] { return Strings::Onboarding::storeSilent(); },
         "The store didn\u2019t answer, and Keldra doesn\u2019t make up suggestions. Your listing\u2019s "
         "words are enough to start.",
         "Le store n'a pas r\u00e9pondu, et Keldra n'invente pas de suggestions. Les mots de ta fiche "
         "suffisent pour commencer."},
        {"competitorsLead", [] { return Strings::Onboarding::competitorsLead(); },
         "Your keywords, searched just now as your customers search them: where your app stands, and the "
         "apps that show before it. Tick the ones to follow: they\u2019re measured in your own searches, at "
         "no extra cost.",
         "Tes mots-cl\u00e9s, cherch\u00e9s \u00e0 l'instant comme tes clients les cherchent : la place de "
         "ton app, et les apps qui passent devant. Coche celles \u00e0 suivre : elles sont mesur\u00e9es "
         "dans tes propres recherches, sans recherche de plus."},
        {"happensOff", [] { return Strings::Onboarding::happensOff(); },
         "PC asleep or off at that time? It measures once your PC is back on, and a day it misses is filled "
         "from the Keldra network when possible.",
         "Ton PC est en veille ou \u00e9teint \u00e0 cette heure-l\u00e0 ? La mesure se fait d\u00e8s qu'il "
         "se rallume, et un jour manqu\u00e9 est rempli par le r\u00e9seau Keldra quand c'est possible."},
        {"firstPassDone", [] { return Strings::Onboarding::firstPassDone(); },
         "Each keyword searched once. The second and third searches follow, at least 20 minutes apart.",
         "Chaque mot-cl\u00e9 cherch\u00e9 une fois. La deuxi\u00e8me et la troisi\u00e8me recherche "
         "suivent, \u00e0 20 minutes d'\u00e9cart au moins."},
    });
}

}  // namespace StringsOnboardingTextsTests
}  // namespace quorvel
