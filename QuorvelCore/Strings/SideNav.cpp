/*
 * Words the side navigation and its app switcher: entries, release state, stores, search results
 * and counts for an app. Most functions give pick both languages, while names that are the same in
 * each are returned directly. Some results are made to be combined, as stage joins a release state
 * with the text from stores. Counts come from the caller and are shown as given, without grouping.
 */
#include "QuorvelCore/Strings/SideNav.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::SideNav {

std::string launchPlan() {
    return pick("Launch Plan", "Plan de lancement");
}

std::string writeYourListing() {
    return pick("Write Your Listing", "Écrire ta fiche");
}

std::string findANiche() {
    return pick("Find a Niche", "Trouver une niche");
}

std::string planAnApp() {
    return pick("Plan an App", "Planifier une app");
}

std::string apps() {
    return "Apps";
}

std::string newApp() {
    return pick("New App", "Nouvelle app");
}

std::string notOutNote() {
    return pick("Reviews and Traffic open once the app is out.",
                "Les avis et le trafic s'ouvrent une fois l'app sortie.");
}

std::string live() {
    return pick("Live", "En ligne");
}

std::string notOutYet() {
    return pick("Not out yet", "Pas encore sortie");
}

// Same state as notOutYet, but with English title capitals; the French text is the same in both.
std::string notOutChip() {
    return pick("Not Out Yet", "Pas encore sortie");
}

std::string stores(bool ios, bool android) {
    // Both flags have to be tested first, or an app on both stores would stop at the Google Play
    // branch. The last return also covers neither flag: false and false give "App Store".
    if (ios && android)
        return pick("App Store and Google Play", "App Store et Google Play");
    if (android)
        return "Google Play";
    return "App Store";
}

std::string stage(std::string_view stage, std::string_view stores) {
    // Needs no pick because both parts arrive already worded: "Live" and "App Store" give "Live,
    // App Store".
    return fmt::format("{}, {}", stage, stores);
}

std::string searchApps() {
    return pick("Search Apps", "Chercher une app");
}

std::string clearSearch() {
    return pick("Clear the Search", "Effacer la recherche");
}

std::string recentCompetitors() {
    return pick("Recent Competitors", "Concurrents récents");
}

std::string seeAll(int64_t n) {
    return pick(fmt::format("See All {}", n), fmt::format("Voir les {}", n));
}

std::string seeAllCompetitors(int64_t n) {
    return pick(fmt::format("See All {} Competitors", n), fmt::format("Voir les {} concurrents", n));
}

std::string noAppMatches(std::string_view query) {
    return pick(fmt::format("No app matches “{}”.", query),
                fmt::format("Aucune app ne correspond à « {} ».", query));
}

// The number is how many matches are left beyond those listed, not the total: 20 matches with 8
// listed call for 12.
std::string moreMatches(int64_t n) {
    return pick(fmt::format("{} more: type more of the name.", n),
                fmt::format("{} de plus : tape la suite du nom.", n));
}

std::string inTopTen() {
    return pick("in top 10", "dans le top 10");
}

std::string inTopTenHelp(int64_t n) {
    // Only 1 has its own wording, so 0 reads "0 keywords in the top 10 on the latest day
    // measured".
    if (n == 1)
        return pick("1 keyword in the top 10 on the latest day measured",
                    "1 mot-clé dans le top 10 au dernier jour mesuré");
    return pick(fmt::format("{} keywords in the top 10 on the latest day measured", n),
                fmt::format("{} mots-clés dans le top 10 au dernier jour mesuré", n));
}

std::string competitorOf(std::string_view owner) {
    return pick(fmt::format("Competitor of {}", owner), fmt::format("Concurrent de {}", owner));
}

std::string switcherHelp() {
    return pick("Type to search, arrows to move, Return to open, Escape to close",
                "Tape pour chercher, flèches pour choisir, Entrée pour ouvrir, Échap pour fermer");
}

std::string addOrRemoveApps() {
    return pick("Add or Remove Apps…", "Ajouter ou retirer des apps…");
}

std::string removeApp(std::string_view name) {
    return pick(fmt::format("Remove {}…", name), fmt::format("Retirer {}…", name));
}

std::string draftKeywords(int64_t n) {
    if (n == 1)
        return pick("1 keyword measured", "1 mot-clé mesuré");
    // Unlike inTopTenHelp, 0 gets a sentence of its own here: 0 gives "No keyword measured yet", 1
    // gives "1 keyword measured" and 5 gives "5 keywords measured".
    if (n == 0)
        return pick("No keyword measured yet", "Aucun mot-clé mesuré");
    return pick(fmt::format("{} keywords measured", n), fmt::format("{} mots-clés mesurés", n));
}

}  // namespace quorvel::Strings::SideNav
