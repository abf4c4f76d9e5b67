// The competitors page, other devices, category charts and coherence notes, in both languages, byte
// for byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Strings/Charts.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Competitors.h"
#include "QuorvelCore/Strings/Devices.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsCompetitorsTests {

namespace Texts = Strings::Competitors;
using textcases::expectBothLanguages;

// The arguments are the keywords with the app in the top 10, the keywords searched and the
// keywords tracked. While fewer were searched than are tracked, the text speaks of those searched:
// (2, 4, 5) gives “2 of the 4” and leaves out the 5. Once the search covers them, it speaks of the
// user's own: (2, 4, 3) gives “2 of your 3”. A single keyword is worded without any figure.
TEST(StringsCompetitors, OverlapByWhatWasSearched) {
    using Texts::overlap;
    expectBothLanguages({
        {"one of three searched", [] { return overlap(0, 1, 3); }, "In the top 10 for the keyword searched",
         "Dans le top 10 du mot-clé cherché"},
        {"two of five searched", [] { return overlap(2, 4, 5); },
         "In the top 10 for 2 of the 4 keywords searched", "Dans le top 10 de 2 des 4 mots-clés cherchés"},
        {"the only keyword", [] { return overlap(1, 1, 1); }, "In the top 10 for your keyword",
         "Dans le top 10 de ton mot-clé"},
        {"all", [] { return overlap(3, 3, 3); }, "In the top 10 for all 3 of your keywords",
         "Dans le top 10 de tes 3 mots-clés"},
        {"some", [] { return overlap(2, 4, 3); }, "In the top 10 for 2 of your 3 keywords",
         "Dans le top 10 de 2 de tes 3 mots-clés"},
    });
}

// ahead() takes the keywords where the competitor is ahead, then those compared. The total serves
// only to tell “on each” from a partial lead and is not printed: 2 of 5 gives “on 2”. One out of
// one drops the count, as “on each” makes no sense for a single keyword.
TEST(StringsCompetitors, AheadAndWhy) {
    using Texts::ahead;
    FoundCompetitor found;
    found.keywords = {"notes", "todo", "lists"};
    // The keywords where it is ahead are a subset of those it was found on: one of three here, so
    // both halves of why() get a partial or full case to word.
    found.ahead = {"notes"};
    expectBothLanguages({
        {"never", [] { return ahead(0, 4); }, "never ahead of you", "jamais devant toi"},
        {"1 of 1", [] { return ahead(1, 1); }, "ahead of you", "devant toi"},
        {"3 of 3", [] { return ahead(3, 3); }, "ahead of you on each", "devant toi sur chacun"},
        {"2 of 5", [] { return ahead(2, 5); }, "ahead of you on 2", "devant toi sur 2"},
        {"why",
         [=] {
             // why() joins overlap() and ahead() with a middle dot. The sizes 3 and 1, with 3
             // searched and 3 tracked, give “all 3 of your keywords” and “ahead of you on 1”. The
             // casts turn the unsigned sizes into signed counts.
             return Texts::why(static_cast<int64_t>(found.keywords.size()),
                               static_cast<int64_t>(found.ahead.size()), 3, 3);
         },
         "In the top 10 for all 3 of your keywords · ahead of you on 1",
         "Dans le top 10 de tes 3 mots-clés · devant toi sur 1"},
    });
}

// The arguments are the competitors followed, those asked for and an optional reason. The number
// missing is the difference, 3 - 2 = 1 or 3 - 1 = 2, and sets “its store” or “their store”. With
// nothing missing, a reason that was passed is ignored, so a leftover “offline” does not spoil a
// complete result.
TEST(StringsCompetitors, FollowedManyByWhatIsMissing) {
    using Texts::followedMany;
    // A reason gives “couldn’t be added” followed by that reason; nullopt gives “couldn't be read”
    // on the store. The first has a curly apostrophe and the second a straight one, so the wording
    // of one row can't be copied into the other. The full stop after the reason is added by the
    // text, so the reason comes without one.
    expectBothLanguages({
        {"all followed ignores why", [] { return followedMany(3, 3, std::string("offline")); },
         "3 competitors followed: measured in your searches from today.",
         "3 concurrents suivis : mesurés dans tes recherches dès aujourd'hui."},
        {"the one followed", [] { return followedMany(1, 1, std::nullopt); },
         "1 competitor followed: measured in your searches from today.",
         "1 concurrent suivi : mesuré dans tes recherches dès aujourd'hui."},
        {"one missing with why", [] { return followedMany(2, 3, std::string("no connection")); },
         "2 of 3 competitors followed; 1 couldn’t be added: no connection.",
         "2 concurrents suivis sur 3 ; 1 n'a pas pu être ajouté : no connection."},
        {"two missing with why", [] { return followedMany(1, 3, std::string("x")); },
         "1 of 3 competitors followed; 2 couldn’t be added: x.",
         "1 concurrents suivis sur 3 ; 2 n'ont pas pu être ajoutés : x."},
        {"one missing unread", [] { return followedMany(2, 3, std::nullopt); },
         "2 of 3 competitors followed; 1 couldn't be read on its store.",
         "2 concurrents suivis sur 3 ; 1 n'a pas pu être lu sur son store."},
        {"two missing unread", [] { return followedMany(1, 3, std::nullopt); },
         "1 of 3 competitors followed; 2 couldn't be read on their store.",
         "1 concurrents suivis sur 3 ; 2 n'ont pas pu être lus sur leur store."},
    });
}

TEST(StringsCompetitors, ButtonsAndCounts) {
    // One and several are different phrases here, “the First” against “the Top 5”, and
    // followTopHelp() takes its count from the list of names. The offline notice tells the user to
    // press Follow All, “Tout suivre” in French, so it has to change along with the label of
    // followAll(). Unlike followedMany(), cut() adds no full stop after the reason.
    expectBothLanguages({
        {"follow the first", [] { return Texts::followTop(1); }, "Follow the First", "Suivre le premier"},
        {"follow the top 5", [] { return Texts::followTop(5); }, "Follow the Top 5", "Suivre les 5 premiers"},
        {"first followed", [] { return Texts::topFollowed(1); }, "First Followed", "Premier suivi"},
        {"top 3 followed", [] { return Texts::topFollowed(3); }, "Top 3 Followed", "3 premiers suivis"},
        {"help, one name", [] { return Texts::followTopHelp({"Bear"}); },
         "The app that comes up most on your keywords: Bear.",
         "L'app qui sort le plus sur tes mots-clés : Bear."},
        {"help, two names",
         [] {
             return Texts::followTopHelp({"Bear", "Notion"});
         },
         "The 2 that come up most on your keywords: Bear and Notion.",
         "Les 2 qui sortent le plus sur tes mots-clés : Bear et Notion."},
        {"follow all 1", [] { return Texts::followAll(1); }, "Follow All 1", "Tout suivre (1)"},
        {"follow all help 1", [] { return Texts::followAllHelp(1); },
         "The 1 apps of this list in the top 10 of at least two of your keywords, each measured in your "
         "searches "
         "with no search more. One that comes up on a single keyword stays out: follow it by hand if it's a "
         "competitor.",
         "Les 1 apps de cette liste dans le top 10 d'au moins deux de tes mots-clés, chacune mesurée dans "
         "tes "
         "recherches sans recherche de plus. Celle qui ne sort que sur un mot reste à part : suis-la à la "
         "main si "
         "c'est un concurrent."},
        {"stopped 1", [] { return Texts::stopped(1); }, "Stopped: 1 competitor followed.",
         "Arrêté : 1 concurrent suivi."},
        {"stopped 0", [] { return Texts::stopped(0); }, "Stopped: 0 competitors followed.",
         "Arrêté : 0 concurrents suivis."},
        {"apps found 0", [] { return Texts::appsFound(0); }, "0 apps found", "0 apps trouvées"},
        {"cut offline", [] { return Texts::cutOffline(4, 9); },
         "No connection: stopped after 4 of 9. Press Follow All again once the PC is back online.",
         "Pas de connexion : arrêt après 4 sur 9. Appuie de nouveau sur « Tout suivre » une fois le PC "
         "reconnecté."},
        {"cut", [] { return Texts::cut(4, 9, "the disk is full"); }, "Stopped after 4 of 9: the disk is full",
         "Arrêt après 4 sur 9 : the disk is full"},
        {"best 1st",
         [] {
             // The values are the rank, the keyword and a country code in lower case. The text
             // turns the code into a country name in the user's language, and the rank into an
             // ordinal: 1 gives “1st” and “1er”, while 3 gives “3rd” and “3e”.
             return Texts::best(BestPlace{1, "notes", "fr"});
         },
         "Best rank: 1st for “notes” (France)", "Meilleur rang : 1er sur « notes » (France)"},
        {"best 3rd",
         [] {
             return Texts::best(BestPlace{3, "todo", "us"});
         },
         "Best rank: 3rd for “todo” (United States)", "Meilleur rang : 3e sur « todo » (États-Unis)"},
        {"no keyword", [] { return Texts::noKeyword(); },
         "This app tracks no keyword on this store yet: add some in Find Keywords.",
         "Cette app ne suit encore aucun mot-clé sur ce store : ajoutes-en dans « Trouver des mots »."},
    });
}

TEST(StringsDevices, BadgesAndOutcomes) {
    namespace T = Strings::Devices;
    // alsoOn() is a sentence for the Apple devices but just the store's name for Google Play, the
    // same in both languages. The English puts “the” before Mac and iPad in the measured notice,
    // where the French has no article. linked() prints the identifier as it receives it.
    expectBothLanguages({
        {"also on iPhone", [] { return T::alsoOn(Store::appStore); }, "Also on iPhone", "Aussi sur iPhone"},
        {"also on the Mac", [] { return T::alsoOn(Store::mac); }, "Also on the Mac", "Aussi sur Mac"},
        {"google play in French too", [] { return T::alsoOn(Store::googlePlay); }, "Google Play",
         "Google Play"},
        {"now also on, 1 keyword", [] { return T::nowAlsoOn("Notes", Store::iPad, 1); },
         "Notes is measured on the iPad too, its 1 keyword from today.",
         "Notes est aussi mesurée sur iPad, ses 1 mot dès aujourd'hui."},
        {"now also on, 3 keywords", [] { return T::nowAlsoOn("Notes", Store::mac, 3); },
         "Notes is measured on the Mac too, its 3 keywords from today.",
         "Notes est aussi mesurée sur Mac, ses 3 mots dès aujourd'hui."},
        {"linked", [] { return T::linked("Draft", "id123"); },
         "Draft is now id123: its keywords and history stay.",
         "Draft est maintenant id123 : ses mots-clés et son historique restent."},
        {"added not out", [] { return T::addedNotOut("Draft"); },
         "Draft added, not out yet: track its keywords below.",
         "Draft ajoutée, pas encore sortie : suis ses mots-clés plus bas."},
        {"its out", [] { return T::itsOut(); }, "It's Out: Link It", "Elle est sortie : la relier"},
        {"store", [] { return T::store(); }, "Store", "Store"},
    });
}

// A category with a name in the catalogue ignores the fallback: 6014 gives “Games” even when
// “Spiele” is passed. Without a name, the fallback is shown as it is, in whatever language it
// came, and with no fallback either the text is “Its category”. 6019 lies between named numbers
// yet has no name, so a range check alone would not do.
TEST(StringsCharts, GenresChartsAndPlaces) {
    namespace T = Strings::Charts;
    // 5999 and 6028 sit just outside the named numbers and must not borrow a neighbour's name. For
    // notInCharts(), 1 drops the figure for “your country”, while 0 keeps it with the plural.
    expectBothLanguages({
        {"6014 even with a fallback", [] { return T::category(6014, std::string("Spiele")); }, "Games",
         "Jeux"},
        {"6000", [] { return T::category(6000, std::nullopt); }, "Business", "Économie et entreprise"},
        {"6027", [] { return T::category(6027, std::nullopt); }, "Graphics & Design", "Graphisme et design"},
        {"6019 with a fallback", [] { return T::category(6019, std::string("Puzzles")); }, "Puzzles",
         "Puzzles"},
        {"6019", [] { return T::category(6019, std::nullopt); }, "Its category", "Sa catégorie"},
        {"5999", [] { return T::category(5999, std::nullopt); }, "Its category", "Sa catégorie"},
        {"6028 with a fallback", [] { return T::category(6028, std::string("X")); }, "X", "X"},
        {"top paid", [] { return T::chart(ChartKind::topPaid); }, "Top Paid", "Top payant"},
        {"top grossing", [] { return T::chart(ChartKind::topGrossing); }, "Top Grossing", "Top revenus"},
        {"not in charts, 1", [] { return T::notInCharts("Top Free", 1); },
         "Not in the Top Free charts of your country.", "Pas dans les classements Top Free de ton pays."},
        {"not in charts, 0", [] { return T::notInCharts("Top Free", 0); },
         "Not in the Top Free charts of your 0 countries.",
         "Pas dans les classements Top Free de tes 0 pays."},
        {"not in", [] { return T::notIn(100); }, "Not in top 100", "Hors top 100"},
        {"google play", [] { return T::googlePlay(); },
         "Google Play doesn't publish its category charts: Keldra reads them on the App Store only.",
         "Google Play ne publie pas ses classements par catégorie : Keldra ne les lit que sur l'App Store."},
    });
}

TEST(StringsCoherence, SpotCheck) {
    namespace T = Strings::Coherence;
    // positionsFor() names the store and the device together, “App Store · iPad”, where the device
    // badges name the device alone. followRunElsewhere() takes the number done before the total, 2
    // then 7. In aboutApp() only the space before the French colon differs; the message itself is
    // passed through.
    expectBothLanguages({
        {"positions for", [] { return T::positionsFor("Notes", Store::iPad); },
         "Positions for Notes, App Store · iPad", "Positions pour Notes, App Store · iPad"},
        {"follow run elsewhere", [] { return T::followRunElsewhere("Notes", 2, 7); },
         "Still adding the competitors found for Notes: 2 of 7. Try again once it ends.",
         "Les concurrents trouvés pour Notes sont encore en cours d'ajout : 2 sur 7. Réessaie une fois "
         "fini."},
        {"about app", [] { return T::aboutApp("Notes", "done"); }, "Notes: done", "Notes : done"},
        {"no week before", [] { return T::noWeekBefore(); }, "nothing ranked a week ago to compare with",
         "rien de classé il y a une semaine pour comparer"},
    });
}

}  // namespace StringsCompetitorsTests
}  // namespace quorvel
