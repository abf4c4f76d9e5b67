/*
 * Words what a followed competitor changed in its store listing, in English and French, for the
 * alert and for the pages that list the changes. The alert is put together from small pieces:
 * its() or pieceLabel() names the field, values() sets the old value against the new, and places()
 * tells where. The remaining functions give headings, counts and the sentences shown when there is
 * nothing to list. Nothing is stored, and the field and the store decide the wording, above all
 * for the name, which Google Play calls a title.
 */
#include "QuorvelCore/Strings/RivalChanges.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::RivalChanges {

namespace {

// Holds its own spaces, so values() adds none around it.
constexpr std::string_view arrow = " \u2192 ";

// Plain digits whatever the locale, because "{}" in fmt applies no grouping: 1234 stays "1234".
std::string digits(int64_t n) {
    return fmt::format("{}", n);
}

// The field inside the several-changes message: Google Play calls the name a title.
std::string pieceLabel(ListingField field, Store store) {
    if (field == ListingField::name && store == Store::googlePlay)
        return pick("title", "titre");
    // These labels stand in the middle of a sentence, so they aren't capitalised as the headings
    // from label() are.
    return fieldName(field);
}

// Each side goes through text() with the same field, so an absent value still shows. A version
// that goes from 1.2 to 1.3 reads "1.2 → 1.3", and a subtitle added where there was none starts
// with "(empty)".
std::string values(const RivalChange& change) {
    return text(change.before, change.field) + std::string(arrow) + text(change.after, change.field);
}

}  // namespace

std::string its(ListingField field, Store store) {
    switch (field) {
        case ListingField::shortDescription:
            return pick("its short description", "sa description courte");
        case ListingField::subtitle:
            return pick("its subtitle", "son sous-titre");
        case ListingField::name:
            if (store == Store::googlePlay)
                return pick("its title", "son titre");
            return pick("its name", "son nom");
        // Fields without a phrase of their own, such as the icon or the version, fall back to the
        // listing as a whole. A field added to the enum lands here without a warning.
        default:
            return pick("its listing", "sa fiche");
    }
}

std::string places(const std::vector<std::string>& countries) {
    // Keeps the sentence short: three codes are still named, four become a count. The codes are
    // counted as given, so a duplicate counts twice.
    if (countries.size() >= 4)
        return Count::countries(static_cast<int64_t>(countries.size()));
    std::vector<std::string> names;
    names.reserve(countries.size());
    for (const std::string& code : countries)
        names.push_back(countryName(code));
    return list(names);
}

std::string text(const std::optional<std::string>& value, ListingField field) {
    // Tested before the version case, so an empty version also reads "(empty)" instead of leaving
    // a gap beside the arrow.
    if (!value || value->empty())
        return pick("(empty)", "(vide)");
    if (field == ListingField::version)
        return *value;
    return Strings::quoted(*value);
}

std::string alert(std::string_view name, Store store, const std::vector<RivalChange>& changes) {
    // Copied because a string_view can't be joined to a string with "+" here.
    const std::string who(name);
    const std::string where = storeName(store);
    // A single change gets a sentence that names its field, with the countries before the values.
    // In the list form below, the countries close each piece instead, since they can differ from
    // one change to the next.
    if (changes.size() == 1) {
        const RivalChange& change = changes.front();
        const std::string what = its(change.field, store);
        const std::string countries = places(change.countries);
        return pick(
            who + " changed " + what + " on " + where + " (" + countries + "): " + values(change) + ".",
            who + " a changé " + what + " sur " + where + " (" + countries + ") : " + values(change) + ".");
    }
    // French puts a space before the semicolon. Names and subtitles may contain commas, so a
    // semicolon keeps the pieces apart.
    const std::string separator = pick("; ", " ; ");
    std::string pieces;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (i > 0)
            pieces += separator;
        const RivalChange& change = changes[i];
        // A title and a version change give "title “A” → “B” (France); version 1.2 → 1.3 (4
        // countries)", in the order of the vector.
        pieces +=
            pieceLabel(change.field, store) + " " + values(change) + " (" + places(change.countries) + ")";
    }
    return pick(who + " changed its listing on " + where + ": " + pieces + ".",
                who + " a changé sa fiche sur " + where + " : " + pieces + ".");
}

std::string title() {
    return pick("Recent Changes", "Changements récents");
}

std::string span(int64_t count) {
    // Only 1 is singular. The opening words are the same for every count, so they are picked
    // separately and joined below.
    const std::string followed = count == 1 ? pick("1 app followed", "1 app suivie")
                                            : digits(count) + pick(" apps followed", " apps suivies");
    return pick("Last 30 days · ", "30 derniers jours · ") + followed;
}

std::string noneFollowed() {
    return pick(
        "Follow a competitor to see what it changes in its listing: its name, subtitle, icon, version. Its "
        "listing is then read every day in the countries you track.",
        "Suis un concurrent pour voir ce qu'il change dans sa fiche : son nom, son sous-titre, son icône, sa "
        "version. Sa fiche est alors lue chaque jour dans les pays que tu suis.");
}

std::string quiet(int64_t count) {
    // With one app the text says "Its listing" and leaves the number out; other counts name the
    // number and use the plural. The text for a page with no followed competitor is
    // noneFollowed().
    if (count == 1) {
        return pick(
            "No change in the last 30 days. Its listing is read every day in the countries you track.",
            "Aucun changement ces 30 derniers jours. Sa fiche est lue chaque jour dans les pays que tu "
            "suis.");
    }
    const std::string n = digits(count);
    return pick("No change in the last 30 days among the " + n +
                    " apps you follow. Their listings are read every day in the countries you track.",
                "Aucun changement ces 30 derniers jours chez les " + n +
                    " apps que tu suis. Leurs fiches sont lues chaque jour dans les pays que tu suis.");
}

std::string byApp() {
    return pick("Each App\u2019s History", "L'historique de chaque app");
}

// Zero has its own wording, "no change", instead of a "0 changes" built from the plural.
std::string count(int64_t count) {
    if (count == 0)
        return pick("no change in 30 days", "aucun changement en 30 jours");
    if (count == 1)
        return pick("1 change in 30 days", "1 changement en 30 jours");
    const std::string n = digits(count);
    return pick(n + " changes in 30 days", n + " changements en 30 jours");
}

std::string openHelp(std::string_view name) {
    const std::string who(name);
    return pick("Everything " + who + " changed in its listing, day by day.",
                "Tout ce que " + who + " a changé dans sa fiche, jour par jour.");
}

// Like pieceLabel(), but capitalised to stand alone as a heading. The switch has no default, so a
// compiler can warn when a new field isn't listed.
std::string label(ListingField field, Store store) {
    switch (field) {
        case ListingField::name:
            if (store == Store::googlePlay)
                return pick("Title", "Titre");
            return pick("Name", "Nom");
        case ListingField::subtitle:
            return pick("Subtitle", "Sous-titre");
        case ListingField::keywords:
            return pick("Keywords", "Mots-clés");
        case ListingField::version:
            return "Version";
        case ListingField::promotionalText:
            return pick("Promotional Text", "Texte promotionnel");
        // The field holds a digest, but the heading names what the user knows: the description.
        // The word is the same in both languages, so pick() isn't needed.
        case ListingField::descriptionHash:
            return "Description";
        case ListingField::screenshotsHash:
            return pick("Screenshots", "Captures d'écran");
        case ListingField::shortDescription:
            return pick("Short Description", "Description courte");
        case ListingField::icon:
            return pick("Icon", "Icône");
        // Figures rather than listing texts: they have no special wording and take the general
        // field name, with its first letter raised.
        case ListingField::rating:
        case ListingField::ratingCount:
        case ListingField::installs:
            return upperFirst(fieldName(field));
    }
    return upperFirst(fieldName(field));
}

std::string without(ListingField field) {
    switch (field) {
        case ListingField::screenshotsHash:
            return pick("New screenshots.", "De nouvelles captures d'écran.");
        case ListingField::icon:
            return pick("A new icon.", "Une nouvelle icône.");
        // Worded for the description: the French "Réécrite" is feminine to agree with it. Another
        // field kept as a digest would need a case of its own, as the screenshots have.
        default:
            return pick("Rewritten: the store shows only the new text.",
                        "Réécrite : le store ne montre que le nouveau texte.");
    }
}

std::string historyEyebrow(Store store) {
    return pick("Listing History · ", "Historique de la fiche · ") + std::string(displayName(store));
}

std::string reading(Day since, const std::vector<std::string>& countries) {
    const std::string day = format(since, "d MMMM");
    // Without countries the parentheses are dropped altogether, so places() is called only with at
    // least one code.
    if (countries.empty())
        return pick("Read every day since " + day + ".", "Lue chaque jour depuis le " + day + ".");
    const std::string where = places(countries);
    return pick("Read every day since " + day + " (" + where + ").",
                "Lue chaque jour depuis le " + day + " (" + where + ").");
}

std::string notReadYet() {
    return pick("Not read yet: its listing is read with the next measurement.",
                "Pas encore lue : sa fiche est lue à la prochaine mesure.");
}

std::string nothingSince(Day day) {
    // The day is written without its year, as in reading(), so the two lines show the same date
    // alike.
    const std::string shown = format(day, "d MMMM");
    return pick("No change seen since " + shown + ".", "Aucun changement vu depuis le " + shown + ".");
}

std::string nothingYet() {
    return pick("No change seen yet.", "Aucun changement vu pour l'instant.");
}

std::string done() {
    return pick("Done", "Terminé");
}

// The path ends with the heading that title() returns, "Recent Changes" or "Changements récents".
// Renaming that heading means changing it here too.
std::string alertDetail() {
    return pick(
        "The words of a name or subtitle move ranks: keep an eye on your keywords. Every change is in "
        "Competitors \u203A Recent Changes.",
        "Les mots d'un nom ou d'un sous-titre font bouger les positions : garde un œil sur tes mots-clés. "
        "Chaque changement est dans Concurrents \u203A Changements récents.");
}

}  // namespace quorvel::Strings::RivalChanges
