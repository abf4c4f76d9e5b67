/*
 * Writes the alert that another app has appeared in searches for the user's app name. alert()
 * counts the places and the different search terms among them, then uses the shortest sentence
 * that loses nothing: one place, one term in several countries, or several terms. on() and you()
 * supply the store and the user's own rank for these sentences. The pieces are joined in the same
 * order in both languages, with pick called on the connecting words only.
 */
#include "QuorvelCore/Strings/NameWatch.h"

#include <algorithm>

#include <fmt/format.h>

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::NameWatch {

namespace {

using Place = NameWatchPlace;

// fmt's plain "{}" ignores the locale, so 1200 stays "1200" with no separator.
std::string digits(int64_t n) {
    return fmt::format("{}", n);
}

}  // namespace

std::string on(Store store) {
    if (store == Store::iPad)
        return pick("the App Store on iPad", "l'App Store sur iPad");
    return storeName(store);
}

std::string you(std::optional<int64_t> rank) {
    if (rank)
        return pick("you are #", "ton app est #") + digits(*rank);
    return pick("you are not in the results", "ton app n'est pas dans les résultats");
}

std::string alert(std::string_view name, Store store, const std::vector<Place>& places) {
    const std::string quotedName = Strings::quoted(name);
    const std::string where = on(store);

    std::vector<std::string> terms;
    // Keeps each term once, in order of appearance; the comparison is exact, so a difference in
    // case makes two terms.
    for (const Place& place : places)
        if (std::find(terms.begin(), terms.end(), place.term) == terms.end())
            terms.push_back(place.term);

    if (places.size() == 1) {
        const Place& place = places.front();
        // Starts inside the bracket that the return below opens: " (" and then, say, "France): #4,
        // you are #2."
        const std::string tail = countryName(place.country) + pick("): #", ") : #") + digits(place.rank) +
                                 ", " + you(place.yourRank) + ".";
        return quotedName +
               pick(" now shows up when people search ", " apparaît maintenant quand on cherche ") +
               Strings::quoted(place.term) + pick(" on ", " sur ") + where + " (" + tail;
    }

    std::vector<std::string> parts;
    // Several places but one term: the term is said once up front, and each part holds only the
    // country and the ranks, as in "France #4 (you are #2)".
    if (terms.size() == 1) {
        for (const Place& place : places)
            parts.push_back(countryName(place.country) + " #" + digits(place.rank) + " (" +
                            you(place.yourRank) + ")");
        return quotedName +
               pick(" now shows up when people search ", " apparaît maintenant quand on cherche ") +
               Strings::quoted(terms.front()) + pick(" on ", " sur ") + where + pick(": ", " : ") +
               list(parts) + ".";
    }

    // The terms differ, so each part carries its own and the opening speaks of "your app's name"
    // instead.
    for (const Place& place : places)
        parts.push_back(countryName(place.country) + " #" + digits(place.rank) + pick(" on ", " sur ") +
                        Strings::quoted(place.term) + " (" + you(place.yourRank) + ")");
    return quotedName +
           pick(" now shows up when people search your app\u2019s name on ",
                " apparaît maintenant quand on cherche le nom de ton app sur ") +
           where + pick(": ", " : ") + list(parts) + ".";
}

}  // namespace quorvel::Strings::NameWatch
