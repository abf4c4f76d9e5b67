/*
 * Words the to-do page of an app: the state of the weekly keyword search, why it found nothing,
 * the suggested changes, and the figures shown beside each phrase. Dates, countries and store
 * names arrive as finished text and are placed into the sentence unchanged, so the caller must
 * write them in the same language that pick() will read. Members that take a count choose the
 * singular or plural themselves. None of them decides which situation applies: the caller picks
 * the member, and the thresholds quoted in the sentences are plain words, not values read from the
 * search.
 */
#include "QuorvelCore/Strings/ToDo.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::ToDo {

// `phrases` is a finished text of the kind phrases() returns, not a number: phrases(12) gives
// "Searching this week: 12 phrases measured so far". In this body the parameter hides that
// function.
std::string searching(const std::string& phrases, const std::string& countries) {
    return pick(
        "Searching this week: " + phrases + " so far (" + countries + "). Keldra goes on at its next launch.",
        "Recherche en cours cette semaine : " + phrases + " pour l'instant (" + countries +
            "). Keldra continue à son prochain lancement.");
}

// `next` comes after "on" or "le", so it must be a bare date such as dayName() gives. The result
// of dayList() already starts with that word and would double it.
std::string nothingToSearch(const std::string& next) {
    return pick(
        "No phrase to search this week: Keldra needs your keywords’ suggestions and top 10s. Next search "
        "on " +
            next + ".",
        "Aucune expression à chercher cette semaine : Keldra a besoin des suggestions et des top 10 de tes "
        "mots-clés. Prochaine recherche le " +
            next + ".");
}

std::string lastSearched(const std::string& day, const std::string& phrases, const std::string& countries) {
    return pick("Last searched on " + day + ": " + phrases + " (" + countries +
                    "). This week’s search starts at Keldra’s next launch.",
                "Dernière recherche le " + day + " : " + phrases + " (" + countries +
                    "). Celle de cette semaine commence au prochain lancement d'Keldra.");
}

std::string searchedOn(const std::string& day, const std::string& phrases, const std::string& countries,
                       const std::string& next) {
    return pick(
        "Searched on " + day + ": " + phrases + " (" + countries + "). Next search on " + next + ".",
        "Cherché le " + day + " : " + phrases + " (" + countries + "). Prochaine recherche le " + next + ".");
}

// For a search spread over several days. The dates are not compared or put in order here, and
// equal ones would read "from 5 March to 5 March"; searchedOn() has the wording for a single day.
std::string searchedFrom(const std::string& from, const std::string& to, const std::string& phrases,
                         const std::string& countries, const std::string& next) {
    return pick("Searched from " + from + " to " + to + ": " + phrases + " (" + countries +
                    "). Next search on " + next + ".",
                "Cherché du " + from + " au " + to + " : " + phrases + " (" + countries +
                    "). Prochaine recherche le " + next + ".");
}

std::string firstSearch() {
    return pick(
        "Keldra searches once a week, after the day’s measurement: the first search starts at its next "
        "launch.",
        "Keldra cherche une fois par semaine, après la mesure du jour : la première recherche commence à son "
        "prochain lancement.");
}

std::string noBetter() {
    return pick("No better keyword this week", "Pas de meilleur mot-clé cette semaine");
}

std::string noBetterYet() {
    return pick("No better keyword so far this week", "Pas encore de meilleur mot-clé cette semaine");
}

// Denies both ways a phrase can come up: being searched more with an easier top 10, or already
// having the app in its top 30. playTopThirtyOnly() and fewToCompare() explain when just the
// second way is left, so a new limit of 30 has to be written in all three.
std::string noneBeatsYours() {
    return pick(
        "None of the phrases searched is searched more than most of your keywords with an easier top 10, and "
        "your app isn’t in the top 30 of any.",
        "Aucune des expressions cherchées n'est plus cherchée que la plupart de tes mots-clés avec un top 10 "
        "plus facile, et ton app n'est dans le top 30 d'aucune.");
}

std::string playTopThirtyOnly() {
    return pick(
        "Google Play shows no review counts, so no difficulty: only a phrase where your app is already in "
        "the top 30 can come up.",
        "Google Play n'affiche pas le nombre d'avis, donc pas de difficulté : seule une expression où ton "
        "app est déjà dans le top 30 peut sortir.");
}

// The 3 is part of the sentence and nothing is counted here; the caller has to establish that the
// listed countries fall below it. `countries` is one joined text, and the "there" after the
// brackets refers back to it, so it should not be empty.
std::string fewToCompare(const std::string& countries) {
    return pick("Fewer than 3 of your keywords have figures to compare with (" + countries +
                    "): there, only a phrase where your app is already in the top 30 can come up.",
                "Moins de 3 de tes mots-clés ont des chiffres pour comparer (" + countries +
                    ") : là, seule une expression où ton app est déjà dans le top 30 peut sortir.");
}

// The store opens the sentence, so it needs the form storeSubject() gives ("The App Store").
// elsewhereHelp() and elsewhere() place it after "on" and need storeName() instead.
std::string storeBusy(const std::string& store) {
    return pick(store + " asked Keldra to slow down today: the search goes on tomorrow.",
                store + " a demandé à Keldra de ralentir aujourd'hui : la recherche reprend demain.");
}

std::string intro() {
    return pick(
        "Read from your measurements. Once you publish a change, Keldra tells you on day 28 whether it "
        "worked.",
        "D'après tes mesures. Une fois un changement publié, Keldra te dit au 28e jour s'il a marché.");
}

std::string elsewhereHelp(const std::string& store) {
    return pick("Shows this app’s To Do on " + store + ".",
                "Montre l'À faire de cette app sur " + store + ".");
}

std::string changesTitle() {
    return pick("Changes to Your Listing", "Changements de ta fiche");
}

std::string changesDetail() {
    return pick("Most useful first, from your measurements.", "Le plus utile d'abord, d'après tes mesures.");
}

std::string showDetail() {
    return pick("Show the Details", "Voir le détail");
}

std::string hideDetail() {
    return pick("Hide the Details", "Masquer le détail");
}

std::string notNow() {
    return pick("Not Now", "Pas maintenant");
}

std::string undo() {
    return pick("Undo", "Annuler");
}

// The quotation marks are added here, in each language's own style, so `term` is passed without
// any.
std::string untracked(const std::string& term) {
    return pick("“" + term + "” is no longer tracked.", "« " + term + " » n'est plus suivi.");
}

std::string undoFailed(const std::string& detail) {
    return pick("Couldn’t undo it: " + detail, "Impossible d'annuler : " + detail);
}

std::string betterTitle() {
    return pick("Better Keywords, Found This Week", "Meilleurs mots-clés, trouvés cette semaine");
}

std::string rankToday() {
    return pick("Your Rank Today", "Ta place aujourd'hui");
}

std::string rankOn(const std::string& day) {
    return pick("Your Rank on " + day, "Ta place le " + day);
}

std::string notRanked() {
    return pick("Not ranked", "Non classé");
}

std::string withoutTracking() {
    return pick("without tracking it", "sans le suivre");
}

// The French puts the country after a colon because the preposition would change with the name:
// "en France" but "au Japon".
std::string countryHelp(const std::string& country) {
    return pick("Shows its figures in " + country + ".", "Montre ses chiffres : " + country + ".");
}

std::string popularity() {
    return pick("Popularity", "Popularité");
}

std::string difficulty() {
    return pick("Difficulty", "Difficulté");
}

// The French form is feminine to agree with "popularité"; beside a masculine noun it would be
// wrong.
std::string estimated() {
    return pick("estimated", "estimée");
}

std::string yours(const std::string& value) {
    return pick("yours: " + value, "les tiens : " + value);
}

std::string tooFewOfYours() {
    return pick("too few of yours to compare", "trop peu des tiens pour comparer");
}

std::string noReviewCounts() {
    return pick("Google Play shows no review counts", "Google Play n'affiche pas le nombre d'avis");
}

std::string tooFewReviewCounts() {
    return pick("too few review counts in its top 10", "trop peu de nombres d'avis dans son top 10");
}

// Makes one spoken sentence out of a label and its figure: popularity() with "42" gives
// "Popularity: 42." The full stop is added here, so `value` should not end with one.
std::string meterSpoken(const std::string& title, const std::string& value) {
    return pick(title + ": " + value + ".", title + " : " + value + ".");
}

std::string middleSpoken(const std::string& value) {
    return pick("Your keywords’ middle: " + value + ".", "Milieu de tes mots-clés : " + value + ".");
}

// Only 1 is singular. 0 takes the plural in both languages: "0 phrases measured", "0 expressions
// mesurées".
std::string phrases(int64_t count) {
    if (count == 1)
        return pick("1 phrase measured", "1 expression mesurée");
    return pick(std::to_string(count) + " phrases measured", std::to_string(count) + " expressions mesurées");
}

// 0 gets a sentence of its own, so an empty list reads "Nothing to do for" and the app's name
// rather than "0 things".
std::string headline(int64_t count, const std::string& app) {
    if (count == 1)
        return pick("1 thing to do for " + app, "1 chose à faire pour " + app);
    if (count == 0)
        return pick("Nothing to do for " + app, "Rien à faire pour " + app);
    return pick(std::to_string(count) + " things to do for " + app,
                std::to_string(count) + " choses à faire pour " + app);
}

// Needs no singular form, since "more" and "de plus" do not vary: 1 reads "1 more on Google Play".
// A count of 0 is written out too, so hiding the line is up to the caller.
std::string elsewhere(int64_t count, const std::string& store) {
    return pick(std::to_string(count) + " more on " + store, std::to_string(count) + " de plus sur " + store);
}

std::string moreCountries(int64_t count) {
    if (count == 1)
        return pick("1 more country", "1 autre pays");
    return pick(std::to_string(count) + " more countries", std::to_string(count) + " autres pays");
}

// Any store other than Google Play takes the App Store text, which promises a published figure
// once an account is connected. The Google Play text makes no such promise, so a new store needs a
// branch of its own.
std::string estimatedHelp(Store store) {
    if (store == Store::googlePlay)
        return pick("Estimated from Google Play’s suggestions: Google Play publishes no figure of its own.",
                    "Estimée d'après les suggestions de Google Play : Google Play ne publie aucun chiffre.");
    return pick(
        "Estimated from the App Store’s suggestions: Apple’s own figure comes once Apple Ads is connected in "
        "Settings.",
        "Estimée d'après les suggestions de l'App Store : le chiffre d'Apple arrive une fois Apple Ads "
        "connecté dans Réglages.");
}

}  // namespace quorvel::Strings::ToDo
