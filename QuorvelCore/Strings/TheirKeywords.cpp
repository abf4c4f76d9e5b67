/*
 * Words the sheet that lists the searches where a competitor appears, from its buttons and run
 * messages to the summary of what was found. The members keep no state: they build a new string
 * from their arguments, writing both languages and letting pick() return one. lead() branches on
 * french() instead, since its sentence also changes with the store. place() and format() read the
 * language again for themselves, so a text that embeds them agrees with itself only while the
 * language stays the same during the call.
 */
#include "QuorvelCore/Strings/TheirKeywords.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::TheirKeywords {

std::string open() {
    return pick("Their Keywords", "Leurs mots-clés");
}

// Forwards to open() rather than repeating the words, so a new wording there reaches the title as
// well.
std::string title() {
    return open();
}

// `name` is a std::string because it is joined to a literal with +, which does not accept a
// string_view there. It goes in exactly as given, in the middle of the sentence.
std::string openHelp(const std::string& name) {
    return pick("The searches where " + name + " shows up and you don’t track yet.",
                "Les recherches où " + name + " apparaît et que tu ne suis pas encore.");
}

std::string menuHelp() {
    return pick("The searches where a competitor you follow shows up and you don’t track yet.",
                "Les recherches où un concurrent que tu suis apparaît et que tu ne suis pas encore.");
}

std::string find() {
    return pick("Find Their Keywords", "Trouver leurs mots-clés");
}

std::string goOn() {
    return pick("Continue", "Continuer");
}

std::string again() {
    return pick("Search Again", "Chercher à nouveau");
}

std::string searchedToday() {
    return pick("Searched Today", "Cherché aujourd'hui");
}

std::string searchedTodayHelp() {
    return pick("One run a day for each competitor and country: again tomorrow.",
                "Une recherche par jour pour chaque concurrent et chaque pays : à nouveau demain.");
}

std::string reading() {
    return pick("Reading their words…", "Lecture de leurs mots…");
}

std::string done() {
    return pick("Done", "Terminé");
}

// The quoted “Continue” is the label goOn() returns, typed again here and in offline() and
// unanswered(). Renaming the button means changing these sentences too, in both languages, or they
// point to a label that no longer exists.
std::string stopped(int64_t searches) {
    return pick(
        "Stopped after " + std::to_string(searches) + " searches: “Continue” goes on from there today.",
        "Arrêté après " + std::to_string(searches) +
            " recherches : « Continuer » reprend de là aujourd'hui.");
}

std::string offline(int64_t searches) {
    return pick("No connection: " + std::to_string(searches) +
                    " searches made. “Continue” goes on once the PC is back online.",
                "Pas de connexion : " + std::to_string(searches) +
                    " recherches faites. « Continuer » reprend une fois le PC en ligne.");
}

std::string unanswered(int64_t searches) {
    return pick("The store stopped answering after " + std::to_string(searches) +
                    " searches: “Continue” in a moment.",
                "Le store a cessé de répondre après " + std::to_string(searches) +
                    " recherches : « Continuer » dans un moment.");
}

// `detail` ends the sentence and no full stop is added, so it brings its own punctuation. An empty
// detail would leave the text hanging after the colon.
std::string notKept(const std::string& detail) {
    return pick("The searches couldn’t be kept: " + detail,
                "Les recherches n'ont pas pu être gardées : " + detail);
}

std::string whereTheyShow() {
    return pick("Where They Show", "Où ils apparaissent");
}

std::string theirPosition() {
    return pick("Their Position", "Leur place");
}

std::string theirPositionHelp() {
    return pick(
        "Where they show in the store’s results for this search, on the day it was searched.",
        "Où ils apparaissent dans les résultats du store pour cette recherche, le jour où elle a été faite.");
}

std::string yourPosition() {
    return pick("Your Position", "Ta place");
}

std::string yourPositionHelp() {
    return pick(
        "Where your app shows in the same results; “Not in top” when the store doesn’t show it there.",
        "Où ton app apparaît dans les mêmes résultats ; « Hors top » quand le store ne la montre pas.");
}

std::string nothingYet() {
    return pick("Nothing searched yet for this competitor in this country.",
                "Rien de cherché pour l'instant pour ce concurrent dans ce pays.");
}

// Joins the name, a middle part chosen by store, the place and the daily limit. For "Foo" on
// Google Play in France, the English starts "The searches where Foo shows up", goes on to "each
// searched once on Google Play (France)" and ends with the limit.
std::string lead(const std::string& name, Store store, std::string_view country) {
    const std::string where = place(store, country);
    // The 60 belongs to this text alone: it is not read from the code that runs the searches, so
    // the two have to be changed together. Both languages share this one value.
    const std::string perDay = std::to_string(60);
    if (french()) {
        // The middle part starts and ends with a space, which is why the name and the place are
        // joined to it without separators. Any store other than Google Play takes the subtitle
        // wording.
        const std::string middle =
            store == Store::googlePlay
                ? " apparaît et que ton app ne suit pas encore : trouvées d'après son nom et sa description "
                  "courte, les suggestions du store et tes mots-clés, chacune cherchée une fois sur "
                : " apparaît et que ton app ne suit pas encore : trouvées d'après son nom et son sous-titre, "
                  "les suggestions du store et tes mots-clés, chacune cherchée une fois sur ";
        return "Les recherches où " + name + middle + where + ". Jusqu'à " + perDay +
               " recherches par jour, au rythme du store : quelques minutes.";
    }
    const std::string middle =
        store == Store::googlePlay
            ? " shows up and your app doesn’t track yet: found from its name and short description, the "
              "store’s suggestions and your keywords, each searched once on "
            : " shows up and your app doesn’t track yet: found from its name and subtitle, the store’s "
              "suggestions and your keywords, each searched once on ";
    return "The searches where " + name + middle + where + ". Up to " + perDay +
           " searches a day, at the store’s pace: a few minutes.";
}

// In the body `done` is the count passed in; it hides the function done() of this namespace. The
// numbers are written as given, so the caller decides whether the search under way is already
// counted: 3 and 40 read "Searching 3 of 40…".
std::string searching(int64_t done, int64_t total) {
    return pick("Searching " + std::to_string(done) + " of " + std::to_string(total) + "…",
                "Recherche " + std::to_string(done) + " sur " + std::to_string(total) + "…");
}

std::string estimating(int64_t done, int64_t total) {
    return pick("Popularity " + std::to_string(done) + " of " + std::to_string(total) + "…",
                "Popularité " + std::to_string(done) + " sur " + std::to_string(total) + "…");
}

// `searched` alone decides between singular and plural, because the noun goes with the total: 1
// row out of 40 still reads "in 1 of 40 searches". A total of 0 takes the plural form.
std::string found(int64_t rows, int64_t searched, const Day& day) {
    const std::string date = format(day, "d MMMM");
    const std::string count = std::to_string(rows);
    if (searched == 1)
        return pick("in " + count + " of 1 search · " + date, "dans " + count + " recherche sur 1 · " + date);
    const std::string made = std::to_string(searched);
    return pick("in " + count + " of " + made + " searches · " + date,
                "dans " + count + " des " + made + " recherches · " + date);
}

// With one search the number is left out, which avoids "none of the 1 searches". Other totals are
// shown, 0 included, so a caller with no searches made needs nothingYet() instead.
std::string noneFound(const std::string& name, int64_t searched) {
    if (searched == 1)
        return pick(name + " came up in none of the searches made.",
                    name + " n'est apparu dans aucune des recherches faites.");
    const std::string made = std::to_string(searched);
    return pick(name + " came up in none of the " + made + " searches made.",
                name + " n'est apparu dans aucune des " + made + " recherches faites.");
}

// The type is written from `quorvel::` because a plain `TheirKeywords` would resolve here to this
// namespace of texts, which has a function named source() but no Source type.
std::string source(quorvel::TheirKeywords::Source source, Store store) {
    using Source = quorvel::TheirKeywords::Source;
    // There is no default case, so a compiler that checks switches over enums can report a source
    // added later without its wording.
    switch (source) {
        case Source::measured:
            return pick("measured with your keywords", "mesuré avec tes mots-clés");
        case Source::name:
            return pick("in their name", "dans leur nom");
        case Source::subtitle:
            if (store == Store::googlePlay)
                return pick("in their short description", "dans leur description courte");
            return pick("in their subtitle", "dans leur sous-titre");
        case Source::suggested:
            return pick("suggested for their words", "suggéré pour leurs mots");
        // Leaves the switch for the return below it, which also serves a value outside the listed
        // ones, so the function returns a text on every path.
        case Source::yours:
            break;
    }
    return pick("suggested for your keywords", "suggéré pour tes mots-clés");
}

}  // namespace quorvel::Strings::TheirKeywords
