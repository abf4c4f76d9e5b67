/*
 * Builds each text as a new string, in English or French. Most functions hand both wordings to
 * pick, English first, while keywordsIn branches on french() itself and move reads the same in
 * either language. Nothing here keeps state, so calls can come in any order, but a string that a
 * caller holds on to stays in the language it was built in. Numbers, days and times are inserted
 * as given, so computing and wording them is up to the caller.
 */
#include "QuorvelCore/Strings/Overview.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Overview {

std::string weekAfterMeasuring() {
    return pick("week's change after a week of measuring", "évolution après une semaine de mesure");
}

std::string placesThisWeek(int64_t change) {
    // A negative number brings its own minus sign from fmt, so only the plus has to be added: 3
    // gives "+3 places this week" and -1 gives "-1 place this week".
    const std::string signedChange = fmt::format("{}{}", change > 0 ? "+" : "", change);
    // Comparing with both values avoids taking an absolute value, which would overflow for the
    // smallest int64_t.
    const bool one = change == 1 || change == -1;
    return pick(signedChange + (one ? " place this week" : " places this week"),
                signedChange + (one ? " place cette semaine" : " places cette semaine"));
}

// The same day text goes into both wordings, so it has to arrive already written for the interface
// language.
std::string weekFrom(std::string_view day) {
    return pick(fmt::format("week's change from {}", day),
                fmt::format("évolution sur 7 jours dès le {}", day));
}

// "today" is part of the wording, so this fits only a measurement made on the current day;
// notMeasuredToday covers the day before its first one.
std::string measuredAt(std::string_view time) {
    return pick(fmt::format("Measured today at {}", time), fmt::format("Mesuré aujourd'hui à {}", time));
}

std::string measuringNow() {
    return pick("Measuring now: results fill in as searches come back",
                "Mesure en cours : les résultats arrivent au fil des recherches");
}

std::string notMeasuredToday() {
    return pick("Not measured yet today", "Pas encore mesuré aujourd'hui");
}

std::string nextMeasurement(std::string_view time) {
    return pick(fmt::format("Next measurement at {}", time), fmt::format("Prochaine mesure à {}", time));
}

// Opens with "Or" and refers back to "then", so it reads properly only after a sentence that names
// a time, such as the one from nextMeasurement.
std::string latestFigures() {
    return pick(
        "Or as soon as your PC is on, if it's off then: it doesn't have to stay on all day. Until then, the "
        "figures are the latest measured.",
        "Ou dès que ton PC est allumé, s'il est éteint à cette heure-là : pas besoin de le laisser allumé "
        "toute la journée. D'ici là, les chiffres sont ceux de la dernière mesure.");
}

std::string keywordsIn(int64_t keywords, int64_t countries) {
    // Shared by both branches below, which add only the keyword count and the linking word around
    // it.
    const std::string countryPart = Count::countries(countries);
    // Each language has its own singular for exactly 1; other counts, 0 included, take the plural:
    // 1 starts "1 keyword in " and 12 starts "12 keywords in ".
    if (french())
        return (keywords == 1 ? std::string("1 mot-clé") : fmt::format("{} mots-clés", keywords)) + " dans " +
               countryPart;
    return (keywords == 1 ? std::string("1 keyword") : fmt::format("{} keywords", keywords)) + " in " +
           countryPart;
}

std::string topTen() {
    return pick("In the Top 10", "Dans le top 10");
}

// The 10 is written into both texts here and in topTen, so a different threshold means editing all
// of them; rankedHelp takes its depth as a parameter instead.
std::string topTenHelp() {
    return pick(
        "Keywords where your app shows among the first 10 results: where people actually tap.",
        "Mots-clés où ton app sort dans les 10 premiers résultats : là où les gens touchent vraiment.");
}

std::string ranked() {
    return pick("Ranked", "Classés");
}

std::string rankedHelp(int64_t depth) {
    return pick(
        fmt::format("Keywords where your app appears anywhere in the first {} results.", depth),
        fmt::format("Mots-clés où ton app apparaît quelque part dans les {} premiers résultats.", depth));
}

std::string averagePosition() {
    return pick("Average Position", "Position moyenne");
}

// The text promises an average over ranked keywords only, so the figure beside it has to leave out
// keywords without a place.
std::string averagePositionHelp() {
    return pick(
        "Your average position on the keywords where you are ranked. Smaller is better.",
        "Ta position moyenne sur les mots-clés où ton app est classée. Plus c'est petit, mieux c'est.");
}

std::string downloadsFromSearch() {
    return pick("Downloads from Search", "Téléchargements depuis la recherche");
}

// The 30 days are the last ones Apple has sent, which need not end today; the figure has to cover
// that same span.
std::string downloadsFromSearchHelp() {
    return pick("First downloads by people who found your app by searching, the last 30 days Apple has sent.",
                "Premiers téléchargements de gens qui ont trouvé ton app en cherchant, sur les 30 derniers "
                "jours envoyés par Apple.");
}

std::string installsFromListing() {
    return pick("Installs from Your Listing", "Installations depuis ta fiche");
}

std::string installsFromListingHelp() {
    return pick("Installs by people who visited your Google Play listing, the last 30 days Google has sent.",
                "Installations par les visiteurs de ta fiche Google Play, sur les 30 derniers jours envoyés "
                "par Google.");
}

std::string connectToSee() {
    return pick("Connect your store account to see it.", "Connecte ton compte du store pour le voir.");
}

// Every store other than Google Play gets the text about the key's role, so a store added to the
// enum would fall into it without notice.
std::string figuresRefused(Store store) {
    if (store == Store::googlePlay)
        return pick("Connected. Google hasn't opened its reports to Keldra yet.",
                    "Connecté. Google n'a pas encore ouvert ses rapports à Keldra.");
    return pick("Connected. The key needs the Admin role.", "Connecté. La clé doit avoir le rôle Admin.");
}

std::string figuresWaiting() {
    return pick("Connected. The first figures come with the store's next report.",
                "Connecté. Les premiers chiffres arrivent avec le prochain rapport du store.");
}

// Promises another attempt after the next measurement, so the wording has to change if the reading
// is ever retried at another moment.
std::string figuresFailed() {
    return pick("Connected. The last reading failed; it's tried again after the next measurement.",
                "Connecté. La dernière lecture a échoué ; elle est retentée après la prochaine mesure.");
}

std::string connect() {
    return pick("Connect", "Connecter");
}

std::string thirtyDays() {
    return pick("last 30 days", "30 derniers jours");
}

// Without a noun there is no singular to handle, unlike placesThisWeek: 1 gives "+1 this week" and
// -4 gives "-4 this week".
std::string thisWeek(int64_t change) {
    const std::string signedChange = fmt::format("{}{}", change > 0 ? "+" : "", change);
    return pick(signedChange + " this week", signedChange + " cette semaine");
}

std::string sameAsLastWeek() {
    return pick("same as a week ago", "comme il y a une semaine");
}

std::string firstWeek() {
    return pick("week's change after a week", "évolution après une semaine");
}

// Takes a finished whole percentage, so a caller has to deal with an earlier period of zero before
// calling. 0 gives "+0% vs the 30 days before" and -12 gives "-12% vs the 30 days before".
std::string versusBefore(int64_t percent) {
    const std::string signedPercent = fmt::format("{}{}", percent >= 0 ? "+" : "", percent);
    return pick(signedPercent + "% vs the 30 days before", signedPercent + " % sur les 30 jours d'avant");
}

std::string goingUp() {
    return pick("Going Up", "En hausse");
}

std::string goingDown() {
    return pick("Going Down", "En baisse");
}

std::string sevenDays() {
    return pick("in 7 days", "en 7 jours");
}

std::string nothingUp() {
    return pick("Nothing went up this week.", "Rien n'est monté cette semaine.");
}

std::string nothingDown() {
    return pick("Nothing went down this week.", "Rien n'est descendu cette semaine.");
}

// The older rank comes first: move(12, 5) gives "#12 → #5", which is a climb because smaller is
// better.
std::string move(int64_t from, int64_t to) {
    return fmt::format("#{} → #{}", from, to);
}

std::string whatToDo() {
    return pick("What to Do Next", "Quoi faire maintenant");
}

std::string nothingToDo() {
    return pick(
        "Nothing to change for now: Keldra suggests changes as soon as your measurements show one.",
        "Rien à changer pour l'instant : Keldra propose un changement dès que tes mesures en montrent un.");
}

std::string seeAll(int64_t n) {
    return pick(fmt::format("See All ({})", n), fmt::format("Tout voir ({})", n));
}

// The noun is plural whatever n is, so the wording suits 2 or more.
std::string seeAllKeywords(int64_t n) {
    return pick(fmt::format("See All {} Keywords", n), fmt::format("Voir les {} mots-clés", n));
}

std::string fromYourMeasures() {
    return pick("read from your measurements", "lu dans tes mesures");
}

}  // namespace quorvel::Strings::Overview
