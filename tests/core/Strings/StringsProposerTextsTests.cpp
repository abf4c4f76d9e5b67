/*
 * Checks the English and French texts around listing proposals, local words and moving the app
 * into the Applications folder. Most tests pass a table of label, callable, English and French to
 * textcases::expectBothLanguages, which suits texts that differ by language alone. The test of the
 * move detail calls textcases::in instead, because it runs several placements against one shared
 * ending. Rows with arguments cover zero, one, empty strings and paths; the SpotCheck tests hold
 * fixed sentences. Nothing is kept from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Runtime/AppMove.h"
#include "QuorvelCore/Records/Runtime/AppPlacement.h"
#include "QuorvelCore/Strings/Fiche.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Move.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsProposerTextsTests {

// Several results are fragments meant to be strung together: those opening with a blank and a
// middle dot go after a chipHelp text. chipHelp("lux", "3rd") followed by applePopularity(42)
// reads "lux: 3rd · Apple popularity 42", with no separator added by the caller.
TEST(StringsProposerTexts, DescriptionCountsAndChipHelps) {
    // characters prints both numbers without comparing them, so 35 against 30 yields the same
    // sentence as a count within the limit; any warning has to come from elsewhere. preparedOn
    // with an empty detail still ends in a blank, the place where the detail would follow.
    // inDescriptionHelp has a separate phrase for 0 but no singular for 1, unlike the count texts
    // of the next test.
    textcases::expectBothLanguages({
        {"not in the description", [] { return Strings::Proposer::inDescription(0); },
         "not in the description", "absent de la description"},
        {"once in the description", [] { return Strings::Proposer::inDescription(1); }, "description \u00d71",
         "description \u00d71"},
        {"help for none", [] { return Strings::Proposer::inDescriptionHelp(0); },
         " \u00b7 absent from the live long description", " \u00b7 absent de la description longue en ligne"},
        {"help for one keeps the plural", [] { return Strings::Proposer::inDescriptionHelp(1); },
         " \u00b7 1 times in the live long description",
         " \u00b7 1 fois dans la description longue en ligne"},
        {"chip help", [] { return Strings::Proposer::chipHelp("lux", "3rd"); }, "lux: 3rd", "lux : 3rd"},
        {"popularity follows the chip help", [] { return Strings::Proposer::applePopularity(42); },
         " \u00b7 Apple popularity 42", " \u00b7 popularit\u00e9 Apple 42"},
        {"unknown popularity", [] { return Strings::Proposer::unknownPopularity(); },
         " \u00b7 popularity unknown", " \u00b7 popularit\u00e9 inconnue"},
        {"competition", [] { return Strings::Proposer::competition("low"); }, " \u00b7 competition low",
         " \u00b7 concurrence low"},
        {"short popularity", [] { return Strings::Proposer::popularityShort(42); }, "pop. 42", "pop. 42"},
        {"a count above the limit is not compared", [] { return Strings::Proposer::characters(35, 30); },
         "35 of the 30 characters allowed.", "35 caract\u00e8res sur les 30 permis."},
        {"prepared without detail", [] { return Strings::Proposer::preparedOn("05/03", ""); },
         "Prepared on 05/03. ", "Pr\u00e9par\u00e9e le 05/03. "},
    });
}

// The count passed to useMany is that of the other keywords, not the total: "lux" with 1 speaks of
// two keywords. Zero takes the plural in both languages, as in "0 autres mots-clés", where the
// adjective agrees too.
TEST(StringsLocalWordsTexts, CountsTakeTheSingularForOneOnly) {
    // useHelp adds no quotation marks; they come in with the arguments, so the French text keeps
    // the curly ones it was given. The second argument, the tracked keyword, appears twice in the
    // result. For suggestedBy, French puts the country in brackets, which spares it a preposition
    // that would vary with the country.
    textcases::expectBothLanguages({
        {"one other keyword", [] { return Strings::LocalWords::useMany("lux", 1); },
         "Use the local words for lux and 1 other keyword",
         "Utilise les mots locaux pour lux et 1 autre mot-cl\u00e9"},
        {"no other keyword", [] { return Strings::LocalWords::useMany("lux", 0); },
         "Use the local words for lux and 0 other keywords",
         "Utilise les mots locaux pour lux et 0 autres mots-cl\u00e9s"},
        {"one word to ask", [] { return Strings::LocalWords::oneProposalFor(1); },
         "One agent proposal for 1 word.", "Une proposition de l'agent pour 1 mot."},
        {"no word to ask", [] { return Strings::LocalWords::oneProposalFor(0); },
         "One agent proposal for 0 words.", "Une proposition de l'agent pour 0 mots."},
        {"one used", [] { return Strings::LocalWords::used(1); }, "1 local word tracked from today.",
         "1 mot local suivi d\u00e8s aujourd'hui."},
        {"three used", [] { return Strings::LocalWords::used(3); }, "3 local words tracked from today.",
         "3 mots locaux suivis d\u00e8s aujourd'hui."},
        {"one more country", [] { return Strings::LocalWords::moreCountries(1); }, "1 more", "1 autre"},
        {"three more countries", [] { return Strings::LocalWords::moreCountries(3); }, "3 more", "3 autres"},
        {"country count", [] { return Strings::LocalWords::countryCount(4); }, "4 countries", "4 pays"},
        {"legend is the title", [] { return Strings::LocalWords::legend(); }, "Local Words", "Mots locaux"},
        {"suggested by", [] { return Strings::LocalWords::suggestedBy("Google Play", "Germany"); },
         "Suggested by Google Play in Germany", "Sugg\u00e9r\u00e9 par Google Play (Germany)"},
        {"not suggested by", [] { return Strings::LocalWords::notSuggestedBy("Google Play", "Germany"); },
         "Not suggested by Google Play in Germany", "Pas sugg\u00e9r\u00e9 par Google Play (Germany)"},
        {"the tracked keyword twice",
         [] { return Strings::LocalWords::useHelp("\u201cfoto\u201d", "\u201cphoto\u201d"); },
         "Tracks \u201cfoto\u201d from today in place of \u201cphoto\u201d, for the same apps. The days of "
         "\u201cphoto\u201d are kept.",
         "Suit \u201cfoto\u201d d\u00e8s aujourd'hui \u00e0 la place de \u201cphoto\u201d, pour les "
         "m\u00eames apps. Les "
         "jours de \u201cphoto\u201d sont gard\u00e9s."},
    });
}

// The first sentence depends on the placement and the remainder does not, so the English checks
// combine a varying opening with one common ending.
TEST(StringsMoveTexts, TheDetailNamesAFolderOnlyForElsewhere) {
    // The ending begins with a blank because it is appended straight after the full stop of the
    // opening sentence. Being a std::string, it can be joined to a plain literal with +.
    const std::string rest =
        " It measures every day in the background only from your Applications folder. Moved there, it opens "
        "again by itself; your data stays where it is.";
    // A known folder is named between curly quotes.
    EXPECT_EQ(textcases::in(UILanguage::en,
                            [] { return Strings::Move::detail(AppPlacement::elsewhere("Downloads")); }),
              "Keldra is running from \u201cDownloads\u201d." + rest);
    // An empty folder name keeps the same sentence with empty quotes; it doesn't fall back to the
    // disk image wording. The placement kind decides, not the content of the name.
    EXPECT_EQ(
        textcases::in(UILanguage::en, [] { return Strings::Move::detail(AppPlacement::elsewhere("")); }),
        "Keldra is running from \u201c\u201d." + rest);
    // The placements without a folder name share one opening, applications() included. The
    // callable captures placement by reference, which is fine here because it is used within the
    // same turn of the loop.
    for (const AppPlacement& placement :
         {AppPlacement::applications(), AppPlacement::translocated(), AppPlacement::unbundled()})
        EXPECT_EQ(textcases::in(UILanguage::en, [&] { return Strings::Move::detail(placement); }),
                  "Keldra is running straight from its disk image or from a download." + rest);
    // The French text is written out in full, since its ending is a translation and can't reuse
    // the English one. It checks the named folder case, with guillemets and their inner blanks
    // around the name.
    EXPECT_EQ(
        textcases::in(UILanguage::fr,
                      [] { return Strings::Move::detail(AppPlacement::elsewhere("Downloads")); }),
        "Keldra tourne depuis \u00ab Downloads \u00bb. Il ne mesure chaque jour, m\u00eame fen\u00eatre "
        "ferm\u00e9e, que depuis ton dossier Applications. Une fois d\u00e9plac\u00e9, il se rouvre tout "
        "seul ; "
        "tes donn\u00e9es restent o\u00f9 elles sont.");
}

// A refusal carries a location, but the message shows just a name, so the user reads which app is
// in the way without a raw file URL.
TEST(StringsMoveTexts, ARefusalShowsOnlyTheLastPathComponent) {
    // Both refusals end by telling the user to drag the app over from the Finder. nowhereToWrite
    // takes no argument, as there is no single item to name.
    textcases::expectBothLanguages({
        {"another app",
         [] {
             // The trailing slash marks a directory URL and must not count as an empty last
             // component. From this input the scheme, the Applications folder and both slashes
             // around the name are dropped, leaving the bundle name with its .app ending.
             return Strings::Move::refused(
                 AppMove::Refusal::anotherAppIsThere("file:///Applications/Keldra.app/"));
         },
         "Another app named \u201cKeldra.app\u201d is already in Applications, and Keldra leaves it alone: "
         "drag "
         "Keldra into Applications from the Finder.",
         "Une autre app nomm\u00e9e \u00ab Keldra.app \u00bb est d\u00e9j\u00e0 dans Applications, et Keldra "
         "n'y "
         "touche pas : fais glisser Keldra dans Applications depuis le Finder."},
        {"nowhere to write", [] { return Strings::Move::refused(AppMove::Refusal::nowhereToWrite()); },
         "Neither Applications folder can be written to: drag Keldra into Applications from the Finder.",
         "Aucun dossier Applications n'accepte l'\u00e9criture : fais glisser Keldra dans Applications "
         "depuis le "
         "Finder."},
    });
}

// popularityUnknown here is a full sentence that explains where the figure comes from.
// unknownPopularity, tried earlier, is the short fragment for a chip help; the names are easy to
// swap, but the texts don't fit each other's place.
TEST(StringsProposerTexts, SpotCheck) {
    // The English column uses the curly apostrophe U+2019 while the French one keeps the straight
    // kind, and both are compared as written. Names of other screens are quoted inside the
    // sentences, such as "Apps and Keywords", so renaming one of those screens means editing these
    // texts too.
    textcases::expectBothLanguages({
        {"intro", [] { return Strings::Proposer::intro(); },
         "The agent writes a listing from your measurements. The code counts every character and checks "
         "every store rule. Nothing goes to a store without you.",
         "L'agent \u00e9crit une fiche \u00e0 partir de tes mesures. Le code compte chaque caract\u00e8re et "
         "v\u00e9rifie chaque r\u00e8gle du store. Rien ne part dans un store sans toi."},
        {"alsoShownHelp", [] { return Strings::Proposer::alsoShownHelp(); },
         "From Apple\u2019s list (App Store Connect, \u201cApp Store localizations\u201d). Apple "
         "doesn\u2019t say whether these languages count for search in this country.",
         "D'apr\u00e8s la liste d'Apple (App Store Connect, \u00ab App Store localizations \u00bb). Apple ne "
         "dit pas si ces langues comptent pour la recherche dans ce pays."},
        {"noKeywordAppStore", [] { return Strings::Proposer::noKeywordAppStore(); },
         "No keyword tracked on the App Store for this app: add keywords in \u201cApps and Keywords\u201d.",
         "Aucun mot suivi sur App Store pour cette app : ajoute des mots dans \u00ab Apps et mots-cl\u00e9s "
         "\u00bb."},
        {"preparePlayNothingPublished", [] { return Strings::Proposer::preparePlayNothingPublished(); },
         "Saved in the Play Console as changes not sent for review: nothing is published until you send them "
         "yourself.",
         "Enregistr\u00e9 dans la Play Console comme modifications non envoy\u00e9es en examen : rien n'est "
         "publi\u00e9 tant que tu ne les envoies pas toi-m\u00eame."},
        {"popularityUnknown", [] { return Strings::Proposer::popularityUnknown(); },
         "Apple popularity unknown: it comes only with an Apple Ads account connected in Settings, and "
         "Keldra doesn\u2019t guess it.",
         "Popularit\u00e9 Apple inconnue : elle ne vient qu'avec un compte Apple Ads reli\u00e9 dans "
         "R\u00e9glages, et Keldra ne la devine pas."},
        {"everyRankMeasured", [] { return Strings::Proposer::everyRankMeasured(); },
         "Every rank comes from a dated Keldra measurement; the text in this column is the agent\u2019s "
         "opinion.",
         "Chaque position vient d'une mesure dat\u00e9e d'Keldra ; le texte de cette colonne est l'avis de "
         "l'agent."},
    });
}

// The listing texts speak of keywords found in neither the name nor the second line.
TEST(StringsFicheTexts, SpotCheck) {
    // "Missing" doesn't change with number in English, but "Absents" is a masculine plural that
    // agrees with "Mots" in missingHelp. Choosing another noun there could force a new ending on
    // the short label.
    textcases::expectBothLanguages({
        {"title", [] { return Strings::Fiche::title(); }, "Your Listing in This Country",
         "Ta fiche dans ce pays"},
        {"missing", [] { return Strings::Fiche::missing(); }, "Missing", "Absents"},
        {"missingHelp", [] { return Strings::Fiche::missingHelp(); },
         "Keywords tracked in this country that appear neither in the name nor in the second line.",
         "Mots suivis dans ce pays qui n'apparaissent ni dans le nom ni dans la deuxi\u00e8me ligne."},
    });
}

// stepEdit and lead describe the same three steps: the agent proposes, the store's suggestions
// check, the user chooses. If that sequence changes, both need rewording, in both languages.
TEST(StringsLocalWordsTexts, SpotCheck) {
    // The remaining rows cover ways the sequence can end early: the store gives no answer, the
    // agent offers nothing usable, no keyword needs a local word, or the typed word is already
    // tracked. Each message says what comes next or why nothing is needed, so they are not
    // interchangeable.
    textcases::expectBothLanguages({
        {"stepEdit", [] { return Strings::LocalWords::stepEdit(); },
         "Find the Local Words: the agent proposes the word people type in each country, the store\u2019s "
         "own suggestions check it, and you choose. One agent proposal for all of them.",
         "Trouve les mots locaux : l'agent propose le mot qu'on tape dans chaque pays, les suggestions du "
         "store le v\u00e9rifient, et tu choisis. Une seule proposition de l'agent pour tous."},
        {"lead", [] { return Strings::LocalWords::lead(); },
         "These keywords are tracked as written in countries where people search in another language. The "
         "agent proposes the word people type there, the store\u2019s own suggestions check it, and you "
         "choose. Your own word works too.",
         "Ces mots-cl\u00e9s sont suivis tels quels dans des pays o\u00f9 l'on cherche dans une autre "
         "langue. L'agent propose le mot qu'on y tape, les suggestions du store le v\u00e9rifient, et tu "
         "choisis. Ton propre mot marche aussi."},
        {"storeSilent", [] { return Strings::LocalWords::storeSilent(); },
         "The store didn\u2019t answer: checked again next time.",
         "Le store n'a pas r\u00e9pondu : v\u00e9rifi\u00e9 la prochaine fois."},
        {"nothingUsable", [] { return Strings::LocalWords::nothingUsable(); },
         "The agent proposed nothing usable here: type your own word.",
         "L'agent n'a rien propos\u00e9 d'utilisable ici : tape ton propre mot."},
        {"nothingNeeded", [] { return Strings::LocalWords::nothingNeeded(); },
         "Every keyword is in a language people search in, where it is tracked.",
         "Chaque mot-cl\u00e9 est dans une langue o\u00f9 l'on cherche, l\u00e0 o\u00f9 il est suivi."},
        {"alreadyTracked", [] { return Strings::LocalWords::alreadyTracked(); },
         "That\u2019s the word already tracked there: type the one people use instead.",
         "C'est le mot d\u00e9j\u00e0 suivi : tape celui qu'on y utilise."},
    });
}

// openItYourself covers the case where the promise made by detail, that the app opens again by
// itself, could not be kept after the move.
TEST(StringsMoveTexts, SpotCheck) {
    // The two columns match in meaning, not word for word: "Not Now" goes with "Plus tard". French
    // also sets a blank before the question mark of the title, and that blank is part of the
    // comparison.
    textcases::expectBothLanguages({
        {"title", [] { return Strings::Move::title(); }, "Move Keldra to Applications?",
         "D\u00e9placer Keldra dans Applications ?"},
        {"move", [] { return Strings::Move::move(); }, "Move to Applications",
         "D\u00e9placer dans Applications"},
        {"openItYourself", [] { return Strings::Move::openItYourself(); },
         "Keldra is now in Applications but couldn\u2019t open again by itself: quit this window, then open "
         "it from Applications.",
         "Keldra est maintenant dans Applications mais n'a pas pu se rouvrir tout seul : quitte cette "
         "fen\u00eatre, puis ouvre-le depuis Applications."},
        {"notNow", [] { return Strings::Move::notNow(); }, "Not Now", "Plus tard"},
    });
}

}  // namespace StringsProposerTextsTests
}  // namespace quorvel
