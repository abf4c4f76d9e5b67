/*
 * Checks how the median review count of a keyword's top 10 becomes a difficulty score, a level and
 * a sentence, and fixes the English and French wording of the band, export, listing and verdict
 * texts. Competition is the record that holds the median and derives the score and level, while
 * Strings::Competition holds only wording. Most tests hand rows of label, callable and two
 * expected texts to expectBothLanguages; those that compare plain numbers or loop over ranks use
 * gtest directly. Each test builds its own input, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/Bands.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/Verdict.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsExportTextsTests {

// The rows agree with 20 × log10(median), rounded down and capped at 100. For 250, the logarithm
// is about 2.398, giving 47.96 and so 47; 99,999 stays at 99 and 200,000 would give 106 but stops
// at 100. A median of 0 has no logarithm and must give 0. Exact powers of ten must not slip just
// below their value, or 1,000 would give 59.
TEST(StringsCompetitionTexts, TheDifficultyOnItsLogScale) {
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {0, 0},      {1, 0},       {2, 6},       {100, 40},    {250, 47},      {1'000, 60},
        {1'500, 63}, {10'000, 80}, {12'345, 81}, {99'999, 99}, {100'000, 100}, {200'000, 100},
    };
    // The median is printed on failure, and EXPECT_EQ lets the remaining rows run.
    for (const auto& [median, difficulty] : cases)
        EXPECT_EQ(Competition::difficulty(median), difficulty) << median;
}

// The sentence gives the score, the median in compact form and how many of the 10 apps had a known
// count, then the scale.
TEST(StringsCompetitionTexts, TheDifficultyHelpWithTheCompactMedian) {
    // Makes one callable per row. The inner lambda is called after help has returned, so it must
    // copy the two numbers; captured by reference they would dangle.
    const auto help = [](int64_t median, int64_t known) {
        return [=] {
            // The level stays low even for a median of 999,500, because this sentence shows the
            // score and never the level.
            return Strings::Competition::difficultyHelp(Competition{median, known, Competition::Level::low});
        };
    };
    // Ends every English row and begins with the space that separates it from the sentence before.
    // Its four examples must stay in step with the rows for 100, 1,000, 10,000 and 100,000 in
    // TheDifficultyOnItsLogScale.
    const std::string scaleEn =
        " On this scale, 100 reviews make 40, 1,000 make 60, 10,000 make 80 and 100,000 make 100.";
    const std::string scaleFr =
        " Sur cette \u00e9chelle, 100 avis font 40, 1 000 font 60, 10 000 font 80 et 100 000 font 100.";
    // The score uses the exact median and the text its compact form: 12,345 scores 81 but reads
    // "12 k". The separator before k and M is U+202F, a narrow no-break space, so a plain space
    // fails. French differs in the decimal comma too, as in "1,5" for 1,500.
    textcases::expectBothLanguages({
        {"250 reviews", help(250, 10),
         "47/100: the top 10\u2019s median review count is 250 (10 of 10 apps known)." + scaleEn,
         "47/100 : la m\u00e9diane des avis du top 10 est de 250 (10 apps sur 10 connues)." + scaleFr},
        {"1 review", help(1, 6),
         "0/100: the top 10\u2019s median review count is 1 (6 of 10 apps known)." + scaleEn,
         "0/100 : la m\u00e9diane des avis du top 10 est de 1 (6 apps sur 10 connues)." + scaleFr},
        {"1,500 reviews", help(1'500, 8),
         "63/100: the top 10\u2019s median review count is 1.5\u202fk (8 of 10 apps known)." + scaleEn,
         "63/100 : la m\u00e9diane des avis du top 10 est de 1,5\u202fk (8 apps sur 10 connues)." + scaleFr},
        {"12,345 reviews", help(12'345, 9),
         "81/100: the top 10\u2019s median review count is 12\u202fk (9 of 10 apps known)." + scaleEn,
         "81/100 : la m\u00e9diane des avis du top 10 est de 12\u202fk (9 apps sur 10 connues)." + scaleFr},
        {"999,500 reviews", help(999'500, 5),
         "100/100: the top 10\u2019s median review count is 1.0\u202fM (5 of 10 apps known)." + scaleEn,
         "100/100 : la m\u00e9diane des avis du top 10 est de 1,0\u202fM (5 apps sur 10 connues)." + scaleFr},
    });
}

TEST(StringsCompetitionTexts, ALevelsWordAndTheMedianInWords) {
    // The level follows the median: the bounds belong to the higher level.
    const auto of = [](int64_t median) {
        // Copies the median for the same reason as help above: the callable runs after of has
        // returned.
        return [=] {
            // The level comes from levelOf here, so each row checks the bounds as well as the
            // words. Joining label and detail with " | " lets one expected text cover both; the 5
            // known apps appear in neither.
            const Competition competition{median, 5, Competition::levelOf(median)};
            return competition.label() + " | " + competition.detail();
        };
    };
    // 99 and 100 stand on the two sides of the bound between low and medium. The rows for 1,500
    // and 999,500 each fall inside a level and do not fix where it begins.
    textcases::expectBothLanguages({
        {"99", of(99), "low | top 10 median: 99 reviews", "faible | m\u00e9diane du top 10 : 99 avis"},
        {"100", of(100), "medium | top 10 median: 100 reviews",
         "moyenne | m\u00e9diane du top 10 : 100 avis"},
        {"1,500", of(1'500), "high | top 10 median: 1.5\u202fk reviews",
         "forte | m\u00e9diane du top 10 : 1,5\u202fk avis"},
        {"999,500", of(999'500), "very high | top 10 median: 1.0\u202fM reviews",
         "tr\u00e8s forte | m\u00e9diane du top 10 : 1,0\u202fM avis"},
    });
    // The static word and the label of a record at the same level must be equal. No language is
    // set, and none is needed, since both sides are built in the same one. The outer parentheses
    // keep the commas between the braces from splitting the macro's arguments.
    EXPECT_EQ(Competition::word(Competition::Level::veryHigh),
              (Competition{10'000, 5, Competition::Level::veryHigh}.label()));
}

// absent takes the depth searched and then the number of keywords. The number is not printed; it
// only selects the French ending: 1 gives "absent" and "corrigé", while 0 and 2 give the plural.
// English has one form for all three.
TEST(StringsBandsTexts, FrenchAgreesWithTheNumberOfKeywords) {
    // For top50 and beyond the argument is the last rank of the band and the start is fixed: 11
    // for the first, 51 for the second. So top50(30) reads "from 11 to 30" when only 30 ranks were
    // searched.
    textcases::expectBothLanguages({
        {"absent, one", [] { return Strings::Bands::absent(250, 1); }, "not in the first 250",
         "absent des 250"},
        {"absent, two", [] { return Strings::Bands::absent(250, 2); }, "not in the first 250",
         "absents des 250"},
        {"absent, none", [] { return Strings::Bands::absent(30, 0); }, "not in the first 30",
         "absents des 30"},
        {"corrected, one", [] { return Strings::Bands::corrected(1); }, "corrected by the store",
         "corrig\u00e9 par le store"},
        {"corrected, two", [] { return Strings::Bands::corrected(2); }, "corrected by the store",
         "corrig\u00e9s par le store"},
        {"corrected, none", [] { return Strings::Bands::corrected(0); }, "corrected by the store",
         "corrig\u00e9s par le store"},
        {"top 50", [] { return Strings::Bands::top50(30); }, "from 11 to 30", "de 11 \u00e0 30"},
        {"beyond", [] { return Strings::Bands::beyond(250); }, "from 51 to 250", "de 51 \u00e0 250"},
    });
}

// The English suffix follows the last digit, except that numbers ending in 11, 12 or 13 take "th":
// 103 gives "103rd" but 113 gives "113th". Looking at the last digit alone would give "11st" and
// "113rd".
TEST(StringsExportTexts, ThePlaceTakesTheOrdinalSuffix) {
    const std::vector<std::pair<int64_t, std::string>> english = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {103, "103rd"}, {113, "113th"},
    };
    for (const auto& [rank, text] : english) {
        // The capture is written rank = rank because, before C++20, a structured binding cannot be
        // captured by its own name.
        EXPECT_EQ(textcases::in(UILanguage::en, [rank = rank] { return Strings::Export::place(rank); }),
                  text);
        // The French text is built by rule instead of listed: only 1 takes "er", so 21 gives "21e"
        // although English has "21st".
        EXPECT_EQ(textcases::in(UILanguage::fr, [rank = rank] { return Strings::Export::place(rank); }),
                  std::to_string(rank) + (rank == 1 ? "er" : "e"));
    }
}

// Some headings share their English but not their French: word and keyword are both "Keyword" yet
// "Mot" and "Mot-clé", and position and rank are both "Rank" yet "Position" and "Rang". They
// cannot be merged on the strength of the English text.
TEST(StringsExportTexts, HeadingsAndCells) {
    // Arguments that arrive as text are inserted unchanged: the French rows keep "5 March", "12.5"
    // and "1.5 k" as passed. A caller must therefore format days and decimals for the language
    // before calling pending, helped or median.
    textcases::expectBothLanguages({
        {"word", [] { return Strings::Export::word(); }, "Keyword", "Mot"},
        {"keyword", [] { return Strings::Export::keyword(); }, "Keyword", "Mot-cl\u00e9"},
        {"position", [] { return Strings::Export::position(); }, "Rank", "Position"},
        {"rank", [] { return Strings::Export::rank(); }, "Rank", "Rang"},
        {"difficulty", [] { return Strings::Export::difficulty(); }, "Difficulty (0\u2013100)",
         "Difficult\u00e9 (0\u2013100)"},
        {"spread", [] { return Strings::Export::spread(); }, "Day\u2019s Spread", "\u00c9cart du jour"},
        {"spread value", [] { return Strings::Export::spreadValue(2, 7); }, "2 to 7", "2 \u00e0 7"},
        {"history", [] { return Strings::Export::history("2026-01-01", "2026-03-31"); },
         "history \u00b7 2026-01-01 to 2026-03-31", "historique \u00b7 2026-01-01 au 2026-03-31"},
        {"listing keywords", [] { return Strings::Listing::keywords(); }, "Keywords", "Mots-cl\u00e9s"},
        {"export keywords", [] { return Strings::Export::keywords(); }, "Keywords", "Mots-cl\u00e9s"},
        {"verdict pending", [] { return Strings::Verdict::pending("5 March"); }, "verdict on 5 March",
         "verdict le 5 March"},
        {"verdict helped", [] { return Strings::Verdict::helped("12.5", "8"); },
         "helped: from 12.5 to 8 on average", "a aid\u00e9 : de 12.5 \u00e0 8 en moyenne"},
        {"difficulty short", [] { return Strings::Competition::difficultyShort(47); }, "difficulty 47/100",
         "difficult\u00e9 47/100"},
        {"median", [] { return Strings::Competition::median("1.5\u202fk"); },
         "top 10 median: 1.5\u202fk reviews", "m\u00e9diane du top 10 : 1.5\u202fk avis"},
    });
}

// difficulty heads the score from 0 to 100 and competition heads the level in words, although both
// speak of difficulty.
TEST(StringsExportTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"popularity", [] { return Strings::Export::popularity(); }, "Popularity (Apple)",
         "Popularit\u00e9 (Apple)"},
        {"difficulty", [] { return Strings::Export::difficulty(); }, "Difficulty (0\u2013100)",
         "Difficult\u00e9 (0\u2013100)"},
        {"competition", [] { return Strings::Export::competition(); }, "Difficulty Level",
         "Niveau de difficult\u00e9"},
        {"reviews", [] { return Strings::Export::reviews(); }, "Reviews (Top 10 Median)",
         "Avis (m\u00e9diane du top 10)"},
        {"spread", [] { return Strings::Export::spread(); }, "Day\u2019s Spread", "\u00c9cart du jour"},
        {"alreadyTracked", [] { return Strings::Export::alreadyTracked(); }, "Already Tracked",
         "D\u00e9j\u00e0 suivie"},
    });
}

// These are the words that label() returns for each level in ALevelsWordAndTheMedianInWords, so
// changing one means changing the expected texts of both tests.
TEST(StringsCompetitionTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"low", [] { return Strings::Competition::low(); }, "low", "faible"},
        {"medium", [] { return Strings::Competition::medium(); }, "medium", "moyenne"},
        {"high", [] { return Strings::Competition::high(); }, "high", "forte"},
        {"veryHigh", [] { return Strings::Competition::veryHigh(); }, "very high", "tr\u00e8s forte"},
    });
}

// top10 takes no argument because its bound is part of the wording, unlike top50 and beyond.
TEST(StringsBandsTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"top10", [] { return Strings::Bands::top10(); }, "in the top 10", "dans le top 10"},
    });
}

// English headings capitalise each word, as in "Short Description"; French ones only the first, as
// in "Description courte".
TEST(StringsListingTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"name", [] { return Strings::Listing::name(); }, "Name", "Nom"},
        {"title", [] { return Strings::Listing::title(); }, "Title", "Titre"},
        {"subtitle", [] { return Strings::Listing::subtitle(); }, "Subtitle", "Sous-titre"},
        {"shortDescription", [] { return Strings::Listing::shortDescription(); }, "Short Description",
         "Description courte"},
    });
}

// One text for each reason a chosen path is refused. The test creates none of these files or
// folders: it checks the wording, not the decision that leads to it.
TEST(StringsExportTexts, WhyAPathCannotBeSaved) {
    // The path appears exactly as given, so the reader can recognise what was typed. The texts
    // about another user's file, Keldra's own files and a link end with a remedy after a colon;
    // the other four state only the reason.
    textcases::expectBothLanguages({
        {"relative", [] { return Strings::Export::pathNotAbsolute("ranks.csv"); },
         "ranks.csv is not a full path from the root folder",
         "ranks.csv n'est pas un chemin complet depuis le dossier racine"},
        {"folder", [] { return Strings::Export::pathNotInFolder("/a/b.csv"); },
         "the folder of /a/b.csv does not exist", "le dossier de /a/b.csv n'existe pas"},
        {"file", [] { return Strings::Export::pathNotAFile("/dev/null"); },
         "/dev/null is not a file that can be replaced",
         "/dev/null n'est pas un fichier qui peut être remplacé"},
        {"read-only", [] { return Strings::Export::pathReadOnly("/a/b.csv"); }, "/a/b.csv is read-only",
         "/a/b.csv est en lecture seule"},
        {"another user's", [] { return Strings::Export::pathOfAnotherUser("/a/b.csv"); },
         "/a/b.csv belongs to another user: save it under another name",
         "/a/b.csv appartient à un autre utilisateur : enregistre-le sous un autre nom"},
        {"keldra's", [] { return Strings::Export::pathIsKeldras("/d/quorvel.sqlite"); },
         "/d/quorvel.sqlite is among Keldra’s own files: save it in another folder",
         "/d/quorvel.sqlite fait partie des fichiers de Keldra : enregistre-le dans un autre dossier"},
        {"through another user's link", [] { return Strings::Export::pathThroughOthersLink("/a/b.csv"); },
         "/a/b.csv leads through a link of another user: save it elsewhere",
         "/a/b.csv passe par un lien d'un autre utilisateur : enregistre-le ailleurs"},
    });
}

// The two outcomes must stay distinct: noEffect is a conclusion drawn from measurements, notEnough
// says that none can be drawn.
TEST(StringsVerdictTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"noEffect", [] { return Strings::Verdict::noEffect(); }, "no measurable effect",
         "sans effet mesurable"},
        {"notEnough", [] { return Strings::Verdict::notEnough(); }, "not enough measurements to conclude",
         "pas assez de mesures pour conclure"},
    });
}

}  // namespace StringsExportTextsTests
}  // namespace quorvel
