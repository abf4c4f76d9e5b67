/*
 * Turns what went wrong while measuring into one finished sentence in the interface language.
 * Names, days and country lists are first rendered to text by the shared helpers, then joined into
 * an English and a French sentence from which pick() takes one. Where the number of items changes
 * the grammar, the function branches before it builds the sentence. Nothing is stored or sent from
 * here.
 */
#include "QuorvelCore/Strings/Failures.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel::Strings {

std::string formatChanged(std::string_view host) {
    // Copied into a string because a string_view can't be joined to a literal with +.
    const std::string h(host);
    return pick(h + " changed its format: measuring stopped for today.",
                h + " a changé de format : mesures arrêtées pour aujourd'hui.");
}

std::string hostBlocked(std::string_view host) {
    const std::string h(host);
    return pick(h + " is refusing measurements: stopped for today.",
                h + " refuse les mesures : arrêtées pour aujourd'hui.");
}

std::string listingUnreadable(std::string_view source) {
    const std::string s(source);
    return pick(s + " can no longer be read: listings are not read again today; measuring goes on.",
                s + " ne se lit plus : les fiches ne sont plus relues aujourd'hui, les mesures continuent.");
}

std::string appNotFound(std::string_view name, Store store, const std::vector<std::string>& countries) {
    // Work from this list and not from `countries`: codes FR, US, FR leave two entries, so the
    // count and the names agree.
    const std::vector<std::string> distinct = ReadModels::sortedCountries(countries);
    const std::string app(name);
    const std::string where = storeName(store);
    if (distinct.size() == 1) {
        const std::string country = countryName(distinct.front());
        return pick(app + " can’t be found on " + where + " (" + country + ").",
                    app + " est introuvable sur " + where + " (" + country + ").");
    }
    std::string names;
    for (const std::string& code : distinct) {
        // The separator goes before each name but the first, which leaves no trailing comma.
        // Unlike list(), no "and" precedes the last name.
        if (!names.empty())
            names += ", ";
        names += countryName(code);
    }
    const std::string k = fmt::format("{}", distinct.size());
    return pick(app + " can’t be found on " + where + " in " + k + " countries: " + names + ".",
                app + " est introuvable sur " + where + " dans " + k + " pays : " + names + ".");
}

std::string canaryFailed(Store store, std::string_view country, std::string_view kind) {
    const std::string at = place(store, country);
    // Exact, case-sensitive match; any other text falls through to the own-name sentence below.
    // This wording names the App Store whatever `store` holds.
    if (kind == "crosscheck") {
        return pick("Suspect measurements on " + at +
                        ": the App Store app and Apple’s website don’t give the same order.",
                    "Mesures douteuses sur " + at +
                        " : la recherche de l'app et celle du site ne donnent pas le même ordre.");
    }
    return pick(
        "Suspect measurements on " + at + ": your app is no longer in the top 3 for its own name.",
        "Mesures douteuses sur " + at + " : ton app n'est plus dans les 3 premières sur son propre nom.");
}

// Chooses between three sentences: nothing filled, all missing days filled, or only some.
// `missing` needs at least one day, since dayList() returns an empty text for none.
std::string daysMissing(const std::vector<Day>& missing, const std::vector<Day>& filled) {
    const std::string when = dayList(missing);
    if (filled.empty()) {
        return pick("No measurement " + when + ": the PC was not running.",
                    "Aucune mesure " + when + " : le PC ne tournait pas.");
    }
    // Compared as sets, so order and repeats don't matter: 4, 3, 3 March equals 3, 4 March. A
    // plain vector comparison would send that case to the partial sentence.
    if (std::set<Day>(filled.begin(), filled.end()) == std::set<Day>(missing.begin(), missing.end())) {
        return pick("The PC didn’t measure " + when + ": the Keldra network filled them where it could.",
                    "Le PC n'a pas mesuré " + when + " : le réseau Keldra les a remplis autant qu'il a pu.");
    }
    // French can reuse dayList() for the filled days because its "le" before each day also fits
    // after "a rempli". This is why the choice is made with french() here and not with pick().
    if (french()) {
        return "Le PC n'a pas mesuré " + when + " : le réseau Keldra a rempli " + dayList(filled) +
               " autant qu'il a pu.";
    }
    // English names the filled days without the "on " of dayList: they follow "filled".
    std::vector<Day> sorted = filled;
    // `filled` is const and may come in any order, so a copy is sorted, as dayList() does for the
    // missing days. With 3 and 4 March missing and only the 4th filled, the text runs "on 3 March
    // and 4 March: the Keldra network filled 4 March".
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> names;
    for (const Day& day : sorted)
        names.push_back(format(day, "d MMMM"));
    return "The PC didn’t measure " + when + ": the Keldra network filled " + list(names) +
           " where it could.";
}

std::string measuresFailed(int64_t count, const Day& day) {
    const std::string date = format(day, "d MMMM");
    if (count == 1)
        return pick("1 measurement failed on " + date + ".", "1 mesure a échoué le " + date + ".");
    // Zero takes this plural form as well. In French the verb changes with the noun ("a échoué",
    // "ont échoué"), so the whole sentence is swapped and not just a suffix.
    const std::string n = fmt::format("{}", count);
    return pick(n + " measurements failed on " + date + ".", n + " mesures ont échoué le " + date + ".");
}

}  // namespace quorvel::Strings
