/*
 * Holds the wording of the keyword ideas page: nearly every method hands an English and a French
 * text to pick, and those that take a value write it into both first. Values are printed exactly
 * as they come, with no trimming or lookup. Two labels are borrowed from the Apps texts instead of
 * being written here.
 */
#include "QuorvelCore/Strings/Ideas.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Ideas {

// The same text follows the dot in both languages, so the caller has to pass it already in the
// reader's language.
std::string eyebrow(std::string_view text) {
    return pick(fmt::format("Find Keywords · {}", text), fmt::format("Trouver des mots · {}", text));
}

std::string title() {
    return pick("Find Keywords", "Trouver des mots-clés");
}

// The quoted button word is written out here rather than taken from track(), so a new label there
// has to be carried over by hand.
std::string intro() {
    return pick(
        "Type a word your customers would search: Keldra lists what the store suggests as they type, with "
        "your position and how hard each one is. “Track” adds an idea to the daily measurement.",
        "Tape un mot que tes clients chercheraient : Keldra liste ce que le store propose pendant qu'ils "
        "tapent, avec ta place et la difficulté de chacun. « Suivre » ajoute une idée à la mesure de chaque "
        "jour.");
}

std::string placeholder() {
    return pick("A starting word, for example “light meter”", "Un mot de départ, par exemple « posemètre »");
}

std::string search() {
    return pick("Search", "Chercher");
}

std::string storeAnswering() {
    return pick("The store is answering…", "Le store répond…");
}

std::string noAnswer() {
    return pick("The store didn’t answer", "Le store n'a pas répondu");
}

std::string tryAgain() {
    return pick("Try again in a moment: without an answer, Keldra doesn’t make up suggestions.",
                "Réessaie dans un moment : sans réponse, Keldra n'invente pas de suggestions.");
}

std::string ideasFor(std::string_view seed) {
    return pick(fmt::format("Ideas for “{}”", seed), fmt::format("Idées pour « {} »", seed));
}

// Only 1 takes the singular; 0 goes to the plural. The country is printed as given, so a code
// passed here would be shown as a code.
std::string count(int64_t n, std::string_view country) {
    if (n == 1)
        return pick(fmt::format("1 idea · {}", country), fmt::format("1 idée · {}", country));
    return pick(fmt::format("{} ideas · {}", n, country), fmt::format("{} idées · {}", n, country));
}

std::string measureAll() {
    return pick("Measure All", "Tout mesurer");
}

// The pace is fixed text, not read from the code that spaces the searches: if that pace changes,
// this sentence has to follow.
std::string measureAllHelp() {
    return pick("One search per idea, at the store’s pace: about a second each.",
                "Une recherche par idée, au rythme du store : environ une seconde chacune.");
}

// Here the store did answer, with no suggestion. noAnswer and tryAgain are for a store that gave
// no reply, and the advice differs: a shorter word here, a later try there.
std::string nothingSuggested() {
    return pick("The store suggests nothing for this word in this country. Try a shorter word.",
                "Le store ne propose rien pour ce mot dans ce pays. Essaie un mot plus court.");
}

std::string alreadyTracked() {
    return pick("already tracked", "déjà suivi");
}

std::string tracked() {
    return pick("Tracked", "Suivi");
}

std::string alreadyInDaily() {
    return pick("Already in the daily measurement.", "Déjà dans la mesure de chaque jour.");
}

// The term goes in as an argument, so braces typed in a keyword are shown as typed.
std::string addsToDaily(std::string_view term) {
    return pick(fmt::format("Adds “{}” to the daily measurement.", term),
                fmt::format("Ajoute « {} » à la mesure de chaque jour.", term));
}

std::string notEnoughReviews() {
    return pick("Not enough known review counts in the top 10 to judge the competition.",
                "Pas assez d'avis connus dans le top 10 pour juger la concurrence.");
}

std::string noAnswerShort() {
    return pick("no answer", "pas de réponse");
}

std::string measure() {
    return pick("Measure", "Mesurer");
}

std::string yourPositionAndDifficulty() {
    return pick("Your Position · Difficulty", "Ta place · difficulté");
}

std::string yourPositionHelp() {
    return pick(
        "One search per idea, right now: where your app shows today, and how hard the top 10 is to enter.",
        "Une recherche par idée, tout de suite : où ton app apparaît aujourd'hui, et à quel point le top 10 "
        "est dur à rejoindre.");
}

std::string measureHelp() {
    return pick("One search now: your rank for this word and its competition.",
                "Une recherche maintenant : ta place sur ce mot et sa concurrence.");
}

// The qualified name matters: a bare country() would find this same function and call itself
// without end. The same holds for track() below.
std::string country() {
    return Strings::Apps::country();
}

std::string track() {
    return Strings::Apps::track();
}

}  // namespace quorvel::Strings::Ideas
