/*
 * Checks the sentences shown about stalled measurements, about an app that turns up on the user's
 * name and about a competitor's listing changes, in English and in French. Each test hands
 * expectBothLanguages a table whose rows hold a label, a callable that builds one text, the
 * English result and the French result. The problem and rivalChange helpers fill in the fields
 * that the wording under test does not depend on. Current moments and days are fixed values passed
 * as arguments, so words such as "today" or "yesterday" do not shift with the date of the run. The
 * SpotCheck tests cover texts that take no arguments.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Agent/MeasuringHealth.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Competitors/RivalChange.h"
#include "QuorvelCore/Strings/Measuring.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelCore/Strings/ToWatch.h"
#include "support/TextCases.h"

namespace quorvel {
namespace StringsMeasuringTextsTests {

// Turns a wall-clock time in Paris into an Instant, with the two fields after the minute left at
// zero. The zone matters because the titles speak of calendar days: 23:30 on 9 March and 08:00 on
// 10 March are instants whose day depends on where they are read. In March 2026, before summer
// time starts, Paris is one hour ahead of UTC, so 08:00 here is 07:00 UTC.
Instant paris(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute) {
    return Calendar{"Europe/Paris"}.instant(CivilTime{year, month, day, hour, minute, 0, 0});
}

// Wraps a kind in a full MeasuringProblem. Leaving out lastMeasured means that nothing was ever
// measured, which by itself changes some titles, so a row about a stopped measurement must pass
// it. The third field stays empty in all of these tests.
MeasuringProblem problem(MeasuringProblem::Kind kind, std::optional<Instant> lastMeasured = std::nullopt) {
    return MeasuringProblem{std::move(kind), lastMeasured, std::nullopt};
}

// An account id is worded by the service it belongs to: "appstoreconnect:ABC123" reads the same as
// "appstoreconnect", so the part after the colon does not reach the user. Matching is
// case-sensitive, and an unknown or empty id falls back to the general "a key Keldra keeps"
// instead of showing the raw id.
TEST(StringsMeasuringTexts, KeyNamesByAccount) {
    textcases::expectBothLanguages({
        {"App Store Connect", [] { return Strings::Measuring::keyName("appstoreconnect"); },
         "your App Store Connect key", "ta cl\u00e9 App Store Connect"},
        {"one App Store Connect key id", [] { return Strings::Measuring::keyName("appstoreconnect:ABC123"); },
         "your App Store Connect key", "ta cl\u00e9 App Store Connect"},
        {"Google Play", [] { return Strings::Measuring::keyName("googleplay"); }, "your Google Play key",
         "ta cl\u00e9 Google Play"},
        {"Apple Ads", [] { return Strings::Measuring::keyName("appleads"); }, "your Apple Ads key",
         "ta cl\u00e9 Apple Ads"},
        {"alerts", [] { return Strings::Measuring::keyName("alerts.webhook"); }, "your alerts\u2019 address",
         "l'adresse de tes alertes"},
        {"other letter case", [] { return Strings::Measuring::keyName("AppStoreConnect"); },
         "a key Keldra keeps", "une cl\u00e9 gard\u00e9e par Keldra"},
        {"empty account", [] { return Strings::Measuring::keyName(""); }, "a key Keldra keeps",
         "une cl\u00e9 gard\u00e9e par Keldra"},
        {"each name once, in order",
         [] {
             // Duplicates are dropped by their wording, not by their id. These three different ids
             // give two names, since the last two both read "your App Store Connect key". The
             // order is that of first appearance, so Google Play stays in front. An empty list, in
             // the next row, gives an empty text with no joining word.
             return Strings::Measuring::keyNames({"googleplay", "appstoreconnect", "appstoreconnect:ABC123"});
         },
         "your Google Play key and your App Store Connect key",
         "ta cl\u00e9 Google Play et ta cl\u00e9 App Store Connect"},
        {"no account", [] { return Strings::Measuring::keyNames({}); }, "", ""},
    });
}

// The title depends on three things in turn: whether the problem is one of keys that block
// nothing, whether there was a measurement before, and how many calendar days lie between that
// measurement and now.
TEST(StringsMeasuringTexts, TheTitleByTheDaysOfTheUsersCalendar) {
    // Reference moment for all rows, early in the day on purpose of the "yesterday" row: a
    // measurement from the evening before is then only a few hours old.
    const Instant now = paris(2026, 3, 10, 8, 0);
    textcases::expectBothLanguages({
        {"keys that hold up part of the work",
         [&] {
             // The last argument of keychain tells whether the missing keys block measuring
             // altogether, and the one before it whether the keychain was locked. With both false
             // the title names the key, and it does so even though no last measurement is given,
             // where a silent problem would read "Measuring isn’t running".
             return Strings::Measuring::title(
                 problem(MeasuringProblem::Kind::keychain({"appleads"}, false, false)), now);
         },
         "The daily measurement can\u2019t read your Apple Ads key",
         "La mesure quotidienne n'arrive pas \u00e0 lire ta cl\u00e9 Apple Ads"},
        {"blocking keys are worded by the last measurement",
         [&] {
             // With the blocking flag set, the same key disappears from the title and the last
             // measurement decides the words. 06:00 and 08:00 fall on the same day, hence "today".
             return Strings::Measuring::title(
                 problem(MeasuringProblem::Kind::keychain({"appleads"}, false, true),
                         paris(2026, 3, 10, 6, 0)),
                 now);
         },
         "Measuring stopped today", "La mesure s'est arr\u00eat\u00e9e aujourd'hui"},
        {"never measured",
         [&] { return Strings::Measuring::title(problem(MeasuringProblem::Kind::silent()), now); },
         "Measuring isn\u2019t running", "La mesure ne tourne pas"},
        {"late yesterday, within 24 hours",
         [&] {
             // From 23:30 on 9 March to 08:00 on 10 March is eight and a half hours. Counting in
             // blocks of 24 hours would give zero days and the word "today"; comparing calendar
             // dates gives "yesterday", which is what this row holds in place.
             return Strings::Measuring::title(
                 problem(MeasuringProblem::Kind::offline(), paris(2026, 3, 9, 23, 30)), now);
         },
         "Measuring stopped yesterday", "La mesure s'est arr\u00eat\u00e9e hier"},
        {"an older day",
         [&] {
             // Six days back is past the relative words, so the date is written out with its
             // weekday and without a year. French needs its article too: "le mercredi 4 mars".
             return Strings::Measuring::title(
                 problem(MeasuringProblem::Kind::offline(), paris(2026, 3, 4, 12, 0)), now);
         },
         "Measuring stopped on Wednesday 4 March", "La mesure s'est arr\u00eat\u00e9e le mercredi 4 mars"},
    });
}

// The explanation under the title is chosen by kind, and no row passes a last measurement. The
// reason given to failed goes into both languages as it stands, so "disk full" stays English
// inside the French sentence. Several texts quote a button by its label, such as Measure Now, so
// renaming a button means changing these sentences as well.
TEST(StringsMeasuringTexts, TheDetailOfEachKind) {
    textcases::expectBothLanguages({
        {"two App Store Connect accounts are one key",
         [] {
             // Singular or plural follows the number of distinct key names, not of accounts. Both
             // ids read as the App Store Connect key, so the text says "this key" and "stores it
             // again".
             return Strings::Measuring::detail(problem(
                 MeasuringProblem::Kind::keychain({"appstoreconnect", "appstoreconnect:K1"}, false, false)));
         },
         "Ranks are still measured; what needs this key waits. Fix Keychain Access stores it again so the "
         "daily "
         "measurement can read it. If macOS asks for your login password, choose Always Allow.",
         "Les positions sont toujours mesur\u00e9es ; ce qui a besoin de cette cl\u00e9 attend. \u00ab "
         "R\u00e9parer "
         "l'acc\u00e8s au trousseau \u00bb l'enregistre \u00e0 nouveau pour que la mesure quotidienne puisse "
         "la lire. "
         "Si macOS demande ton mot de passe de session, choisis \u00ab Toujours autoriser \u00bb."},
        {"two keys",
         [] {
             // Two services give two names, which turns "this key" and "it" into "these keys" and
             // "them". French changes its article and pronoun in the same places.
             return Strings::Measuring::detail(
                 problem(MeasuringProblem::Kind::keychain({"appleads", "googleplay"}, false, false)));
         },
         "Ranks are still measured; what needs these keys waits. Fix Keychain Access stores them again so "
         "the "
         "daily measurement can read them. If macOS asks for your login password, choose Always Allow.",
         "Les positions sont toujours mesur\u00e9es ; ce qui a besoin de ces cl\u00e9s attend. \u00ab "
         "R\u00e9parer "
         "l'acc\u00e8s au trousseau \u00bb les enregistre \u00e0 nouveau pour que la mesure quotidienne "
         "puisse les "
         "lire. Si macOS demande ton mot de passe de session, choisis \u00ab Toujours autoriser \u00bb."},
        {"locked keychain",
         [] {
             // The locked flag replaces the whole explanation: the key is now named, and the
             // remedy is to unlock the keychain instead of storing the key again. The advice about
             // differing passwords appears in this variant only.
             return Strings::Measuring::detail(
                 problem(MeasuringProblem::Kind::keychain({"googleplay"}, true, false)));
         },
         "Your login keychain was locked when Keldra measured, so it couldn\u2019t read your Google Play "
         "key. Fix "
         "Keychain Access unlocks it (macOS asks for your password) and measures. If macOS asks for your "
         "keychain "
         "password after each login, it differs from your login password: change it in Keychain Access so "
         "they "
         "match.",
         "Ton trousseau de session \u00e9tait verrouill\u00e9 quand Keldra a mesur\u00e9 : il n'a pas pu "
         "lire ta "
         "cl\u00e9 Google Play. \u00ab R\u00e9parer l'acc\u00e8s au trousseau \u00bb le d\u00e9verrouille "
         "(macOS "
         "demande ton mot de passe) et mesure. Si macOS te demande le mot de passe du trousseau apr\u00e8s "
         "chaque "
         "ouverture de session, il diff\u00e8re de ton mot de passe de session : change-le dans Trousseaux "
         "d'acc\u00e8s pour qu'ils soient identiques."},
        {"failed with a text",
         [] { return Strings::Measuring::detail(problem(MeasuringProblem::Kind::failed("disk full"))); },
         "The last daily measurement failed: disk full. It tries again every 2 hours; Measure Now tries at "
         "once. If "
         "it keeps failing, write to support@keldra.app.",
         "La derni\u00e8re mesure quotidienne a \u00e9chou\u00e9 : disk full. Elle r\u00e9essaie toutes les "
         "2 "
         "heures ; \u00ab Mesurer maintenant \u00bb essaie tout de suite. Si \u00e7a continue, \u00e9cris "
         "\u00e0 "
         "support@keldra.app."},
        {"not installed",
         [] { return Strings::Measuring::detail(problem(MeasuringProblem::Kind::notInstalled())); },
         "The daily measurement isn\u2019t set up on this computer, so nothing measures while this window is "
         "closed. Set Up Measuring sets it up and measures now.",
         "La mesure quotidienne n'est pas install\u00e9e sur cet ordinateur : rien ne mesure quand cette "
         "fen\u00eatre est ferm\u00e9e. \u00ab Installer la mesure \u00bb l'installe et mesure tout de "
         "suite."},
        {"silent", [] { return Strings::Measuring::detail(problem(MeasuringProblem::Kind::silent())); },
         "The daily measurement hasn\u2019t run since. It runs every 2 hours while the computer is on and "
         "you\u2019re "
         "logged in; Measure Now runs it at once.",
         "La mesure quotidienne n'a pas tourn\u00e9 depuis. Elle tourne toutes les 2 heures quand "
         "l'ordinateur "
         "est allum\u00e9 et ta session ouverte ; \u00ab Mesurer maintenant \u00bb la lance tout de suite."},
    });
}

// Button labels come from the fix alone; resaveKeys carries its accounts, yet the label does not
// mention them. The remaining rows cover short notes that contain a date, a count or a reason,
// where the reason is again inserted untranslated.
TEST(StringsMeasuringTexts, ButtonsAndDays) {
    textcases::expectBothLanguages({
        {"resave keys", [] { return Strings::Measuring::button(MeasuringFix::resaveKeys({"appleads"})); },
         "Fix Keychain Access", "R\u00e9parer l'acc\u00e8s au trousseau"},
        {"move", [] { return Strings::Measuring::button(MeasuringFix::moveToApplications()); },
         "Move to Applications", "D\u00e9placer dans Applications"},
        {"login items", [] { return Strings::Measuring::button(MeasuringFix::openLoginItems()); },
         "Open Login Items", "Ouvrir les r\u00e9glages d'ouverture"},
        {"reinstall", [] { return Strings::Measuring::button(MeasuringFix::reinstall()); },
         "Set Up Measuring", "Installer la mesure"},
        {"measure now", [] { return Strings::Measuring::button(MeasuringFix::measureNow()); }, "Measure Now",
         "Mesurer maintenant"},
        {"stopped note without a day",
         [] { return Strings::Measuring::stoppedNote(std::nullopt, "no network"); },
         "Nothing measured yet: no network. Keldra tries again every 2 hours.",
         "Rien n'a encore \u00e9t\u00e9 mesur\u00e9 : no network. Keldra r\u00e9essaie toutes les 2 heures."},
        {"stopped note with a day",
         [] {
             // With a day, "Nothing measured yet" becomes "Nothing measured since 4 March". The
             // date has neither weekday nor year here, unlike the one in the title, which names
             // the weekday.
             return Strings::Measuring::stoppedNote(Day{2026, 3, 4}, "no network");
         },
         "Nothing measured since 4 March: no network. Keldra tries again every 2 hours.",
         "Rien n'a \u00e9t\u00e9 mesur\u00e9 depuis le 4 mars : no network. Keldra r\u00e9essaie toutes les "
         "2 heures."},
        {"one keyword in the top 10",
         [] {
             // A count of 1 checks the singular, "1 keyword" and "1 mot-clé".
             return Strings::Measuring::topTenOn(1, Day{2026, 3, 4});
         },
         "1 keyword in the top 10 on 4 March, the last day measured",
         "1 mot-cl\u00e9 dans le top 10 le 4 mars, le dernier jour mesur\u00e9"},
        {"scale with a label",
         [] {
             // The compact date differs in form between the languages: "4 Mar" in English, "04/03"
             // in French, with the day first and both numbers padded to two digits. The label is
             // placed in front unchanged.
             return Strings::Measuring::scaleScope("France", Day{2026, 3, 4});
         },
         "France, on 4 Mar, the last day measured. Rank 1 on the left; each line is one keyword.",
         "France, le 04/03, dernier jour mesur\u00e9. La 1re place \u00e0 gauche ; chaque trait est un "
         "mot-cl\u00e9."},
        {"not stored again",
         [] {
             // The accounts are worded and joined as keyNames does it, in the order given, and the
             // reason follows the colon. The sentence after it tells the user what to choose when
             // macOS asks.
             return Strings::Measuring::keysNotStoredAgain({"appleads", "googleplay"}, "denied");
         },
         "Keychain access couldn\u2019t be fixed for your Apple Ads key and your Google Play key: denied. "
         "Try again, "
         "and choose Always Allow when macOS asks.",
         "L'acc\u00e8s au trousseau n'a pas pu \u00eatre r\u00e9par\u00e9 pour ta cl\u00e9 Apple Ads et ta "
         "cl\u00e9 "
         "Google Play : denied. R\u00e9essaie, et choisis \u00ab Toujours autoriser \u00bb quand macOS le "
         "demande."},
    });
}

// The numbers given to standing are the days in the top 5, the best rank, the days outside it and
// the days without a search. In the row with every part, 5 + 7 + 2 makes the 14 days of the text.
// Parts that count zero are left out, and zero days in the top 5 gives the "never" sentence, which
// drops the 9 days outside.
TEST(StringsNameWatchDetailTexts, StandingSearchedAndTold) {
    // The day that searched compares with. Its own date gives "today", 9 March gives "yesterday",
    // and earlier days are written as a date.
    const Day today{2026, 3, 10};
    textcases::expectBothLanguages({
        {"never in the top 5 ignores the days outside",
         [] { return Strings::NameWatchDetail::standing("Rival", 0, std::nullopt, 9, 0); },
         "Rival: never in the top 5 in 14 days.", "Rival : jamais dans le top 5 en 14 jours."},
        {"every part", [] { return Strings::NameWatchDetail::standing("Rival", 5, 2, 7, 2); },
         "Rival: in the top 5 on 5 of 14 days (best 2nd), out of it on 7, no search on 2.",
         "Rival : dans le top 5 sur 5 des 14 jours (au mieux 2e), hors du top 5 sur 7, sans recherche sur "
         "2."},
        {"first part only", [] { return Strings::NameWatchDetail::standing("Rival", 14, 1, 0, 0); },
         "Rival: in the top 5 on 14 of 14 days (best 1st).",
         "Rival : dans le top 5 sur 14 des 14 jours (au mieux 1er)."},
        {"today without a time",
         [&] { return Strings::NameWatchDetail::searched(today, today, std::nullopt); }, "Searched today",
         "Cherch\u00e9 aujourd'hui"},
        {"today at a time", [&] { return Strings::NameWatchDetail::searched(today, today, "09:12"); },
         "Searched today at 09:12", "Cherch\u00e9 aujourd'hui \u00e0 09:12"},
        {"yesterday",
         [&] {
             // One day back still shows the time of the search, as today does. The time is
             // optional, and without it the sentence ends after the day word.
             return Strings::NameWatchDetail::searched(Day{2026, 3, 9}, today, "09:12");
         },
         "Searched yesterday at 09:12", "Cherch\u00e9 hier \u00e0 09:12"},
        {"two days back ignores the time",
         [&] {
             // From two days back the date replaces the relative word and the time is dropped,
             // even though "09:12" is passed.
             return Strings::NameWatchDetail::searched(Day{2026, 3, 8}, today, "09:12");
         },
         "Searched on 8 March", "Cherch\u00e9 le 8 mars"},
        {"since, in countries",
         [] {
             // Country codes come out as names in the language of the text. "France et Allemagne"
             // shows that the list is sorted neither by code, where "de" would lead, nor by French
             // name.
             return Strings::NameWatchDetail::since(Day{2026, 3, 4}, {"fr", "de"});
         },
         "On your name since Wednesday 4 March: France and Germany.",
         "Sur ton nom depuis le mercredi 4 mars : France et Allemagne."},
        {"since, no country",
         [] {
             // Without countries the colon goes away too, and the full stop comes right after the
             // date.
             return Strings::NameWatchDetail::since(Day{2026, 3, 4}, {});
         },
         "On your name since Wednesday 4 March.", "Sur ton nom depuis le mercredi 4 mars."},
        {"told, sent outside", [] { return Strings::NameWatchDetail::told(true, "Slack"); },
         "You were told in To Watch and in the day\u2019s summary, also sent to Slack.",
         "Signal\u00e9 dans \u00c0 surveiller et dans le r\u00e9sum\u00e9 du jour, envoy\u00e9 aussi \u00e0 "
         "Slack."},
        {"told, not sent", [] { return Strings::NameWatchDetail::told(false, std::nullopt); },
         "You were told in To Watch. The day\u2019s summary will say it too.",
         "Signal\u00e9 dans \u00c0 surveiller. Le r\u00e9sum\u00e9 du jour le dira aussi."},
        {"title with a term", [] { return Strings::NameWatchDetail::title("Rival", "Notes"); },
         "Rival now shows up when people search \u201cNotes\u201d",
         "Rival appara\u00eet maintenant quand on cherche \u00ab Notes \u00bb"},
        {"first seen",
         [] {
             // The rank becomes an ordinal of the language, "3rd" or "3e", next to the same
             // compact date that the scale uses.
             return Strings::NameWatchDetail::firstSeen(Day{2026, 3, 4}, 3);
         },
         "4 Mar: first seen, 3rd", "04/03 : vu pour la premi\u00e8re fois, 3e"},
    });
}

// Builds a change for one fixed app on Google Play, seen on 9 March 2026, so that a row varies
// only the field, the two values and the countries. The strings and the list are taken by value
// and moved in. It shares its name with the text function, which the rows therefore call with its
// full Strings::ToWatch qualification.
RivalChange rivalChange(ListingField field, std::optional<std::string> before,
                        std::optional<std::string> after, std::vector<std::string> countries) {
    return RivalChange{TrackedApp{1, Store::googlePlay, "1", "Notes", false, {}},
                       field,
                       std::move(before),
                       std::move(after),
                       Day{2026, 3, 9},
                       std::move(countries)};
}

// One change gets a sentence of its own, "changed its title", while several are listed after
// "changed its listing:" and separated by semicolons. The word for ListingField::name follows the
// store argument: "title" on Google Play, "name" on the App Store, although the app inside these
// changes is a Google Play one in both cases. An empty list yields just the opening words.
TEST(StringsToWatchTexts, ACompetitorsChanges) {
    // The smallest list, which selects the sentence form instead of the enumeration.
    const std::vector<RivalChange> one = {rivalChange(ListingField::name, "Notes", "Notes Pro", {"us"})};
    // Two changes with different countries, so that the place text has something to merge. Names
    // are quoted in the result, version numbers are not.
    const std::vector<RivalChange> two = {rivalChange(ListingField::name, "Notes", "Notes Pro", {"ch", "us"}),
                                          rivalChange(ListingField::version, "1.0", "1.1", {"se"})};
    // One day after the date stored in the changes, which makes 9 March "yesterday" in the rows
    // below.
    const Day today{2026, 3, 10};
    textcases::expectBothLanguages({
        {"one change on Google Play",
         [&] { return Strings::ToWatch::rivalChange("Rival", Store::googlePlay, one); },
         "Rival changed its title: \u201cNotes\u201d \u2192 \u201cNotes Pro\u201d",
         "Rival a chang\u00e9 son titre : \u00ab Notes \u00bb \u2192 \u00ab Notes Pro \u00bb"},
        {"several on Google Play",
         [&] { return Strings::ToWatch::rivalChange("Rival", Store::googlePlay, two); },
         "Rival changed its listing: title \u201cNotes\u201d \u2192 \u201cNotes Pro\u201d; version 1.0 "
         "\u2192 1.1",
         "Rival a chang\u00e9 sa fiche : titre \u00ab Notes \u00bb \u2192 \u00ab Notes Pro \u00bb ; version "
         "1.0 \u2192 "
         "1.1"},
        {"several on the App Store",
         [&] { return Strings::ToWatch::rivalChange("Rival", Store::appStore, two); },
         "Rival changed its listing: name \u201cNotes\u201d \u2192 \u201cNotes Pro\u201d; version 1.0 \u2192 "
         "1.1",
         "Rival a chang\u00e9 sa fiche : nom \u00ab Notes \u00bb \u2192 \u00ab Notes Pro \u00bb ; version "
         "1.0 \u2192 "
         "1.1"},
        {"none", [] { return Strings::ToWatch::rivalChange("Rival", Store::appStore, {}); },
         "Rival changed its listing: ", "Rival a chang\u00e9 sa fiche : "},
        {"countries in the overview's order, yesterday",
         [&] {
             // The countries of all the changes are gathered into one list and put in a fixed
             // order: "ch" and "us" from the first change plus "se" from the second become United
             // States, Switzerland and Sweden. Three countries are still named one by one.
             return Strings::ToWatch::rivalWhere(two, Day{2026, 3, 9}, today);
         },
         "United States, Switzerland and Sweden, yesterday. Every change: Competitors \u203a Recent Changes.",
         "\u00c9tats-Unis, Suisse et Su\u00e8de, hier. Chaque changement : Concurrents \u203a Changements "
         "r\u00e9cents."},
        {"four countries are counted, today",
         [&] {
             // Naming the vector type selects the form of rivalWhere that takes country codes
             // instead of changes. Four codes are one more than the row above, and here the names
             // give way to a count.
             return Strings::ToWatch::rivalWhere(std::vector<std::string>{"us", "fr", "de", "gb"}, today,
                                                 today);
         },
         "4 countries, today. Every change: Competitors \u203a Recent Changes.",
         "4 pays, aujourd'hui. Chaque changement : Concurrents \u203a Changements r\u00e9cents."},
        {"an older day",
         [&] {
             // An older day appears as a bare date after the comma, "France, 4 March", without the
             // "on" that the measuring titles put before it.
             return Strings::ToWatch::rivalWhere(std::vector<std::string>{"fr"}, Day{2026, 3, 4}, today);
         },
         "France, 4 March. Every change: Competitors \u203a Recent Changes.",
         "France, 4 mars. Chaque changement : Concurrents \u203a Changements r\u00e9cents."},
    });
}

// Fixed texts. The labels from setUp and fixKeychain are the same words that the reinstall and
// resaveKeys buttons show in ButtonsAndDays, so both places have to change together.
TEST(StringsMeasuringTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"offlineReason", [] { return Strings::Measuring::offlineReason(); },
         "the computer was offline each time it tried",
         "l'ordinateur \u00e9tait hors ligne \u00e0 chaque essai"},
        {"setUp", [] { return Strings::Measuring::setUp(); }, "Set Up Measuring", "Installer la mesure"},
        {"fixKeychain", [] { return Strings::Measuring::fixKeychain(); }, "Fix Keychain Access",
         "R\u00e9parer l'acc\u00e8s au trousseau"},
        {"fixing", [] { return Strings::Measuring::fixing(); }, "Fixing\u2026", "R\u00e9paration\u2026"},
        {"keysStoredAgain", [] { return Strings::Measuring::keysStoredAgain(); },
         "Keychain access fixed: the daily measurement is measuring now.",
         "Acc\u00e8s au trousseau r\u00e9par\u00e9 : la mesure quotidienne mesure maintenant."},
        {"setUpAgain", [] { return Strings::Measuring::setUpAgain(); },
         "The daily measurement is set up again: it is measuring now.",
         "La mesure quotidienne est r\u00e9install\u00e9e : elle mesure maintenant."},
    });
}

// The two legend texts, hatched and blank, keep apart the days that standing counts separately:
// searched but outside the top 5, and not searched. The 14 days and the top 5 named here are the
// same figures as in that sentence.
TEST(StringsNameWatchDetailTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"seeListingHelp", [] { return Strings::NameWatchDetail::seeListingHelp(); },
         "Its page on the store, in the country it showed up in first.",
         "Sa page sur le store, dans le pays o\u00f9 elle est apparue en premier."},
        {"dismissHelp", [] { return Strings::NameWatchDetail::dismissHelp(); },
         "Hides this alert from To Watch. If this app starts showing up on your name again after a week "
         "away, the alert comes back.",
         "Retire cette alerte de \u00c0 surveiller. Si cette app se remet \u00e0 appara\u00eetre sur ton nom "
         "apr\u00e8s une semaine d'absence, l'alerte revient."},
        {"dismissed", [] { return Strings::NameWatchDetail::dismissed(); }, "Hidden from To Watch.",
         "Retir\u00e9e de \u00c0 surveiller."},
        {"notInTopFive", [] { return Strings::NameWatchDetail::notInTopFive(); }, "hatched: not in the top 5",
         "hachur\u00e9 : pas dans le top 5"},
        {"notSearched", [] { return Strings::NameWatchDetail::notSearched(); },
         "blank: not searched that day", "vide : pas de recherche ce jour-l\u00e0"},
        {"nothingKept", [] { return Strings::NameWatchDetail::nothingKept(); },
         "Nothing kept on your name for this app in the last 14 days: the next daily search will say where "
         "it stands.",
         "Rien de gard\u00e9 sur ton nom pour cette app ces 14 derniers jours : la prochaine recherche du "
         "jour dira o\u00f9 elle en est."},
    });
}

// The function is called new_ because new is a reserved word in C++.
TEST(StringsToWatchTexts, SpotCheck) {
    textcases::expectBothLanguages({
        {"new", [] { return Strings::ToWatch::new_(); }, "New", "Nouveau"},
        {"nameWatchDetail", [] { return Strings::ToWatch::nameWatchDetail(); },
         "Not in the top 5 the week before.", "Pas dans le top 5 la semaine d'avant."},
        {"opensItsPage", [] { return Strings::ToWatch::opensItsPage(); },
         "Opens where it shows up and since when.", "Ouvre o\u00f9 elle appara\u00eet et depuis quand."},
    });
}

}  // namespace StringsMeasuringTextsTests
}  // namespace quorvel
