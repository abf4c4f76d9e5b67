/*
 * Pins the English and French wording of status, seal, headline and provenance texts. Each test
 * passes one table to textcases::expectBothLanguages, where a row holds a case name, a lambda that
 * builds the text, the English text and the French text. The lambda puts off the building until
 * the helper calls it, and a text nested in another is built in that same call. The lambdas
 * capture nothing and the tests share no state, so rows and tests can be moved or added freely.
 * Some texts appear in two tables, so a change of wording may have to be made in both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Strings/Headline.h"
#include "QuorvelCore/Strings/Provenance.h"
#include "QuorvelCore/Strings/Seal.h"
#include "QuorvelCore/Strings/Status.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsStatusTextsTests {

// explanation() takes an optional status and a cap on the ranks it spells out. An empty optional
// reads as a measurement still under way, not as a missing one: that is worded "no measurement"
// and followed by its reason, as in the failed and skipped cases.
TEST(StringsStatusTexts, TheExplanationOfEachKindOfReading) {
    using S = ObservationStatus;
    // The cap of 250 only replaces a highest rank above it: 7 and 250 are written as they are, 300
    // becomes "more than 250". The range is left out when both ends are the same rank (1, 1, 1) or
    // when one end is absent (4, 2, nullopt). notRanked(30) words its own 30 and ignores the 250.
    // Among the suspect reasons, "cross-check" gets the text about a different order, while
    // "canary" and the empty reason share the general one; the rank 3 given with "cross-check"
    // doesn't show.
    textcases::expectBothLanguages({
        {"no status yet", [] { return Strings::Status::explanation(std::nullopt, 250); }, "measuring",
         "mesure en cours"},
        {"a range within the cap", [] { return Strings::Status::explanation(S::measured(3, 2, 7), 250); },
         "3rd (from 2 to 7 depending on the search)", "3e (de 2 \u00e0 7 selon la mesure)"},
        {"a range beyond the cap", [] { return Strings::Status::explanation(S::measured(3, 2, 300), 250); },
         "3rd (from 2 to more than 250 depending on the search)",
         "3e (de 2 \u00e0 plus de 250 selon la mesure)"},
        {"a range up to the cap", [] { return Strings::Status::explanation(S::measured(3, 2, 250), 250); },
         "3rd (from 2 to 250 depending on the search)", "3e (de 2 \u00e0 250 selon la mesure)"},
        {"a range of one rank", [] { return Strings::Status::explanation(S::measured(1, 1, 1), 250); }, "1st",
         "1er"},
        {"no range", [] { return Strings::Status::explanation(S::measured(12), 250); }, "12th", "12e"},
        {"only a lowest rank",
         [] { return Strings::Status::explanation(S::measured(4, 2, std::nullopt), 250); }, "4th", "4e"},
        {"not ranked words its own cap", [] { return Strings::Status::explanation(S::notRanked(30), 250); },
         "not in the first 30", "absent des 30 premiers"},
        {"corrected with a rank",
         [] { return Strings::Status::explanation(S::corrected("calendar", 4), 250); },
         "the store searched \u201ccalendar\u201d instead; your app is 4th there",
         "le store a cherch\u00e9 \u00ab calendar \u00bb \u00e0 la place ; ton app y est 4e"},
        {"corrected without a rank",
         [] { return Strings::Status::explanation(S::corrected("calendar"), 250); },
         "the store searched \u201ccalendar\u201d instead",
         "le store a cherch\u00e9 \u00ab calendar \u00bb \u00e0 la place"},
        {"suspect order", [] { return Strings::Status::explanation(S::suspect("cross-check", 3), 250); },
         "suspect measurement: a different order from the store\u2019s website",
         "mesure douteuse : ordre diff\u00e9rent du site du store"},
        {"another suspect check", [] { return Strings::Status::explanation(S::suspect("canary"), 250); },
         "suspect measurement: a check failed", "mesure douteuse : un contr\u00f4le a \u00e9chou\u00e9"},
        {"an empty suspect reason", [] { return Strings::Status::explanation(S::suspect(""), 250); },
         "suspect measurement: a check failed", "mesure douteuse : un contr\u00f4le a \u00e9chou\u00e9"},
        {"failed offline",
         [] { return Strings::Status::explanation(S::failed(FailureReason::offline), 250); },
         "no measurement: PC offline", "pas de mesure : PC hors ligne"},
        {"skipped market",
         [] { return Strings::Status::explanation(S::skipped(SkipReason::marketDisabled), 250); },
         "no measurement: country turned off", "pas de mesure : pays d\u00e9sactiv\u00e9"},
    });
}

// These pieces bring their own separator, so a caller appends them with no space of its own.
// correctedRank starts with "; " in English and " ; " in French, which gives "instead; your app is
// 4th there" in the explanation of a corrected status. inProgress and correctedTo start with no
// separator.
TEST(StringsStatusTexts, PiecesThatFollowOtherTexts) {
    // The space and the brackets of yesterdayToday belong to the text itself. Trimming it would
    // glue the bracket to the word before it.
    textcases::expectBothLanguages({
        {"correctedRank", [] { return Strings::Status::correctedRank(2); }, "; your app is 2nd there",
         " ; ton app y est 2e"},
        {"yesterdayToday", [] { return Strings::Status::yesterdayToday(); },
         " (yesterday; today in progress)", " (hier ; aujourd'hui en cours)"},
        {"inProgress", [] { return Strings::Status::inProgress(); }, "measuring", "en cours"},
        {"correctedTo", [] { return Strings::Status::correctedTo("lux"); }, "corrected to \u201clux\u201d",
         "corrig\u00e9 en \u00ab lux \u00bb"},
    });
}

// The singular goes with 1 alone, and 0 takes the plural in both languages. In French the word
// after the noun changes too: "1 contrôle réussi" but "0 contrôles réussis", so the whole phrase
// has to be chosen by count, not just the noun.
TEST(StringsSealTexts, CountsWithTheirOwnForms) {
    textcases::expectBothLanguages({
        {"one search", [] { return Strings::Seal::searches(1); }, "1 search today",
         "1 recherche aujourd'hui"},
        {"grouped searches", [] { return Strings::Seal::searches(1234); }, "1,234 searches today",
         "1\u202f234 recherches aujourd'hui"},
        {"no search", [] { return Strings::Seal::searches(0); }, "0 searches today",
         "0 recherches aujourd'hui"},
        {"no missing day", [] { return Strings::Seal::missingDays(0); }, "0 missing days in 7 days",
         "0 jours manquants en 7 jours"},
        {"one missing day", [] { return Strings::Seal::missingDays(1); }, "1 missing day in 7 days",
         "1 jour manquant en 7 jours"},
        {"no check", [] { return Strings::Seal::checks(0); }, "0 checks passed",
         "0 contr\u00f4les r\u00e9ussis"},
        {"one check", [] { return Strings::Seal::checks(1); }, "1 check passed",
         "1 contr\u00f4le r\u00e9ussi"},
        {"no failure", [] { return Strings::Seal::failures(0); }, "0 failures", "0 \u00e9checs"},
        {"one failure", [] { return Strings::Seal::failures(1); }, "1 failure", "1 \u00e9chec"},
        {"interrupted",
         [] { return Strings::Seal::interrupted("the App Store", Strings::Seal::blocksSearches()); },
         "Measuring stopped \u00b7 the App Store blocks searches \u00b7 resumes tomorrow",
         "Mesure interrompue \u00b7 the App Store bloque les recherches \u00b7 reprise demain"},
        {"the seal's own no-measure text has no full stop", [] { return Strings::Seal::noMeasureYet(); },
         "No measurement yet today", "Pas encore de mesure aujourd'hui"},
    });
}

// number() uses words from 1 to 10 and digits outside that range, so the cases sit on both edges:
// 0 and 11 stay digits, 10 becomes "ten" or "dix", and -2 keeps its sign. rising() and falling()
// start with the same wording of the count, as in "three keywords rise" and "12 keywords rise".
TEST(StringsHeadlineTexts, NumbersAsWordsFromOneToTen) {
    // The verb follows the count as well: "one keyword rises", "three keywords rise". The flag of
    // falling() says that a rise was already mentioned, so the noun is dropped: 2 gives "two fall"
    // after a rise and "two keywords fall" alone. The last flag of corrects() adds "still" or
    // "toujours".
    textcases::expectBothLanguages({
        {"0", [] { return Strings::Headline::number(0); }, "0", "0"},
        {"-2", [] { return Strings::Headline::number(-2); }, "-2", "-2"},
        {"6", [] { return Strings::Headline::number(6); }, "six", "six"},
        {"10", [] { return Strings::Headline::number(10); }, "ten", "dix"},
        {"11", [] { return Strings::Headline::number(11); }, "11", "11"},
        {"one rises", [] { return Strings::Headline::rising(1); }, "one keyword rises", "un mot monte"},
        {"three rise", [] { return Strings::Headline::rising(3); }, "three keywords rise",
         "trois mots montent"},
        {"twelve rise", [] { return Strings::Headline::rising(12); }, "12 keywords rise", "12 mots montent"},
        {"two fall after a rise", [] { return Strings::Headline::falling(2, true); }, "two fall",
         "deux reculent"},
        {"two fall alone", [] { return Strings::Headline::falling(2, false); }, "two keywords fall",
         "deux mots reculent"},
        {"still corrects", [] { return Strings::Headline::corrects("Apple", "calender", "calendar", true); },
         "Apple still corrects \u201ccalender\u201d to \u201ccalendar\u201d.",
         "Apple corrige toujours \u00ab calender \u00bb en \u00ab calendar \u00bb."},
        {"the headline's no-measure text ends with a full stop",
         [] { return Strings::Headline::noMeasureYet(); }, "No measurement yet today.",
         "Pas encore de mesure aujourd'hui."},
    });
}

// French says "mesures" here where the seal's count says "recherches", although English has
// "searches" in both; the two searches() functions can't stand in for each other. Unlike
// Status::explanation, which compares a range with its cap, range and rangeBeyond are separate
// functions, so the caller picks the one that fits.
TEST(StringsProvenanceTexts, TheLinesOfOneReading) {
    // An empty results text drops its separator too, so the App Store line has one middle dot and
    // the Google Play line has two. servers() ends with a colon and a space, ready for what
    // follows, and takes the plural for 0. provisional(2, 3, time) puts the current search first
    // and the total second.
    textcases::expectBothLanguages({
        {"one search", [] { return Strings::Provenance::searches(1, "09:12"); }, "1 search at 09:12",
         "1 mesure \u00e0 09:12"},
        {"no search", [] { return Strings::Provenance::searches(0, "09:12"); }, "0 searches at 09:12",
         "0 mesures \u00e0 09:12"},
        {"three searches", [] { return Strings::Provenance::searches(3, "09:12"); }, "3 searches at 09:12",
         "3 mesures \u00e0 09:12"},
        {"App Store without results",
         [] { return Strings::Provenance::appStore("France", "", "3 searches at 09:12"); },
         "App Store app search (iPhone, France) \u00b7 3 searches at 09:12",
         "Recherche de l'app App Store (iPhone, France) \u00b7 3 searches at 09:12"},
        {"Google Play with results",
         [] {
             // resultsRead(30) has to be called inside the lambda to follow the language: it gives
             // "30 résultats lus" in French. The last argument is a plain literal, so it stays
             // English in both rows and shows that googlePlay inserts it unchanged.
             return Strings::Provenance::googlePlay("France", Strings::Provenance::resultsRead(30),
                                                    "1 search at 09:12");
         },
         "Google Play search (web, France) \u00b7 30 results read \u00b7 1 search at 09:12",
         "Recherche Google Play (web, France) \u00b7 30 r\u00e9sultats lus \u00b7 1 search at 09:12"},
        {"one server", [] { return Strings::Provenance::servers(1); }, "Apple server: ", "Serveur Apple : "},
        {"no server", [] { return Strings::Provenance::servers(0); }, "Apple servers: ", "Serveurs Apple : "},
        {"range", [] { return Strings::Provenance::range(2, 7); }, "rank from 2 to 7 depending on the search",
         "rang de 2 \u00e0 7 selon la mesure"},
        {"range beyond", [] { return Strings::Provenance::rangeBeyond(2, 250); },
         "rank from 2 to more than 250 depending on the search",
         "rang de 2 \u00e0 plus de 250 selon la mesure"},
        {"provisional", [] { return Strings::Provenance::provisional(2, 3, "09:12"); },
         "search 2 of 3 at 09:12, provisional", "mesure 2 sur 3 \u00e0 09:12, provisoire"},
        {"same order", [] { return Strings::Provenance::sameOrder(); },
         "Same order as the apps.apple.com search for the first 12 \u2713",
         "M\u00eame ordre que la recherche du site apps.apple.com sur les 12 premiers \u2713"},
        {"different order", [] { return Strings::Provenance::differentOrder(); },
         "Different order from the apps.apple.com search \u26a0",
         "Ordre diff\u00e9rent de la recherche du site apps.apple.com \u26a0"},
        {"no cross-check", [] { return Strings::Provenance::noCrossCheck(); },
         "No check against apps.apple.com that day",
         "Contr\u00f4le avec le site apps.apple.com impossible ce jour-l\u00e0"},
    });
}

// suspectOrder and suspectCheck must keep the very words that explanation() gives for a suspect
// status, since both tables hold them. none() is also the start of the failed and skipped
// explanations, before the colon and the reason.
TEST(StringsStatusTexts, SpotCheck) {
    // inProgress and measuring are the same word in English and differ only in French, "en cours"
    // against "mesure en cours". Merging them would pass the English half and break the French
    // one.
    textcases::expectBothLanguages({
        {"none", [] { return Strings::Status::none(); }, "no measurement", "pas de mesure"},
        {"inProgress", [] { return Strings::Status::inProgress(); }, "measuring", "en cours"},
        {"suspectOrder", [] { return Strings::Status::suspectOrder(); },
         "suspect measurement: a different order from the store\u2019s website",
         "mesure douteuse : ordre diff\u00e9rent du site du store"},
        {"suspectCheck", [] { return Strings::Status::suspectCheck(); },
         "suspect measurement: a check failed", "mesure douteuse : un contr\u00f4le a \u00e9chou\u00e9"},
        {"measuring", [] { return Strings::Status::measuring(); }, "measuring", "mesure en cours"},
        {"yesterdayToday", [] { return Strings::Status::yesterdayToday(); },
         " (yesterday; today in progress)", " (hier ; aujourd'hui en cours)"},
    });
}

// unreadablePages, blocksSearches and stoppedAnswering are predicates without a subject: lower
// case, no full stop, third person singular. That lets interrupted() place one right after a store
// name, as in "the App Store blocks searches".
TEST(StringsSealTexts, SpotCheck) {
    // noMissingDay is a wording of its own, apart from missingDays(0), which gives "0 missing days
    // in 7 days".
    textcases::expectBothLanguages({
        {"noMissingDay", [] { return Strings::Seal::noMissingDay(); }, "no missing day",
         "aucun jour manquant"},
        {"suspect", [] { return Strings::Seal::suspect(); }, "Suspect measurement", "Mesure douteuse"},
        {"unreadablePages", [] { return Strings::Seal::unreadablePages(); }, "returns unreadable pages",
         "renvoie des pages illisibles"},
        {"blocksSearches", [] { return Strings::Seal::blocksSearches(); }, "blocks searches",
         "bloque les recherches"},
        {"stoppedAnswering", [] { return Strings::Seal::stoppedAnswering(); }, "stopped answering",
         "ne r\u00e9pond plus"},
        {"noMeasureYet", [] { return Strings::Seal::noMeasureYet(); }, "No measurement yet today",
         "Pas encore de mesure aujourd'hui"},
    });
}

// These are whole sentences and end with a full stop, unlike the seal's texts. That stop is the
// one difference between the two noMeasureYet functions, so a caller has to take the one from its
// own namespace.
TEST(StringsHeadlineTexts, SpotCheck) {
    // The 7 is part of the fixed sentence and stays a digit, even though number() would word a
    // count between 1 and 10.
    textcases::expectBothLanguages({
        {"noMeasureYet", [] { return Strings::Headline::noMeasureYet(); }, "No measurement yet today.",
         "Pas encore de mesure aujourd'hui."},
        {"firstDay", [] { return Strings::Headline::firstDay(); },
         "First day of measuring: moves will show from tomorrow.",
         "Premier jour de mesure : les mouvements appara\u00eetront d\u00e8s demain."},
        {"nothingMoved", [] { return Strings::Headline::nothingMoved(); }, "Nothing moved in 7 days.",
         "Rien n'a boug\u00e9 en 7 jours."},
    });
}

// The check mark and the warning sign are part of the text, as in sameOrder and differentOrder, so
// a caller adds no mark of its own.
TEST(StringsProvenanceTexts, SpotCheck) {
    // The top 3 is written into both name texts and not passed in. A change to the threshold of
    // that check therefore needs new wording in both languages, for the passed and the failed text
    // alike.
    textcases::expectBothLanguages({
        {"fromNetwork", [] { return Strings::Provenance::fromNetwork(); },
         "Measured by another Keldra user's PC on the same search: yours didn't measure that day.",
         "Mesur\u00e9 par le PC d'un autre utilisateur d'Keldra sur la m\u00eame recherche : le tien n'a pas "
         "mesur\u00e9 ce jour-l\u00e0."},
        {"fromBackup", [] { return Strings::Provenance::fromBackup(); },
         "Measured by Keldra's server: your PC didn't measure that day.",
         "Mesur\u00e9 par le serveur d'Keldra : ton PC n'a pas mesur\u00e9 ce jour-l\u00e0."},
        {"namePassed", [] { return Strings::Provenance::namePassed(); },
         "Check passed: your app comes up in the top 3 when its name is searched \u2713",
         "Contr\u00f4le r\u00e9ussi : ton app sort dans les 3 premi\u00e8res quand on cherche son nom "
         "\u2713"},
        {"nameFailed", [] { return Strings::Provenance::nameFailed(); },
         "Check failed: your app no longer comes up in the top 3 when its name is searched \u26a0",
         "Contr\u00f4le rat\u00e9 : ton app ne sort plus dans les 3 premi\u00e8res quand on cherche son nom "
         "\u26a0"},
    });
}

}  // namespace StringsStatusTextsTests
}  // namespace quorvel
