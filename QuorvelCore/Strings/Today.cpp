/*
 * Turns numbers and ready-made names into the short texts of an app's daily overview, with English
 * as the first argument of pick() and French as the second. The functions hold no state and check
 * nothing: they word what the caller has already established, such as who is ahead or which
 * measurement failed. Where a count changes the grammar, exactly 1 takes its own sentence and
 * other values, zero included, take the plural. Days and countries arrive as finished text and go
 * in unchanged.
 */
#include "QuorvelCore/Strings/Today.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Today {

std::string listingReadWaits() {
    return pick("Ranks are measured as usual; only reading the listings waits until tomorrow.",
                "Les positions sont mesurées normalement ; seule la relecture des fiches attend demain.");
}

std::string movesAfterFirst() {
    return pick("Moves will show after the first measurements.",
                "Les mouvements apparaîtront après les premières mesures.");
}

std::string twoDaysNeeded() {
    return pick("Two measured days are needed to compare: the first comparison comes tomorrow.",
                "Il faut deux journées mesurées pour comparer : la première comparaison arrive demain.");
}

std::string toWatch() {
    return pick("To Watch", "À surveiller");
}

std::string overtake(std::string_view name, int64_t rank, std::string_view keyword,
                     std::string_view country) {
    // The views are copied into strings because a string_view can't be joined to a std::string
    // with +.
    const std::string who(name);
    // The same rank text serves both languages, so the suffix must already fit the current
    // language before pick() chooses the sentence.
    const std::string place = std::to_string(rank) + ordinalSuffix(rank);
    const std::string word(keyword);
    const std::string where(country);
    return pick(who + " is " + place + " for “" + word + "” (" + where + ")",
                who + " est " + place + " sur « " + word + " » (" + where + ")");
}

// Takes the distance between the two ranks, not a rank: a rival at 4 with the app at 7 is 3 places
// ahead. With the app out of the results there is no distance to give, and aheadWhileAbsent() has
// the wording for that.
std::string placesAhead(int64_t places) {
    if (places == 1)
        return pick("1 place ahead of you.", "1 place devant toi.");
    const std::string n = std::to_string(places);
    return pick(n + " places ahead of you.", n + " places devant toi.");
}

std::string aheadWhileAbsent() {
    return pick("Ahead of you; you’re not in the results.", "Devant toi, absent des résultats.");
}

std::string itsSubtitle(std::string_view subtitle) {
    return pick(fmt::format(" Its subtitle: “{}”.", subtitle),
                fmt::format(" Son sous-titre : « {} ».", subtitle));
}

std::string correction(std::string_view typed, std::string_view searched) {
    return pick(fmt::format("“{}” becomes “{}”", typed, searched),
                fmt::format("« {} » devient « {} »", typed, searched));
}

// The countries open the sentence, so the text passed in must read well at the start of a line.
std::string correctionDetail(std::string_view countries) {
    return pick(fmt::format("{}: the store searches for a word other than the one typed.", countries),
                fmt::format("{} : le store cherche un autre mot que celui tapé.", countries));
}

std::string sinceYesterday() {
    return pick(" At least since yesterday.", " Depuis au moins hier.");
}

std::string newToday() {
    return pick(" New today.", " Nouveau aujourd'hui.");
}

// The day is joined differently in each language: after a comma in English, after "du" in French.
// It must therefore come without a preposition of its own.
std::string experiment(std::string_view field, std::string_view country, std::string_view day) {
    return pick(fmt::format("Experiment: {} {}, {}", field, country, day),
                fmt::format("Expérience : {} {} du {}", field, country, day));
}

// A full sentence with a capital and a full stop, unlike Verdict::pending(), which gives the same
// news as a lower-case fragment.
std::string verdictOn(std::string_view day) {
    return pick(fmt::format("Verdict on {}.", day), fmt::format("Verdict le {}.", day));
}

std::string noMeasureSinceChange() {
    return pick(" No measurement after the change yet.", " Pas encore de mesure après le changement.");
}

// The three counts are printed in the order up, same, down, so 3, 5 and 1 give "▲ on 3, = on 5, ▼
// on 1". All three have the same type, so the compiler won't notice if a caller swaps them.
std::string soFar(int64_t up, int64_t same, int64_t down) {
    return pick(fmt::format(" So far: ▲ on {}, = on {}, ▼ on {}.", up, same, down),
                fmt::format(" Pour l'instant : ▲ sur {}, = sur {}, ▼ sur {}.", up, same, down));
}

std::string failedYesterday(int64_t count) {
    if (count == 1)
        return pick("1 measurement failed yesterday", "1 mesure a échoué hier");
    const std::string n = std::to_string(count);
    return pick(n + " measurements failed yesterday", n + " mesures ont échoué hier");
}

std::string reasonOnHover() {
    return pick("Hover over the grid’s hatched cells to see why.",
                "La raison est au survol des cases hachurées de la grille.");
}

// This text and hostBlocked() both tell the user that measuring resumes tomorrow. The promise is
// fixed wording, so it has to change along with the retry delay.
std::string formatChanged() {
    return pick(
        "Keldra couldn’t read its answers: this store’s measurements resume tomorrow, with nothing made up "
        "until then.",
        "Keldra n'a pas su lire ses réponses : les mesures de ce store reprennent demain, sans rien inventer "
        "d'ici là.");
}

std::string hostBlocked() {
    return pick("The store refused too many searches: Keldra resumes tomorrow rather than insist.",
                "Le store a refusé trop de recherches : Keldra reprend demain plutôt que d'insister.");
}

std::string daysMissing() {
    return pick("The PC was off or offline on those days: the grid shows them hatched.",
                "Le PC était éteint ou hors ligne ces jours-là : la grille les montre hachurés.");
}

std::string canaryFailed() {
    return pick("A check failed: this country’s ranks are marked suspect today.",
                "Un contrôle a échoué : les positions de ce pays sont marquées douteuses aujourd'hui.");
}

std::string appNotFound() {
    return pick("The store no longer finds this app in this country.",
                "Le store ne trouve plus cette app dans ce pays.");
}

std::string byCountry() {
    return pick("By Country", "Par pays");
}

std::string inTheTop10() {
    return pick("in the top 10", "dans le top 10");
}

// The count within the top 10 comes before the total: 4 and 20 read "4 of 20 keywords". Both
// languages use the arguments in that order.
std::string countryHelp(std::string_view country, int64_t inTop10, int64_t total) {
    return pick(fmt::format("{}: {} of {} keywords in the top 10", country, inTop10, total),
                fmt::format("{} : {} mots dans le top 10 sur {}", country, inTop10, total));
}

std::string whoIsAhead() {
    return pick("Who’s Ahead of You", "Qui te devance");
}

std::string whoIsAheadDetail() {
    return pick("on your keywords, today’s top 10", "sur tes mots-clés, top 10 du jour");
}

std::string noOneAhead() {
    return pick("No one ahead of you", "Personne devant toi");
}

// One text covers two situations, an app that leads everywhere and an app with no top 10 stored,
// so the caller needn't tell them apart.
std::string noOneAheadDetail() {
    return pick("Your app leads every top 10 measured, or no top 10 is kept yet.",
                "Ton app est en tête de chaque top 10 mesuré, ou aucun top 10 n'est encore gardé.");
}

std::string keywordsAhead(int64_t count) {
    if (count == 1)
        return pick("keyword ahead", "mot devant");
    return pick("keywords ahead", "mots devant");
}

std::string follow() {
    return pick("Follow", "Suivre");
}

std::string following() {
    return pick("Following", "Suivi");
}

std::string followHelp(std::string_view name) {
    return pick(
        fmt::format("Follow {} as a competitor: measured in your keywords’ searches, with no search more.",
                    name),
        fmt::format(
            "Suivre {} en concurrent : mesuré dans les recherches de tes mots-clés, sans recherche de plus.",
            name));
}

std::string followingHelp() {
    // The page's name is fetched from its own title text, so the instruction still matches if that
    // page is renamed.
    const std::string page = Apps::title();
    return pick("Followed: measured in your keywords’ searches. Remove it in " + page + ".",
                "Suivi : mesuré dans les recherches de tes mots-clés. Retire-le dans « " + page + " ».");
}

// The second argument counts the searches the competitor will be measured in, not its keywords or
// ranks. The name is copied to a string so that + can join it.
std::string followed(std::string_view name, int64_t searches) {
    const std::string who(name);
    if (searches == 1)
        return pick(who + " followed: measured in 1 of your searches from today.",
                    who + " suivi : mesuré dans 1 de tes recherches dès aujourd'hui.");
    const std::string n = std::to_string(searches);
    return pick(who + " followed: measured in " + n + " of your searches from today.",
                who + " suivi : mesuré dans " + n + " de tes recherches dès aujourd'hui.");
}

// The best rank is written as a bare number, without an ordinal suffix, and the countries as one
// finished list. For example 3 keywords, rank 2 and "France" give "ahead of you on 3 keywords,
// best rank 2. Countries: France."
std::string rivalHelp(std::string_view name, int64_t keywords, int64_t bestRank, std::string_view countries) {
    const std::string who(name);
    const std::string best = std::to_string(bestRank);
    const std::string where(countries);
    if (keywords == 1)
        return pick(who + ": ahead of you on 1 keyword, best rank " + best + ". Countries: " + where + ".",
                    who + " : devant toi sur 1 mot, meilleur rang " + best + ". Pays : " + where + ".");
    const std::string n = std::to_string(keywords);
    return pick(
        who + ": ahead of you on " + n + " keywords, best rank " + best + ". Countries: " + where + ".",
        who + " : devant toi sur " + n + " mots, meilleur rang " + best + ". Pays : " + where + ".");
}

std::string top10Help() {
    return pick("Keywords where your app comes up in the first 10 results.",
                "Mots-clés où ton app sort parmi les 10 premiers résultats.");
}

// Only the upper end varies. The 11 is written into both sentences because top10Help() stops at
// 10, so moving that limit means editing both functions.
std::string top50Help(int64_t upper) {
    const std::string last = std::to_string(upper) + ordinalSuffix(upper);
    return pick("Keywords where your app comes up between 11th and " + last + ".",
                "Mots-clés où ton app sort entre la 11e et la " + last + " place.");
}

// Starting at 51 fits top50Help() only when that one is called with 50; with another limit the two
// texts would leave a gap or overlap.
std::string beyondHelp(int64_t upper) {
    const std::string last = std::to_string(upper) + ordinalSuffix(upper);
    return pick("Keywords where your app comes up between 51st and " + last + ".",
                "Mots-clés où ton app sort entre la 51e et la " + last + " place.");
}

// The depth is the number of results looked at, so the text claims absence from those results
// only, not from the store.
std::string absentHelp(int64_t depth) {
    return pick(fmt::format("Keywords where your app isn’t in the first {} results.", depth),
                fmt::format("Mots-clés où ton app n'apparaît pas dans les {} premiers résultats.", depth));
}

// Each language has its own misspelling as the example, because a typing error in one means little
// in the other. Neither is a translation to be aligned with the other.
std::string correctedHelp() {
    return pick(
        "Keywords the store replaces with another word: it searches “calendar” when someone types "
        "“calender”.",
        "Mots-clés que le store remplace par un autre mot : il cherche « calendrier » quand on tape « "
        "calandrier ».");
}

// Takes the size of the move as a positive number. The direction is in the words, so a drop of 3
// goes to lost() as 3; passing -3 here would print "up -3".
std::string gained(int64_t places) {
    if (places == 1)
        return pick("up 1 in 7 days", "gagne 1 place en 7 jours");
    const std::string n = std::to_string(places);
    return pick("up " + n + " in 7 days", "gagne " + n + " places en 7 jours");
}

std::string lost(int64_t places) {
    if (places == 1)
        return pick("down 1 in 7 days", "perd 1 place en 7 jours");
    const std::string n = std::to_string(places);
    return pick("down " + n + " in 7 days", "perd " + n + " places en 7 jours");
}

}  // namespace quorvel::Strings::Today
