/*
 * Builds the texts of the niche finder in English or French: labels, explanations, and the lines
 * that follow a run. Fixed texts go straight to pick(); where a number or a name is inserted, both
 * languages are formatted first and pick() then chooses one. progress() and ending() turn the
 * state of a run into a sentence, and in both the case that breaks out of the switch gets the text
 * after it. The explanations of the score quote limits and factors as plain words, so they must be
 * kept in step with one another by hand. Nothing is stored between calls.
 */
#include "QuorvelCore/Strings/Niche.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "QuorvelCore/Strings/Charts.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Niche {

namespace {

// The names are string literals. The table below states its size: one more row doesn't compile
// until the size is raised, and one row fewer would leave an entry with genre 0 and null names.
struct GenreName {
    int64_t genre;
    const char* en;
    const char* fr;
};

// 7010 is not a game genre of the charts.
constexpr std::array<GenreName, 18> gameGenres = {{
    {7001, "Action", "Action"},
    {7002, "Adventure", "Aventure"},
    {7003, "Casual", "Parties rapides"},
    {7004, "Board", "Jeux de société"},
    {7005, "Card", "Cartes"},
    {7006, "Casino", "Casino"},
    {7007, "Dice", "Dés"},
    {7008, "Educational", "Jeux éducatifs"},
    {7009, "Family", "Famille"},
    {7011, "Music", "Musique"},
    {7012, "Puzzle", "Casse-tête"},
    {7013, "Racing", "Course"},
    {7014, "Role Playing", "Jeux de rôle"},
    {7015, "Simulation", "Simulation"},
    {7016, "Sports", "Sports"},
    {7017, "Strategy", "Stratégie"},
    {7018, "Trivia", "Quiz"},
    {7019, "Word", "Mots"},
}};

}  // namespace

// Looks the id up in the game table first: 7012 gives "Puzzle" or "Casse-tête". An id without a
// row, 7010 among them, goes to the charts' own names.
std::string category(int64_t genre) {
    for (const GenreName& name : gameGenres)
        if (name.genre == genre)
            return pick(name.en, name.fr);
    // The qualifier matters: a plain category(genre) would call this function again without end.
    return Charts::category(genre);
}

std::string title() {
    return pick("Find a Niche", "Trouver une niche");
}

// The limit is formatted from nicheSearchesPerRun in both languages, so the promise follows the
// constant when it changes.
std::string lead() {
    return pick(
        fmt::format(
            "Pick a country and an App Store category: Keldra reads its Top Free and Top Paid charts, "
            "finds the searches its apps’ names share and those the store suggests after them, "
            "searches each once (up to {}), and ranks them: searched a lot, with a top 10 easy to "
            "enter. A few minutes, at the store’s pace.",
            nicheSearchesPerRun),
        fmt::format("Choisis un pays et une catégorie de l'App Store : Keldra lit ses classements Top "
                    "gratuit et Top payant, trouve les recherches que partagent les noms de ses apps et "
                    "celles que le store suggère après, cherche chacune une fois (jusqu'à {}), puis les "
                    "classe : très cherchées, avec un top 10 facile à atteindre. Quelques minutes, au "
                    "rythme du store.",
                    nicheSearchesPerRun));
}

// Explains why a second request on the same day shows the earlier result. NicheScreen::doneToday()
// tells the same rule and has to change with it.
std::string oncePerDay() {
    return pick("One search a day for each country and category: the same day reopens it.",
                "Une recherche par jour pour chaque pays et chaque catégorie : le même jour la rouvre.");
}

std::string country() {
    return pick("Country", "Pays");
}

// The heading, not the name of a genre; the overload that takes an id gives that.
std::string category() {
    return pick("Category", "Catégorie");
}

std::string kindsOfGames() {
    return pick("Kinds of Games", "Types de jeux");
}

std::string find() {
    return pick("Find Niches", "Trouver des niches");
}

// ending() and NicheScreen::interrupted() quote this label in their sentences, in both languages.
// Renaming it here means renaming it there, or they would point to a button that doesn't exist.
std::string goOn() {
    return pick("Continue", "Continuer");
}

std::string stop() {
    return pick("Stop", "Arrêter");
}

// `done` counts the steps already over, while the text names the one under way. The total is
// printed as given, and only the position is adjusted.
std::string progress(const NicheProgress& progress) {
    // With 4 of 20 done this gives 5; with 20 of 20 done, 21 is brought back to 20. With nothing
    // done and a total still at 0, the inner maximum turns the limit into 1, so the position is 1
    // and not 0. The template argument is written out because the literal 1 is an int.
    const int64_t position = std::min(progress.done + 1, std::max<int64_t>(progress.total, 1));
    switch (progress.phase) {
        // No position here: the numbers count searches, and the charts are what they are drawn
        // from.
        case NichePhase::readingCharts:
            return pick("Reading the category’s charts…", "Lecture des classements de la catégorie…");
        case NichePhase::searching:
            return pick(fmt::format("Searching {} of {}…", position, progress.total),
                        fmt::format("Recherche {} sur {}…", position, progress.total));
        // Leaves the switch for the popularity text below, which also serves a value outside the
        // enumerators.
        case NichePhase::estimating:
            break;
    }
    return pick(fmt::format("Popularity {} of {}…", position, progress.total),
                fmt::format("Popularité {} sur {}…", position, progress.total));
}

// An empty optional tells the caller that there is no line to show, which differs from an empty
// text. The other endings say what was done and when the user can go on.
std::optional<std::string> ending(NicheEnding ending, int64_t searched) {
    // Chooses between whole sentences instead of swapping one noun, since French also changes the
    // participle: "1 recherche faite", "2 recherches faites". Zero takes the plural.
    const bool one = searched == 1;
    switch (ending) {
        case NicheEnding::finished:
            return std::nullopt;
        // The user ended the run, so the sentence promises that it goes on from the same point,
        // but only for today.
        case NicheEnding::stopped:
            return one ? pick(fmt::format("Stopped after {} search: “Continue” goes on from there today.",
                                          searched),
                              fmt::format(
                                  "Arrêté après {} recherche : « Continuer » reprend de là aujourd'hui.",
                                  searched))
                       : pick(fmt::format("Stopped after {} searches: “Continue” goes on from there today.",
                                          searched),
                              fmt::format(
                                  "Arrêté après {} recherches : « Continuer » reprend de là aujourd'hui.",
                                  searched));
        // The condition for going on is the connection, not a delay, so the sentence names that.
        case NicheEnding::offline:
            return one ? pick(fmt::format(
                                  "No connection: {} search made. “Continue” goes on once the computer is "
                                  "back online.",
                                  searched),
                              fmt::format(
                                  "Pas de connexion : {} recherche faite. « Continuer » reprend une fois "
                                  "l'ordinateur en ligne.",
                                  searched))
                       : pick(fmt::format(
                                  "No connection: {} searches made. “Continue” goes on once the computer "
                                  "is back online.",
                                  searched),
                              fmt::format(
                                  "Pas de connexion : {} recherches faites. « Continuer » reprend une fois "
                                  "l'ordinateur en ligne.",
                                  searched));
        // Unlike a refusal, a store that stopped answering may answer again shortly, so the advice
        // is to retry in a moment.
        case NicheEnding::unanswered:
            return one ? pick(fmt::format(
                                  "The store stopped answering after {} search: “Continue” in a moment.",
                                  searched),
                              fmt::format(
                                  "Le store a cessé de répondre après {} recherche : « Continuer » dans un "
                                  "moment.",
                                  searched))
                       : pick(fmt::format(
                                  "The store stopped answering after {} searches: “Continue” in a moment.",
                                  searched),
                              fmt::format(
                                  "Le store a cessé de répondre après {} recherches : « Continuer » dans "
                                  "un moment.",
                                  searched));
        // The text after the switch gives no count and doesn't offer “Continue”: the store asked
        // for a slower pace, and going on today would work against the daily measurement.
        case NicheEnding::blocked:
            break;
    }
    return pick(
        "The App Store asked to slow down today: no more searches until tomorrow, so your daily "
        "measurement keeps its pace. What was searched is kept.",
        "L'App Store a demandé de ralentir aujourd'hui : plus de recherche avant demain, pour que ta "
        "mesure quotidienne garde son rythme. Ce qui a été cherché est gardé.");
}

// `reason` is inserted unchanged in either sentence, so it should already be in the user's
// language.
std::string notKept(std::string_view reason) {
    return pick(fmt::format("The searches couldn’t be kept: {}", reason),
                fmt::format("Les recherches n'ont pas pu être gardées : {}", reason));
}

std::string lastRuns() {
    return pick("Last Niches", "Dernières niches");
}

// For a page where no run was made yet; nothingFound() is for a run whose charts gave no search to
// try.
std::string noRunYet() {
    return pick("No niche looked for yet: pick a country and a category.",
                "Aucune niche cherchée pour l'instant : choisis un pays et une catégorie.");
}

std::string nothingFound() {
    return pick("The charts gave no search to try in this category.",
                "Les classements n'ont donné aucune recherche à essayer dans cette catégorie.");
}

std::string phrase() {
    return pick("Search", "Recherche");
}

std::string sharedBy() {
    return pick("Top Apps Using It", "Apps du top qui l'utilisent");
}

std::string sharedByHelp() {
    return pick("How many of the category’s Top Free and Top Paid apps have these words in their name.",
                "Combien d'apps du Top gratuit et du Top payant de la catégorie ont ces mots dans leur nom.");
}

// The French text is feminine because it describes "une recherche"; suggested() agrees in the same
// way. Both name where a search came from.
std::string fromNames() {
    return pick("From the top apps’ names", "Tirée des noms des apps du top");
}

std::string suggested() {
    return pick("Suggested by the store", "Suggérée par le store");
}

std::string popularity() {
    return pick("Popularity", "Popularité");
}

// One of the two sources a popularity can have. As formula() explains, this figure is used when
// there is one, and estimate() labels the other case.
std::string applesFigure() {
    return pick("Apple’s figure", "Chiffre d'Apple");
}

std::string estimate() {
    return pick("Estimate", "Estimation");
}

std::string difficulty() {
    return pick("Difficulty", "Difficulté");
}

std::string withinReach() {
    return pick("Places Within Reach", "Places à portée");
}

// The limits of 100 ratings and 10 places are written in the text. They appear again in formula()
// and in the NicheScreen texts, which must change together with this one.
std::string withinReachHelp() {
    return pick("Places of the top 10 held by an app with fewer than 100 ratings, or by no app at all.",
                "Les places du top 10 tenues par une app de moins de 100 notes, ou par aucune app.");
}

std::string medianRatings() {
    return pick("Median Ratings", "Nombre de notes médian");
}

// Counting an empty place as zero lowers the median: with six of the ten places empty, the two
// middle values are both 0, and so is the median.
std::string medianRatingsHelp() {
    return pick(
        "The median number of ratings of the top 10’s apps; a place no app holds counts as none.",
        "Le nombre de notes médian des apps du top 10 ; une place qu'aucune app ne tient compte pour zéro.");
}

std::string averageRating() {
    return pick("Average Rating", "Note moyenne");
}

// Says why the stars are left out of the score; formula() accordingly has no term for them.
std::string averageRatingHelp() {
    return pick(
        "The top 10’s average stars, shown but not scored: it says how happy their users are, not how hard a "
        "place is to take.",
        "La moyenne des étoiles du top 10, montrée mais pas comptée : elle dit si leurs utilisateurs sont "
        "satisfaits, pas s'il est dur d'y prendre une place.");
}

// The label and the first word of formula() are the same, so a reader can match the figure to its
// explanation.
std::string score() {
    return pick("Opportunity", "Opportunité");
}

// Worked through: a median of 100 ratings gives a difficulty of 20 × 2 = 40; with 3 places within
// reach, reach is 0.8 × 60 + 6 = 54; a popularity of 50 then scores 27. Reach tops out at 80 + 20
// = 100. At a median of 100,000 the difficulty is 100, and with no place within reach the score is
// 0. The factors are only words here, so a change of the scoring must be written into both
// languages.
std::string formula() {
    return pick(
        "Opportunity = popularity × reach ÷ 100, rounded. Reach = 0.8 × (100 − difficulty) + 2 for each "
        "place of the top 10 within reach (an app with fewer than 100 ratings, or a place no app holds), 10 "
        "places at most. Difficulty = 20 × log₁₀ of the top 10’s median number of ratings. Popularity is "
        "Apple’s figure when you have one, else the estimate from the store’s suggestions; a top 10 out of "
        "reach scores 0 whatever its popularity.",
        "Opportunité = popularité × portée ÷ 100, arrondie. Portée = 0,8 × (100 − difficulté) + 2 pour "
        "chaque place du top 10 à portée (une app de moins de 100 notes, ou une place qu'aucune app ne "
        "tient), 10 places au plus. Difficulté = 20 × log₁₀ du nombre de notes médian du top 10. La "
        "popularité est le chiffre d'Apple quand tu en as un, sinon l'estimation tirée des suggestions du "
        "store ; un top 10 hors de portée vaut 0 quelle que soit sa popularité.");
}

// One sentence covers two causes, missing ratings and a popularity not known yet, and the function
// isn't told which one applies.
std::string noScore() {
    return pick("No score: too few of its top 10’s ratings are known, or its popularity isn’t yet.",
                "Pas de score : trop peu de notes de son top 10 sont connues, ou sa popularité pas encore.");
}

// `term` is what the store searched in place of the user's words, not what the user asked for.
std::string corrected(std::string_view term) {
    return pick(fmt::format("The store searched “{}” instead.", term),
                fmt::format("Le store a cherché « {} » à la place.", term));
}

// Only the number of searches selects the form: 12 and 9 give "12 searches · 9 scored", and the
// first number is part of the text when it is 1.
std::string counts(int64_t searched, int64_t scored) {
    if (searched == 1)
        return pick(fmt::format("1 search · {} scored", scored),
                    fmt::format("1 recherche · {} notées", scored));
    return pick(fmt::format("{} searches · {} scored", searched, scored),
                fmt::format("{} recherches · {} notées", searched, scored));
}

}  // namespace quorvel::Strings::Niche
