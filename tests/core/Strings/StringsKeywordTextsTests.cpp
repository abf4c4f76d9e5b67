/*
 * Checks the English and French texts of the keyword, ideas, apps, settings, sidebar and proposer
 * screens, and one text of the port. Most tests give expectBothLanguages a table of callables with
 * both expected strings. Two of them call textcases::in for one language at a time instead,
 * because they work out the expected text from a rank or cut the result into pieces. The rows keep
 * fixed wording apart from inserted values, so a changed plural, space or quotation mark fails
 * under its own label.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Strings/Appearance.h"
#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Keyword.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/Sidebar.h"
#include "QuorvelCore/Strings/WindowsPort.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsKeywordTextsTests {

TEST(StringsKeywordTexts, CountsAndNumbersInTheirPlaces) {
    // Only 1 takes the singular; 0 and 2 both take the plural, in French too. Inserted numbers are
    // not checked against the words around them: provisional(7) reads "7 of 3", since the 3 is
    // fixed text. The 250 in ">250" does come from the argument. The two leading blanks of onDay
    // are part of its result, so trimming it would fail the row.
    textcases::expectBothLanguages({
        {"one idea", [] { return Strings::Ideas::count(1, "France"); }, "1 idea \u00b7 France",
         "1 id\u00e9e \u00b7 France"},
        {"no idea", [] { return Strings::Ideas::count(0, "France"); }, "0 ideas \u00b7 France",
         "0 id\u00e9es \u00b7 France"},
        {"two ideas", [] { return Strings::Ideas::count(2, "France"); }, "2 ideas \u00b7 France",
         "2 id\u00e9es \u00b7 France"},
        {"one keyword tracked", [] { return Strings::Apps::keywordsTracked(1); }, "1 keyword tracked",
         "1 mot suivi"},
        {"no keyword tracked", [] { return Strings::Apps::keywordsTracked(0); }, "0 keywords tracked",
         "0 mots suivis"},
        {"two keywords tracked", [] { return Strings::Apps::keywordsTracked(2); }, "2 keywords tracked",
         "2 mots suivis"},
        {"provisional keeps its total of 3", [] { return Strings::Keyword::provisional(7); },
         "Provisional \u00b7 search 7 of 3 today", "Provisoire \u00b7 mesure 7 sur 3 aujourd'hui"},
        {"not ranked beyond the cap", [] { return Strings::Keyword::whereNotRankedComesFrom(250); },
         "Where This \u201c>250\u201d Comes From", "D'o\u00f9 vient ce \u00ab >250 \u00bb"},
        {"the best day after two blanks", [] { return Strings::Keyword::onDay("5 Mar"); }, "  on 5 Mar",
         "  le 5 Mar"},
        {"a question mark after a blank in French only",
         [] { return Strings::Apps::removeQuestion("Lumen"); }, "Remove Lumen?", "Retirer Lumen ?"},
    });
}

TEST(StringsKeywordTexts, AReplacedValueKeepsItsQuotationMarksWhenEmpty) {
    // An empty old value leaves the marks in place with nothing between them. French sets a space
    // inside each mark, so the empty pair holds two spaces, where the English pair closes up
    // completely.
    textcases::expectBothLanguages({
        {"both values", [] { return Strings::Keyword::replaces("light meter", "lux"); },
         "\u201clight meter\u201d replaces \u201clux\u201d.",
         "\u00ab light meter \u00bb remplace \u00ab lux \u00bb."},
        {"no old value", [] { return Strings::Keyword::replaces("light meter", ""); },
         "\u201clight meter\u201d replaces \u201c\u201d.",
         "\u00ab light meter \u00bb remplace \u00ab  \u00bb."},
    });
}

TEST(StringsKeywordTexts, TheProvisionalPointTakesTheOrdinalSuffix) {
    // Each row is the rank, its English ending and its French one. 11, 12 and 13 take "th"
    // although they end in 1, 2 and 3, while 21 goes back to "st", so the last digit alone can't
    // decide. In French only 1 takes "er"; 21 takes "e".
    const std::vector<std::tuple<int64_t, std::string, std::string>> ranks = {
        {1, "st", "er"}, {2, "nd", "e"},  {3, "rd", "e"},  {11, "th", "e"},
        {12, "th", "e"}, {13, "th", "e"}, {21, "st", "e"},
    };
    for (const auto& [rank, en, fr] : ranks) {
        const std::string digits = std::to_string(rank);
        // The capture is written rank = rank because rank is a structured binding, which C++17
        // doesn't let a lambda capture by its plain name. For 21 the expected text is "21" + "st"
        // + " · provisional".
        EXPECT_EQ(
            textcases::in(UILanguage::en, [rank = rank] { return Strings::Keyword::provisionalPoint(rank); }),
            digits + en + " \u00b7 provisional");
        EXPECT_EQ(
            textcases::in(UILanguage::fr, [rank = rank] { return Strings::Keyword::provisionalPoint(rank); }),
            digits + fr + " \u00b7 provisoire");
    }
}

TEST(StringsKeywordTexts, OnlyTheMacHasNoPopularityOfItsOwn) {
    // Three stores share one answer, the App Store itself included; only Store::mac has a sentence
    // of its own. A new store would need a row here to settle which of the two it gets.
    textcases::expectBothLanguages({
        {"mac", [] { return Strings::Keyword::noPopularity(Store::mac); }, "Apple gives none for the PC",
         "Apple n'en donne pas pour le PC"},
        {"appStore", [] { return Strings::Keyword::noPopularity(Store::appStore); }, "App Store only",
         "App Store seulement"},
        {"iPad", [] { return Strings::Keyword::noPopularity(Store::iPad); }, "App Store only",
         "App Store seulement"},
        {"googlePlay", [] { return Strings::Keyword::noPopularity(Store::googlePlay); }, "App Store only",
         "App Store seulement"},
    });
}

TEST(StringsKeywordTexts, TheRankTitleSplitsAtItsPlaceholder) {
    for (UILanguage language : {UILanguage::en, UILanguage::fr}) {
        const std::string title =
            textcases::in(language, [] { return Strings::Keyword::whereRankComesFrom(); });
        // The title is a template: a caller can put its own content where {rank} stands, so the
        // marker must come through unchanged in both languages.
        const size_t at = title.find("{rank}");
        // This has to be an ASSERT, as the cuts below rely on the position found. Without a
        // marker, at would be npos, and npos + 6 wraps round to 5, so the slices would be
        // meaningless. A failure here also ends the test before the next language.
        ASSERT_NE(at, std::string::npos);
        // Searching again from just after the first hit shows that the marker occurs once; a
        // second one would be left in the text that follows.
        EXPECT_EQ(title.find("{rank}", at + 1), std::string::npos);
        const std::string before = title.substr(0, at);
        // 6 is the length of "{rank}". In English the marker starts at 11, after "Where This ", so
        // the rest begins at 17. In French the marker ends the title, and substr at exactly the
        // string's length gives an empty string, not an exception.
        const std::string after = title.substr(at + 6);
        if (language == UILanguage::en) {
            // The spaces around the marker belong to the two pieces, so whatever is put between
            // them needs none of its own.
            EXPECT_EQ(before, "Where This ");
            EXPECT_EQ(after, " Comes From");
        } else {
            EXPECT_EQ(before, "D'o\u00f9 vient ce ");
            EXPECT_EQ(after, "");
        }
    }
}

TEST(StringsKeywordTexts, MembersThatRepeatAnotherMembersText) {
    // Each member is checked through its own name, so that one of them can't drift when the text
    // it shares with another changes. new_ carries an underscore because new is a C++ keyword.
    // readOn and readFailed insert their argument as given: the date isn't reformatted, and "disk
    // full" stays in English inside the French sentence.
    textcases::expectBothLanguages({
        {"Keyword.competition", [] { return Strings::Keyword::competition(); }, "Difficulty",
         "Difficult\u00e9"},
        {"Keyword.chartRank", [] { return Strings::Keyword::chartRank(); }, "Rank", "Rang"},
        {"Ideas.country", [] { return Strings::Ideas::country(); }, "Country", "Pays"},
        {"Ideas.track", [] { return Strings::Ideas::track(); }, "Track", "Suivre"},
        {"Settings.title", [] { return Strings::Settings::title(); }, "Settings", "R\u00e9glages"},
        {"Settings.appearanceSystem", [] { return Strings::Settings::appearanceSystem(); }, "System",
         "Comme le PC"},
        {"Sidebar.addApp", [] { return Strings::Sidebar::addApp(); }, "Add an App", "Ajouter une app"},
        {"Proposer.new", [] { return Strings::Proposer::new_(); }, "new", "nouveau"},
        {"Proposer.propose", [] { return Strings::Proposer::propose(); }, "Propose a Listing",
         "Proposer une fiche"},
        {"Proposer.readOn", [] { return Strings::Proposer::readOn("05/03"); }, "read on 05/03",
         "lue le 05/03"},
        {"Proposer.readFailed", [] { return Strings::Proposer::readFailed("disk full"); },
         "Couldn\u2019t read: disk full", "Lecture impossible : disk full"},
    });
}

TEST(StringsKeywordTexts, TheSecretStoreIsNamedWithOrWithoutItsArticle) {
    // English says "the protected storage" in sentences but drops the article in the label "Save
    // in protected storage". French keeps "le" in all four rows, so the two languages can't be
    // built from one pattern. The guide's instructions repeat the label, so its wording has to
    // change in both places.
    textcases::expectBothLanguages({
        {"keysSaved", [] { return Strings::Settings::keysSaved(); }, "Keys saved in the protected storage.",
         "Cl\u00e9s enregistr\u00e9es dans le stockage prot\u00e9g\u00e9."},
        {"keySaved", [] { return Strings::Settings::keySaved(); }, "Key saved in the protected storage.",
         "Cl\u00e9 enregistr\u00e9e dans le stockage prot\u00e9g\u00e9."},
        {"saveInKeychain", [] { return Strings::Settings::saveInKeychain(); }, "Save in protected storage",
         "Enregistrer dans le stockage prot\u00e9g\u00e9"},
        {"keysStay", [] { return Strings::Settings::keysStay(); },
         "The keys stay in the protected storage: sealed in files only you can read, never shown after "
         "they\u2019re entered.",
         "Les cl\u00e9s restent dans le stockage prot\u00e9g\u00e9 : scell\u00e9es dans des fichiers que "
         "toi seul peux lire, jamais affich\u00e9es apr\u00e8s saisie."},
    });
}

TEST(StringsKeywordTexts, SpotCheck) {
    // The examples in correctionHelp are not translations of each other: each language shows a
    // misspelling of its own, "calender" in English and "calandrier" in French. The figures, 1 to
    // 100 and 2 to 4 weeks, are part of the expected wording and not values passed in.
    textcases::expectBothLanguages({
        {"footnote", [] { return Strings::Keyword::footnote(); },
         "Hatching: a day without a measurement, hover for why \u00b7 dotted line: a listing change, "
         "detected automatically",
         "Hachures : jour sans mesure, avec sa raison au survol \u00b7 trait pointill\u00e9 : un changement "
         "de la fiche, d\u00e9tect\u00e9 automatiquement"},
        {"popularityHelp", [] { return Strings::Keyword::popularityHelp(); },
         "The keyword\u2019s popularity according to Apple (Apple Ads), from 1 to 100, updated weekly.",
         "La popularit\u00e9 du mot selon Apple (Apple Ads), de 1 \u00e0 100, mise \u00e0 jour chaque "
         "semaine."},
        {"correctionHelp", [] { return Strings::Keyword::correctionHelp(); },
         "Does the store search for a word other than the one typed? (\u201ccalender\u201d becomes "
         "\u201ccalendar\u201d)",
         "Le store cherche-t-il un autre mot que celui tap\u00e9 ? (\u00ab calandrier \u00bb devient \u00ab "
         "calendrier \u00bb)"},
        {"rankingAfterFirst", [] { return Strings::Keyword::rankingAfterFirst(); },
         "The ranking will show after the first measurement.",
         "Le classement appara\u00eetra apr\u00e8s la premi\u00e8re mesure."},
        {"tooEarly", [] { return Strings::Keyword::tooEarly(); },
         "Too early to conclude: Apple takes 2 to 4 weeks to take a listing change into account.",
         "Trop t\u00f4t pour conclure : Apple met 2 \u00e0 4 semaines \u00e0 prendre en compte un changement "
         "de fiche."},
        {"chartAfterFirst", [] { return Strings::Keyword::chartAfterFirst(); },
         "The chart will show after the first measurements.",
         "La courbe appara\u00eetra apr\u00e8s les premi\u00e8res mesures."},
    });
}

TEST(StringsIdeasTexts, SpotCheck) {
    // The intro quotes the word "Track" ("Suivre" in French), which is also what Ideas::track
    // gives, so renaming that label means changing this sentence too. The placeholder's sample
    // word differs by language, while "…" is one character in both.
    textcases::expectBothLanguages({
        {"intro", [] { return Strings::Ideas::intro(); },
         "Type a word your customers would search: Keldra lists what the store suggests as they type, with "
         "your position and how hard each one is. \u201cTrack\u201d adds an idea to the daily measurement.",
         "Tape un mot que tes clients chercheraient : Keldra liste ce que le store propose pendant qu'ils "
         "tapent, avec ta place et la difficult\u00e9 de chacun. \u00ab Suivre \u00bb ajoute une id\u00e9e "
         "\u00e0 la mesure de chaque jour."},
        {"placeholder", [] { return Strings::Ideas::placeholder(); },
         "A starting word, for example \u201clight meter\u201d",
         "Un mot de d\u00e9part, par exemple \u00ab posem\u00e8tre \u00bb"},
        {"storeAnswering", [] { return Strings::Ideas::storeAnswering(); }, "The store is answering\u2026",
         "Le store r\u00e9pond\u2026"},
        {"tryAgain", [] { return Strings::Ideas::tryAgain(); },
         "Try again in a moment: without an answer, Keldra doesn\u2019t make up suggestions.",
         "R\u00e9essaie dans un moment : sans r\u00e9ponse, Keldra n'invente pas de suggestions."},
        {"yourPositionAndDifficulty", [] { return Strings::Ideas::yourPositionAndDifficulty(); },
         "Your Position \u00b7 Difficulty", "Ta place \u00b7 difficult\u00e9"},
        {"yourPositionHelp", [] { return Strings::Ideas::yourPositionHelp(); },
         "One search per idea, right now: where your app shows today, and how hard the top 10 is to enter.",
         "Une recherche par id\u00e9e, tout de suite : o\u00f9 ton app appara\u00eet aujourd'hui, et \u00e0 "
         "quel point le top 10 est dur \u00e0 rejoindre."},
    });
}

TEST(StringsAppsTexts, SpotCheck) {
    // In meaningNote only the first sample word changes with the language; the German and Italian
    // ones are the same in both texts. The 30 days in removeMessage match the 30 daily backups
    // that Settings::dataNote speaks of, so a change to how long backups are kept touches both
    // sentences.
    textcases::expectBothLanguages({
        {"itsMine", [] { return Strings::Apps::itsMine(); }, "It\u2019s my app", "C'est mon app"},
        {"choose", [] { return Strings::Apps::choose(); }, "Choose\u2026", "Choisir\u2026"},
        {"wordTyped", [] { return Strings::Apps::wordTyped(); }, "Word typed in this country",
         "Mot tap\u00e9 dans ce pays"},
        {"meaningNote", [] { return Strings::Apps::meaningNote(); },
         "A meaning groups the same word in each country (light meter, belichtungsmesser, "
         "esposimetro\u2026): one line of the grid.",
         "Un concept regroupe le m\u00eame mot dans chaque pays (posem\u00e8tre, belichtungsmesser, "
         "esposimetro\u2026) : une ligne de la grille."},
        {"removeWithHistory", [] { return Strings::Apps::removeWithHistory(); },
         "Remove the App and Its History", "Retirer l'app et son historique"},
        {"removeMessage", [] { return Strings::Apps::removeMessage(); },
         "Its measured ranks will be erased from the database (the daily backups keep them for 30 days).",
         "Ses positions mesur\u00e9es seront effac\u00e9es de la base (les sauvegardes quotidiennes les "
         "gardent 30 jours)."},
    });
}

TEST(StringsSettingsTexts, SpotCheck) {
    // Apostrophes are not uniform here: the English wakeNote and wakeCancelled use the straight
    // one, and languageNote and dataNote the curly one, so copy each exactly. languageNote quotes
    // "System" ("Comme le PC" in French), the same words as Settings::appearanceSystem. The
    // intervals and limits, such as every 2 hours, 30 backups and 90 days, are fixed text: nothing
    // in these rows ties them to a setting, so they must be updated by hand.
    textcases::expectBothLanguages({
        {"wakeNote", [] { return Strings::Settings::wakeNote(); },
         "Asleep at the measurement's time, your PC wakes a minute later, measures, then sleeps again; a "
         "desktop PC even turns on. Linux asks for your password once. On battery, a closed MacBook stays "
         "asleep: it measures as soon as it's open.",
         "Endormi \u00e0 l'heure de la mesure, ton PC se r\u00e9veille une minute plus tard, mesure, puis se "
         "rendort ; un PC de bureau s'allume m\u00eame. Linux demande ton mot de passe une seule fois. Sur "
         "batterie, un MacBook ferm\u00e9 reste endormi : il mesure d\u00e8s qu'il est rouvert."},
        {"wakeCancelled", [] { return Strings::Settings::wakeCancelled(); },
         "Nothing changed: the password wasn't given.",
         "Rien n'a chang\u00e9 : le mot de passe n'a pas \u00e9t\u00e9 donn\u00e9."},
        {"languageNote", [] { return Strings::Settings::languageNote(); },
         "Keldra switches language the next time it opens. \u201cSystem\u201d follows the first of the "
         "PC\u2019s languages that is English or French.",
         "Keldra change de langue \u00e0 sa prochaine ouverture. \u00ab Comme le PC \u00bb suit la "
         "premi\u00e8re langue du PC qui est le fran\u00e7ais ou l'anglais."},
        {"scheduleNote", [] { return Strings::Settings::scheduleNote(); },
         "At this time, at login, then every 2 hours until the day is done. If your PC stays off all day, "
         "the Keldra network fills that day when it can; otherwise it shows hatched, with its reason.",
         "\u00c0 cette heure, \u00e0 l'ouverture de session, puis toutes les 2 heures si la journ\u00e9e "
         "n'est pas finie. Si ton PC reste \u00e9teint toute la journ\u00e9e, le r\u00e9seau Keldra la "
         "remplit quand c'est possible ; sinon elle appara\u00eet hachur\u00e9e, avec sa raison."},
        {"dataNote", [] { return Strings::Settings::dataNote(); },
         "Local SQLite, one backup a day (30 kept), the stores\u2019 raw answers kept 90 days to read a day "
         "again if a reader changes.",
         "SQLite local, une sauvegarde par jour (30 gard\u00e9es), les r\u00e9ponses brutes des stores "
         "gard\u00e9es 90 jours pour relire une journ\u00e9e si un lecteur change."},
        {"aiAssistantNote", [] { return Strings::Settings::aiAssistantNote(); },
         "Your AI assistant can read your ranks, find keyword ideas, and add keywords or competitors to "
         "measure. Add this to its MCP servers:",
         "Ton assistant IA peut lire tes positions, trouver des id\u00e9es de mots-cl\u00e9s et ajouter des "
         "mots-cl\u00e9s ou des concurrents \u00e0 mesurer. Ajoute ceci \u00e0 ses serveurs MCP :"},
    });
}

// The port's text names the system it runs on: this is the Linux program.
TEST(StringsWindowsPortTexts, SpotCheck) {
    // The system's name is written out in the expected strings with no branch by platform, so this
    // row passes only where notYet() says Linux.
    textcases::expectBothLanguages({
        {"notYet", [] { return Strings::WindowsPort::notYet(); },
         "This page comes to Linux in the next version.",
         "Cette page arrive sur Linux dans la prochaine version."},
    });
}

}  // namespace StringsKeywordTextsTests
}  // namespace quorvel
