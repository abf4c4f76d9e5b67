// The texts of importing a keyword export, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Strings/Import.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsImportTests {

namespace Texts = Strings::Import;
using Reason = AstroImport::Skip::Reason;
using textcases::expectBothLanguages;

TEST(StringsImport, SearchesAndSummary) {
    // Only alreadyTracked is set, so this plan adds no search but did find some. That is what
    // separates "everything is already tracked" from the bare "Nothing to add." of the empty plan
    // below.
    AstroImport::Plan tracked;
    tracked.alreadyTracked = 4;
    // 3 keywords in 2 countries make the 6 searches. The summary's country figure is the number of
    // entries in countries, so this plan must read the same as searches(6, 3, 2).
    AstroImport::Plan some;
    some.searches = 6;
    some.keywords = 3;
    some.countries = {"us", "fr"};
    // Rows that need a plan capture it by copy, so each callable holds its own. Zero searches wins
    // over the other figures: searches(0, 5, 5) mentions neither the keywords nor the countries.
    // Each noun takes its own singular or plural, and French "pays" is the same in both.
    expectBothLanguages({
        {"all ones", [] { return Texts::searches(1, 1, 1); }, "1 search to add: 1 keyword in 1 country",
         "1 recherche à ajouter : 1 mot-clé dans 1 pays"},
        {"plural", [] { return Texts::searches(6, 3, 2); }, "6 searches to add: 3 keywords in 2 countries",
         "6 recherches à ajouter : 3 mots-clés dans 2 pays"},
        {"none", [] { return Texts::searches(0, 5, 5); }, "Nothing to add: everything is already tracked.",
         "Rien à ajouter : tout est déjà suivi."},
        {"plan already tracked", [=] { return Texts::summary(tracked); },
         "Nothing to add: everything is already tracked.", "Rien à ajouter : tout est déjà suivi."},
        {"empty plan", [] { return Texts::summary(AstroImport::Plan{}); }, "Nothing to add.",
         "Rien à ajouter."},
        {"plan", [=] { return Texts::summary(some); }, "6 searches to add: 3 keywords in 2 countries",
         "6 recherches à ajouter : 3 mots-clés dans 2 pays"},
    });
}

TEST(StringsImport, LineNumbersAndSkippedLines) {
    // A skip is a line number followed by its reason.
    const std::vector<AstroImport::Skip> twoWithoutKeyword = {{4, Reason::noKeyword}, {9, Reason::noKeyword}};
    std::vector<AstroImport::Skip> three = twoWithoutKeyword;
    three.push_back({2, Reason::unreadable});
    const std::vector<AstroImport::Skip> oneUnreadable = {{7, Reason::unreadable}};
    const std::vector<AstroImport::Skip> ordered = {
        {3, Reason::unreadable}, {5, Reason::noApp}, {6, Reason::noCountry}, {8, Reason::noApp}};
    // With a single group, the reason's own count is dropped since it would repeat the total: "2
    // lines skipped: without a keyword". With several, each group carries its count, and these add
    // up to the total, as in 3 = 2 + 1.
    expectBothLanguages({
        {"one line", [] { return Texts::lineNumbers({12}); }, "line 12", "ligne 12"},
        {"seven lines",
         [] {
             // Five numbers are written out and the rest are counted: 7 lines give 2 to 6, then 7
             // - 5 = 2 more.
             return Texts::lineNumbers({2, 3, 4, 5, 6, 7, 8});
         },
         "lines 2, 3, 4, 5, 6 and 2 more", "lignes 2, 3, 4, 5, 6 et 2 autres"},
        {"six lines",
         [] {
             return Texts::lineNumbers({2, 3, 4, 5, 6, 7});
         },
         "lines 2, 3, 4, 5, 6 and 1 more", "lignes 2, 3, 4, 5, 6 et 1 autres"},
        {"one group", [=] { return Texts::skipped(twoWithoutKeyword); },
         "2 lines skipped: without a keyword (lines 4 and 9)",
         "2 lignes ignorées : sans mot-clé (lignes 4 et 9)"},
        {"two groups", [=] { return Texts::skipped(three); },
         "3 lines skipped: 2 without a keyword (lines 4 and 9), 1 unreadable (line 2)",
         "3 lignes ignorées : 2 sans mot-clé (lignes 4 et 9), 1 illisible (ligne 2)"},
        {"one line in all", [=] { return Texts::skipped(oneUnreadable); },
         "1 line skipped: unreadable (line 7)", "1 ligne ignorée : illisible (ligne 7)"},
        {"groups in the fixed order", [=] { return Texts::skipped(ordered); },
         "4 lines skipped: 2 without an app id (lines 5 and 8), 1 without a country (line 6), 1 unreadable "
         "(line "
         "3)",
         "4 lignes ignorées : 2 sans identifiant d'app (lignes 5 et 8), 1 sans pays (ligne 6), 1 illisible "
         "(ligne "
         "3)"},
        {"unreadable plural", [] { return Texts::skipReason(Reason::unreadable, 2); }, "unreadable",
         "illisibles"},
    });
}

TEST(StringsImport, WhatIsLeftOut) {
    expectBothLanguages({
        {"countries",
         [] {
             // The codes mix upper and lower case: "CN" and "de" must both find their country's
             // name, in the language of the text. "xx" has no name to show, so the code itself
             // appears, in capitals.
             return Texts::outside({"CN", "de", "xx"});
         },
         "Left out: China, Germany and XX (not among the countries Keldra measures)",
         "Laissés de côté : Chine, Allemagne et XX (hors des pays que mesure Keldra)"},
        {"one unreleased", [] { return Texts::unreleased({"Draft"}); },
         "Left out: Draft, an app Astro keeps before its release (it has no App Store id yet)",
         "Laissée de côté : Draft, une app qu'Astro garde avant sa sortie (elle n'a pas encore d'identifiant "
         "App "
         "Store)"},
        {"two unreleased",
         [] {
             // Two names change more than the joining "and": "an app" becomes "apps", "its
             // release" becomes "their release" and "it has" becomes "they have", with the
             // matching changes in French.
             return Texts::unreleased({"A", "B"});
         },
         "Left out: A and B, apps Astro keeps before their release (they have no App Store id yet)",
         "Laissées de côté : A et B, des apps qu'Astro garde avant leur sortie (elles n'ont pas encore "
         "d'identifiant App Store)"},
        {"one other store",
         [] {
             return Texts::otherStores({{"Clock", "watchos"}});
         },
         "Left out: Clock (Apple Watch), an app on a store Keldra doesn't measure",
         "Laissée de côté : Clock (Apple Watch), une app d'un store que Keldra ne mesure pas"},
        {"platform names compared exactly",
         [] {
             // Only the exact spelling is turned into a display name: "mac" becomes "Mac" and
             // "tvos" becomes "Apple TV", but "macOS" is not one of the known spellings and is
             // shown as it came.
             return Texts::otherStores({{"A", "macOS"}, {"B", "tvos"}, {"C", "visionos"}, {"D", "mac"}});
         },
         "Left out: A (macOS), B (Apple TV), C (Apple Vision Pro) and D (Mac), apps on stores Keldra doesn't "
         "measure",
         "Laissées de côté : A (macOS), B (Apple TV), C (Apple Vision Pro) et D (Mac), des apps de stores "
         "que "
         "Keldra ne mesure pas"},
    });
}

// What a typed text would be refused for, in the words of that refusal; five named at most.
TEST(StringsImport, WhatIsLeftOutAsATypedOneWouldBe) {
    using Part = AstroLeftOut::Part;
    // The reason is a std::string, not a literal, so that the rows can append it with +; two
    // literals can't be added that way.
    const std::string why =
        "a character that isn\u2019t shown (a control, direction or zero-width character)";
    const std::string pourquoi =
        "un caract\u00E8re qui ne s'affiche pas (de contr\u00F4le, de direction ou de largeur nulle)";
    // Literals that stand side by side are joined before the + is applied, so the reason lands at
    // the very end. The French opening agrees with what is listed: "Laissée" for a note, "Laissé"
    // for a tag, "Laissés" for a mix, "Laissées" when there are only lines. The verb part changes
    // too, from "it holds" to "each holds" once there is more than one entry.
    expectBothLanguages({
        {"one note",
         [] {
             // An entry is the line number, the part left out and a count. The count shows up only
             // for tags; the note and line entries pass 0.
             return Texts::leftOut({{4, Part::note, 0}});
         },
         "Left out: the note of line 4, as it holds " + why,
         "Laiss\u00E9e de c\u00F4t\u00E9 : la note de la ligne 4, car elle contient " + pourquoi},
        {"one tag",
         [] {
             // A count of 1 is written "a tag", not "1 tag".
             return Texts::leftOut({{5, Part::tags, 1}});
         },
         "Left out: a tag of line 5, as it holds " + why,
         "Laiss\u00E9 de c\u00F4t\u00E9 : un tag de la ligne 5, car il contient " + pourquoi},
        {"a line, a note and two tags",
         [] {
             return Texts::leftOut({{3, Part::note, 0}, {4, Part::line, 0}, {6, Part::tags, 2}});
         },
         "Left out: the note of line 3, line 4 and 2 tags of line 6, as each holds " + why,
         "Laiss\u00E9s de c\u00F4t\u00E9 : la note de la ligne 3, la ligne 4 et 2 tags de la ligne 6, car "
         "chacun "
         "contient " +
             pourquoi},
        {"seven lines",
         [] {
             std::vector<AstroLeftOut> lines;
             for (int64_t line = 2; line <= 8; ++line)
                 lines.push_back({line, Part::line, 0});
             return Texts::leftOut(lines);
         },
         "Left out: line 2, line 3, line 4, line 5, line 6 and 2 more, as each holds " + why,
         "Laiss\u00E9es de c\u00F4t\u00E9 : la ligne 2, la ligne 3, la ligne 4, la ligne 5, la ligne 6 et 2 "
         "autres, "
         "car chacune contient " +
             pourquoi},
    });
}

// The tags past the cap of a row, named by its line; the lines as lineNumbers gives them.
TEST(StringsImport, TheTagsPastTheCap) {
    // The argument lists only line numbers. The 100 is part of the expected wording, so a change
    // of the cap has to reach these texts as well.
    expectBothLanguages({
        {"one line", [] { return Texts::tagsPastCap({2}); }, "Left out: the tags past the 100th of line 2",
         "Laiss\u00E9s de c\u00F4t\u00E9 : les tags au-del\u00E0 du 100e de la ligne 2"},
        {"two lines",
         [] {
             return Texts::tagsPastCap({2, 5});
         },
         "Left out: the tags past the 100th of lines 2 and 5",
         "Laiss\u00E9s de c\u00F4t\u00E9 : les tags au-del\u00E0 du 100e des lignes 2 et 5"},
    });
}

TEST(StringsImport, AppsCountsAndOutcome) {
    // The third field, true here, is what brings "(new, added as yours)" after the name. The
    // number after it doesn't appear in any text expected below.
    AstroImport::Plan::App mine{"1", "Notes", true, 3, Store::appStore};
    AstroImport::Plan::App known{"2", "Lists", false, 1, Store::appStore};
    expectBothLanguages({
        {"no app", [] { return Texts::apps({}); }, "0 apps: ", "0 apps : "},
        {"one new app", [=] { return Texts::apps({mine}); }, "1 app: Notes (new, added as yours)",
         "1 app : Notes (nouvelle, ajoutée comme la tienne)"},
        {"two apps",
         [=] {
             // The remark must stay with Notes alone when another app is listed beside it.
             return Texts::apps({known, mine});
         },
         "2 apps: Lists and Notes (new, added as yours)",
         "2 apps : Lists et Notes (nouvelle, ajoutée comme la tienne)"},
        {"already tracked 1", [] { return Texts::alreadyTracked(1); }, "1 already tracked", "1 déjà suivie"},
        {"popularities 3", [] { return Texts::popularities(3); },
         "Apple’s popularity for 3 searches, as Astro read it",
         "popularité d'Apple pour 3 recherches, telle qu'Astro l'a lue"},
        {"import button 1", [] { return Texts::importButton(1); }, "Import 1 Search", "Importer 1 recherche"},
        {"import button 0", [] { return Texts::importButton(0); }, "Import 0 Searches",
         "Importer 0 recherches"},
        {"done 1", [] { return Texts::done(1, {"Notes"}); },
         "1 search added for Notes: measured from the next run.",
         "1 recherche ajoutée pour Notes : mesurée dès la prochaine mesure."},
        {"done 5",
         [] {
             return Texts::done(5, {"Notes", "Lists"});
         },
         "5 searches added for Notes and Lists: measured from the next run.",
         "5 recherches ajoutées pour Notes et Lists : mesurées dès la prochaine mesure."},
        {"via astro", [] { return Texts::viaAstro("3 Mar"); }, "via Astro, 3 Mar", "via Astro, 3 Mar"},
        {"choose", [] { return Texts::choose(); }, "Choose Astro’s CSV…", "Choisir le CSV d'Astro…"},
        {"too many trackings", [] { return Texts::tooManySearches(); },
         "This file adds too many trackings to import: one import adds up to 24,000, each a keyword of an "
         "app in one country.",
         "Ce fichier ajoute trop de suivis pour être importé : un import en ajoute jusqu'à 24\u202F000, "
         "chacun un mot-clé d'une app dans un pays."},
        {"failed", [] { return Texts::failed("the disk is full"); },
         "The import stopped: the disk is full. Nothing was imported.",
         "L'import s'est arrêté : the disk is full. Rien n'a été importé."},
    });
}

}  // namespace StringsImportTests
}  // namespace quorvel
