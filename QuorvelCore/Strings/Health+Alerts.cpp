/*
 * Words the notices shown when a source stops for the day, and two counted summaries. The notices
 * about a source name what is lost, say that measuring goes on, and mostly when the rest resumes.
 * They decide nothing themselves: the caller picks the function that matches the failure, and a
 * Store or a flag only changes the wording.
 */
#include "QuorvelCore/Strings/Health.h"

#include <fmt/format.h>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Health {

std::string listingRefused(std::string_view source) {
    // std::string and std::string_view can't be joined with +, so the name is copied once and used
    // in both sentences.
    const std::string s(source);
    return pick(
        s + " is refusing listing reads: listings are not read again today; measuring goes on.",
        s + " refuse la lecture des fiches : elles ne sont plus relues aujourd'hui, les mesures continuent.");
}

// `refused` separates two causes with the same effect: the site turns the request away, or its
// answer can no longer be read. In both cases the ranks are still measured and just the comparison
// with the website is missing.
std::string crossCheckStopped(bool refused) {
    if (refused) {
        return pick(
            "Apple’s website search is refusing Keldra: the App Store’s ranks aren’t cross-checked "
            "today; measuring goes on.",
            "La recherche du site d'Apple refuse Keldra : les positions de l'App Store ne sont pas "
            "recoupées aujourd'hui, les mesures continuent.");
    }
    return pick(
        "Apple’s website search can no longer be read: the App Store’s ranks aren’t cross-checked "
        "today; measuring goes on.",
        "La recherche du site d'Apple ne se lit plus : les positions de l'App Store ne sont pas "
        "recoupées aujourd'hui, les mesures continuent.");
}

std::string lookupsStopped() {
    return pick(
        "The iTunes API stopped answering for today: the names and icons of the top 10 wait until "
        "tomorrow; measuring goes on.",
        "L'API iTunes ne répond plus pour aujourd'hui : les noms et icônes du top 10 attendent demain, "
        "les mesures continuent.");
}

// The sentence is put together from two pick() calls, subject first, so both have to see the same
// language. A Store other than googlePlay is worded as the App Store.
std::string suggestionsStopped(Store store) {
    const bool play = store == Store::googlePlay;
    const std::string subject =
        pick(play ? "Google Play’s suggestions" : "The App Store’s suggestions",
             play ? "Les suggestions de Google Play" : "Les suggestions de l'App Store");
    return subject +
           pick(" stopped answering for today: they wait until tomorrow; measuring goes on.",
                " ne répondent plus pour aujourd'hui : elles attendent demain, les mesures continuent.");
}

// Built like suggestionsStopped(): the subject depends on the store, while the rest of the
// sentence is shared. Both subjects are plural, which the French verb relies on.
std::string iconsStopped(Store store) {
    const bool play = store == Store::googlePlay;
    const std::string subject = pick(play ? "Google Play’s icons" : "The App Store’s icons",
                                     play ? "Les icônes de Google Play" : "Les icônes de l'App Store");
    return subject +
           pick(" can’t be downloaded today: they wait until tomorrow; measuring goes on.",
                " ne se téléchargent plus aujourd'hui : elles attendent demain, les mesures continuent.");
}

std::string appleAdsStopped() {
    return pick(
        "Apple Ads stopped answering for today: popularity waits until tomorrow; measuring goes on.",
        "Apple Ads ne répond plus pour aujourd'hui : la popularité attend demain, les mesures continuent.");
}

std::string serverStopped() {
    return pick("A store server stopped answering for today: measuring goes on.",
                "Un serveur du store ne répond plus pour aujourd'hui : les mesures continuent.");
}

// `more` counts the notices left out, so 1 gives “And 1 more like it” and 4 gives “And 4 more like
// it”. Values other than 1, zero included, take the plural.
std::string moreLikeIt(int64_t more) {
    if (more == 1)
        return pick("And 1 more like it: open Keldra to see it.",
                    "Et 1 autre du même genre : ouvre Keldra pour la voir.");
    return pick(fmt::format("And {} more like it: open Keldra to see them.", more),
                fmt::format("Et {} autres du même genre : ouvre Keldra pour les voir.", more));
}

// The singular is a sentence of its own because the pronoun and, in French, the verb change with
// the count, not just the noun.
std::string notMeasuredYet(int64_t count) {
    if (count == 1)
        return pick("1 keyword couldn’t be measured yet today: Keldra tries it again at its next launch.",
                    "1 mot n'a pas encore pu être mesuré aujourd'hui : Keldra le réessaie à son prochain "
                    "lancement.");
    return pick(
        fmt::format("{} keywords couldn’t be measured yet today: Keldra tries them again at its next launch.",
                    count),
        fmt::format("{} mots n'ont pas encore pu être mesurés aujourd'hui : Keldra les réessaie à son "
                    "prochain lancement.",
                    count));
}

}  // namespace quorvel::Strings::Health
