// The notice strip, progress labels, list toggles, today blocks, keyword grid, market page, sidebar
// and toolbar texts, in both languages, byte for byte.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Grid.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Keyword.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Market.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Sidebar.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelCore/Strings/Toolbar.h"
#include "QuorvelCore/Strings/Work.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsNoticeTests {

using textcases::expectBothLanguages;

// Shows that the language can be overridden for one call while the process itself stays English.
// The tables in the tests below rest on this, since they expect French texts from the same
// process.
TEST(StringsNotice, TheOverrideTurnsTextsFrenchInAnEnglishProcess) {
    // A fatal check: the direct calls below expect English without asking for it, so in a process
    // running in another language they would fail for a reason that has nothing to do with the
    // override. ASSERT_EQ ends the test here instead.
    ASSERT_EQ(Strings::processLanguage(), UILanguage::en);
    // Called without an override, so the text follows the process language. The same call with the
    // same count comes back in French just below, which leaves the language as the only
    // difference.
    EXPECT_EQ(Strings::Notice::copied(3),
              "Table copied (3 rows): paste it into Excel, Numbers or Google Sheets.");
    // The lambda is run by in() while French is in force. Passing a finished string instead would
    // have built it in English before the override began.
    EXPECT_EQ(textcases::in(UILanguage::fr, [] { return Strings::Notice::copied(3); }),
              "Tableau copié (3 lignes) : colle-le dans Excel, Numbers ou Google Sheets.");
    // A direct call made after in() has returned: the text has to be in the process language
    // again, so the override must not outlast the call it was made for.
    EXPECT_EQ(Strings::Work::stop(), "Stop");
}

// Covers the singular and plural of the copied rows and the progress labels, which print the
// numbers they are given without correcting them.
TEST(StringsNotice, CountsAndProgress) {
    // Only 1 is singular: 0 and 2 both take "rows" and "lignes", although everyday French would
    // often treat 0 as singular. measuring(-1, 4) keeps the -1, with no floor such as the one
    // Strings::Niche::progress() has, so a caller has to pass the position it wants shown.
    // adding() has two forms, one with position and total and one with neither, for when there is
    // no count to show.
    expectBothLanguages({
        {"copied 1", [] { return Strings::Notice::copied(1); },
         "Table copied (1 row): paste it into Excel, Numbers or Google Sheets.",
         "Tableau copié (1 ligne) : colle-le dans Excel, Numbers ou Google Sheets."},
        {"copied 0", [] { return Strings::Notice::copied(0); },
         "Table copied (0 rows): paste it into Excel, Numbers or Google Sheets.",
         "Tableau copié (0 lignes) : colle-le dans Excel, Numbers ou Google Sheets."},
        {"copied 2", [] { return Strings::Notice::copied(2); },
         "Table copied (2 rows): paste it into Excel, Numbers or Google Sheets.",
         "Tableau copié (2 lignes) : colle-le dans Excel, Numbers ou Google Sheets."},
        {"show all", [] { return Strings::Lists::showAll(12); }, "Show All 12", "Tout afficher (12)"},
        {"adding 3 of 10", [] { return Strings::Work::adding(3, 10); }, "Adding 3 of 10…", "Ajout 3 sur 10…"},
        {"measuring -1 of 4", [] { return Strings::Work::measuring(-1, 4); }, "Measuring -1 of 4…",
         "Mesure -1 sur 4…"},
        {"adding", [] { return Strings::Work::adding(); }, "Adding…", "Ajout…"},
    });
}

// Covers notices that wrap a name, a time or a reason in a sentence. The alias T is local to the
// test body, so each test can bind the same short name to another group of texts.
TEST(StringsNotice, SpotCheck) {
    namespace T = Strings::Notice;
    // Arguments go in untouched and untranslated: the French database notice still contains "the
    // disk is full", and "07:30" is not reformatted. A reason should therefore come without its
    // own full stop, since databaseUnreadable() adds one right after it. readFailed("") shows that
    // an empty reason is not treated apart: the colon and the space after it stay at the end of
    // the text. Quotes around names belong to the sentence, curly in English and guillemets in
    // French, so callers pass the bare word.
    expectBothLanguages({
        {"saved without the access list", [] { return T::savedWithoutAccessList("b.csv"); },
         "Saved: b.csv, without the access list the file had",
         "Enregistré : b.csv, sans la liste d'accès qu'avait le fichier"},
        {"database unreadable", [] { return T::databaseUnreadable("the disk is full"); },
         "The database couldn’t be opened: the disk is full. Nothing is lost: a backup is kept each day "
         "(Settings "
         "› Data › Backups). Quit and open Keldra again once the cause is fixed.",
         "La base de données n'a pas pu être ouverte : the disk is full. Rien n'est perdu : une sauvegarde "
         "est "
         "gardée chaque jour (Réglages › Données › Sauvegardes). Quitte et rouvre Keldra une fois la cause "
         "réglée."},
        {"background failed", [] { return T::backgroundFailed(); },
         "The last background measurement stopped on an error. It tries again within two hours; if it keeps "
         "stopping, write to support@keldra.app.",
         "La dernière mesure en tâche de fond s'est arrêtée sur une erreur. Elle réessaie dans les deux "
         "heures ; si "
         "elle s'arrête encore, écris à support@keldra.app."},
        {"agent missing", [] { return T::agentMissing(); },
         "This copy of Keldra has no measuring helper inside: download it again from https://keldra.app.",
         "Cette copie d'Keldra n'a pas son assistant de mesure : télécharge-la à nouveau sur "
         "https://keldra.app."},
        {"not found in US", [] { return T::notFoundInUS("acme"); }, "No app “acme” found in the US store.",
         "Aucune app « acme » trouvée dans le store américain."},
        {"remove failed", [] { return T::removeFailed("Notes", "x"); }, "Couldn’t remove Notes: x",
         "Impossible de retirer Notes : x"},
        {"tracked", [] { return T::tracked("habit", "FR"); },
         "Tracked: “habit” (FR). First measurement at the next run.",
         "Suivi : « habit » (FR). Première mesure au prochain passage."},
        {"unknown country", [] { return T::unknownCountry("zz"); }, "Unknown App Store country: “zz”.",
         "Pays App Store inconnu : « zz »."},
        {"daily at", [] { return T::dailyAt("07:30"); }, "Daily measurement at 07:30.",
         "Mesure quotidienne à 07:30."},
        {"is yours", [] { return T::isYours("Notes"); },
         "Notes is one of your apps: it can’t also be a competitor.",
         "Notes est une de tes apps : elle ne peut pas être aussi un concurrent."},
        {"read failed", [] { return T::readFailed(""); }, "Couldn’t read: ", "Lecture impossible : "},
        {"try again", [] { return T::tryAgain(); }, "Try Again", "Réessayer"},
    });
}

// Covers the texts of the today blocks that depend on a number: ordinals, the two rank bands, and
// singular or plural nouns. French and English don't always vary in the same place, so a count may
// change one language and leave the other as it was.
TEST(StringsToday, CountsOrdinalsAndBands) {
    namespace T = Strings::Today;
    // English ordinals follow the last digit except for 11 to 13: 1st, 2nd and 183rd, but 12th.
    // French has "1er" for the first and "e" after any other number tested. The bands have a fixed
    // start and take their end as argument: 11 to 50, then 51 to 200 or 183, so they meet without
    // overlapping. gained(1) and gained(4) differ in French, "place" and "places", while English
    // names no noun. keywordsAhead() returns the words without the number, which the caller shows
    // itself. A negative count such as -2 is printed as it is and takes the plural.
    expectBothLanguages({
        {"overtake 1", [] { return T::overtake("Bear", 1, "notes", "FR"); }, "Bear is 1st for “notes” (FR)",
         "Bear est 1er sur « notes » (FR)"},
        {"overtake 2", [] { return T::overtake("Bear", 2, "notes", "FR"); }, "Bear is 2nd for “notes” (FR)",
         "Bear est 2e sur « notes » (FR)"},
        {"overtake 12", [] { return T::overtake("Bear", 12, "notes", "US"); },
         "Bear is 12th for “notes” (US)", "Bear est 12e sur « notes » (US)"},
        {"places ahead 1", [] { return T::placesAhead(1); }, "1 place ahead of you.", "1 place devant toi."},
        {"places ahead 0", [] { return T::placesAhead(0); }, "0 places ahead of you.",
         "0 places devant toi."},
        {"failed yesterday -2", [] { return T::failedYesterday(-2); }, "-2 measurements failed yesterday",
         "-2 mesures ont échoué hier"},
        {"failed yesterday 1", [] { return T::failedYesterday(1); }, "1 measurement failed yesterday",
         "1 mesure a échoué hier"},
        {"top 50 help", [] { return T::top50Help(50); },
         "Keywords where your app comes up between 11th and 50th.",
         "Mots-clés où ton app sort entre la 11e et la 50e place."},
        {"beyond help", [] { return T::beyondHelp(200); },
         "Keywords where your app comes up between 51st and 200th.",
         "Mots-clés où ton app sort entre la 51e et la 200e place."},
        {"beyond help 183", [] { return T::beyondHelp(183); },
         "Keywords where your app comes up between 51st and 183rd.",
         "Mots-clés où ton app sort entre la 51e et la 183e place."},
        {"gained 1", [] { return T::gained(1); }, "up 1 in 7 days", "gagne 1 place en 7 jours"},
        {"gained 4", [] { return T::gained(4); }, "up 4 in 7 days", "gagne 4 places en 7 jours"},
        {"lost 1", [] { return T::lost(1); }, "down 1 in 7 days", "perd 1 place en 7 jours"},
        {"lost 0", [] { return T::lost(0); }, "down 0 in 7 days", "perd 0 places en 7 jours"},
        {"keywords ahead 1", [] { return T::keywordsAhead(1); }, "keyword ahead", "mot devant"},
        {"keywords ahead 5", [] { return T::keywordsAhead(5); }, "keywords ahead", "mots devant"},
        {"followed 1", [] { return T::followed("Bear", 1); },
         "Bear followed: measured in 1 of your searches from today.",
         "Bear suivi : mesuré dans 1 de tes recherches dès aujourd'hui."},
        {"followed 0", [] { return T::followed("Bear", 0); },
         "Bear followed: measured in 0 of your searches from today.",
         "Bear suivi : mesuré dans 0 de tes recherches dès aujourd'hui."},
        {"rival help 1", [] { return T::rivalHelp("Bear", 1, 3, "FR · US"); },
         "Bear: ahead of you on 1 keyword, best rank 3. Countries: FR · US.",
         "Bear : devant toi sur 1 mot, meilleur rang 3. Pays : FR · US."},
        {"rival help 4", [] { return T::rivalHelp("Bear", 4, 1, "FR"); },
         "Bear: ahead of you on 4 keywords, best rank 1. Countries: FR.",
         "Bear : devant toi sur 4 mots, meilleur rang 1. Pays : FR."},
        {"country help", [] { return T::countryHelp("France", 3, 8); },
         "France: 3 of 8 keywords in the top 10", "France : 3 mots dans le top 10 sur 8"},
    });
}

// Covers sentences that are put together from several arguments or appended to others, where the
// order of the arguments and the spaces at the edges are easy to get wrong.
TEST(StringsToday, SpotCheck) {
    namespace T = Strings::Today;
    // soFar(), itsSubtitle() and newToday() start with a space so that they can follow another
    // sentence directly; trimming it would run the two together. soFar(3, 1, 0) takes up,
    // unchanged, down in that order. followingHelp() names the page by its title, which is checked
    // as Strings::Apps::title() in the SidebarAndToolbar test, so the two have to change together.
    // correctedHelp() uses a different misspelt word in each language, because an English typo
    // would mean little in a French sentence.
    expectBothLanguages({
        {"following help names the apps page", [] { return T::followingHelp(); },
         "Followed: measured in your keywords’ searches. Remove it in Apps and Keywords.",
         "Suivi : mesuré dans les recherches de tes mots-clés. Retire-le dans « Apps et mots-clés »."},
        {"so far", [] { return T::soFar(3, 1, 0); }, " So far: ▲ on 3, = on 1, ▼ on 0.",
         " Pour l'instant : ▲ sur 3, = sur 1, ▼ sur 0."},
        {"experiment", [] { return T::experiment("subtitle", "FR", "3 Mar"); },
         "Experiment: subtitle FR, 3 Mar", "Expérience : subtitle FR du 3 Mar"},
        {"its subtitle", [] { return T::itsSubtitle("Daily lists"); }, " Its subtitle: “Daily lists”.",
         " Son sous-titre : « Daily lists »."},
        {"correction", [] { return T::correction("calender", "calendar"); }, "“calender” becomes “calendar”",
         "« calender » devient « calendar »"},
        {"new today", [] { return T::newToday(); }, " New today.", " Nouveau aujourd'hui."},
        {"who is ahead", [] { return T::whoIsAhead(); }, "Who’s Ahead of You", "Qui te devance"},
        {"corrected help", [] { return T::correctedHelp(); },
         "Keywords the store replaces with another word: it searches “calendar” when someone types "
         "“calender”.",
         "Mots-clés que le store remplace par un autre mot : il cherche « calendrier » quand on tape « "
         "calandrier »."},
    });
}

// Covers the caption of the keyword grid and the texts shown over its cells.
TEST(StringsGrid, DetailAndHovers) {
    namespace T = Strings::Grid;
    // detail() inflects its two counts separately, and "pays" is spelt the same for 1 and 3, so in
    // French only "mot" shows the difference. provisional() takes the number of the search under
    // way; the "of 3" is part of the sentence, and the leading space lets it follow a rank.
    // notInFirst() takes the depth searched, here 50, so the text doesn't assume one.
    expectBothLanguages({
        {"detail", [] { return T::detail(12, 3); }, "12 keywords · 3 countries", "12 mots · 3 pays"},
        {"detail singular", [] { return T::detail(1, 1); }, "1 keyword · 1 country", "1 mot · 1 pays"},
        {"provisional", [] { return T::provisional(2); }, " (search 2 of 3, the day’s result to come)",
         " (mesure 2 sur 3, résultat du jour à venir)"},
        {"not in first", [] { return T::notInFirst(50); }, "not in the first 50", "absent des 50 premiers"},
        {"title", [] { return T::title(); }, "Ranks by Keyword and Country", "Positions par mot et par pays"},
    });
}

// Gathers short labels from seven groups of texts, so the rows spell out the full namespace where
// the other tests use an alias. The row label is what tells similar entries apart, such as the
// toolbar's "measuring" and the progress label of the same name.
TEST(StringsMarket, SidebarAndToolbar) {
    // Go by the expected text and not by the function name: competition() shows "Difficulty".
    // new_() ends in an underscore because new is a reserved word in C++. detail(0) takes the
    // plural like the other counts. partly(), notTracked() and measureFailed() insert their
    // argument unchanged, and partly() puts it at a different place in each language, so the
    // sentence can't be built by joining a translated prefix to the word.
    expectBothLanguages({
        {"market detail 1", [] { return Strings::Market::detail(1); }, "1 keyword · best rank first",
         "1 mot · meilleur rang d'abord"},
        {"market detail 0", [] { return Strings::Market::detail(0); }, "0 keywords · best rank first",
         "0 mots · meilleur rang d'abord"},
        {"eyebrow", [] { return Strings::Market::eyebrow("France"); }, "By Country · France",
         "Par pays · France"},
        {"partly", [] { return Strings::Market::partly("tracker"); }, "partly: “tracker” is missing",
         "en partie : il manque « tracker »"},
        {"competition", [] { return Strings::Market::competition(); }, "Difficulty", "Difficulté"},
        {"not tracked", [] { return Strings::Toolbar::notTracked("iPad"); }, "iPad: not tracked for this app",
         "iPad : pas suivi pour cette app"},
        {"measure failed", [] { return Strings::Toolbar::measureFailed("no connection"); },
         "The measurement stopped: no connection", "La mesure s'est arrêtée : no connection"},
        {"save for spreadsheets", [] { return Strings::Toolbar::saveForSpreadsheets(); },
         "Save for Excel, Numbers or Sheets…", "Enregistrer pour Excel, Numbers ou Sheets…"},
        {"export", [] { return Strings::Toolbar::exportButton(); }, "Export", "Exporter"},
        {"measuring", [] { return Strings::Toolbar::measuring(); }, "Measuring…", "Mesure en cours…"},
        {"find keywords", [] { return Strings::Sidebar::findKeywords(); }, "Find Keywords",
         "Trouver des mots"},
        {"add app", [] { return Strings::Sidebar::addApp(); }, "Add an App", "Ajouter une app"},
        {"settings", [] { return Strings::Sidebar::settings(); }, "Settings", "Réglages"},
        {"apps title", [] { return Strings::Apps::title(); }, "Apps and Keywords", "Apps et mots-clés"},
        {"ideas country", [] { return Strings::Ideas::country(); }, "Country", "Pays"},
        {"ideas track", [] { return Strings::Ideas::track(); }, "Track", "Suivre"},
        {"keyword new", [] { return Strings::Keyword::new_(); }, "new", "nouveau"},
        {"app store only", [] { return Strings::Keyword::appStoreOnly(); }, "App Store only",
         "App Store seulement"},
    });
}

}  // namespace StringsNoticeTests
}  // namespace quorvel
