/*
 * Pins the English and French wording of Strings::Steps, from short fragments such as a rank or a
 * field's title up to the long paragraphs of the to-do page. Every test gives
 * textcases::expectBothLanguages a table of case names, lambdas, English texts and French texts.
 * Fragments feed larger texts: putBack() is tested on the result of old(), and both calls sit in
 * one lambda so that they speak the same language. Where a row passes a ready-made English
 * fragment as a literal, it shows up unchanged in the French text too. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"
#include "QuorvelCore/Strings/Steps.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsStepsTextsTests {

// middle() writes a whole value as an ordinal and any other value with one decimal, since a middle
// rank can fall halfway between two ranks. 11 and 22 cover the English endings that are easy to
// get wrong: 11th, not 11st, and 22nd. In French only the 1 takes "er"; 11 and 22 take "e".
TEST(StringsStepsTexts, TheMiddleRankAsAnOrdinalOrADecimal) {
    // The decimal sign follows the language: 12.5 gives "12.5" and "12,5". 3.25 has an exact
    // binary form, so it is a true tie between 3.2 and 3.3, and the expected 3.2 is the one with
    // the even last digit. Rounding halves up would give 3.3 and fail this row.
    textcases::expectBothLanguages({
        {"11.0", [] { return Strings::Steps::middle(11.0); }, "11th", "11e"},
        {"22.0", [] { return Strings::Steps::middle(22.0); }, "22nd", "22e"},
        {"1.0", [] { return Strings::Steps::middle(1.0); }, "1st", "1er"},
        {"12.5", [] { return Strings::Steps::middle(12.5); }, "12.5", "12,5"},
        {"3.25", [] { return Strings::Steps::middle(3.25); }, "3.2", "3,2"},
    });
}

// The title depends on field and store together: the name field is a "title" on Google Play and a
// "name" on the iPad and the Mac. Icon, rating and version have no title of their own here and
// read as the description. new_ carries an underscore because new is a C++ keyword.
TEST(StringsStepsTexts, TitlesByFieldSlotAndStore) {
    // French makes the words around a title agree with it, so they can't be one fixed prefix: "ton
    // ancien nom", "ton ancienne description", "tes nouveaux mots-clés". The verb of noEffect
    // agrees too, "n'ont rien changé" for the keywords and "n'a rien changé" for the description.
    // put() picks its verb by slot: the keyword field is a list that gets one more word, hence
    // "Add", while the short description gets "Put".
    textcases::expectBothLanguages({
        {"old icon", [] { return Strings::Steps::old(ListingField::icon, Store::appStore); },
         "your old description", "ton ancienne description"},
        {"old rating", [] { return Strings::Steps::old(ListingField::rating, Store::googlePlay); },
         "your old description", "ton ancienne description"},
        {"old name on the iPad", [] { return Strings::Steps::old(ListingField::name, Store::iPad); },
         "your old name", "ton ancien nom"},
        {"old name on the Mac", [] { return Strings::Steps::old(ListingField::name, Store::mac); },
         "your old name", "ton ancien nom"},
        {"old title on Google Play",
         [] { return Strings::Steps::old(ListingField::name, Store::googlePlay); }, "your old title",
         "ton ancien titre"},
        {"new keywords", [] { return Strings::Steps::new_(ListingField::keywords, Store::appStore); },
         "your new keywords", "tes nouveaux mots-cl\u00e9s"},
        {"new short description",
         [] { return Strings::Steps::new_(ListingField::shortDescription, Store::googlePlay); },
         "your new short description", "ta nouvelle description courte"},
        {"no effect of the keywords",
         [] { return Strings::Steps::noEffect(ListingField::keywords, Store::appStore); },
         "Your new keywords changed nothing measurable",
         "Tes nouveaux mots-cl\u00e9s n'ont rien chang\u00e9 de mesurable"},
        {"no effect of the version",
         [] { return Strings::Steps::noEffect(ListingField::version, Store::appStore); },
         "Your new description changed nothing measurable",
         "Ta nouvelle description n'a rien chang\u00e9 de mesurable"},
        {"put into the keyword field adds", [] { return Strings::Steps::put("lux", ListingSlot::keywords); },
         "Add \u201clux\u201d to your keyword field",
         "Ajoute \u00ab lux \u00bb \u00e0 ton champ mots-cl\u00e9s"},
        {"put into the short description",
         [] { return Strings::Steps::put("lux", ListingSlot::shortDescription); },
         "Put \u201clux\u201d in your short description",
         "Mets \u00ab lux \u00bb dans ta description courte"},
        {"add to the title", [] { return Strings::Steps::add("light meter", ListingSlot::title); },
         "Add \u201clight meter\u201d to your title", "Ajoute \u00ab light meter \u00bb \u00e0 ton titre"},
        {"in your subtitle", [] { return Strings::Steps::inYour(ListingSlot::subtitle); }, "in your subtitle",
         "dans ton sous-titre"},
        {"each word quoted",
         [] {
             // Three words are the shortest list that shows both joiners, a comma between the
             // first two and "and" or "et" before the last. The words go in bare, because addEach
             // puts the quotation marks of the current language around each one; words that arrive
             // quoted would end up with two pairs.
             return Strings::Steps::addEach({"light", "meter", "lux"});
         },
         "Add \u201clight\u201d, \u201cmeter\u201d and \u201clux\u201d to your keyword field",
         "Ajoute \u00ab light \u00bb, \u00ab meter \u00bb et \u00ab lux \u00bb \u00e0 ton champ "
         "mots-cl\u00e9s"},
        {"no word", [] { return Strings::Steps::addEach({}); }, "Add  to your keyword field",
         "Ajoute  \u00e0 ton champ mots-cl\u00e9s"},
        {"put back",
         [] { return Strings::Steps::putBack(Strings::Steps::old(ListingField::subtitle, Store::appStore)); },
         "Put back your old subtitle", "Remets ton ancien sous-titre"},
    });
}

// Where a text has a singular, it is for 1 alone, so 0 goes with the plural in both languages:
// "Free 0 characters", "0 autres". For andMore only the French changes, "1 autre" against "0
// autres", because "more" has one form in English.
TEST(StringsStepsTexts, CountsTakeTheSingularForOneOnly) {
    // inName, kept, partly and moreKeywords take their words already quoted and joined, and insert
    // them as they come. Functions that also need a count get it separately and never work it out
    // from the text: inName with one quoted word and a count of 2 says "are". The caller has to
    // keep the two in step. The same holds for lost(), whose arguments are this week's rank, the
    // first and last day of that week, the rank of the week before and the places lost, here 12 -
    // 11 = 1.
    textcases::expectBothLanguages({
        {"free 0", [] { return Strings::Steps::free(0); }, "Free 0 characters in your keyword field",
         "Lib\u00e8re 0 caract\u00e8res dans ton champ mots-cl\u00e9s"},
        {"free 1", [] { return Strings::Steps::free(1); }, "Free 1 character in your keyword field",
         "Lib\u00e8re 1 caract\u00e8re dans ton champ mots-cl\u00e9s"},
        {"others 1", [] { return Strings::Steps::othersYouFollow(1); }, "1 other you follow",
         "1 autre que tu suis"},
        {"others 0", [] { return Strings::Steps::othersYouFollow(0); }, "0 others you follow",
         "0 autres que tu suis"},
        {"spaces 1", [] { return Strings::Steps::spaces(1); },
         "1 space next to a comma: Apple asks for commas without spaces.",
         "1 espace \u00e0 c\u00f4t\u00e9 d'une virgule : Apple demande des virgules sans espace."},
        {"commas 2", [] { return Strings::Steps::commas(2); }, "2 extra commas.", "2 virgules en trop."},
        {"same 0", [] { return Strings::Steps::same(0); }, "No measurable effect on 0 keywords.",
         "Sans effet mesurable sur 0 mots."},
        {"and 1 more", [] { return Strings::Steps::andMore("A, B, C", 1); }, "A, B, C and 1 more",
         "A, B, C et 1 autre"},
        {"and 0 more", [] { return Strings::Steps::andMore("A, B, C", 0); }, "A, B, C and 0 more",
         "A, B, C et 0 autres"},
        {"more keywords 1", [] { return Strings::Steps::moreKeywords("\u201ca\u201d", 1); },
         "\u201ca\u201d and 1 more keyword", "\u201ca\u201d et 1 autre mot"},
        {"in name by count, not by words", [] { return Strings::Steps::inName("\u201clux\u201d", 2); },
         "\u201clux\u201d are already in your name: the store reads them there.",
         "\u201clux\u201d sont d\u00e9j\u00e0 dans ton nom : le store les lit l\u00e0."},
        {"kept 1", [] { return Strings::Steps::kept("\u201clux\u201d", 1); },
         "\u201clux\u201d stays: a custom product page uses it.",
         "\u201clux\u201d reste : une page produit personnalis\u00e9e s'en sert."},
        {"used by 1 has no singular", [] { return Strings::Steps::usedBy(1, "Rival", true); },
         "1 apps above you use it in their name: Rival.", "1 apps devant toi l'ont dans leur nom : Rival."},
        {"partly keeps its verb",
         [] { return Strings::Steps::partly("light meter", "\u201clight\u201d and \u201cmeter\u201d"); },
         "To carry all of \u201clight meter\u201d: \u201clight\u201d and \u201cmeter\u201d is already there.",
         "Pour porter \u00ab light meter \u00bb en entier : \u201clight\u201d and \u201cmeter\u201d y est "
         "d\u00e9j\u00e0."},
        {"lost 1 has no singular", [] { return Strings::Steps::lost("12th", "02/03", "08/03", "11th", 1); },
         "Middle rank 12th this week (02/03 to 08/03), 11th the week before: 1 places lost.",
         "Place du milieu 12th cette semaine (du 02/03 au 08/03), 11th la semaine d'avant : 1 places "
         "perdues."},
        {"frees 1 has no singular", [] { return Strings::Steps::frees(1); },
         "Moving it frees 1 characters in your keyword field.",
         "Le d\u00e9placer lib\u00e8re 1 caract\u00e8res dans ton champ mots-cl\u00e9s."},
    });
}

// headline() has a sentence of its own for 0 and a singular for 1; other counts, -2 included, go
// into the plural sentence as they are. In hidden() the date changes its sense with the count: for
// 1 it is the day until which the step stays hidden, otherwise the day on which the first one
// comes back.
TEST(StringsStepsTexts, TheToDoPage) {
    // Several functions here take two strings, so swapped arguments would still compile.
    // tenth("your app", "today") prints the second one first, and earlyDetail wants the day count,
    // then the date for the keywords near the top 10, then the date for the lost ones. Only "day"
    // or "jour" changes with the count in that paragraph. The long texts are split into
    // neighbouring literals that the compiler joins, so the space at the end of a piece counts but
    // the line break doesn't. whenAtHead ignores its date when the flag is true and starts with a
    // capital.
    textcases::expectBothLanguages({
        {"headline 1", [] { return Strings::Steps::headline(1); }, "1 step to overtake your competitors.",
         "1 action pour passer devant tes concurrents."},
        {"headline 0", [] { return Strings::Steps::headline(0); }, "Nothing to change today.",
         "Rien \u00e0 changer aujourd'hui."},
        {"headline -2", [] { return Strings::Steps::headline(-2); }, "-2 steps to overtake your competitors.",
         "-2 actions pour passer devant tes concurrents."},
        {"show 1 more", [] { return Strings::Steps::showMore(1); }, "Show 1 More", "Voir l'autre"},
        {"show 3 more", [] { return Strings::Steps::showMore(3); }, "Show 3 More", "Voir les 3 autres"},
        {"hidden 1", [] { return Strings::Steps::hidden(1, "12/03"); }, "1 step hidden until 12/03",
         "1 action masqu\u00e9e jusqu'au 12/03"},
        {"hidden 0", [] { return Strings::Steps::hidden(0, "12/03"); },
         "0 steps hidden, the first back on 12/03",
         "0 actions masqu\u00e9es, la premi\u00e8re revient le 12/03"},
        {"early, one day", [] { return Strings::Steps::earlyDetail(1, "07/03", "14/03"); },
         "Keldra has measured 1 day. From 07/03, with 7 days measured, this page shows the keywords near the "
         "top "
         "10; from 14/03, the ones you lose. Until then it shows what your competitors rank on and what your "
         "keyword field wastes. Meanwhile, look for new words in Find Keywords.",
         "Keldra a mesur\u00e9 1 jour. D\u00e8s le 07/03, avec 7 jours mesur\u00e9s, cette page montre les "
         "mots "
         "proches du top 10 ; d\u00e8s le 14/03, ceux que tu perds. D'ici l\u00e0, elle montre o\u00f9 tes "
         "concurrents se classent et ce que ton champ mots-cl\u00e9s gaspille. En attendant, cherche de "
         "nouveaux "
         "mots dans Trouver des mots."},
        {"early, no day yet", [] { return Strings::Steps::earlyDetail(0, "07/03", "14/03"); },
         "Keldra has measured 0 days. From 07/03, with 7 days measured, this page shows the keywords near "
         "the top "
         "10; from 14/03, the ones you lose. Until then it shows what your competitors rank on and what your "
         "keyword field wastes. Meanwhile, look for new words in Find Keywords.",
         "Keldra a mesur\u00e9 0 jours. D\u00e8s le 07/03, avec 7 jours mesur\u00e9s, cette page montre les "
         "mots "
         "proches du top 10 ; d\u00e8s le 14/03, ceux que tu perds. D'ici l\u00e0, elle montre o\u00f9 tes "
         "concurrents se classent et ce que ton champ mots-cl\u00e9s gaspille. En attendant, cherche de "
         "nouveaux "
         "mots dans Trouver des mots."},
        {"the table's name is the eyebrow", [] { return Strings::Steps::tableName("2026-03-10"); },
         "To Do \u00b7 2026-03-10", "\u00c0 faire \u00b7 2026-03-10"},
        {"the eyebrow", [] { return Strings::Steps::eyebrow("2026-03-10"); }, "To Do \u00b7 2026-03-10",
         "\u00c0 faire \u00b7 2026-03-10"},
        {"tenth whatever its arguments", [] { return Strings::Steps::tenth("your app", "today"); },
         "10th today: your app.", "10e today : your app."},
        {"when", [] { return Strings::Steps::when("05/03", false); }, "on 05/03", "le 05/03"},
        {"when today", [] { return Strings::Steps::whenAtHead("05/03", true); }, "Today", "Aujourd'hui"},
        {"rival next", [] { return Strings::Steps::rivalNext("Rival", "3rd"); }, "Rival 3rd", "Rival 3rd"},
    });
}

// These texts take no arguments, so the figures in them, such as day 28 and the top 10, are plain
// words that follow no constant. order() describes how the steps are ranked: lost places, keywords
// near the top 10, gaps, then the tie-breakers. The test checks the sentence and not the ranking,
// so a change to the ranking would leave this row passing with an outdated text.
TEST(StringsStepsTexts, SpotCheck) {
    // Some English texts mix the curly apostrophe U+2019 with the straight one, even within one
    // string: preparedNote has a curly one in the first sentence and a straight one in the second.
    // They are different characters, so an edit has to keep each where it stands. preparedNote
    // also names the page with the title that eyebrow() shows, "To Do" and "À faire", so renaming
    // the page touches both tests.
    textcases::expectBothLanguages({
        {"withinWobble", [] { return Strings::Steps::withinWobble(); },
         "Nothing to do: the difference stays within the stores\u2019 day-to-day wobble.",
         "Rien \u00e0 faire : l'\u00e9cart reste dans les variations normales des stores d'un jour \u00e0 "
         "l'autre."},
        {"intro", [] { return Strings::Steps::intro(); },
         "What to change in your listings, read from your measurements, with the proof and the exact edit. "
         "Once you publish a change, Keldra tells you on day 28 whether it worked.",
         "Ce qu'il faut changer dans tes fiches, d'apr\u00e8s tes mesures, avec la preuve et la modification "
         "exacte. Une fois le changement publi\u00e9, Keldra te dit au 28e jour s'il a march\u00e9."},
        {"order", [] { return Strings::Steps::order(); },
         "Most useful first: places you lost, then the keywords nearest the top 10, then the gaps your "
         "competitors fill; ties go to more countries, then to Apple\u2019s popularity when it was measured.",
         "Le plus utile d'abord : les places perdues, puis les mots les plus pr\u00e8s du top 10, puis les "
         "trous que tes concurrents remplissent ; \u00e0 \u00e9galit\u00e9, plus de pays, puis la "
         "popularit\u00e9 Apple quand elle est mesur\u00e9e."},
        {"preparedFootnote", [] { return Strings::Steps::preparedFootnote(); },
         "Every rank comes from a dated Keldra measurement; the text in this column is the step\u2019s edit, "
         "nothing more.",
         "Chaque position vient d'une mesure dat\u00e9e d'Keldra ; le texte de cette colonne est la "
         "modification de l'action, rien de plus."},
        {"preparedNote", [] { return Strings::Steps::preparedNote(); },
         "Prepared from To Do: the code put the step\u2019s words in. The agent wasn\u2019t asked.",
         "Pr\u00e9par\u00e9e depuis \u00c0 faire : le code a plac\u00e9 les mots de l'action. L'agent n'a "
         "pas \u00e9t\u00e9 sollicit\u00e9."},
        {"noMeasurementDetail", [] { return Strings::Steps::noMeasurementDetail(); },
         "The first steps come with the first measurements. Meanwhile, add your competitors in Apps and "
         "Keywords: several rules compare you with them.",
         "Les premi\u00e8res actions arrivent avec les premi\u00e8res mesures. En attendant, ajoute tes "
         "concurrents dans Apps et mots-cl\u00e9s : plusieurs r\u00e8gles te comparent \u00e0 eux."},
    });
}

}  // namespace StringsStepsTextsTests
}  // namespace quorvel
