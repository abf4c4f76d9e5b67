/*
 * Checks the texts of the overview scale, the launch plan and the side navigation in English and
 * French. Most tests give textcases::expectBothLanguages rows of a label, a callable, the English
 * text and the French text. Others call textcases::in directly to compare one text across
 * languages or stores, which shows that two results match or differ without fixing their wording.
 * The tests are grouped in three suites, one for each set of strings, though some tables mix in a
 * row from another set. They share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsOverviewScaleTextsTests {

// Sentences about a changed listing have to agree in number and gender in French, so the fields
// are tried alone and in combination.
TEST(StringsOverviewScaleTexts, WhatChangedInYourListing) {
    // Shared by all the rows. Its month and day are both single digits, which shows the difference
    // in format: English prints "4 Mar" without padding, French prints "04/03" with the day first.
    // The year appears in neither.
    const Day day{2026, 3, 4};
    // The rows capture the day by reference, which holds because it lives until the end of the
    // test. In French a single field can still need a plural verb: keywords and screenshots give
    // "ont changé", while the name gives "a changé". For a competitor the first flag means renamed
    // and the second means a new subtitle. With both false the subtitle sentence is used, so that
    // form is the fallback and callers should only ask when something changed.
    textcases::expectBothLanguages({
        {"name and subtitle",
         [&] {
             // Two fields always make the French verb plural, even when each is singular. The
             // possessive is repeated for each field there ("Ton nom et ton sous-titre"), while
             // English says "Your" once.
             return Strings::OverviewScale::yourChange({ListingField::name, ListingField::subtitle}, day);
         },
         "Your name and subtitle changed, 4 Mar", "Ton nom et ton sous-titre ont chang\u00e9, 04/03"},
        {"the keywords alone are plural in French",
         [&] { return Strings::OverviewScale::yourChange({ListingField::keywords}, day); },
         "Your keywords changed, 4 Mar", "Tes mots-cl\u00e9s ont chang\u00e9, 04/03"},
        {"the screenshots alone are plural in French",
         [&] { return Strings::OverviewScale::yourChange({ListingField::screenshotsHash}, day); },
         "Your screenshots changed, 4 Mar", "Tes captures ont chang\u00e9, 04/03"},
        {"the name alone", [&] { return Strings::OverviewScale::yourChange({ListingField::name}, day); },
         "Your name changed, 4 Mar", "Ton nom a chang\u00e9, 04/03"},
        {"the rating has no possessive",
         [&] { return Strings::OverviewScale::yourChange({ListingField::rating}, day); },
         "Your rating changed, 4 Mar", "Note a chang\u00e9, 04/03"},
        {"three fields",
         [&] {
             // Mixes genders and a field without a possessive: "Ton icône, ta version et
             // installations". The last item matches what possessive returns for the installs,
             // which has no "tes" in front. Only the first item of the list is capitalised.
             return Strings::OverviewScale::yourChange(
                 {ListingField::icon, ListingField::version, ListingField::installs}, day);
         },
         "Your icon, version and installs changed, 4 Mar",
         "Ton ic\u00f4ne, ta version et installations ont chang\u00e9, 04/03"},
        {"a competitor renamed and re-subtitled",
         [&] { return Strings::OverviewScale::competitorChange("Rival", true, true, day); },
         "Rival changed its name and subtitle, 4 Mar", "Rival a chang\u00e9 de nom et de sous-titre, 04/03"},
        {"a competitor renamed",
         [&] { return Strings::OverviewScale::competitorChange("Rival", true, false, day); },
         "Rival renamed, 4 Mar", "Rival a chang\u00e9 de nom, 04/03"},
        {"not renamed is the subtitle text",
         [&] { return Strings::OverviewScale::competitorChange("Rival", false, false, day); },
         "Rival changed its subtitle, 4 Mar", "Rival a chang\u00e9 de sous-titre, 04/03"},
    });
}

// Covers signed changes, where the sign picks the words in one place and is printed in another,
// and the counts shown around the scale.
TEST(StringsOverviewScaleTexts, MovesAndSigns) {
    // A positive move means a climb: 4 reads "up 4 places", -3 reads "down 3 places", and the
    // number loses its sign because the word carries it. The rating does this in English only;
    // French prints "-0,1" and "+0,25" with a decimal comma. Its second argument is the number of
    // decimals. Downloads keep their sign in both languages, and zero counts as "+0%". The
    // summary's figures nest: 9 ranked and 3 not ranked make 12, and the 1 in the top 3 is among
    // the 4 in the top 10.
    textcases::expectBothLanguages({
        {"move 0", [] { return Strings::OverviewScale::move(0); }, "same as a week ago",
         "comme il y a une semaine"},
        {"move -3", [] { return Strings::OverviewScale::move(-3); }, "down 3 places this week",
         "3 places perdues cette semaine"},
        {"move -1", [] { return Strings::OverviewScale::move(-1); }, "down 1 place this week",
         "1 place perdue cette semaine"},
        {"move 1", [] { return Strings::OverviewScale::move(1); }, "up 1 place this week",
         "1 place gagn\u00e9e cette semaine"},
        {"move 4", [] { return Strings::OverviewScale::move(4); }, "up 4 places this week",
         "4 places gagn\u00e9es cette semaine"},
        {"places 0", [] { return Strings::OverviewScale::placesMove(0); }, "same as a week ago",
         "comme il y a une semaine"},
        {"places -3", [] { return Strings::OverviewScale::placesMove(-3); }, "down 3 places",
         "3 places perdues"},
        {"places 1", [] { return Strings::OverviewScale::placesMove(1); }, "up 1 place",
         "1 place gagn\u00e9e"},
        {"rating -0.1", [] { return Strings::OverviewScale::ratingMove(-0.1, 1); }, "down 0.1", "-0,1"},
        {"rating +0.25", [] { return Strings::OverviewScale::ratingMove(0.25, 2); }, "up 0.25", "+0,25"},
        {"rating 0", [] { return Strings::OverviewScale::ratingMove(0, 1); }, "same", "inchang\u00e9e"},
        {"downloads 0", [] { return Strings::OverviewScale::downloadsDetail(0); },
         "+0% vs the 30 days before", "+0 % sur les 30 jours d'avant"},
        {"downloads -12", [] { return Strings::OverviewScale::downloadsDetail(-12); },
         "-12% vs the 30 days before", "-12 % sur les 30 jours d'avant"},
        {"summary", [] { return Strings::OverviewScale::summary(12, 4, 1, 9, 3); },
         "12 keywords: 4 in the top 10, 1 of them in the top 3; 9 ranked; 3 not ranked.",
         "12 mots : 4 dans le top 10, dont 1 dans le top 3 ; 9 class\u00e9s ; 3 non class\u00e9s."},
        {"title 0", [] { return Strings::OverviewScale::title(0); }, "Where your 0 keywords stand",
         "O\u00f9 en sont tes 0 mots-cl\u00e9s"},
        {"days are capitalised", [] { return Strings::OverviewScale::days(30); }, "30 Days", "30 jours"},
        {"weeks are not", [] { return Strings::OverviewScale::weeks(12); }, "12 weeks", "12 semaines"},
        {"week bar 0", [] { return Strings::OverviewScale::weekBar(0, "2 Mar"); },
         "0 new ratings, week of 2 Mar", "0 nouvelles notes, semaine du 2 Mar"},
        {"open segment 0", [] { return Strings::OverviewScale::openSegment("1 to 10", 0); },
         "1 to 10: 0 keywords. Opens them in Keywords.",
         "1 to 10 : 0 mots-cl\u00e9s. Les ouvre dans Mots-cl\u00e9s."},
        {"range", [] { return Strings::OverviewScale::range(11, 50); }, "11 to 50", "11 \u00e0 50"},
        {"possessive of the installs",
         [] { return Strings::OverviewScale::possessive(ListingField::installs); }, "installs",
         "installations"},
    });
}

// Checks plurals, digit grouping and the differences between stores in the launch plan's texts.
TEST(StringsPlanTexts, CountsStoresAndGrouping) {
    // Keywords and countries take their plurals separately: (1, 3) gives "1 measured every day, in
    // 3 countries" and (5, 1) gives "in 1 country". Description lengths are grouped, "4,200" in
    // English and U+202F between the digits in French, but a brief's length stays plain as 1501.
    // That difference is fixed here, so a shared number formatter would break one of the two rows.
    // The store also decides which fields are listed: name, subtitle and keywords for Apple, title
    // and short description for Google Play.
    textcases::expectBothLanguages({
        {"1 keyword in 3 countries", [] { return Strings::Plan::keywordsMeasured(1, 3); },
         "1 measured every day, in 3 countries.", "1 mesur\u00e9 chaque jour, dans 3 pays."},
        {"5 keywords in 1 country", [] { return Strings::Plan::keywordsMeasured(5, 1); },
         "5 measured every day, in 1 country.", "5 mesur\u00e9s chaque jour, dans 1 pays."},
        {"no small app", [] { return Strings::Plan::smallApps(0); }, "none under 100 ratings",
         "aucune sous 100 notes"},
        {"one small app", [] { return Strings::Plan::smallApps(1); }, "1 under 100 ratings",
         "1 sous 100 notes"},
        {"created with none", [] { return Strings::Plan::created("Lumen", 0); },
         "Lumen planned: 0 keywords measured from today.",
         "Lumen planifi\u00e9e : 0 mots-cl\u00e9s mesur\u00e9s d\u00e8s aujourd'hui."},
        {"a grouped description length", [] { return Strings::Plan::descriptionTooLong(4200, 4000); },
         "The description is 4,200 characters long: 4,000 at most.",
         "La description fait 4\u202f200 caract\u00e8res : 4\u202f000 au plus."},
        {"a plain brief length", [] { return Strings::Plan::briefTooLong(1501, 500); },
         "What the app does is 1501 characters long: 500 at most.",
         "Ce que fait l'app fait 1501 caract\u00e8res : 500 au plus."},
        {"checked once on the Mac", [] { return Strings::Plan::checkOnce(Store::mac); },
         "Each word appears once across the name, subtitle and keywords.",
         "Chaque mot appara\u00eet une seule fois entre le nom, le sous-titre et les mots-cl\u00e9s."},
        {"checked once on Google Play", [] { return Strings::Plan::checkOnce(Store::googlePlay); },
         "Each word appears once across the title and short description.",
         "Chaque mot appara\u00eet une seule fois entre le titre et la description courte."},
        {"keywords are the step's", [] { return Strings::Plan::keywords(); }, "Keywords", "Mots-cl\u00e9s"},
        {"the launch plan is the sidebar's", [] { return Strings::Plan::launchPlan(); }, "Launch Plan",
         "Plan de lancement"},
    });
    // The App Store and the iPad store must read like the Mac store, and none of them like Google
    // Play. Two stores, two languages and four texts, with two checks each, make 32 comparisons.
    for (Store store : {Store::appStore, Store::iPad}) {
        for (UILanguage language : {UILanguage::en, UILanguage::fr}) {
            // A generic lambda, so each text function can be passed by name. That works only while
            // the name stands for a single function: an overloaded one could not be deduced for
            // the auto parameter and would have to be wrapped in a lambda.
            const auto same = [&](auto text) {
                EXPECT_EQ(textcases::in(language, [&] { return text(store); }),
                          textcases::in(language, [&] { return text(Store::mac); }));
                // Without this half, a function that ignored its store would pass the equality
                // check above. The difference from Google Play proves that the argument matters.
                EXPECT_NE(textcases::in(language, [&] { return text(store); }),
                          textcases::in(language, [&] { return text(Store::googlePlay); }));
            };
            same(Strings::Plan::intro);
            same(Strings::Plan::fitsWhole);
            same(Strings::Plan::prepareNeedsTheApp);
            same(Strings::Plan::prepareLater);
        }
    }
}

// Covers which stores are named for an app and how the keywords of a draft are counted.
TEST(StringsSideNavTexts, StoresAndDraftCounts) {
    // The first flag stands for Apple's store and the second for Google Play. With neither set the
    // text falls back to "App Store", so the label is never empty. Zero draft keywords get a
    // sentence, "No keyword measured yet", instead of a 0, unlike inTopTenHelp, which prints "0
    // keywords". The two "not out" texts differ only in their English capitals; the French is the
    // same.
    textcases::expectBothLanguages({
        {"both stores", [] { return Strings::SideNav::stores(true, true); }, "App Store and Google Play",
         "App Store et Google Play"},
        {"Google Play only", [] { return Strings::SideNav::stores(false, true); }, "Google Play",
         "Google Play"},
        {"Apple only", [] { return Strings::SideNav::stores(true, false); }, "App Store", "App Store"},
        {"neither", [] { return Strings::SideNav::stores(false, false); }, "App Store", "App Store"},
        {"no draft keyword", [] { return Strings::SideNav::draftKeywords(0); }, "No keyword measured yet",
         "Aucun mot-cl\u00e9 mesur\u00e9"},
        {"one draft keyword", [] { return Strings::SideNav::draftKeywords(1); }, "1 keyword measured",
         "1 mot-cl\u00e9 mesur\u00e9"},
        {"two draft keywords", [] { return Strings::SideNav::draftKeywords(2); }, "2 keywords measured",
         "2 mots-cl\u00e9s mesur\u00e9s"},
        {"not out yet", [] { return Strings::SideNav::notOutYet(); }, "Not out yet", "Pas encore sortie"},
        {"not out chip", [] { return Strings::SideNav::notOutChip(); }, "Not Out Yet", "Pas encore sortie"},
    });
}

// These texts must not vary with the language. A row in the usual table would have to repeat the
// same wording twice.
TEST(StringsOverviewScaleTexts, TextsThatAreTheSameInBothLanguages) {
    // Each lambda has a type of its own, so std::function gives the rows a common one and lets the
    // loop treat them alike. Prefixes such as "Plan." tell apart functions of the same name in
    // different sets, for instance the two called store.
    const std::vector<std::pair<std::string, std::function<std::string()>>> texts = {
        {"topTenLine", [] { return Strings::OverviewScale::topTenLine(); }},
        {"topThreeLine", [] { return Strings::OverviewScale::topThreeLine(); }},
        {"outOfFive", [] { return Strings::OverviewScale::outOfFive(); }},
        {"store", [] { return Strings::OverviewScale::store(); }},
        {"segmentTab", [] { return Strings::OverviewScale::segmentTab("1\u201310", 4); }},
        {"chartTitle", [] { return Strings::OverviewScale::chartTitle("Photo & Video", "Top Free"); }},
        {"Plan.description", [] { return Strings::Plan::description(); }},
        {"Plan.store", [] { return Strings::Plan::store(); }},
        {"SideNav.apps", [] { return Strings::SideNav::apps(); }},
        {"SideNav.stage", [] { return Strings::SideNav::stage("Mine", "App Store"); }},
    };
    // The comparison is between the two languages alone, so a new wording passes as long as it is
    // the same in both. The label is streamed into the failure message, since the loop would
    // otherwise not show which text differed.
    for (const auto& [what, text] : texts)
        EXPECT_EQ(textcases::in(UILanguage::en, text), textcases::in(UILanguage::fr, text)) << what;
}

// Checks zero counts and the labels that end in an ellipsis, which is the single character U+2026
// and not three dots. The table also holds a plan header, so a run filtered to the
// StringsPlanTexts suite leaves that row out.
TEST(StringsSideNavTexts, CountsAndEllipses) {
    // Zero takes the plural in both languages: "0 keywords" and "0 mots-clés". The header's
    // country name is passed in ready-made and printed as it is, after the count.
    textcases::expectBothLanguages({
        {"none in the top 10", [] { return Strings::SideNav::inTopTenHelp(0); },
         "0 keywords in the top 10 on the latest day measured",
         "0 mots-cl\u00e9s dans le top 10 au dernier jour mesur\u00e9"},
        {"add or remove", [] { return Strings::SideNav::addOrRemoveApps(); }, "Add or Remove Apps\u2026",
         "Ajouter ou retirer des apps\u2026"},
        {"remove one", [] { return Strings::SideNav::removeApp("Lumen"); }, "Remove Lumen\u2026",
         "Retirer Lumen\u2026"},
        {"a plan header with no keyword counted",
         [] { return Strings::Plan::header("App Store", 0, "France"); },
         "App Store, 0 keywords measured before launch: France",
         "App Store, 0 mots-cl\u00e9s mesur\u00e9s avant la sortie : France"},
    });
    // Looks for one word instead of the whole help text, so the sentence around it can be reworded
    // freely as long as both languages still mention "Apple".
    for (UILanguage language : {UILanguage::en, UILanguage::fr})
        EXPECT_NE(
            textcases::in(language, [] { return Strings::Plan::popularityHelp(40, false); }).find("Apple"),
            std::string::npos);
}

// Pins the fixed texts of the scale, mainly its legends and what it says when a day or a figure is
// missing.
TEST(StringsOverviewScaleTexts, SpotCheck) {
    // The suspect text says that a failed check yields no figure, which keeps it apart from
    // noKeyword and noDayYet, where nothing has been measured so far. English uses a straight
    // apostrophe in "competitors'" here, and the expected text has to match it exactly.
    textcases::expectBothLanguages({
        {"suspect", [] { return Strings::OverviewScale::suspect(); }, "a check failed, so no figure",
         "un contr\u00f4le a \u00e9chou\u00e9, donc pas de chiffre"},
        {"scopeToday", [] { return Strings::OverviewScale::scopeToday(); },
         "Today. Rank 1 on the left; each line is one keyword.",
         "Aujourd'hui. La 1re place \u00e0 gauche ; chaque trait est un mot-cl\u00e9."},
        {"noKeyword", [] { return Strings::OverviewScale::noKeyword(); },
         "No keyword measured yet: the scale fills in with the first measurement.",
         "Aucun mot-cl\u00e9 mesur\u00e9 pour l'instant : l'\u00e9chelle se remplit \u00e0 la premi\u00e8re "
         "mesure."},
        {"events", [] { return Strings::OverviewScale::events(); },
         "Events: your changes and your competitors'",
         "Rep\u00e8res : tes changements et ceux de tes concurrents"},
        {"hatched", [] { return Strings::OverviewScale::hatched(); }, "Hatched: no measurement that day",
         "Hachur\u00e9 : pas de mesure ce jour-l\u00e0"},
        {"noDayYet", [] { return Strings::OverviewScale::noDayYet(); },
         "The days draw in from the first measurement.",
         "Les jours se dessinent d\u00e8s la premi\u00e8re mesure."},
    });
}

// Pins the fixed texts of the launch plan. Both its noKeyword and the scale's begin with "No
// keyword measured yet", but they end differently and are separate functions.
TEST(StringsPlanTexts, SpotCheck) {
    // Two sentences quote the "Find Keywords" label, in curly quotes in English and in guillemets
    // with inner spaces in French. If that label is renamed, both have to follow. The two texts
    // about a missing brief, briefMissing and needsBrief, give the same reason in a longer and a
    // shorter form, so a change of meaning belongs in both.
    textcases::expectBothLanguages({
        {"keywordsNote", [] { return Strings::Plan::keywordsNote(); },
         "Optional, separated by commas. Once the app is planned, \u201cFind Keywords\u201d proposes more.",
         "Facultatif, s\u00e9par\u00e9s par des virgules. Une fois l'app planifi\u00e9e, \u00ab Trouver des "
         "mots-cl\u00e9s \u00bb en propose d'autres."},
        {"briefMissing", [] { return Strings::Plan::briefMissing(); },
         "Say in a few sentences what the app does: the agent writes the listing from it.",
         "Dis en quelques phrases ce que fait l'app : l'agent \u00e9crit la fiche \u00e0 partir de \u00e7a."},
        {"noKeyword", [] { return Strings::Plan::noKeyword(); },
         "No keyword measured yet: find some to see where the app can rank.",
         "Aucun mot-cl\u00e9 mesur\u00e9 pour l'instant : trouves-en pour voir o\u00f9 l'app peut se "
         "classer."},
        {"noKeywordsYet", [] { return Strings::Plan::noKeywordsYet(); },
         "No keyword measured yet. \u201cFind Keywords\u201d proposes some from a word the app is about.",
         "Aucun mot-cl\u00e9 mesur\u00e9 pour l'instant. \u00ab Trouver des mots-cl\u00e9s \u00bb en propose "
         "\u00e0 partir d'un mot du sujet de l'app."},
        {"aimsAtNote", [] { return Strings::Plan::aimsAtNote(); },
         "Blue: popularity. Grey: difficulty. Both from 0 to 100, measured today.",
         "En bleu : la popularit\u00e9. En gris : la difficult\u00e9. Les deux de 0 \u00e0 100, "
         "mesur\u00e9es aujourd'hui."},
        {"needsBrief", [] { return Strings::Plan::needsBrief(); },
         "Say what the app does first: the agent writes from it.",
         "Dis d'abord ce que fait l'app : l'agent \u00e9crit \u00e0 partir de \u00e7a."},
    });
}

// Pins the fixed labels and help texts of the side navigation.
TEST(StringsSideNavTexts, SpotCheck) {
    // The addOrRemoveApps row also stands in CountsAndEllipses above, so a new wording has to be
    // entered in both tables. The switcher's help names keys, and French translates those names
    // too: Return becomes "Entrée" and Escape becomes "Échap". English labels capitalise their
    // main words, while French capitalises just the first.
    textcases::expectBothLanguages({
        {"writeYourListing", [] { return Strings::SideNav::writeYourListing(); }, "Write Your Listing",
         "\u00c9crire ta fiche"},
        {"notOutNote", [] { return Strings::SideNav::notOutNote(); },
         "Reviews and Traffic open once the app is out.",
         "Les avis et le trafic s'ouvrent une fois l'app sortie."},
        {"clearSearch", [] { return Strings::SideNav::clearSearch(); }, "Clear the Search",
         "Effacer la recherche"},
        {"recentCompetitors", [] { return Strings::SideNav::recentCompetitors(); }, "Recent Competitors",
         "Concurrents r\u00e9cents"},
        {"switcherHelp", [] { return Strings::SideNav::switcherHelp(); },
         "Type to search, arrows to move, Return to open, Escape to close",
         "Tape pour chercher, fl\u00e8ches pour choisir, Entr\u00e9e pour ouvrir, \u00c9chap pour fermer"},
        {"addOrRemoveApps", [] { return Strings::SideNav::addOrRemoveApps(); }, "Add or Remove Apps\u2026",
         "Ajouter ou retirer des apps\u2026"},
    });
}

}  // namespace StringsOverviewScaleTextsTests
}  // namespace quorvel
