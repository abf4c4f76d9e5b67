// Competitor keyword texts, in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/TheirKeywords.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsTheirKeywordsTests {

using textcases::expectBothLanguages;
using textcases::in;
using namespace Strings::TheirKeywords;
using Source = quorvel::TheirKeywords::Source;

// The sentence names the two listing fields the searches come from. The second one depends on the
// store: the short description on Google Play, the subtitle on the App Store, iPad and Mac.
TEST(StringsTheirKeywords, LeadNamesTheStoresSecondField) {
    // The country goes in as the code “fr” and has to come out as its name, “France”, within the
    // store's place.
    expectBothLanguages({
        {"Google Play", [] { return lead("Strava", Store::googlePlay, "fr"); },
         "The searches where Strava shows up and your app doesn’t track yet: found from its name and short "
         "description, the store’s suggestions and your keywords, each searched once on Google Play "
         "(France). "
         "Up to 60 searches a day, at the store’s pace: a few minutes.",
         "Les recherches où Strava apparaît et que ton app ne suit pas encore : trouvées d'après son nom et "
         "sa "
         "description courte, les suggestions du store et tes mots-clés, chacune cherchée une fois sur "
         "Google "
         "Play (France). Jusqu'à 60 recherches par jour, au rythme du store : quelques minutes."},
    });
    // The three Apple stores share one sentence apart from the place, so one loop covers them and
    // a store with different wording would fail here.
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        // The expected place is asked from Strings::place through in(), once for each language,
        // because it can differ by store. This checks where the place stands in the sentence, not
        // how the place itself is worded. The inner lambdas copy store, so each one keeps the
        // value of its own pass.
        expectBothLanguages({
            {"App Store", [store] { return lead("Komoot", store, "de"); },
             "The searches where Komoot shows up and your app doesn’t track yet: found from its name and "
             "subtitle, the store’s suggestions and your keywords, each searched once on " +
                 in(UILanguage::en, [store] { return Strings::place(store, "de"); }) +
                 ". Up to 60 searches a day, at the store’s pace: a few minutes.",
             "Les recherches où Komoot apparaît et que ton app ne suit pas encore : trouvées d'après son nom "
             "et "
             "son sous-titre, les suggestions du store et tes mots-clés, chacune cherchée une fois sur " +
                 in(UILanguage::fr, [store] { return Strings::place(store, "de"); }) +
                 ". Jusqu'à 60 recherches par jour, au rythme du store : quelques minutes."},
        });
    }
}

// A count of one changes more than an ending. found(1, 1) gives “dans 1 recherche sur 1” in
// French, while 12 of 40 gives “dans 12 des 40 recherches”. Zero follows the wording for many in
// both languages. noneFound drops the number for one search and shows it from two on.
TEST(StringsTheirKeywords, OneSearchHasItsOwnWords) {
    // The year is needed to build the day but doesn't appear in the texts, which show “5 March”
    // and “5 mars”.
    const Day march5{2026, 3, 5};
    // The found rows capture march5 by reference, which works because it lives until the end of
    // the test, past this call. Counts are printed without grouping, so 1200 stays “1200” in both
    // languages.
    expectBothLanguages({
        {"found in one search", [&] { return found(1, 1, march5); }, "in 1 of 1 search \u00B7 5 March",
         "dans 1 recherche sur 1 \u00B7 5 mars"},
        {"found in many", [&] { return found(12, 40, march5); }, "in 12 of 40 searches \u00B7 5 March",
         "dans 12 des 40 recherches \u00B7 5 mars"},
        {"no search counts as many", [&] { return found(0, 0, march5); }, "in 0 of 0 searches \u00B7 5 March",
         "dans 0 des 0 recherches \u00B7 5 mars"},
        {"none found in one", [] { return noneFound("Strava", 1); },
         "Strava came up in none of the searches made.",
         "Strava n'est apparu dans aucune des recherches faites."},
        {"none found in two", [] { return noneFound("Strava", 2); },
         "Strava came up in none of the 2 searches made.",
         "Strava n'est apparu dans aucune des 2 recherches faites."},
        {"stopped after one", [] { return stopped(1); },
         "Stopped after 1 searches: “Continue” goes on from there today.",
         "Arrêté après 1 recherches : « Continuer » reprend de là aujourd'hui."},
        {"stopped after many", [] { return stopped(1200); },
         "Stopped after 1200 searches: “Continue” goes on from there today.",
         "Arrêté après 1200 recherches : « Continuer » reprend de là aujourd'hui."},
        {"offline", [] { return offline(7); },
         "No connection: 7 searches made. “Continue” goes on once the PC is back online.",
         "Pas de connexion : 7 recherches faites. « Continuer » reprend une fois le PC en ligne."},
        {"unanswered", [] { return unanswered(3); },
         "The store stopped answering after 3 searches: “Continue” in a moment.",
         "Le store a cessé de répondre après 3 recherches : « Continuer » dans un moment."},
        {"searching", [] { return searching(1, 60); }, "Searching 1 of 60\u2026", "Recherche 1 sur 60\u2026"},
        {"estimating", [] { return estimating(2, 9); }, "Popularity 2 of 9\u2026",
         "Popularité 2 sur 9\u2026"},
    });
}

// Four sources read the same whatever the store. The subtitle source is kept apart because its
// words follow the store's own field, as in lead.
TEST(StringsTheirKeywords, RowSources) {
    // Holds the texts expected for every store. A source whose words depend on the store must stay
    // out of this table, or the loop below would fail for some of the stores.
    struct Case {
        Source source;
        const char* en;
        const char* fr;
    } sameEverywhere[] = {
        {Source::measured, "measured with your keywords", "mesuré avec tes mots-clés"},
        {Source::name, "in their name", "dans leur nom"},
        {Source::suggested, "suggested for their words", "suggéré pour leurs mots"},
        {Source::yours, "suggested for your keywords", "suggéré pour tes mots-clés"},
    };
    // Runs over allStores, so a store added to that list is checked against the shared texts
    // without a change here.
    for (Store store : allStores) {
        for (const Case& c : sameEverywhere) {
            // The source's stored value serves as the row's label. The lambda refers to the loop
            // variables, so it has to be called before this pass ends and must not be kept for
            // later.
            expectBothLanguages({{std::string(quorvel::TheirKeywords::storedValue(c.source)),
                                  [&] { return source(c.source, store); }, c.en, c.fr}});
        }
    }
    // Google Play has no subtitle, so the same Source::subtitle is worded as the short description
    // there.
    expectBothLanguages({
        {"subtitle on Google Play", [] { return source(Source::subtitle, Store::googlePlay); },
         "in their short description", "dans leur description courte"},
    });
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        expectBothLanguages({{"subtitle", [store] { return source(Source::subtitle, store); },
                              "in their subtitle", "dans leur sous-titre"}});
    }
}

// The stored value is what a source is written as and read back from, so the two directions have
// to agree. Renaming a stored value on one side alone breaks the round trip.
TEST(StringsTheirKeywords, SourcesReadBackFromTheirStoredValues) {
    // Going through allSources means a source added to that list is covered at once. parseSource
    // returns an optional, and an empty one doesn't equal any source, so a value that can't be
    // read back fails the comparison.
    for (Source source : quorvel::TheirKeywords::allSources)
        EXPECT_EQ(quorvel::TheirKeywords::parseSource(quorvel::TheirKeywords::storedValue(source)), source);
    // Matching is by exact case, and an unknown value gives no source at all rather than a default
    // one.
    EXPECT_EQ(quorvel::TheirKeywords::parseSource("Measured"), std::nullopt);
    EXPECT_EQ(quorvel::TheirKeywords::parseSource(""), std::nullopt);
}

// One row each for texts without a plural rule or a store rule. open and title are separate
// functions that are expected to read the same, so rewording one means deciding on the other.
TEST(StringsTheirKeywords, SpotChecks) {
    // Texts without arguments are passed as functions, and the others need a lambda to supply
    // theirs. The reason given to notKept goes in untranslated: “the disk is full” stays English
    // in the French sentence, so a caller has to pass it in the right language.
    expectBothLanguages({
        {"open", open, "Their Keywords", "Leurs mots-clés"},
        {"title", title, "Their Keywords", "Leurs mots-clés"},
        {"openHelp", [] { return openHelp("Strava"); },
         "The searches where Strava shows up and you don’t track yet.",
         "Les recherches où Strava apparaît et que tu ne suis pas encore."},
        {"searchedTodayHelp", searchedTodayHelp,
         "One run a day for each competitor and country: again tomorrow.",
         "Une recherche par jour pour chaque concurrent et chaque pays : à nouveau demain."},
        {"reading", reading, "Reading their words\u2026", "Lecture de leurs mots\u2026"},
        {"notKept", [] { return notKept("the disk is full"); },
         "The searches couldn’t be kept: the disk is full",
         "Les recherches n'ont pas pu être gardées : the disk is full"},
        {"yourPositionHelp", yourPositionHelp,
         "Where your app shows in the same results; “Not in top” when the store doesn’t show it there.",
         "Où ton app apparaît dans les mêmes résultats ; « Hors top » quand le store ne la montre pas."},
        {"nothingYet", nothingYet, "Nothing searched yet for this competitor in this country.",
         "Rien de cherché pour l'instant pour ce concurrent dans ce pays."},
    });
}

}  // namespace StringsTheirKeywordsTests
}  // namespace quorvel
