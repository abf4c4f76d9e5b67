/*
 * Puts together the sentences that explain a measured rank, in English or French through pick. The
 * pieces nest: searches() makes the text for the last slot of appStore() or googlePlay(), and
 * resultsRead() makes one that fits the middle slot. The remaining functions return separate notes
 * or labels, and the web site's name in the cross-check texts comes from StoreHosts.
 */
#include "QuorvelCore/Strings/Provenance.h"

#include <fmt/format.h>

#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Provenance {

std::string searches(int64_t n, std::string_view at) {
    // `at` is finished text and may hold one time or several: 1 gives "1 search at 09:00", 2 gives
    // "2 searches at 09:00, 15:00".
    if (n == 1)
        return pick(fmt::format("1 search at {}", at), fmt::format("1 mesure à {}", at));
    return pick(fmt::format("{} searches at {}", n, at), fmt::format("{} mesures à {}", n, at));
}

// There is no space before `results` because that text brings its own separator, and an empty one
// leaves no gap. "France", resultsRead(200) and searches(1, "09:00") give "App Store app search
// (iPhone, France) · 200 results read · 1 search at 09:00".
std::string appStore(std::string_view country, std::string_view results, std::string_view searches) {
    return pick(fmt::format("App Store app search (iPhone, {}){} · {}", country, results, searches),
                fmt::format("Recherche de l'app App Store (iPhone, {}){} · {}", country, results, searches));
}

std::string googlePlay(std::string_view country, std::string_view results, std::string_view searches) {
    return pick(fmt::format("Google Play search (web, {}){} · {}", country, results, searches),
                fmt::format("Recherche Google Play (web, {}){} · {}", country, results, searches));
}

std::string fromNetwork() {
    return pick("Measured by another Keldra user's PC on the same search: yours didn't measure that day.",
                "Mesuré par le PC d'un autre utilisateur d'Keldra sur la même recherche : le tien n'a pas "
                "mesuré ce jour-là.");
}

std::string fromBackup() {
    return pick("Measured by Keldra's server: your PC didn't measure that day.",
                "Mesuré par le serveur d'Keldra : ton PC n'a pas mesuré ce jour-là.");
}

// For a spread whose upper end lies past `cap`, so no exact rank can be given: 45 and 200 read
// "rank from 45 to more than 200". Use range() when both ends are known.
std::string rangeBeyond(int64_t low, int64_t cap) {
    return pick(fmt::format("rank from {} to more than {} depending on the search", low, cap),
                fmt::format("rang de {} à plus de {} selon la mesure", low, cap));
}

std::string range(int64_t low, int64_t high) {
    return pick(fmt::format("rank from {} to {} depending on the search", low, high),
                fmt::format("rang de {} à {} selon la mesure", low, high));
}

// `n` isn't printed; it only selects singular or plural. The final space lets the server names
// follow.
std::string servers(int64_t n) {
    if (n == 1)
        return pick("Apple server: ", "Serveur Apple : ");
    return pick("Apple servers: ", "Serveurs Apple : ");
}

// The 12 is written into both wordings, so they must change together if the comparison covers
// another number of results.
std::string sameOrder() {
    return pick(
        fmt::format("Same order as the {} search for the first 12 ✓", StoreHosts::appStoreWeb),
        fmt::format("Même ordre que la recherche du site {} sur les 12 premiers ✓", StoreHosts::appStoreWeb));
}

std::string differentOrder() {
    return pick(fmt::format("Different order from the {} search ⚠", StoreHosts::appStoreWeb),
                fmt::format("Ordre différent de la recherche du site {} ⚠", StoreHosts::appStoreWeb));
}

// Says that no comparison took place, which must not be confused with the mismatch that
// differentOrder() reports.
std::string noCrossCheck() {
    return pick(fmt::format("No check against {} that day", StoreHosts::appStoreWeb),
                fmt::format("Contrôle avec le site {} impossible ce jour-là", StoreHosts::appStoreWeb));
}

std::string inconclusive(std::string_view detail) {
    return pick(fmt::format("Check inconclusive: {}", detail),
                fmt::format("Contrôle non concluant : {}", detail));
}

std::string resultsRead(int64_t n) {
    return pick(fmt::format(" · {} results read", n), fmt::format(" · {} résultats lus", n));
}

// `n` is the search just counted and `of` the total: 2, 3 and "14:00" give "search 2 of 3 at
// 14:00, provisional".
std::string provisional(int64_t n, int64_t of, std::string_view at) {
    return pick(fmt::format("search {} of {} at {}, provisional", n, of, at),
                fmt::format("mesure {} sur {} à {}, provisoire", n, of, at));
}

std::string namePassed() {
    return pick("Check passed: your app comes up in the top 3 when its name is searched ✓",
                "Contrôle réussi : ton app sort dans les 3 premières quand on cherche son nom ✓");
}

std::string nameFailed() {
    return pick("Check failed: your app no longer comes up in the top 3 when its name is searched ⚠",
                "Contrôle raté : ton app ne sort plus dans les 3 premières quand on cherche son nom ⚠");
}

}  // namespace quorvel::Strings::Provenance
