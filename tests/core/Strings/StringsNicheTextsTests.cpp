/*
 * Pins the exact English and French wording of the niche search, niche screen, notes, import and
 * store history texts. A table row holds a label, a lambda that calls one text function, then the
 * English and the French result expected from it. The lambda delays the call, so the text is built
 * once the helper has chosen a language and not while the table is being filled. Rows share no
 * state and can stand in any order. The first three tests vary counts, phases and endings, while
 * the SpotCheck tests call functions that take no argument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsNicheTextsTests {

// Covers the branches of category(), progress(), ending() and counts(), where the text depends on
// a number or an enum value. The enums are aliased inside the body, which keeps the short names
// out of the other tests. ending() returns an optional: the table rows dereference it at once, so
// stopped, offline and unanswered must have a text whatever the count, and the loop after the
// table covers finished, which has none.
TEST(StringsNicheTexts, CategoriesProgressAndEndings) {
    using Phase = NicheFinder::Phase;
    using Ending = NicheFinder::Ending;
    textcases::expectBothLanguages({
        {"7010 is not a game genre", [] { return Strings::Niche::category(7010); }, "Its category",
         "Sa cat\u00e9gorie"},
        {"7000", [] { return Strings::Niche::category(7000); }, "Its category", "Sa cat\u00e9gorie"},
        {"7020", [] { return Strings::Niche::category(7020); }, "Its category", "Sa cat\u00e9gorie"},
        {"6014", [] { return Strings::Niche::category(6014); }, "Games", "Jeux"},
        {"6019", [] { return Strings::Niche::category(6019); }, "Its category", "Sa cat\u00e9gorie"},
        {"7018", [] { return Strings::Niche::category(7018); }, "Trivia", "Quiz"},
        {"7004", [] { return Strings::Niche::category(7004); }, "Board", "Jeux de soci\u00e9t\u00e9"},
        {"searching the first",
         [] {
             // The second value counts the searches already done and the text names the one under
             // way, so 0 done of 60 reads as 1 of 60.
             return Strings::Niche::progress({Phase::searching, 0, 60});
         },
         "Searching 1 of 60\u2026", "Recherche 1 sur 60\u2026"},
        {"searching past the end",
         [] {
             // With 60 done the next position would be 61; it is capped at the total, so the last
             // step never reads "61 of 60".
             return Strings::Niche::progress({Phase::searching, 60, 60});
         },
         "Searching 60 of 60\u2026", "Recherche 60 sur 60\u2026"},
        {"no total",
         [] {
             // A total of 0 shows which bound wins: 5 done gives position 6, the cap brings it to
             // 0, and the floor of 1 then lifts it to 1, hence "1 of 0". Applying the floor before
             // the cap would give "0 of 0" and fail this row.
             return Strings::Niche::progress({Phase::estimating, 5, 0});
         },
         "Popularity 1 of 0\u2026", "Popularit\u00e9 1 sur 0\u2026"},
        {"reading charts ignores the counts",
         [] {
             // Here 3 and 9 would read "4 of 9" in a counting phase. They must not appear at all,
             // since this phase has one fixed sentence.
             return Strings::Niche::progress({Phase::readingCharts, 3, 9});
         },
         "Reading the category\u2019s charts\u2026", "Lecture des classements de la cat\u00e9gorie\u2026"},
        {"stopped after none", [] { return *Strings::Niche::ending(Ending::stopped, 0); },
         "Stopped after 0 searches: \u201cContinue\u201d goes on from there today.",
         "Arr\u00eat\u00e9 apr\u00e8s 0 recherches : \u00ab Continuer \u00bb reprend de l\u00e0 "
         "aujourd'hui."},
        {"offline after one", [] { return *Strings::Niche::ending(Ending::offline, 1); },
         "No connection: 1 search made. \u201cContinue\u201d goes on once the computer is back online.",
         "Pas de connexion : 1 recherche faite. \u00ab Continuer \u00bb reprend une fois l'ordinateur en "
         "ligne."},
        {"unanswered after two", [] { return *Strings::Niche::ending(Ending::unanswered, 2); },
         "The store stopped answering after 2 searches: \u201cContinue\u201d in a moment.",
         "Le store a cess\u00e9 de r\u00e9pondre apr\u00e8s 2 recherches : \u00ab Continuer \u00bb dans un "
         "moment."},
        {"counts keep the scored plural", [] { return Strings::Niche::counts(1, 1); },
         "1 search \u00b7 1 scored", "1 recherche \u00b7 1 not\u00e9es"},
        {"the lead names the searches of a run", [] { return Strings::Niche::lead(); },
         "Pick a country and an App Store category: Keldra reads its Top Free and Top Paid charts, finds the "
         "searches its apps\u2019 names share and those the store suggests after them, searches each once "
         "(up to "
         "60), and ranks them: searched a lot, with a top 10 easy to enter. A few minutes, at the "
         "store\u2019s pace.",
         "Choisis un pays et une cat\u00e9gorie de l'App Store : Keldra lit ses classements Top gratuit et "
         "Top "
         "payant, trouve les recherches que partagent les noms de ses apps et celles que le store "
         "sugg\u00e8re "
         "apr\u00e8s, cherche chacune une fois (jusqu'\u00e0 60), puis les classe : tr\u00e8s "
         "cherch\u00e9es, avec "
         "un top 10 facile \u00e0 atteindre. Quelques minutes, au rythme du store."},
    });
    // Runs both endings with no search, one and several, the three cases where a count could
    // change the wording, to show that neither of them depends on it.
    for (int64_t searched : {0, 1, 7}) {
        // A finished run has no closing sentence, so the optional is empty and a caller has to
        // test it before dereferencing.
        EXPECT_FALSE(Strings::Niche::ending(Ending::finished, searched).has_value());
        // The blocked sentence carries no number, so one expected string serves the three counts.
        // in() asks for English explicitly, which keeps the check independent of the language the
        // process runs in. The lambda captures the loop variable by reference, which holds because
        // the text is produced and compared within the same pass.
        EXPECT_EQ(
            textcases::in(UILanguage::en, [&] { return *Strings::Niche::ending(Ending::blocked, searched); }),
            "The App Store asked to slow down today: no more searches until tomorrow, so your daily "
            "measurement keeps its pace. What was searched is kept.");
    }
}

// These lines change shape with their counts instead of just swapping a plural: zero often has a
// sentence of its own, such as "None chosen" or "In no top app's name", and one changes the verb
// or the French agreement as well as the noun.
TEST(StringsNicheScreenTexts, LinesWithTheirOwnCountForms) {
    // finishedLine() inserts its first and last arguments as they are: the French row still shows
    // "in about 3 minutes", so the caller has to pass a phrase already in the right language, as
    // inAbout() builds it. Without a duration the sentence closes right after "measured".
    // summary() looks at the number measured first: summary(0, 3) says none is measured and drops
    // the 3. After that the second count decides: 0 gives "none sits", 1 gives "1 sits" and
    // "cherchée", 2 gives "2 sit" and "cherchées". usesOne() separates 0, 1 and more proposals
    // left.
    textcases::expectBothLanguages({
        {"one search, no duration",
         [] { return Strings::NicheScreen::finishedLine("Read today", 400, 1, std::nullopt); },
         "Read today: 400 apps, 1 search measured.", "Read today : 400 apps, 1 recherche mesur\u00e9e."},
        {"a duration",
         [] { return Strings::NicheScreen::finishedLine("Read today", 400, 42, "in about 3 minutes"); },
         "Read today: 400 apps, 42 searches measured in about 3 minutes.",
         "Read today : 400 apps, 42 recherches mesur\u00e9es in about 3 minutes."},
        {"in about 1 minute", [] { return Strings::NicheScreen::inAbout(1); }, "in about 1 minute",
         "en 1 minute environ"},
        {"in about 0 minutes", [] { return Strings::NicheScreen::inAbout(0); }, "in about 0 minutes",
         "en 0 minutes environ"},
        {"empty map", [] { return Strings::NicheScreen::summary(0, 3); },
         "The map of searches by popularity and difficulty: none measured yet.",
         "La carte des recherches par popularit\u00e9 et difficult\u00e9 : aucune mesur\u00e9e pour "
         "l'instant."},
        {"one and one", [] { return Strings::NicheScreen::summary(1, 1); },
         "1 search by popularity and difficulty; 1 sits in the open ground, popular with an easy top 10.",
         "1 recherche par popularit\u00e9 et difficult\u00e9 ; 1 dans le terrain libre, tr\u00e8s "
         "cherch\u00e9e avec un "
         "top 10 facile."},
        {"five and none", [] { return Strings::NicheScreen::summary(5, 0); },
         "5 searches by popularity and difficulty; none sits in the open ground.",
         "5 recherches par popularit\u00e9 et difficult\u00e9 ; aucune dans le terrain libre."},
        {"five and two", [] { return Strings::NicheScreen::summary(5, 2); },
         "5 searches by popularity and difficulty; 2 sit in the open ground, popular with an easy top 10.",
         "5 recherches par popularit\u00e9 et difficult\u00e9 ; 2 dans le terrain libre, tr\u00e8s "
         "cherch\u00e9es avec "
         "un top 10 facile."},
        {"shared by none", [] { return Strings::NicheScreen::sharedBy(0); },
         "In no top app\u2019s name: the store suggests it",
         "Dans aucun nom d'app du top : le store la sugg\u00e8re"},
        {"shared by one", [] { return Strings::NicheScreen::sharedBy(1); }, "In the name of 1 top app",
         "Dans le nom de 1 app du top"},
        {"chosen none", [] { return Strings::NicheScreen::chosen(0); }, "None chosen", "Aucune choisie"},
        {"chosen one", [] { return Strings::NicheScreen::chosen(1); }, "1 chosen", "1 choisie"},
        {"chosen three", [] { return Strings::NicheScreen::chosen(3); }, "3 chosen", "3 choisies"},
        {"no name uses it", [] { return Strings::NicheScreen::usedInNames(0, 40); },
         "In none of the 40 names: the store suggests it.",
         "Dans aucun des 40 noms : le store la sugg\u00e8re."},
        {"Apple's figure", [] { return Strings::NicheScreen::popularity(40, false); },
         "Popularity 40, Apple\u2019s figure", "Popularit\u00e9 40, chiffre d'Apple"},
        {"the last proposal", [] { return Strings::NicheScreen::usesOne(AIQuota{1}); },
         "Uses your last proposal this month", "Utilise ta derni\u00e8re proposition du mois"},
        {"seven left", [] { return Strings::NicheScreen::usesOne(AIQuota{7}); },
         "Uses 1 of your 7 proposals left this month",
         "Utilise 1 des 7 propositions qu'il te reste ce mois-ci"},
        {"none left", [] { return Strings::NicheScreen::usesOne(AIQuota{0}); },
         "No proposals left this month", "Plus de proposition ce mois-ci"},
        {"none left until a day",
         [] {
             // A quota of 0 that also carries a moment adds the day to the sentence; AIQuota{0} in
             // the row before leaves it out and gets the short form. The text shows day and month
             // without year or hour. At nine in the morning in Paris it is 1 April in UTC too,
             // whereas midnight in Paris would still be 31 March there.
             return Strings::NicheScreen::usesOne(
                 AIQuota{0, Calendar{"Europe/Paris"}.instant({2026, 4, 1, 9, 0, 0, 0})});
         },
         "No proposals left this month: more on 1 April",
         "Plus de proposition ce mois-ci : les suivantes le 1 avril"},
    });
}

TEST(StringsNotesTexts, CountsAndApostrophes) {
    // notes() changes two nouns together: 1 gives "the note of 1 keyword", 0 gives "the notes of 0
    // keywords", and French does the same with "la note" and "les notes". tags() is the same word
    // in both languages, so that row can't show which language was used.
    textcases::expectBothLanguages({
        {"no notes", [] { return Strings::Import::notes(0); }, "the notes of 0 keywords",
         "les notes de 0 mots-cl\u00e9s"},
        {"no tags", [] { return Strings::Import::tagged(0); }, "tags on 0 keywords",
         "des tags sur 0 mots-cl\u00e9s"},
        {"one note", [] { return Strings::Import::notes(1); }, "the note of 1 keyword",
         "la note de 1 mot-cl\u00e9"},
        {"a straight apostrophe in English", [] { return Strings::Notes::filterHelp(); },
         "Only the keywords with this tag; tags are added on a keyword's page.",
         "Seulement les mots-cl\u00e9s qui ont ce tag ; les tags s'ajoutent sur la page d'un mot-cl\u00e9."},
        {"tags", [] { return Strings::Notes::tags(); }, "Tags", "Tags"},
        {"a competitor's listing history", [] { return Strings::StoreHistory::competitorLead(); },
         "Each version of this app's listing that the store and the Internet Archive kept, and when it "
         "changed.",
         "Chaque version de la fiche de cette app que le store et l'Internet Archive ont gard\u00e9e, et "
         "quand elle a "
         "chang\u00e9."},
    });
}

// Fixed sentences, several of which state a rule of the scoring to the user: an empty place in the
// top 10 counts as zero in the median, average stars are shown without being scored, and a score
// needs both enough known ratings and a popularity. If one of these rules changes, the sentence
// and its row have to follow.
TEST(StringsNicheTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"noRunYet", [] { return Strings::Niche::noRunYet(); },
         "No niche looked for yet: pick a country and a category.",
         "Aucune niche cherch\u00e9e pour l'instant : choisis un pays et une cat\u00e9gorie."},
        {"nothingFound", [] { return Strings::Niche::nothingFound(); },
         "The charts gave no search to try in this category.",
         "Les classements n'ont donn\u00e9 aucune recherche \u00e0 essayer dans cette cat\u00e9gorie."},
        {"sharedByHelp", [] { return Strings::Niche::sharedByHelp(); },
         "How many of the category\u2019s Top Free and Top Paid apps have these words in their name.",
         "Combien d'apps du Top gratuit et du Top payant de la cat\u00e9gorie ont ces mots dans leur nom."},
        {"medianRatingsHelp", [] { return Strings::Niche::medianRatingsHelp(); },
         "The median number of ratings of the top 10\u2019s apps; a place no app holds counts as none.",
         "Le nombre de notes m\u00e9dian des apps du top 10 ; une place qu'aucune app ne tient compte pour "
         "z\u00e9ro."},
        {"averageRatingHelp", [] { return Strings::Niche::averageRatingHelp(); },
         "The top 10\u2019s average stars, shown but not scored: it says how happy their users are, not how "
         "hard a place is to take.",
         "La moyenne des \u00e9toiles du top 10, montr\u00e9e mais pas compt\u00e9e : elle dit si leurs "
         "utilisateurs sont satisfaits, pas s'il est dur d'y prendre une place."},
        {"noScore", [] { return Strings::Niche::noScore(); },
         "No score: too few of its top 10\u2019s ratings are known, or its popularity isn\u2019t yet.",
         "Pas de score : trop peu de notes de son top 10 sont connues, ou sa popularit\u00e9 pas encore."},
    });
}

// Covers the messages for a map that is empty, interrupted or without any opening, and for an
// agent that has nothing to work from or whose ideas were dropped.
TEST(StringsNicheScreenTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"interrupted", [] { return Strings::NicheScreen::interrupted(); },
         "This reading was interrupted: \u201cContinue\u201d goes on from there today.",
         "Cette lecture a \u00e9t\u00e9 interrompue : \u00ab Continuer \u00bb reprend de l\u00e0 "
         "aujourd'hui."},
        {"emptyMap", [] { return Strings::NicheScreen::emptyMap(); },
         "Pick a country and a category, then \u201cRead the Category\u201d: each search measured lands on "
         "this map.",
         "Choisis un pays et une cat\u00e9gorie, puis \u00ab Lire la cat\u00e9gorie \u00bb : chaque "
         "recherche mesur\u00e9e arrive sur cette carte."},
        {"popularityEstimated", [] { return Strings::NicheScreen::popularityEstimated(); },
         "Popularity estimated from the store\u2019s suggestions.",
         "Popularit\u00e9 estim\u00e9e d'apr\u00e8s les suggestions du store."},
        {"noOpening", [] { return Strings::NicheScreen::noOpening(); },
         "No search measured here has a top 10 within reach: none is an opening.",
         "Aucune recherche mesur\u00e9e ici n'a de top 10 \u00e0 port\u00e9e : aucune n'est une ouverture."},
        {"needsOpenings", [] { return Strings::NicheScreen::needsOpenings(); },
         "The agent works from measured openings only: read a category first.",
         "L'agent part des ouvertures mesur\u00e9es seulement : lis d'abord une cat\u00e9gorie."},
        {"noIdeaKept", [] { return Strings::NicheScreen::noIdeaKept(); },
         "The agent\u2019s ideas used no opening of this map: none is kept. Ask again.",
         "Les id\u00e9es de l'agent n'utilisaient aucune ouverture de cette carte : aucune n'est "
         "gard\u00e9e. Redemande."},
    });
}

// Covers the note editor and the tag filter. filterHelp() is also checked in CountsAndApostrophes,
// so a change to its wording has to be made in both tables.
TEST(StringsNotesTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"help", [] { return Strings::Notes::help(); },
         "Your note and tags on this keyword, the same in every country you track it in. They stay on this "
         "PC with your measurements; the Keywords list filters by tag.",
         "Ta note et tes tags sur ce mot-cl\u00e9, les m\u00eames dans tous les pays o\u00f9 tu le suis. Ils "
         "restent sur ce PC avec tes mesures ; la liste des mots-cl\u00e9s filtre par tag."},
        {"sharedEverywhere", [] { return Strings::Notes::sharedEverywhere(); }, "The same in every country",
         "La m\u00eame dans tous les pays"},
        {"placeholder", [] { return Strings::Notes::placeholder(); },
         "Write a note: why you track it, what you changed, what to try next\u2026",
         "\u00c9cris une note : pourquoi tu le suis, ce que tu as chang\u00e9, ce que tu veux essayer\u2026"},
        {"saving", [] { return Strings::Notes::saving(); }, "Saving\u2026", "Enregistrement\u2026"},
        {"filterHelp", [] { return Strings::Notes::filterHelp(); },
         "Only the keywords with this tag; tags are added on a keyword's page.",
         "Seulement les mots-cl\u00e9s qui ont ce tag ; les tags s'ajoutent sur la page d'un mot-cl\u00e9."},
        {"allHelp", [] { return Strings::Notes::allHelp(); }, "Every keyword, whatever its tags",
         "Tous les mots-cl\u00e9s, quels que soient leurs tags"},
    });
}

// Covers an import that brings notes and tags but no new search to track. The button label has
// title case in English and sentence case in French, and no full stop, while the two messages
// around it are sentences and end with one.
TEST(StringsImportTexts, SpotCheck) {
    // onlyNotes() and notesAdded() give no number, unlike notes() and tagged(), whose count forms
    // are checked in CountsAndApostrophes.
    textcases::expectBothLanguages({
        {"onlyNotes", [] { return Strings::Import::onlyNotes(); },
         "Every search is tracked already: the file brings notes and tags.",
         "Toutes les recherches sont d\u00e9j\u00e0 suivies : le fichier apporte des notes et des tags."},
        {"importNotes", [] { return Strings::Import::importNotes(); }, "Import Notes and Tags",
         "Importer les notes et tags"},
        {"notesAdded", [] { return Strings::Import::notesAdded(); }, "Notes and tags added.",
         "Notes et tags ajout\u00e9s."},
    });
}

}  // namespace StringsNicheTextsTests
}  // namespace quorvel
