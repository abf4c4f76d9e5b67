/*
 * Supplies the wording of the keyword table: filter labels, column titles, the help behind them,
 * cell texts and the messages for an empty table. Most functions pass an English and a French text
 * to pick; the few whose text is the same in both languages return it directly. Column titles and
 * their helps are separate functions, as are the short cell texts and their explanations, so a
 * change of meaning has to be made in both. Several helps describe how a figure is computed, and
 * they must follow the code that computes it.
 */
#include "QuorvelCore/Strings/Keywords.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Keywords {

std::string all(int64_t n) {
    return pick(fmt::format("All {}", n), fmt::format("Tous {}", n));
}

std::string title() {
    return pick("Keywords", "Mots-clés");
}

std::string lead() {
    return pick(
        "Where your app shows when people search each keyword, measured every day with real searches.",
        "Où ton app apparaît quand on cherche chaque mot-clé, mesuré chaque jour par de vraies recherches.");
}

std::string findAndAdd() {
    return pick("Find & Add Keywords", "Trouver et ajouter des mots-clés");
}

// "Top 10" reads the same in both languages, so there is no choice to make. The 10 is fixed and n
// is the number after the dot: topTen(4) gives "Top 10 · 4".
std::string topTen(int64_t n) {
    return fmt::format("Top 10 · {}", n);
}

std::string ranked(int64_t n) {
    return pick(fmt::format("Ranked · {}", n), fmt::format("Classés · {}", n));
}

std::string notRanked(int64_t n) {
    return pick(fmt::format("Not Ranked · {}", n), fmt::format("Non classés · {}", n));
}

std::string allCountries() {
    return pick("All Countries", "Tous les pays");
}

std::string keyword() {
    return pick("Keyword", "Mot-clé");
}

std::string country() {
    return pick("Country", "Pays");
}

std::string position() {
    return "Position";
}

std::string change() {
    return pick("7 Days", "7 jours");
}

// The French is feminine to agree with the position it describes, so it can't be reused for a
// masculine noun.
std::string best() {
    return pick("Best", "Meilleure");
}

std::string popularity() {
    return pick("Popularity", "Popularité");
}

std::string difficulty() {
    return pick("Difficulty", "Difficulté");
}

// With three searches the median is the middle value: places 5, 6 and 40 give 6, where an average
// would give 17.
std::string positionHelp() {
    return pick(
        "Your place in the store's results today: the median of the day's three searches, so one odd search "
        "never moves it.",
        "Ta place dans les résultats du store aujourd'hui : la médiane des trois recherches du jour, pour "
        "qu'une recherche bizarre ne la fasse jamais bouger.");
}

// A gain is a fall in the number: going from 12 to 8 in a week is 4 places gained.
std::string changeHelp() {
    return pick("Places gained (green) or lost (red) since a week ago.",
                "Places gagnées (vert) ou perdues (rouge) depuis une semaine.");
}

std::string bestHelp() {
    return pick("Your best position on this keyword so far.",
                "Ta meilleure position sur ce mot-clé jusqu'ici.");
}

std::string popularityHelp() {
    return pick(
        "How often people search this keyword, from 5 to 100, as Apple measures it. Shown once Apple Ads is "
        "connected in Settings, or imported from Astro; never guessed.",
        "À quel point on cherche ce mot-clé, de 5 à 100, tel qu'Apple le mesure. Affiché une fois Apple Ads "
        "connecté dans Réglages, ou importé d'Astro ; jamais deviné.");
}

// The three examples follow one rule, 20 points for each tenfold rise in reviews: 100 is 10 to the
// power 2 and makes 40, 1,000 makes 60, 10,000 makes 80. If the score's formula changes, these
// figures must change in both languages.
std::string difficultyHelp() {
    return pick(
        "How hard the top 10 is to enter, out of 100, from the reviews of the apps already there: 100 "
        "reviews "
        "make 40, 1,000 make 60, 10,000 make 80.",
        "À quel point le top 10 est dur à rejoindre, sur 100, d'après les avis des apps déjà dedans : 100 "
        "avis "
        "font 40, 1 000 font 60, 10 000 font 80.");
}

// The depth is the caller's, so the cell can state how far the search really looked: 200 gives
// "Not in top 200".
std::string notInTop(int64_t depth) {
    return pick(fmt::format("Not in top {}", depth), fmt::format("Hors top {}", depth));
}

// The term is the word the store searched in place of the tracked one, not the tracked keyword
// itself; storeShowsHelp() takes the same term for the longer explanation.
std::string storeShows(std::string_view term) {
    return pick(fmt::format("Store shows “{}”", term), fmt::format("Le store montre « {} »", term));
}

std::string notMeasured() {
    return pick("Not measured", "Pas mesuré");
}

std::string doubtful() {
    return pick("Being checked", "En vérification");
}

// Starts in lower case in both languages, so it reads as a continuation and not as a label of its
// own.
std::string soFar() {
    return pick("so far today", "pour l'instant");
}

std::string unknown() {
    return "\u2014";
}

std::string popularityHint() {
    return pick(
        "Connect Apple Ads to see how often people search each keyword: Keldra only reads it, it never "
        "spends.",
        "Connecte Apple Ads pour voir à quel point on cherche chaque mot-clé : Keldra ne fait que lire, il "
        "ne dépense jamais.");
}

std::string connectAppleAds() {
    return pick("Connect Apple Ads", "Connecter Apple Ads");
}

std::string searchPrompt() {
    return pick("Filter keywords", "Filtrer les mots-clés");
}

// The column title is inserted unchanged, capital included: sortBy(change()) reads "Sort by 7
// Days".
std::string sortBy(std::string_view column) {
    return pick(fmt::format("Sort by {}", column), fmt::format("Trier par {}", column));
}

std::string asList() {
    return pick("As a list", "En liste");
}

std::string byCountry() {
    return pick("By country", "Par pays");
}

std::string storeShowsHelp(std::string_view term) {
    return pick(
        fmt::format(
            "The store searches “{}” instead of what people type: your rank is measured on its results.",
            term),
        fmt::format(
            "Le store cherche « {} » à la place de ce qu'on tape : ta place est mesurée sur ses résultats.",
            term));
}

std::string popularityUnknown() {
    return pick("Not known yet: connect Apple Ads in Settings to see it.",
                "Pas encore connue : connecte Apple Ads dans Réglages pour la voir.");
}

// Difficulty rests on review counts and not on Apple Ads, so this text points to the measurement
// where popularityUnknown() points to Settings.
std::string difficultyUnknown() {
    return pick("Not known yet: it needs the reviews of the apps in the top 10, read with the measurement.",
                "Pas encore connue : il faut les avis des apps du top 10, lus avec la mesure.");
}

// For a store without a tracked keyword, hence the invitation to add some. noneInFilter() is the
// shorter text for a filter that matches nothing.
std::string noKeyword() {
    return pick("No keyword tracked yet on this store. Add the words people type to find an app like yours.",
                "Aucun mot-clé suivi sur ce store pour l'instant. Ajoute les mots que les gens tapent pour "
                "trouver une app comme la tienne.");
}

std::string noneInFilter() {
    return pick("No keyword here.", "Aucun mot-clé ici.");
}

// States the same three searches and median as positionHelp(), so the two have to be changed
// together.
std::string measuredHow() {
    return pick(
        "Every keyword is searched three times a day on the store itself, as a person would; the median of "
        "the three is the day's position.",
        "Chaque mot-clé est cherché trois fois par jour sur le store lui-même, comme le ferait une personne "
        "; la médiane des trois donne la position du jour.");
}

}  // namespace quorvel::Strings::Keywords
