/*
 * Explains an estimated keyword popularity, from a short marker beside the number to a full
 * account of how it was reached. explanation is the main path: it joins the store's suggestion (or
 * the lack of one), the rule, the source with its date and, for two stores, a pointer to Apple's
 * own figure. The rule's numbers are read from PopularityEstimate, so those sentences follow its
 * constants. Short texts go through pick, while the paragraphs of the longer account that vary
 * test french() and build a single language.
 */
#include "QuorvelCore/Strings/Estimate.h"

#include <fmt/format.h>

#include <vector>

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Estimate {

namespace {

// Gives plain digits without thousands separators, the same in both languages.
std::string number(int64_t value) {
    return std::to_string(value);
}

}  // namespace

// The languages are built apart because plural, ordinal and spacing all differ. With 3 letters and
// place 2 the French ends " : 3 lettres, 2e suggestion."; with 1 and 1 it ends " : 1 lettre, 1re
// suggestion." The letter count is printed as given, not counted from the typed text, so the
// caller must keep the two in step.
std::string suggested(std::string_view phrase, Store store, std::string_view typed, int64_t letters,
                      int64_t place) {
    const std::string who = storeSubject(store);
    const std::string what = Strings::quoted(phrase);
    const std::string after = Strings::quoted(typed);
    if (french()) {
        const std::string count = letters == 1 ? " : 1 lettre, " : " : " + number(letters) + " lettres, ";
        const std::string rank = place == 1 ? "1re" : number(place) + "e";
        return who + " a proposé " + what + " après " + after + count + rank + " suggestion.";
    }
    const std::string count = letters == 1 ? ": 1 letter, " : ": " + number(letters) + " letters, ";
    return who + " suggested " + what + " after " + after + count + number(place) + ordinalSuffix(place) +
           " suggestion.";
}

std::string neverSuggested(std::string_view phrase, Store store) {
    const std::string who = storeSubject(store);
    const std::string what = Strings::quoted(phrase);
    // The same constant closes formula(), so the figure shown here and the one in the rule can't
    // drift apart.
    const std::string lowest = number(PopularityEstimate::neverSuggested);
    if (french())
        return who + " n'a jamais proposé " + what + ", même tapé en entier : " + lowest + ", le plus bas.";
    return who + " never suggested " + what + ", even typed whole: " + lowest + ", the lowest.";
}

// The numbers follow the constants but the shape of the rule is fixed in the sentences. As worded,
// three letters and second place cost two letter steps and one place step off the first figure,
// and the result is raised to the floor if it falls below. A rule with another shape needs both
// sentences rewritten.
std::string formula() {
    const std::string first = number(PopularityEstimate::firstSuggestion);
    const std::string letter = number(PopularityEstimate::perLetter);
    const std::string place = number(PopularityEstimate::perPlace);
    const std::string floor = number(PopularityEstimate::suggestedFloor);
    const std::string never = number(PopularityEstimate::neverSuggested);
    if (french())
        return "Moins il faut de lettres et plus il sort haut, plus on le cherche : " + first +
               " pour la première suggestion dès la première lettre, moins " + letter +
               " par lettre de plus et " + place + " par place plus bas ; au moins " + floor +
               " une fois proposé, " + never + " s'il ne l'est jamais.";
    return "The fewer letters it takes and the higher it comes, the more people search it: " + first +
           " for the first suggestion after one letter, minus " + letter + " for each letter more and " +
           place + " for each place lower; at least " + floor + " once suggested, " + never +
           " when never suggested.";
}

std::string source(Store store, const Day& day) {
    const std::string where = storeName(store);
    // Day and month without the year, as in "5 March"; the sentence adds that the figure is worked
    // out again each week.
    const std::string shown = format(day, "d MMMM");
    if (isApple(store) && french())
        return "Une estimation tirée des suggestions de " + where + ", pas le chiffre d'Apple. Calculée le " +
               shown + " ; de nouveau chaque semaine.";
    if (isApple(store))
        return "An estimate from " + where + "’s suggestions, not Apple’s figure. Worked out on " + shown +
               "; again each week.";
    // From here on the text names Google Play outright, so a store that is neither Apple's nor
    // Google's would need a branch of its own.
    if (french())
        return "Une estimation tirée des suggestions de " + where +
               " : Google Play ne publie aucun chiffre. Calculée le " + shown +
               " ; de nouveau chaque semaine.";
    return "An estimate from " + where +
           "’s suggestions: Google Play publishes no figure of its own. Worked out on " + shown +
           "; again each week.";
}

std::string applesOwn() {
    return pick("Apple’s own figure comes with Apple Ads, connected in Settings.",
                "Le chiffre d'Apple vient avec Apple Ads, à connecter dans Réglages.");
}

std::string inText(int64_t value) {
    return pick(fmt::format("popularity ~{} (estimate)", value),
                fmt::format("popularité ~{} (estimation)", value));
}

std::string word() {
    return pick("estimate", "estimation");
}

// Written for each estimated row of the keyword table: its paragraphs format only the language shown.
std::string explanation(const PopularityEstimate& estimate, std::string_view phrase, Store store) {
    std::vector<std::string> paragraphs;
    // All three values must be present, since the sentence uses each of them. If one is missing,
    // the keyword is presented as never suggested.
    if (estimate.letters && estimate.place && estimate.typed)
        paragraphs.push_back(suggested(phrase, store, *estimate.typed, *estimate.letters, *estimate.place));
    else
        paragraphs.push_back(neverSuggested(phrase, store));
    paragraphs.push_back(formula());
    paragraphs.push_back(source(store, estimate.day));
    // The Mac is left out although it is an Apple store: columnHelp says Apple gives no figure for
    // the Mac App Store, so connecting Apple Ads would not bring one.
    if (store == Store::appStore || store == Store::iPad)
        paragraphs.push_back(applesOwn());
    std::string text;
    for (const std::string& paragraph : paragraphs) {
        // The separator goes in front of each paragraph but the first, so the text neither starts
        // nor ends with blank lines.
        if (!text.empty())
            text += "\n\n";
        text += paragraph;
    }
    return text;
}

// iPhone and iPad share a text, the Mac explains why it has no figure, and Google Play leaves the
// switch for the last return. The ranges, such as 5 to 95, are written into the sentences rather
// than read from PopularityEstimate as in formula(), so a change to the constants must be carried
// over here by hand.
std::string columnHelp(Store store) {
    switch (store) {
        case Store::appStore:
        case Store::iPad:
            return pick(
                "How often people search this keyword. Apple’s figure, from 5 to 100, once Apple Ads is "
                "connected "
                "in Settings (or imported from Astro); otherwise Keldra estimates it from the App Store’s "
                "suggestions, marked “~ · estimate”, with how it was worked out under the pointer.",
                "À quel point on cherche ce mot-clé. Le chiffre d'Apple, de 5 à 100, une fois Apple Ads "
                "connecté "
                "dans Réglages (ou importé d'Astro) ; sinon Keldra l'estime d'après les suggestions de l'App "
                "Store, "
                "marqué « ~ · estimation », avec son calcul sous le pointeur.");
        case Store::mac:
            return pick(
                "How often people search this keyword: Apple gives no figure for the Mac App Store, and its "
                "suggestions aren’t read, so Keldra has none to show here.",
                "À quel point on cherche ce mot-clé : Apple ne donne aucun chiffre pour le Mac App Store, et "
                "ses "
                "suggestions ne sont pas lues, donc Keldra n'en a pas à montrer ici.");
        case Store::googlePlay:
            break;
    }
    return pick(
        "How often people search this keyword, estimated from Google Play’s suggestions, from 5 to 95, "
        "marked “~ · "
        "estimate”, with how it was worked out under the pointer. Google Play publishes no figure of its "
        "own.",
        "À quel point on cherche ce mot-clé, estimé d'après les suggestions de Google Play, de 5 à 95, "
        "marqué « ~ · "
        "estimation », avec son calcul sous le pointeur. Google Play ne publie aucun chiffre.");
}

std::string notYet() {
    return pick(
        "Not estimated yet: Keldra estimates it from the store’s suggestions once a week, after the day’s "
        "measurement.",
        "Pas encore estimée : Keldra l'estime d'après les suggestions du store une fois par semaine, après "
        "la mesure du jour.");
}

std::string notYetShort() {
    return pick("Not estimated yet", "Pas encore estimée");
}

std::string estimating() {
    return pick("Estimating…", "Estimation…");
}

std::string hint() {
    return pick(
        "These popularities are estimated from the App Store’s suggestions. Connect Apple Ads for Apple’s "
        "own figure: Keldra only reads it, it never spends.",
        "Ces popularités sont estimées d'après les suggestions de l'App Store. Connecte Apple Ads pour le "
        "chiffre d'Apple : Keldra ne fait que lire, il ne dépense jamais.");
}

// The shortened form of inText for a chip: 42 gives "pop. ~42 (estimate)".
std::string chip(int64_t value) {
    return pick(fmt::format("pop. ~{} (estimate)", value), fmt::format("pop. ~{} (estimation)", value));
}

// Starts with a separator, so it is meant to be appended to other text, not shown alone.
std::string chipHelp(int64_t value) {
    return pick(fmt::format(" · popularity ~{}, an estimate", value),
                fmt::format(" · popularité ~{}, une estimation", value));
}

// Explains the "~" that inText, chip and chipHelp put before the number and that columnHelp
// quotes; a new marker has to be changed in all of them.
std::string chipNote() {
    return pick(
        "“~” marks a popularity estimated from the store’s suggestions, not Apple’s figure.",
        "« ~ » marque une popularité estimée d'après les suggestions du store, pas le chiffre d'Apple.");
}

}  // namespace quorvel::Strings::Estimate
