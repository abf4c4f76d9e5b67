/*
 * Words rank ranges, the reasons a day shows no figure, and dated sentences about listing changes.
 * The change sentences join a subject, a verb and shortDay, and yourChange builds French
 * separately because its possessives and verb must agree with the fields named.
 */
#include "QuorvelCore/Strings/OverviewScale.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::OverviewScale {

std::string topThree() {
    return "Top 3";
}

// The bounds are printed in the order given, without a check: range(4, 10) gives "4 to 10".
std::string range(int64_t a, int64_t b) {
    return pick(fmt::format("{} to {}", a, b), fmt::format("{} à {}", a, b));
}

std::string notRanked() {
    return pick("Not ranked", "Non classés");
}

std::string notInFirst(int64_t n) {
    return pick(fmt::format("no place in the first {}", n), fmt::format("aucune place dans les {} premiers", n));
}

std::string corrected() {
    return pick("the store searched another word", "le store a cherché un autre mot");
}

std::string suspect() {
    return pick("a check failed, so no figure", "un contrôle a échoué, donc pas de chiffre");
}

std::string notMeasured() {
    return pick("not measured that day", "pas mesuré ce jour-là");
}

std::string measuring() {
    return pick("being measured", "en cours de mesure");
}

std::string possessive(ListingField field) {
    switch (field) {
    case ListingField::name:
        return pick("your name", "ton nom");
    case ListingField::subtitle:
        return pick("your subtitle", "ton sous-titre");
    case ListingField::keywords:
        return pick("your keywords", "tes mots-clés");
    case ListingField::version:
        return pick("your version", "ta version");
    case ListingField::promotionalText:
        return pick("your promotional text", "ton texte promotionnel");
    case ListingField::descriptionHash:
        return pick("your description", "ta description");
    case ListingField::screenshotsHash:
        return pick("your screenshots", "tes captures");
    case ListingField::shortDescription:
        return pick("your short description", "ta description courte");
    case ListingField::icon:
        return pick("your icon", "ton icône");
    // These fields have no "your" wording and leave the switch for the plain fieldName below.
    // Naming them instead of using a default lets compiler warnings point out a field added later.
    case ListingField::rating:
    case ListingField::ratingCount:
    case ListingField::installs:
        break;
    }
    return fieldName(field);
}

// fields needs at least one entry, or the sentence has no subject.
std::string yourChange(const std::vector<ListingField>& fields, const Day& day) {
    std::vector<std::string> names;
    // French puts the possessive on each name, since ton, ta and tes follow the noun; English gets
    // a single "your" before the whole list.
    for (ListingField field : fields)
        names.push_back(french() ? possessive(field) : fieldName(field));
    if (!french())
        return upperFirst("your " + list(names)) + " changed, " + shortDay(day);
    // A single field still takes the plural verb when its French noun is plural, as with "tes
    // mots-clés" and "tes captures". The size test also keeps fields[0] from being read on an
    // empty vector.
    const bool plural = fields.size() > 1 ||
                        (fields.size() == 1 && (fields[0] == ListingField::keywords ||
                                                fields[0] == ListingField::screenshotsHash));
    return upperFirst(list(names)) + (plural ? " ont changé, " : " a changé, ") + shortDay(day);
}

// At least one flag has to be true: with both false the last branch still reports a subtitle
// change. The name keeps its own capitals, without upperFirst.
std::string competitorChange(std::string_view name, bool renamed, bool subtitle, const Day& day) {
    std::string what;
    if (renamed && subtitle)
        what = pick(" changed its name and subtitle, ", " a changé de nom et de sous-titre, ");
    else if (renamed)
        what = pick(" renamed, ", " a changé de nom, ");
    else
        what = pick(" changed its subtitle, ", " a changé de sous-titre, ");
    return std::string(name) + what + shortDay(day);
}

}  // namespace quorvel::Strings::OverviewScale
