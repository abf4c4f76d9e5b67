// To-do texts: the plural rules, the store rule, and a spot check in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/ToDo.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsToDoTests {

using textcases::expectBothLanguages;
using namespace Strings::ToDo;

// English uses the singular for 1 alone, so 0 and -1 both take the plural. French does the same
// here: phrases(0) gives “0 expressions mesurées”, unlike the store history texts, where 0 takes
// the singular. Sharing one French plural rule between the two would break one of the tests.
TEST(StringsToDo, Counts) {
    // headline(0) switches to “Nothing to do” instead of printing a zero, while a negative count
    // is printed as it comes. In French “pays” has one form for both numbers, so the plural shows
    // in “autre” and “autres” alone. The plus sign in “Maps+” checks that the app's name goes in
    // untouched.
    expectBothLanguages({
        {"no phrase", [] { return phrases(0); }, "0 phrases measured", "0 expressions mesurées"},
        {"one phrase", [] { return phrases(1); }, "1 phrase measured", "1 expression mesurée"},
        {"nothing to do", [] { return headline(0, "Maps+"); }, "Nothing to do for Maps+",
         "Rien à faire pour Maps+"},
        {"one thing", [] { return headline(1, "Maps+"); }, "1 thing to do for Maps+",
         "1 chose à faire pour Maps+"},
        {"two things", [] { return headline(2, "Maps+"); }, "2 things to do for Maps+",
         "2 choses à faire pour Maps+"},
        {"a negative count", [] { return headline(-1, "Maps+"); }, "-1 things to do for Maps+",
         "-1 choses à faire pour Maps+"},
        {"one more country", [] { return moreCountries(1); }, "1 more country", "1 autre pays"},
        {"twelve more", [] { return moreCountries(12); }, "12 more countries", "12 autres pays"},
        {"elsewhere, one", [] { return elsewhere(1, "Google Play"); }, "1 more on Google Play",
         "1 de plus sur Google Play"},
    });
}

// The explanation differs because the sources do: the Google Play text says that no official
// figure exists, and the Apple text says that one arrives once Apple Ads is connected.
TEST(StringsToDo, EstimatedHelpByStore) {
    expectBothLanguages(
        {{"Google Play", [] { return estimatedHelp(Store::googlePlay); },
          "Estimated from Google Play’s suggestions: Google Play publishes no figure of its own.",
          "Estimée d'après les suggestions de Google Play : Google Play ne publie aucun chiffre."}});
    // iPad and Mac expect the words “App Store” too, so this text must not take the name of the
    // single store it is given.
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        expectBothLanguages(
            {{"App Store", [store] { return estimatedHelp(store); },
              "Estimated from the App Store’s suggestions: Apple’s own figure comes once Apple Ads "
              "is connected in Settings.",
              "Estimée d'après les suggestions de l'App Store : le chiffre d'Apple arrive une fois "
              "Apple Ads connecté dans Réglages."}});
    }
}

// The arguments are finished pieces of text and go in as given. That is why the French
// searchedFrom row still contains “1 phrase measured” and “2 Mar”: translating and formatting them
// is up to the caller.
TEST(StringsToDo, SpotChecks) {
    // In the searching row, phrases(3) is called inside the lambda, so it runs in the same
    // language as the sentence around it and gives “3 expressions mesurées” in French. Called
    // outside, it would be fixed in one language for both checks. The store's name also has to fit
    // its position: storeBusy opens with it and gets “The App Store”, while elsewhereHelp has it
    // in mid-sentence and gets “the App Store”.
    expectBothLanguages({
        {"meterSpoken", [] { return meterSpoken("Popularity", "42"); }, "Popularity: 42.",
         "Popularity : 42."},
        {"middleSpoken", [] { return middleSpoken("35"); }, "Your keywords’ middle: 35.",
         "Milieu de tes mots-clés : 35."},
        {"searching", [] { return searching(phrases(3), "fr, de"); },
         "Searching this week: 3 phrases measured so far (fr, de). Keldra goes on at its next launch.",
         "Recherche en cours cette semaine : 3 expressions mesurées pour l'instant (fr, de). Keldra continue "
         "à "
         "son prochain lancement."},
        {"searchedFrom", [] { return searchedFrom("2 Mar", "4 Mar", "1 phrase measured", "fr", "9 Mar"); },
         "Searched from 2 Mar to 4 Mar: 1 phrase measured (fr). Next search on 9 Mar.",
         "Cherché du 2 Mar au 4 Mar : 1 phrase measured (fr). Prochaine recherche le 9 Mar."},
        {"lastSearched", [] { return lastSearched("2 Mar", "x", "fr"); },
         "Last searched on 2 Mar: x (fr). This week’s search starts at Keldra’s next launch.",
         "Dernière recherche le 2 Mar : x (fr). Celle de cette semaine commence au prochain lancement "
         "d'Keldra."},
        {"storeBusy", [] { return storeBusy("The App Store"); },
         "The App Store asked Keldra to slow down today: the search goes on tomorrow.",
         "The App Store a demandé à Keldra de ralentir aujourd'hui : la recherche reprend demain."},
        {"intro", intro,
         "Read from your measurements. Once you publish a change, Keldra tells you on day 28 whether it "
         "worked.",
         "D'après tes mesures. Une fois un changement publié, Keldra te dit au 28e jour s'il a marché."},
        {"elsewhereHelp", [] { return elsewhereHelp("the App Store"); },
         "Shows this app’s To Do on the App Store.", "Montre l'\u00C0 faire de cette app sur the App Store."},
        {"untracked", [] { return untracked("trail map"); }, "“trail map” is no longer tracked.",
         "« trail map » n'est plus suivi."},
        {"undoFailed", [] { return undoFailed("busy"); }, "Couldn’t undo it: busy",
         "Impossible d'annuler : busy"},
        {"noneBeatsYours", noneBeatsYours,
         "None of the phrases searched is searched more than most of your keywords with an easier top 10, "
         "and your app isn’t in the top 30 of any.",
         "Aucune des expressions cherchées n'est plus cherchée que la plupart de tes mots-clés avec un top "
         "10 "
         "plus facile, et ton app n'est dans le top 30 d'aucune."},
        {"notRanked", notRanked, "Not ranked", "Non classé"},
        {"yours", [] { return yours("35"); }, "yours: 35", "les tiens : 35"},
    });
}

}  // namespace StringsToDoTests
}  // namespace quorvel
