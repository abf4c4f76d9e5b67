/*
 * Checks the interface texts of four groups, Keywords, Nav, Overview and Setup, against expected
 * English and French wording. Each test hands one table to textcases::expectBothLanguages, where a
 * row holds a label, a callable that builds the text, the English result and the French one. The
 * callables matter: a row carries no finished string, so the text is built when the helper calls
 * it and not while the table is being filled. Rows with arguments pin plurals, signs and the place
 * of numbers, while the SpotCheck tests pin fixed sentences. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/Setup.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsOverviewTextsTests {

// Numbers are printed as they arrive, with no clamping: ranked(-1) shows "-1" and all(0) shows
// "0". In topTen(12) the 10 belongs to the label and 12 is the count after the dot, whereas in
// notInTop(250) the argument itself completes the phrase "Not in top 250".
TEST(StringsKeywordsTexts, NumbersRightAfterTheirPiece) {
    // An empty argument keeps its quotation marks. storeShows("") gives two touching curly quotes
    // in English, but two blanks between the French guillemets, because French sets one blank
    // inside each mark and nothing stands between them. Blanks count in the comparison, so tidying
    // that double blank would break the row. The difficulty help likewise groups thousands by
    // language: "1,000" in English, "1 000" with a plain blank in French.
    textcases::expectBothLanguages({
        {"all", [] { return Strings::Keywords::all(0); }, "All 0", "Tous 0"},
        {"top ten", [] { return Strings::Keywords::topTen(12); }, "Top 10 \u00b7 12", "Top 10 \u00b7 12"},
        {"ranked", [] { return Strings::Keywords::ranked(-1); }, "Ranked \u00b7 -1",
         "Class\u00e9s \u00b7 -1"},
        {"not ranked", [] { return Strings::Keywords::notRanked(3); }, "Not Ranked \u00b7 3",
         "Non class\u00e9s \u00b7 3"},
        {"not in top", [] { return Strings::Keywords::notInTop(250); }, "Not in top 250", "Hors top 250"},
        {"store shows nothing", [] { return Strings::Keywords::storeShows(""); }, "Store shows \u201c\u201d",
         "Le store montre \u00ab  \u00bb"},
        {"store shows help", [] { return Strings::Keywords::storeShowsHelp("calendar"); },
         "The store searches \u201ccalendar\u201d instead of what people type: your rank is measured on its "
         "results.",
         "Le store cherche \u00ab calendar \u00bb \u00e0 la place de ce qu'on tape : ta place est "
         "mesur\u00e9e sur ses "
         "r\u00e9sultats."},
        {"unknown is an em dash", [] { return Strings::Keywords::unknown(); }, "\u2014", "\u2014"},
        {"position", [] { return Strings::Keywords::position(); }, "Position", "Position"},
        {"difficulty help with plain blanks in French", [] { return Strings::Keywords::difficultyHelp(); },
         "How hard the top 10 is to enter, out of 100, from the reviews of the apps already there: 100 "
         "reviews make "
         "40, 1,000 make 60, 10,000 make 80.",
         "\u00c0 quel point le top 10 est dur \u00e0 rejoindre, sur 100, d'apr\u00e8s les avis des apps "
         "d\u00e9j\u00e0 "
         "dedans : 100 avis font 40, 1 000 font 60, 10 000 font 80."},
    });
}

// The two flags of platforms are Apple first, then Google Play. Both set join the names with a
// middle dot; with the first flag off the answer is "Google Play" whatever the second says, so
// platforms(false, false) still returns a name and not an empty string. A caller can't use an
// empty result to detect an app without a platform.
TEST(StringsNavTexts, PlatformsAndCounts) {
    // Only 1 takes the singular among the counts tried here, and 0 takes the plural in French as
    // well as in English: "0 mots-clés suivis", then "1 mot-clé suivi". In French the participle
    // has to agree along with the noun, so a plural rule applied to the noun alone would fail. The
    // set-up action is expected to read exactly like the findKeywords entry checked further down;
    // nothing compares the two calls directly, so rewording one means editing both rows.
    textcases::expectBothLanguages({
        {"both", [] { return Strings::Nav::platforms(true, true); }, "App Store \u00b7 Google Play",
         "App Store \u00b7 Google Play"},
        {"Apple only", [] { return Strings::Nav::platforms(true, false); }, "App Store", "App Store"},
        {"Google Play only", [] { return Strings::Nav::platforms(false, true); }, "Google Play",
         "Google Play"},
        {"neither", [] { return Strings::Nav::platforms(false, false); }, "Google Play", "Google Play"},
        {"no keyword", [] { return Strings::Nav::keywordsHelp(0); }, "0 keywords tracked",
         "0 mots-cl\u00e9s suivis"},
        {"one keyword", [] { return Strings::Nav::keywordsHelp(1); }, "1 keyword tracked",
         "1 mot-cl\u00e9 suivi"},
        {"no change", [] { return Strings::Nav::toDoHelp(0); }, "0 changes suggested by your measurements",
         "0 changements sugg\u00e9r\u00e9s par tes mesures"},
        {"one change", [] { return Strings::Nav::toDoHelp(1); }, "1 change suggested by your measurements",
         "1 changement sugg\u00e9r\u00e9 par tes mesures"},
        {"keywords is the table's title", [] { return Strings::Nav::keywords(); }, "Keywords",
         "Mots-cl\u00e9s"},
        {"set-up action is the nav item", [] { return Strings::Setup::keywordsAction(); }, "Find Keywords",
         "Trouver des mots-cl\u00e9s"},
    });
}

// Three functions treat a signed number in three ways, so they can't share one formatter
// unchanged. placesThisWeek leaves zero unsigned and also picks a singular or plural noun,
// thisWeek leaves zero unsigned and has no noun to agree, and versusBefore writes a plus sign even
// before zero.
TEST(StringsOverviewTexts, TheThreeSignRules) {
    // The noun follows the size of the number and not its sign: 1 and -1 both give "place", while
    // 0, 2 and -4 give "places". A test for "equal to 1" alone would turn -1 into "-1 places". For
    // percentages, 0 becomes "+0%" and 8 becomes "+8%", while -12 keeps its own minus sign and
    // gets no plus. French adds a blank before the percent sign, as in "+8 %".
    textcases::expectBothLanguages({
        {"+1 place", [] { return Strings::Overview::placesThisWeek(1); }, "+1 place this week",
         "+1 place cette semaine"},
        {"-1 place", [] { return Strings::Overview::placesThisWeek(-1); }, "-1 place this week",
         "-1 place cette semaine"},
        {"0 places", [] { return Strings::Overview::placesThisWeek(0); }, "0 places this week",
         "0 places cette semaine"},
        {"+2 places", [] { return Strings::Overview::placesThisWeek(2); }, "+2 places this week",
         "+2 places cette semaine"},
        {"-4 places", [] { return Strings::Overview::placesThisWeek(-4); }, "-4 places this week",
         "-4 places cette semaine"},
        {"this week, 0", [] { return Strings::Overview::thisWeek(0); }, "0 this week", "0 cette semaine"},
        {"this week, 3", [] { return Strings::Overview::thisWeek(3); }, "+3 this week", "+3 cette semaine"},
        {"this week, -3", [] { return Strings::Overview::thisWeek(-3); }, "-3 this week", "-3 cette semaine"},
        {"versus, 0", [] { return Strings::Overview::versusBefore(0); }, "+0% vs the 30 days before",
         "+0 % sur les 30 jours d'avant"},
        {"versus, -12", [] { return Strings::Overview::versusBefore(-12); }, "-12% vs the 30 days before",
         "-12 % sur les 30 jours d'avant"},
        {"versus, 8", [] { return Strings::Overview::versusBefore(8); }, "+8% vs the 30 days before",
         "+8 % sur les 30 jours d'avant"},
    });
}

// keywordsIn chooses each noun from its own number, which is why mixed pairs are tried: (1, 3)
// gives "1 keyword in 3 countries" and (5, 1) gives "5 keywords in 1 country". Equal pairs alone
// would not notice the two counts being swapped. In French only the keyword noun changes, since
// "pays" is the same in singular and plural.
TEST(StringsOverviewTexts, CountsStoresAndMoves) {
    // Store values fall into two families. For figuresRefused, appStore, iPad and mac share the
    // sentence about the Admin role, and googlePlay has its own; storeConnection sends mac and
    // iPad to App Store Connect and googlePlay to the Play Console. A Store value added later
    // needs a decision in both functions. Argument order shows in the output too: move(12, 8)
    // reads "#12 → #8", first argument on the left, and progress(2, 7) puts the done steps before
    // the total.
    textcases::expectBothLanguages({
        {"one and one", [] { return Strings::Overview::keywordsIn(1, 1); }, "1 keyword in 1 country",
         "1 mot-cl\u00e9 dans 1 pays"},
        {"one and three", [] { return Strings::Overview::keywordsIn(1, 3); }, "1 keyword in 3 countries",
         "1 mot-cl\u00e9 dans 3 pays"},
        {"five and one", [] { return Strings::Overview::keywordsIn(5, 1); }, "5 keywords in 1 country",
         "5 mots-cl\u00e9s dans 1 pays"},
        {"none and none", [] { return Strings::Overview::keywordsIn(0, 0); }, "0 keywords in 0 countries",
         "0 mots-cl\u00e9s dans 0 pays"},
        {"refused on the App Store", [] { return Strings::Overview::figuresRefused(Store::appStore); },
         "Connected. The key needs the Admin role.",
         "Connect\u00e9. La cl\u00e9 doit avoir le r\u00f4le Admin."},
        {"refused on the iPad", [] { return Strings::Overview::figuresRefused(Store::iPad); },
         "Connected. The key needs the Admin role.",
         "Connect\u00e9. La cl\u00e9 doit avoir le r\u00f4le Admin."},
        {"refused on the Mac", [] { return Strings::Overview::figuresRefused(Store::mac); },
         "Connected. The key needs the Admin role.",
         "Connect\u00e9. La cl\u00e9 doit avoir le r\u00f4le Admin."},
        {"refused on Google Play", [] { return Strings::Overview::figuresRefused(Store::googlePlay); },
         "Connected. Google hasn't opened its reports to Keldra yet.",
         "Connect\u00e9. Google n'a pas encore ouvert ses rapports \u00e0 Keldra."},
        {"move", [] { return Strings::Overview::move(12, 8); }, "#12 \u2192 #8", "#12 \u2192 #8"},
        {"see all", [] { return Strings::Overview::seeAll(4); }, "See All (4)", "Tout voir (4)"},
        {"set-up connection, Mac", [] { return Strings::Setup::storeConnection(Store::mac); },
         "Connect App Store Connect", "Connecte App Store Connect"},
        {"set-up connection, iPad", [] { return Strings::Setup::storeConnection(Store::iPad); },
         "Connect App Store Connect", "Connecte App Store Connect"},
        {"set-up connection, Google Play", [] { return Strings::Setup::storeConnection(Store::googlePlay); },
         "Connect the Play Console", "Connecte la Play Console"},
        {"set-up progress", [] { return Strings::Setup::progress(2, 7); }, "2 of 7 done", "2 sur 7 faits"},
    });
}

// These texts take no argument, so the rows guard wording alone. positionHelp and measuredHow both
// promise three searches a day and their median, so a change in how positions are measured touches
// both sentences in both languages. As an example of that median, places 8, 9 and 40 give 9, and
// the odd 40 moves nothing.
TEST(StringsKeywordsTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"lead", [] { return Strings::Keywords::lead(); },
         "Where your app shows when people search each keyword, measured every day with real searches.",
         "O\u00f9 ton app appara\u00eet quand on cherche chaque mot-cl\u00e9, mesur\u00e9 chaque jour par de "
         "vraies recherches."},
        {"positionHelp", [] { return Strings::Keywords::positionHelp(); },
         "Your place in the store's results today: the median of the day's three searches, so one odd search "
         "never moves it.",
         "Ta place dans les r\u00e9sultats du store aujourd'hui : la m\u00e9diane des trois recherches du "
         "jour, pour qu'une recherche bizarre ne la fasse jamais bouger."},
        {"popularityHelp", [] { return Strings::Keywords::popularityHelp(); },
         "How often people search this keyword, from 5 to 100, as Apple measures it. Shown once Apple Ads is "
         "connected in Settings, or imported from Astro; never guessed.",
         "\u00c0 quel point on cherche ce mot-cl\u00e9, de 5 \u00e0 100, tel qu'Apple le mesure. "
         "Affich\u00e9 une fois Apple Ads connect\u00e9 dans R\u00e9glages, ou import\u00e9 d'Astro ; jamais "
         "devin\u00e9."},
        {"popularityHint", [] { return Strings::Keywords::popularityHint(); },
         "Connect Apple Ads to see how often people search each keyword: Keldra only reads it, it never "
         "spends.",
         "Connecte Apple Ads pour voir \u00e0 quel point on cherche chaque mot-cl\u00e9 : Keldra ne fait que "
         "lire, il ne d\u00e9pense jamais."},
        {"noKeyword", [] { return Strings::Keywords::noKeyword(); },
         "No keyword tracked yet on this store. Add the words people type to find an app like yours.",
         "Aucun mot-cl\u00e9 suivi sur ce store pour l'instant. Ajoute les mots que les gens tapent pour "
         "trouver une app comme la tienne."},
        {"measuredHow", [] { return Strings::Keywords::measuredHow(); },
         "Every keyword is searched three times a day on the store itself, as a person would; the median of "
         "the three is the day's position.",
         "Chaque mot-cl\u00e9 est cherch\u00e9 trois fois par jour sur le store lui-m\u00eame, comme le "
         "ferait une personne ; la m\u00e9diane des trois donne la position du jour."},
    });
}

// Short menu labels, where capitals are part of the expected text: English entries such as "Find
// Keywords" capitalise their main words, French ones only the first. The switchApp text keeps
// sentence case in both languages.
TEST(StringsNavTexts, SpotCheck) {
    // The label for adding or removing apps ends in the single character U+2026, in both
    // languages. Three typed dots look alike on screen but are different bytes and would not
    // match.
    textcases::expectBothLanguages({
        {"overview", [] { return Strings::Nav::overview(); }, "Overview", "Vue d'ensemble"},
        {"improve", [] { return Strings::Nav::improve(); }, "Improve", "Am\u00e9liorer"},
        {"findKeywords", [] { return Strings::Nav::findKeywords(); }, "Find Keywords",
         "Trouver des mots-cl\u00e9s"},
        {"settings", [] { return Strings::Nav::settings(); }, "Settings", "R\u00e9glages"},
        {"addOrRemoveApps", [] { return Strings::Nav::addOrRemoveApps(); }, "Add or Remove Apps\u2026",
         "Ajouter ou retirer des apps\u2026"},
        {"switchApp", [] { return Strings::Nav::switchApp(); }, "Switch to another app",
         "Passer \u00e0 une autre app"},
    });
}

// Some of these sentences lean on neighbouring texts. latestFigures opens with "Or" and refers
// back to a time ("then", "à cette heure-là"), so it reads properly only after a text that names
// one. figuresFailed starts with "Connected." just like figuresRefused, which keeps a failed
// reading distinct from a lost connection.
TEST(StringsOverviewTexts, SpotCheck) {
    // Figures written inside the sentences are plain text and follow no constant. The "first 10
    // results" of topTenHelp and the "last 30 days" of downloadsFromSearchHelp have to be edited
    // by hand, in English and French, if those ranges change. Apostrophes are the straight kind in
    // this table, and a curly one would count as a difference.
    textcases::expectBothLanguages({
        {"latestFigures", [] { return Strings::Overview::latestFigures(); },
         "Or as soon as your PC is on, if it's off then: it doesn't have to stay on all day. Until then, the "
         "figures are the latest measured.",
         "Ou d\u00e8s que ton PC est allum\u00e9, s'il est \u00e9teint \u00e0 cette heure-l\u00e0 : pas "
         "besoin de le laisser allum\u00e9 toute la journ\u00e9e. D'ici l\u00e0, les chiffres sont ceux de "
         "la derni\u00e8re mesure."},
        {"topTenHelp", [] { return Strings::Overview::topTenHelp(); },
         "Keywords where your app shows among the first 10 results: where people actually tap.",
         "Mots-cl\u00e9s o\u00f9 ton app sort dans les 10 premiers r\u00e9sultats : l\u00e0 o\u00f9 les gens "
         "touchent vraiment."},
        {"averagePositionHelp", [] { return Strings::Overview::averagePositionHelp(); },
         "Your average position on the keywords where you are ranked. Smaller is better.",
         "Ta position moyenne sur les mots-cl\u00e9s o\u00f9 ton app est class\u00e9e. Plus c'est petit, "
         "mieux c'est."},
        {"downloadsFromSearchHelp", [] { return Strings::Overview::downloadsFromSearchHelp(); },
         "First downloads by people who found your app by searching, the last 30 days Apple has sent.",
         "Premiers t\u00e9l\u00e9chargements de gens qui ont trouv\u00e9 ton app en cherchant, sur les 30 "
         "derniers jours envoy\u00e9s par Apple."},
        {"figuresFailed", [] { return Strings::Overview::figuresFailed(); },
         "Connected. The last reading failed; it's tried again after the next measurement.",
         "Connect\u00e9. La derni\u00e8re lecture a \u00e9chou\u00e9 ; elle est retent\u00e9e apr\u00e8s la "
         "prochaine mesure."},
        {"nothingToDo", [] { return Strings::Overview::nothingToDo(); },
         "Nothing to change for now: Keldra suggests changes as soon as your measurements show one.",
         "Rien \u00e0 changer pour l'instant : Keldra propose un changement d\u00e8s que tes mesures en "
         "montrent un."},
    });
}

// The set-up details explain what each step brings or requires. adminKeyDetail gives the longer
// explanation behind the short Admin role message that figuresRefused shows for the Apple stores,
// so the role name has to stay the same in both.
TEST(StringsSetupTexts, SpotCheck) {
    // Menu paths and permission names are translated in the French column, while App Store Connect
    // and Play Console keep their names: "Users and Access" becomes "Utilisateurs et accès". The
    // path separator is U+203A, a single angle mark and not a greater-than sign. Quoted names use
    // curly quotes in English and guillemets with inner blanks in French.
    textcases::expectBothLanguages({
        {"hideHelp", [] { return Strings::Setup::hideHelp(); },
         "Hide these steps for this app; they come back if one is undone.",
         "Masquer ces \u00e9tapes pour cette app ; elles reviennent si l'une se d\u00e9fait."},
        {"competitorsDetail", [] { return Strings::Setup::competitorsDetail(); },
         "Their positions next to yours every day, and a word when one passes you.",
         "Leur place \u00e0 c\u00f4t\u00e9 de la tienne chaque jour, et un mot quand l'une te d\u00e9passe."},
        {"appleAdsDetail", [] { return Strings::Setup::appleAdsDetail(); },
         "How often people search each keyword, as Apple measures it. Keldra only reads it.",
         "\u00c0 quel point on cherche chaque mot-cl\u00e9, tel qu'Apple le mesure. Keldra ne fait que "
         "lire."},
        {"playReportsDetail", [] { return Strings::Setup::playReportsDetail(); },
         "Your service account is connected, but Google refuses it the reports. In the Play Console, its "
         "account permissions need \u201cView app information and download bulk reports\u201d. Once given, "
         "Google can take up to a day.",
         "Ton compte de service est connect\u00e9, mais Google lui refuse les rapports. Dans la Play "
         "Console, ses autorisations du compte doivent comprendre \u00ab Afficher les informations sur les "
         "applications et t\u00e9l\u00e9charger les rapports group\u00e9s \u00bb. Une fois le droit "
         "donn\u00e9, Google peut mettre jusqu'\u00e0 une journ\u00e9e."},
        {"adminKey", [] { return Strings::Setup::adminKey(); }, "Give Your Key the Admin Role",
         "Donne le r\u00f4le Admin \u00e0 ta cl\u00e9"},
        {"adminKeyDetail", [] { return Strings::Setup::adminKeyDetail(); },
         "Apple sends your search traffic only to an Admin key. In App Store Connect \u203a Users and Access "
         "\u203a Integrations, make a key with the Admin role, then add it in Settings.",
         "Apple n'envoie ton trafic de recherche qu'\u00e0 une cl\u00e9 Admin. Dans App Store Connect \u203a "
         "Utilisateurs et acc\u00e8s \u203a Int\u00e9grations, cr\u00e9e une cl\u00e9 avec le r\u00f4le "
         "Admin, puis ajoute-la dans R\u00e9glages."},
    });
}

}  // namespace StringsOverviewTextsTests
}  // namespace quorvel
