/*
 * Supplies the wording of one keyword's page as English and French pairs resolved by pick, with
 * the variable parts filled in by fmt::format before the choice. The functions keep no state and
 * check no argument: names, days and levels go in exactly as received, so callers pass them
 * already formatted for the reader. Two labels are borrowed from Strings::Market, and a few texts
 * state limits or counts as fixed words that must stay in step with the code that measures.
 */
#include "QuorvelCore/Strings/Keyword.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Market.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Keyword {

std::string rankOverTime() {
    return pick("Rank Over Time", "Position dans le temps");
}

std::string rankOneAtTop() {
    return pick("rank 1 at the top", "rang 1 en haut");
}

// This is the legend of marks drawn on the chart, so changing the hatching or the dotted line
// there means changing both wordings here.
std::string footnote() {
    return pick(
        "Hatching: a day without a measurement, hover for why · dotted line: a listing change, detected "
        "automatically",
        "Hachures : jour sans mesure, avec sa raison au survol · trait pointillé : un changement de la "
        "fiche, détecté automatiquement");
}

std::string eyebrow(std::string_view country, std::string_view store) {
    return pick(fmt::format("Keyword · {} · {}", country, store),
                fmt::format("Mot-clé · {} · {}", country, store));
}

std::string period() {
    return pick("Period", "Période");
}

std::string thirtyDays() {
    return pick("30 Days", "30 jours");
}

std::string ninetyDays() {
    return pick("90 Days", "90 jours");
}

std::string all() {
    return pick("All", "Tout");
}

std::string meaning(std::string_view meaning) {
    return pick(fmt::format("meaning: {}", meaning), fmt::format("sens : {}", meaning));
}

// The total of 3 is fixed in the text and n isn't checked against it, so n is expected to run from
// 1 to 3: 2 gives "Provisional · search 2 of 3 today".
std::string provisional(int64_t n) {
    return pick(fmt::format("Provisional · search {} of 3 today", n),
                fmt::format("Provisoire · mesure {} sur 3 aujourd'hui", n));
}

std::string over7Days() {
    return pick("Over 7 Days", "Sur 7 jours");
}

std::string bestRank() {
    return pick("Best Rank", "Meilleure place");
}

// The two leading blanks are part of the text: they set the day apart from whatever is shown just
// before it, so they must survive trimming.
std::string onDay(std::string_view day) {
    return pick(fmt::format("  on {}", day), fmt::format("  le {}", day));
}

std::string popularity() {
    return pick("Popularity", "Popularité");
}

std::string adsKeysNeeded() {
    return pick("Apple Ads keys needed", "clés Apple Ads à saisir");
}

std::string appStoreOnly() {
    return pick("App Store only", "App Store seulement");
}

// One store has its own wording and each other value falls through to appStoreOnly(). A store
// added to the enum would get that general text without a compiler warning.
std::string noPopularity(Store store) {
    if (store == Store::mac)
        return pick("Apple gives none for the PC", "Apple n'en donne pas pour le PC");
    return appStoreOnly();
}

std::string popularityHelp() {
    return pick("The keyword’s popularity according to Apple (Apple Ads), from 1 to 100, updated weekly.",
                "La popularité du mot selon Apple (Apple Ads), de 1 à 100, mise à jour chaque semaine.");
}

// The bounds of 100 and 10,000 reviews are plain words here, while level and median arrive as
// ready-made texts. Whatever decides the level has to agree with these bounds, since nothing links
// the two.
std::string competitionHelp(std::string_view level, std::string_view median) {
    return pick(fmt::format("Difficulty: {}, {}. Under 100 reviews, a new app can get in; from 10,000, the "
                            "top is held by apps installed for years.",
                            level, median),
                fmt::format("Difficulté {} : {}. Sous 100 avis, une app récente peut entrer ; dès 10 000, le "
                            "haut est tenu par des apps installées depuis des années.",
                            level, median));
}

std::string competitionUnknownHelp() {
    return pick("It takes at least 5 apps in the top 10 with a known review count (App Store).",
                "Il faut au moins 5 apps du top 10 dont on connaît le nombre d'avis (App Store).");
}

std::string correction() {
    return "Correction";
}

// Each language has its own misspelling as an example, since a translated one would no longer be a
// typing error. Keep them separate when rewording.
std::string correctionHelp() {
    return pick(
        "Does the store search for a word other than the one typed? (“calender” becomes “calendar”)",
        "Le store cherche-t-il un autre mot que celui tapé ? (« calandrier » devient « calendrier »)");
}

std::string notEnoughReviews() {
    return pick("not enough known reviews", "pas assez d'avis connus");
}

std::string none() {
    return pick("none", "aucune");
}

std::string topTen() {
    return pick("Top 10", "Les 10 premiers");
}

std::string changedIn7Days() {
    return pick("what changed in 7 days", "ce qui a changé en 7 jours");
}

// Explains why the list and the position can disagree. If the day's searches find the app at 3, 5
// and 9, the list comes from the first and shows it 3rd, while the position is the middle value,
// 5.
std::string oneSearch(std::string_view rank) {
    return pick(
        fmt::format("As the day's first search showed it: the order moves a little from one search to the "
                    "next, so your position, {}, is the middle of the day's three searches.",
                    rank),
        fmt::format("Tel que la première recherche du jour l'a montré : l'ordre bouge un peu d'une recherche "
                    "à l'autre, alors ta position, {}, est le milieu des trois recherches du jour.",
                    rank));
}

std::string rankingAfterFirst() {
    return pick("The ranking will show after the first measurement.",
                "Le classement apparaîtra après la première mesure.");
}

// The trailing underscore is needed because new is a reserved word in C++.
std::string new_() {
    return pick("new", "nouveau");
}

// Shares its name with the overload without arguments, which gives the bare word; the argument
// count selects between them.
std::string experiment(std::string_view field, std::string_view country, std::string_view day) {
    return pick(fmt::format("Experiment · {} {} ({})", field, country, day),
                fmt::format("Expérience · {} {} ({})", field, country, day));
}

// The new text comes first and the old one second. Both have the same type, so swapped arguments
// would compile and reverse the meaning: replaces("b", "a") reads “b” replaces “a”.
std::string replaces(std::string_view after, std::string_view before) {
    return pick(fmt::format("“{}” replaces “{}”.", after, before),
                fmt::format("« {} » remplace « {} ».", after, before));
}

std::string sevenDaysBefore() {
    return pick("7 days before", "7 j avant");
}

std::string since() {
    return pick("since", "depuis");
}

std::string verdictOn(std::string_view day) {
    return pick(fmt::format("verdict on {}", day), fmt::format("verdict le {}", day));
}

std::string tooEarly() {
    return pick(
        "Too early to conclude: Apple takes 2 to 4 weeks to take a listing change into account.",
        "Trop tôt pour conclure : Apple met 2 à 4 semaines à prendre en compte un changement de fiche.");
}

std::string experiment() {
    return pick("Experiment", "Expérience");
}

// The five weeks are fixed in the wording, so the caller's search for listing changes has to cover
// that same span for the sentence to be true.
std::string noChange() {
    return pick("No change to your listing in this country in the last 5 weeks.",
                "Aucun changement de ta fiche dans ce pays ces 5 dernières semaines.");
}

std::string noMeasureYet() {
    return pick("No measurement for this keyword yet.", "Pas encore de mesure pour ce mot.");
}

// {rank} must reach the page as it stands, so this text stays out of fmt::format, which would
// treat the braces as a named argument to fill in. Translations have to keep the marker spelled
// the same way.
std::string whereRankComesFrom() {
    return pick("Where This {rank} Comes From", "D'où vient ce {rank}");
}

// Here the value is filled in at once, unlike the {rank} marker of whereRankComesFrom(): a cap of
// 200 gives “>200”.
std::string whereNotRankedComesFrom(int64_t cap) {
    return pick(fmt::format("Where This “>{}” Comes From", cap), fmt::format("D'où vient ce « >{} »", cap));
}

std::string whereMeasureComesFrom() {
    return pick("Where This Measurement Comes From", "D'où vient cette mesure");
}

// Both wordings call ordinalSuffix with the same rank and no language, so a difference between
// English and French endings has to come from that function.
std::string provisionalPoint(int64_t rank) {
    return pick(fmt::format("{}{} · provisional", rank, ordinalSuffix(rank)),
                fmt::format("{}{} · provisoire", rank, ordinalSuffix(rank)));
}

std::string chartDay() {
    return pick("Day", "Jour");
}

std::string chartSegment() {
    return pick("Segment", "Tronçon");
}

std::string chartChange() {
    return pick("Change", "Changement");
}

std::string chartAfterFirst() {
    return pick("The chart will show after the first measurements.",
                "La courbe apparaîtra après les premières mesures.");
}

std::string chartFirstDay() {
    return pick("First day: the chart starts with tonight’s result.",
                "Premier jour : la courbe commence avec le résultat de ce soir.");
}

// Taken from Strings::Market, as chartRank() is, so that a rewording there reaches this page too.
std::string competition() {
    return Strings::Market::competition();
}

std::string chartRank() {
    return Strings::Market::rank();
}

}  // namespace quorvel::Strings::Keyword
