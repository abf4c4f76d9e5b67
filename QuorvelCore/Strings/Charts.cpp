/*
 * Names App Store genres and charts in the user's language and words what the charts card says
 * when there is no place to show. Genre names come from a fixed table searched by id; the
 * remaining texts are pairs resolved by pick. A name answered by chart() is meant to be passed on
 * to notInCharts, which puts it inside its own sentence. The functions hold no state, and the
 * caller decides which explanation fits. The public header only forward-declares ChartKind, so its
 * enumerators come from the header included here.
 */
#include "QuorvelCore/Strings/Charts.h"

#include <fmt/format.h>

#include "QuorvelCore/Records/AppStore/ChartKind.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Charts {

namespace {

// The views point at string literals, which live as long as the program, so a row owns nothing and
// the table can be constexpr.
struct GenreName {
    int64_t id;
    std::string_view en;
    std::string_view fr;
};

// Searched from the top, so the order of rows doesn't affect the result, but an id entered twice
// would answer its first row. A new genre needs one row with both names.
constexpr GenreName genreNames[] = {
    {6000, "Business", "Économie et entreprise"},
    {6001, "Weather", "Météo"},
    {6002, "Utilities", "Utilitaires"},
    {6003, "Travel", "Voyages"},
    {6004, "Sports", "Sports"},
    {6005, "Social Networking", "Réseaux sociaux"},
    {6006, "Reference", "Référence"},
    {6007, "Productivity", "Productivité"},
    {6008, "Photo & Video", "Photo et vidéo"},
    {6009, "News", "Actualités"},
    {6010, "Navigation", "Navigation"},
    {6011, "Music", "Musique"},
    {6012, "Lifestyle", "Style de vie"},
    {6013, "Health & Fitness", "Forme et santé"},
    {6014, "Games", "Jeux"},
    {6015, "Finance", "Finance"},
    {6016, "Entertainment", "Divertissement"},
    {6017, "Education", "Éducation"},
    {6018, "Books", "Livres"},
    {6020, "Medical", "Médecine"},
    {6021, "Magazines & Newspapers", "Magazines et journaux"},
    {6022, "Catalogs", "Catalogues"},
    {6023, "Food & Drink", "Cuisine et boissons"},
    {6024, "Shopping", "Shopping"},
    {6025, "Stickers", "Autocollants"},
    {6026, "Developer Tools", "Outils de développement"},
    {6027, "Graphics & Design", "Graphisme et design"},
};

}  // namespace

// The table wins over `fallback`: 6014 gives "Games" or "Jeux" even when the store sent another
// name. For an id outside it, such as 6019, the store's name is returned as given, whatever the
// language, even if it is empty.
std::string category(int64_t genre, const std::optional<std::string>& fallback) {
    for (const GenreName& name : genreNames) {
        if (name.id == genre)
            return std::string(french() ? name.fr : name.en);
    }
    if (fallback)
        return *fallback;
    return pick("Its category", "Sa catégorie");
}

std::string googlePlay() {
    return pick(
        "Google Play doesn't publish its category charts: Keldra reads them on the App Store only.",
        "Google Play ne publie pas ses classements par catégorie : Keldra ne les lit que sur l'App Store.");
}

std::string mac() {
    return pick(
        "Apple doesn't publish the Mac App Store's category charts: Keldra reads them for the iPhone and the "
        "iPad.",
        "Apple ne publie pas les classements par catégorie du Mac App Store : Keldra les lit pour l'iPhone "
        "et l'iPad.");
}

std::string title() {
    return pick("Category Charts", "Classements de catégorie");
}

std::string help() {
    return pick(
        "Where your app stands in its category's top charts on the App Store, in each country you track: Top "
        "Free (Top Paid for a paid app) and Top Grossing. Read once a day from Apple's public charts, which "
        "list the first 100 apps.",
        "La place de ton app dans les classements de sa catégorie sur l'App Store, dans chaque pays que tu "
        "suis : Top gratuit (Top payant pour une app payante) et Top revenus. Lus une fois par jour dans les "
        "classements publics d'Apple, qui listent les 100 premières apps.");
}

std::string chart(ChartKind kind) {
    switch (kind) {
        case ChartKind::topFree:
            return pick("Top Free", "Top gratuit");
        case ChartKind::topPaid:
            return pick("Top Paid", "Top payant");
        case ChartKind::topGrossing:
            return pick("Top Grossing", "Top revenus");
    }
    // Reached only by a value that matches no enumerator, and needed so that every path returns a
    // text. With no default in the switch, compilers can warn when a new ChartKind has no case.
    return pick("Top Free", "Top gratuit");
}

// `chart` goes into both sentences as it is, so it must already be in the current language.
// Example: "Top Free" and 3 give "Not in the Top Free charts of your 3 countries."; with 1 the
// number is dropped for "your country".
std::string notInCharts(std::string_view chart, int64_t countries) {
    const std::string name(chart);
    if (countries == 1)
        return pick("Not in the " + name + " charts of your country.",
                    "Pas dans les classements " + name + " de ton pays.");
    const std::string n = std::to_string(countries);
    return pick("Not in the " + name + " charts of your " + n + " countries.",
                "Pas dans les classements " + name + " de tes " + n + " pays.");
}

std::string notInChartsHelp() {
    return pick(
        "Apple's charts list the first 100 apps of a category; a few downloads more a day are often what it "
        "takes to enter one in a smaller country.",
        "Les classements d'Apple listent les 100 premières apps d'une catégorie ; dans un petit pays, "
        "quelques téléchargements de plus par jour suffisent souvent pour y entrer.");
}

std::string waiting() {
    return pick(
        "Read once a day after the measurement: the first charts come with the next one.",
        "Lus une fois par jour après la mesure : les premiers classements arrivent avec la prochaine.");
}

// The size comes from the caller, whereas the help texts above state 100 in words of their own. A
// chart with no entries has its own text in emptyChart, as 0 here would read "Not in top 0".
std::string notIn(int64_t listed) {
    return pick(fmt::format("Not in top {}", listed), fmt::format("Hors top {}", listed));
}

std::string emptyChart() {
    return pick("The chart listed no app that day.", "Le classement ne listait aucune app ce jour-là.");
}

// The 28 is part of the text and has to match the number of days the caller shows.
std::string lastDays() {
    return pick("The last 28 days, higher is better", "Les 28 derniers jours, plus haut c'est mieux");
}

}  // namespace quorvel::Strings::Charts
