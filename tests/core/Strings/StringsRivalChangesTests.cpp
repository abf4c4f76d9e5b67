// The texts of competitors' listing changes and the shared quotation marks, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/RivalChanges.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsRivalChangesTests {

namespace Texts = Strings::RivalChanges;
using testvalues::day;

using Pair = quorvel::textcases::TextPair;
using quorvel::textcases::both;

// Builds a change from the parts that matter to the texts: the field, the value before and after,
// and the countries where it was seen. A missing value is nullopt. The strings and the list are
// taken by value and moved into the record.
RivalChange change(ListingField field, std::optional<std::string> before, std::optional<std::string> after,
                   std::vector<std::string> countries) {
    // The app inside the record is always on the App Store, while alert gets its store as an
    // argument. The Google Play and Mac cases below therefore also show that the wording follows
    // the argument and not the record. The day is fixed and appears in none of the alerts.
    return RivalChange{TrackedApp{1, Store::appStore, "1", "Notes", false, {}},
                       field,
                       std::move(before),
                       std::move(after),
                       day("2025-03-07"),
                       std::move(countries)};
}

// English marks touch the text, French ones keep a space on the inner side of each mark. An empty
// text still gets its marks, which leaves two spaces in a row in French.
TEST(StringsQuoted, MarksOfEachLanguage) {
    EXPECT_EQ(both([] { return Strings::quoted("notes"); }),
              (Pair{"\u201Cnotes\u201D", "\u00AB notes \u00BB"}));
    EXPECT_EQ(both([] { return Strings::quoted(""); }), (Pair{"\u201C\u201D", "\u00AB  \u00BB"}));
}

// With a single change the sentence names the field itself ("changed its title") and puts the
// countries before the colon. Up to three countries are named and four become "4 countries"; an
// unknown code is shown in capitals, so "xx" gives "XX". Names and subtitles are quoted, a version
// isn't. A missing value and an empty string both read "(empty)", without quotation marks.
TEST(StringsRivalChanges, AlertWithOneChange) {
    // Holds one change, which the loop wraps in a list of one: it is the length of that list that
    // selects the sentence tested here.
    struct Case {
        Store store;
        RivalChange change;
        Pair expected;
    } cases[] = {
        {Store::googlePlay,
         change(ListingField::name, "Notes", "Notes Pro", {"us"}),
         {"Notes changed its title on Google Play (United States): \u201CNotes\u201D \u2192 \u201CNotes "
          "Pro\u201D.",
          "Notes a changé son titre sur Google Play (États-Unis) : \u00AB Notes \u00BB \u2192 \u00AB Notes "
          "Pro "
          "\u00BB."}},
        {Store::appStore,
         change(ListingField::name, "Notes", "Notes Pro", {"us", "fr", "cn"}),
         {"Notes changed its name on the App Store (United States, France and China): \u201CNotes\u201D "
          "\u2192 "
          "\u201CNotes Pro\u201D.",
          "Notes a changé son nom sur l'App Store (États-Unis, France et Chine) : \u00AB Notes \u00BB \u2192 "
          "\u00AB Notes Pro \u00BB."}},
        {Store::mac,
         change(ListingField::subtitle, std::nullopt, "Lists", {"us", "fr", "de", "gb"}),
         {"Notes changed its subtitle on the Mac App Store (4 countries): (empty) \u2192 \u201CLists\u201D.",
          "Notes a changé son sous-titre sur le Mac App Store (4 pays) : (vide) \u2192 \u00AB Lists "
          "\u00BB."}},
        {Store::iPad,
         change(ListingField::version, "1.0", "", {"xx"}),
         {"Notes changed its listing on the App Store (XX): 1.0 \u2192 (empty).",
          "Notes a changé sa fiche sur l'App Store (XX) : 1.0 \u2192 (vide)."}},
    };
    // The store comes from the row, so one helper record serves for all the stores. Mac is named
    // "Mac App Store" here, but iPad is plain "App Store".
    for (const Case& c : cases)
        EXPECT_EQ(both([&] { return Texts::alert("Notes", c.store, {c.change}); }), c.expected);
}

// With several changes the sentence opens with "its listing", and the changes follow as a list.
// Each one carries its own countries after its values, since they can differ from one change to
// the next.
TEST(StringsRivalChanges, AlertWithSeveralChangesOrNone) {
    // The two changes differ in field, countries and missing value, so a part taken from the wrong
    // change would show up in the text.
    const std::vector<RivalChange> changes = {
        change(ListingField::name, "A", "B", {"us"}),
        change(ListingField::shortDescription, "C", std::nullopt, {"fr", "de"}),
    };
    // The field is written in lower case inside the sentence ("title", "short description"),
    // unlike the capitals that label gives. The separator follows the language as well: French
    // puts a space before the semicolon and the colon, English doesn't.
    EXPECT_EQ(
        both([&] { return Texts::alert("Notes", Store::googlePlay, changes); }),
        (Pair{"Notes changed its listing on Google Play: title \u201CA\u201D \u2192 \u201CB\u201D (United "
              "States); short description \u201CC\u201D \u2192 (empty) (France and Germany).",
              "Notes a changé sa fiche sur Google Play : titre \u00AB A \u00BB \u2192 \u00AB B \u00BB "
              "(États-Unis) ; description courte \u00AB C \u00BB \u2192 (vide) (France et Allemagne)."}));
    // An empty list takes the form for several changes, not the one for a single change, so alert
    // doesn't need a first element. The part between the colon and the full stop is then empty.
    EXPECT_EQ(both([&] { return Texts::alert("Notes", Store::appStore, {}); }),
              (Pair{"Notes changed its listing on the App Store: .",
                    "Notes a changé sa fiche sur l'App Store : ."}));
}

// places keeps the order it is given and doesn't sort: "de", "fr", "us" come out as Germany,
// France and United States. No country gives an empty text, without brackets, because those belong
// to the sentences that use it.
TEST(StringsRivalChanges, PlacesAndValues) {
    EXPECT_EQ(both([] { return Texts::places({}); }), (Pair{"", ""}));
    EXPECT_EQ(both([] {
                  return Texts::places({"de", "fr", "us"});
              }),
              (Pair{"Germany, France and United States", "Allemagne, France et États-Unis"}));
    // Four is the first length that is counted instead of named, one more than in the check above.
    EXPECT_EQ(both([] { return Texts::places({"de", "fr", "us", "it"}); }), (Pair{"4 countries", "4 pays"}));
    // text needs the field as well as the value, because the field decides on the quotation marks:
    // a version stays bare where a name would be quoted.
    EXPECT_EQ(both([] { return Texts::text(std::string("2.0"), ListingField::version); }),
              (Pair{"2.0", "2.0"}));
    EXPECT_EQ(both([] { return Texts::text(std::nullopt, ListingField::name); }),
              (Pair{"(empty)", "(vide)"}));
}

// its gives the phrase for the middle of a sentence and label the heading. Name, subtitle and
// short description have phrases of their own; the other fields listed here share "its listing"
// but keep separate labels. The store matters for the name, which Google Play calls a title.
// French needs the possessive inside the phrase, since it changes with the noun: "son titre" but
// "sa fiche".
TEST(StringsRivalChanges, FieldPhrasesAndLabels) {
    // One row checks the two functions for the same field and store, so a new field needs one row
    // with both expected pairs.
    struct Case {
        ListingField field;
        Store store;
        Pair its, label;
    } cases[] = {
        {ListingField::name, Store::googlePlay, {"its title", "son titre"}, {"Title", "Titre"}},
        {ListingField::name, Store::mac, {"its name", "son nom"}, {"Name", "Nom"}},
        {ListingField::subtitle,
         Store::appStore,
         {"its subtitle", "son sous-titre"},
         {"Subtitle", "Sous-titre"}},
        {ListingField::shortDescription,
         Store::googlePlay,
         {"its short description", "sa description courte"},
         {"Short Description", "Description courte"}},
        {ListingField::keywords, Store::appStore, {"its listing", "sa fiche"}, {"Keywords", "Mots-clés"}},
        {ListingField::version, Store::appStore, {"its listing", "sa fiche"}, {"Version", "Version"}},
        {ListingField::promotionalText,
         Store::appStore,
         {"its listing", "sa fiche"},
         {"Promotional Text", "Texte promotionnel"}},
        {ListingField::descriptionHash,
         Store::appStore,
         {"its listing", "sa fiche"},
         {"Description", "Description"}},
        {ListingField::screenshotsHash,
         Store::appStore,
         {"its listing", "sa fiche"},
         {"Screenshots", "Captures d'écran"}},
        {ListingField::rating, Store::appStore, {"its listing", "sa fiche"}, {"Rating", "Note"}},
        {ListingField::ratingCount,
         Store::appStore,
         {"its listing", "sa fiche"},
         {"Number of ratings", "Nombre de notes"}},
        {ListingField::installs,
         Store::googlePlay,
         {"its listing", "sa fiche"},
         {"Installs", "Installations"}},
        {ListingField::icon, Store::appStore, {"its listing", "sa fiche"}, {"Icon", "Icône"}},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the field's stored value is added to the message of a failed
        // check to tell which one it was.
        EXPECT_EQ(both([&] { return Texts::its(c.field, c.store); }), c.its) << storedValue(c.field);
        EXPECT_EQ(both([&] { return Texts::label(c.field, c.store); }), c.label) << storedValue(c.field);
    }
}

// 1 is the singular and 0 takes the plural in span and quiet. In quiet the number changes more
// than a noun: for 1 the sentence drops the count and says "Its listing", while 0 and more use
// "among the ... apps" and "Their listings". count has a third form, where 0 reads "no change"
// instead of a number.
TEST(StringsRivalChanges, CountedTexts) {
    // std::function gives lambdas of different types one common type, so they can share an array.
    // The text is built when both calls it and not when the table is filled, which lets one row
    // serve for two languages.
    struct Case {
        std::function<std::string()> text;
        Pair expected;
    } cases[] = {
        {[] { return Texts::span(1); },
         {"Last 30 days · 1 app followed", "30 derniers jours · 1 app suivie"}},
        {[] { return Texts::span(0); },
         {"Last 30 days · 0 apps followed", "30 derniers jours · 0 apps suivies"}},
        {[] { return Texts::quiet(1); },
         {"No change in the last 30 days. Its listing is read every day in the countries you track.",
          "Aucun changement ces 30 derniers jours. Sa fiche est lue chaque jour dans les pays que tu suis."}},
        {[] { return Texts::quiet(0); },
         {"No change in the last 30 days among the 0 apps you follow. Their listings are read every day in "
          "the "
          "countries you track.",
          "Aucun changement ces 30 derniers jours chez les 0 apps que tu suis. Leurs fiches sont lues chaque "
          "jour "
          "dans les pays que tu suis."}},
        {[] { return Texts::count(0); }, {"no change in 30 days", "aucun changement en 30 jours"}},
        {[] { return Texts::count(1); }, {"1 change in 30 days", "1 changement en 30 jours"}},
        {[] { return Texts::count(12); }, {"12 changes in 30 days", "12 changements en 30 jours"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(both(c.text), c.expected);
}

// without gives the sentence for changes that have no before and after to show: screenshots, icon
// and description each have their own. The dates in reading and nothingSince are written with day
// and month, without the year. historyEyebrow names the device for iPad ("App Store · iPad"),
// where alert says only "App Store".
TEST(StringsRivalChanges, PageAndSheetTexts) {
    // Same shape as in CountedTexts, but here plain functions such as Texts::title stand next to
    // lambdas; std::function accepts either.
    struct Case {
        std::function<std::string()> text;
        Pair expected;
    } cases[] = {
        {Texts::title, {"Recent Changes", "Changements récents"}},
        {Texts::noneFollowed,
         {"Follow a competitor to see what it changes in its listing: its name, subtitle, icon, version. Its "
          "listing is then read every day in the countries you track.",
          "Suis un concurrent pour voir ce qu'il change dans sa fiche : son nom, son sous-titre, son icône, "
          "sa "
          "version. Sa fiche est alors lue chaque jour dans les pays que tu suis."}},
        {Texts::byApp, {"Each App\u2019s History", "L'historique de chaque app"}},
        {[] { return Texts::openHelp("Notes"); },
         {"Everything Notes changed in its listing, day by day.",
          "Tout ce que Notes a changé dans sa fiche, jour par jour."}},
        {[] { return Texts::without(ListingField::screenshotsHash); },
         {"New screenshots.", "De nouvelles captures d'écran."}},
        {[] { return Texts::without(ListingField::icon); }, {"A new icon.", "Une nouvelle icône."}},
        {[] { return Texts::without(ListingField::descriptionHash); },
         {"Rewritten: the store shows only the new text.",
          "Réécrite : le store ne montre que le nouveau texte."}},
        {[] { return Texts::historyEyebrow(Store::iPad); },
         {"Listing History · App Store \u00B7 iPad", "Historique de la fiche · App Store \u00B7 iPad"}},
        {[] { return Texts::reading(day("2025-03-05"), {}); },
         {"Read every day since 5 March.", "Lue chaque jour depuis le 5 mars."}},
        {[] {
             // With countries, reading adds them in brackets, written the way places does it. The
             // row above passes an empty list and must show no brackets at all.
             return Texts::reading(day("2025-03-05"), {"us", "fr"});
         },
         {"Read every day since 5 March (United States and France).",
          "Lue chaque jour depuis le 5 mars (États-Unis et France)."}},
        {Texts::notReadYet,
         {"Not read yet: its listing is read with the next measurement.",
          "Pas encore lue : sa fiche est lue à la prochaine mesure."}},
        {[] { return Texts::nothingSince(day("2025-01-01")); },
         {"No change seen since 1 January.", "Aucun changement vu depuis le 1 janvier."}},
        {Texts::nothingYet, {"No change seen yet.", "Aucun changement vu pour l'instant."}},
        {Texts::done, {"Done", "Terminé"}},
        {Texts::alertDetail,
         {"The words of a name or subtitle move ranks: keep an eye on your keywords. Every change is in "
          "Competitors \u203A Recent Changes.",
          "Les mots d'un nom ou d'un sous-titre font bouger les positions : garde un œil sur tes mots-clés. "
          "Chaque changement est dans Concurrents \u203A Changements récents."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(both(c.text), c.expected);
}

}  // namespace StringsRivalChangesTests
}  // namespace quorvel
