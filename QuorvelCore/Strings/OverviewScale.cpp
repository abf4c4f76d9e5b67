#include "QuorvelCore/Strings/OverviewScale.h"

#include <fmt/format.h>
#include <cmath>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::OverviewScale {

std::string topTenEngraved() {
    return topTenLine();
}

std::string days(int64_t n) {
    return pick(fmt::format("{} Days", n), fmt::format("{} jours", n));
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
        case ListingField::rating:
        case ListingField::ratingCount:
        case ListingField::installs:
            break;
    }
    return fieldName(field);
}

std::string yourChange(const std::vector<ListingField>& fields, const Day& day) {
    std::vector<std::string> names;
    if (french()) {
        for (ListingField field : fields)
            names.push_back(possessive(field));
        const bool plural =
            fields.size() > 1 || (fields.size() == 1 && (fields.front() == ListingField::keywords ||
                                                         fields.front() == ListingField::screenshotsHash));
        return upperFirst(Strings::list(names)) + (plural ? " ont changé, " : " a changé, ") + shortDay(day);
    }
    for (ListingField field : fields)
        names.push_back(fieldName(field));
    return upperFirst("your " + Strings::list(names)) + " changed, " + shortDay(day);
}

std::string competitorChange(std::string_view name, bool renamed, bool subtitle, const Day& day) {
    const std::string when = shortDay(day);
    if (renamed && subtitle)
        return pick(fmt::format("{} changed its name and subtitle, {}", name, when),
                    fmt::format("{} a changé de nom et de sous-titre, {}", name, when));
    if (renamed)
        return pick(fmt::format("{} renamed, {}", name, when),
                    fmt::format("{} a changé de nom, {}", name, when));
    return pick(fmt::format("{} changed its subtitle, {}", name, when),
                fmt::format("{} a changé de sous-titre, {}", name, when));
}

std::string topThreeLine() {
    return "Top 3";
}

std::string range(int64_t first, int64_t last) {
    return pick(fmt::format("{} to {}", first, last), fmt::format("{} à {}", first, last));
}

std::string notRanked() {
    return pick("Not ranked", "Non classés");
}

std::string notInFirst(int64_t depth) {
    return pick(fmt::format("no place in the first {}", depth),
                fmt::format("aucune place dans les {} premiers", depth));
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

std::string topThree() {
    return topThreeLine();
}

std::string summary(int64_t total, int64_t topTen, int64_t topThree, int64_t ranked, int64_t unranked) {
    const std::string keywords = Count::keywords(total);
    return pick(fmt::format("{}: {} in the top 10, {} of them in the top 3; {} ranked; {} not ranked.",
                            keywords, topTen, topThree, ranked, unranked),
                fmt::format("{} : {} dans le top 10, dont {} dans le top 3 ; {} classés ; {} non classés.",
                            keywords, topTen, topThree, ranked, unranked));
}

std::string title(int64_t n) {
    if (n == 1)
        return pick("Where your keyword stands", "Où en est ton mot-clé");
    return pick(fmt::format("Where your {} keywords stand", n),
                fmt::format("Où en sont tes {} mots-clés", n));
}

std::string allCountries() {
    return pick("All Countries", "Tous les pays");
}

std::string scope(std::string_view country) {
    return pick(
        fmt::format("{}, today. Rank 1 on the left; each line is one keyword.", country),
        fmt::format("{}, aujourd'hui. La 1re place à gauche ; chaque trait est un mot-clé.", country));
}

std::string scopeToday() {
    return pick("Today. Rank 1 on the left; each line is one keyword.",
                "Aujourd'hui. La 1re place à gauche ; chaque trait est un mot-clé.");
}

std::string countryMenu() {
    return pick("Countries shown", "Pays affichés");
}

std::string segmentTab(std::string_view band, int64_t n) {
    return fmt::format("{} · {}", band, n);
}

std::string logarithmic() {
    return pick("Rank, logarithmic scale", "Place, échelle logarithmique");
}

std::string nothingUnranked() {
    return pick("every keyword has a place", "chaque mot-clé a une place");
}

std::string openSegment(std::string_view band, int64_t n) {
    if (n == 1)
        return pick(fmt::format("{}: 1 keyword. Opens it in Keywords.", band),
                    fmt::format("{} : 1 mot-clé. L'ouvre dans Mots-clés.", band));
    return pick(fmt::format("{}: {} keywords. Opens them in Keywords.", band, n),
                fmt::format("{} : {} mots-clés. Les ouvre dans Mots-clés.", band, n));
}

std::string reasonCount(int64_t n, std::string_view reason) {
    return pick(fmt::format("{}: {}", n, reason), fmt::format("{} : {}", n, reason));
}

std::string move(int64_t places) {
    if (places == 0)
        return pick("same as a week ago", "comme il y a une semaine");
    const int64_t size = places < 0 ? -places : places;
    if (places > 0)
        return size == 1 ? pick("up 1 place this week", "1 place gagnée cette semaine")
                         : pick(fmt::format("up {} places this week", size),
                                fmt::format("{} places gagnées cette semaine", size));
    return size == 1 ? pick("down 1 place this week", "1 place perdue cette semaine")
                     : pick(fmt::format("down {} places this week", size),
                            fmt::format("{} places perdues cette semaine", size));
}

std::string needleHelp(std::string_view keyword) {
    return pick(fmt::format("Open “{}”", keyword), fmt::format("Ouvrir « {} »", keyword));
}

std::string andMore(int64_t n) {
    return pick(fmt::format("and {} more", n), fmt::format("et {} autres", n));
}

std::string noKeyword() {
    return pick("No keyword measured yet: the scale fills in with the first measurement.",
                "Aucun mot-clé mesuré pour l'instant : l'échelle se remplit à la première mesure.");
}

std::string topTenEachDay() {
    return pick("In the Top 10, Each Day", "Dans le top 10, chaque jour");
}

std::string topTenLine() {
    return "Top 10";
}

std::string span() {
    return pick("Days shown", "Jours affichés");
}

std::string averagePosition() {
    return pick("Average position", "Position moyenne");
}

std::string events() {
    return pick("Events: your changes and your competitors'",
                "Repères : tes changements et ceux de tes concurrents");
}

std::string hatched() {
    return pick("Hatched: no measurement that day", "Hachuré : pas de mesure ce jour-là");
}

std::string dayReading(std::string_view day, int64_t topTen, int64_t topThree) {
    return pick(fmt::format("{}: {} in the top 10, {} in the top 3", day, topTen, topThree),
                fmt::format("{} : {} dans le top 10, {} dans le top 3", day, topTen, topThree));
}

std::string dayGap(std::string_view day) {
    return pick(fmt::format("{}: no measurement that day", day),
                fmt::format("{} : pas de mesure ce jour-là", day));
}

std::string dayWaiting(std::string_view day) {
    return pick(fmt::format("{}: not measured yet", day), fmt::format("{} : pas encore mesuré", day));
}

std::string measuredSince(std::string_view day) {
    return pick(fmt::format("Measured since {}", day), fmt::format("Mesuré depuis le {}", day));
}

std::string chartSummary(int64_t days, int64_t start, int64_t end) {
    return pick(
        fmt::format("Keywords in the top 10 over {} days: {} at the start, {} at the end.", days, start, end),
        fmt::format("Mots-clés dans le top 10 sur {} jours : {} au début, {} à la fin.", days, start, end));
}

std::string noDayYet() {
    return pick("The days draw in from the first measurement.",
                "Les jours se dessinent dès la première mesure.");
}

std::string rating() {
    return pick("Rating", "Note");
}

std::string weeks(int64_t n) {
    return pick(fmt::format("{} weeks", n), fmt::format("{} semaines", n));
}

std::string outOfFive() {
    return "/5";
}

std::string keptSince(const Day& day) {
    return pick(fmt::format("Kept since {}", shortDay(day)),
                fmt::format("Gardée depuis le {}", shortDay(day)));
}

std::string ratingMove(double rating, int64_t digits) {
    if (rating == 0)
        return pick("same", "inchangée");
    const std::string size = decimal(std::fabs(rating), static_cast<int>(digits));
    if (rating > 0)
        return pick("up " + size, "+" + size);
    return pick("down " + size, "-" + size);
}

std::string competitorRating(std::string_view name, std::string_view rating) {
    return pick(fmt::format("{} {}, dashed", name, rating),
                fmt::format("{} {}, en pointillés", name, rating));
}

std::string newRatingsEachWeek() {
    return pick("New ratings each week", "Nouvelles notes chaque semaine");
}

std::string weekBar(int64_t n, std::string_view week) {
    if (n == 1)
        return pick(fmt::format("1 new rating, week of {}", week),
                    fmt::format("1 nouvelle note, semaine du {}", week));
    return pick(fmt::format("{} new ratings, week of {}", n, week),
                fmt::format("{} nouvelles notes, semaine du {}", n, week));
}

std::string ratingSummary(std::string_view rating, std::string_view country) {
    return pick(fmt::format("Rating {} out of 5 in {}, each day for 12 weeks; new ratings each week as bars.",
                            rating, country),
                fmt::format("Note de {} sur 5 en {}, chaque jour sur 12 semaines ; les nouvelles notes de "
                            "chaque semaine en barres.",
                            rating, country));
}

std::string ratingIn(std::string_view country) {
    return pick(fmt::format("in {}, where you have the most", country),
                fmt::format("en {}, là où tu en as le plus", country));
}

std::string chartTitle(std::string_view category, std::string_view chart) {
    return fmt::format("{}, {}", category, chart);
}

std::string chartScope(std::string_view country, int64_t days) {
    return pick(fmt::format("{}, {} days", country, days), fmt::format("{}, {} jours", country, days));
}

std::string placesMove(int64_t places) {
    if (places == 0)
        return pick("same as a week ago", "comme il y a une semaine");
    const int64_t size = places < 0 ? -places : places;
    if (places > 0)
        return size == 1 ? pick("up 1 place", "1 place gagnée")
                         : pick(fmt::format("up {} places", size), fmt::format("{} places gagnées", size));
    return size == 1 ? pick("down 1 place", "1 place perdue")
                     : pick(fmt::format("down {} places", size), fmt::format("{} places perdues", size));
}

std::string chartSummary(std::string_view title, int64_t first, int64_t last) {
    return pick(fmt::format("{}: from {} to {} in 28 days.", title, first, last),
                fmt::format("{} : de {} à {} en 28 jours.", title, first, last));
}

std::string notListedThatDay() {
    return pick("Not in the chart that day", "Pas dans le classement ce jour-là");
}

std::string downloadsDetail(int64_t percent) {
    const std::string signedPercent = fmt::format("{}{}", percent < 0 ? "" : "+", percent);
    return pick(signedPercent + "% vs the 30 days before", signedPercent + " % sur les 30 jours d'avant");
}

std::string lastThirtyDays() {
    return pick("last 30 days", "30 derniers jours");
}

std::string store() {
    return "Store";
}

}  // namespace quorvel::Strings::OverviewScale
