/*
 * Words the competitors page: why an app is suggested, the buttons that follow one or several, and
 * how a bulk follow ended. A suggestion's reason is put together by why(), which joins overlap()
 * and ahead(). A bulk follow ends in one of several texts: followedMany when the run got through
 * its list, the cut functions when something broke it off, and stopped for a plain stop. The
 * functions keep no state and don't check that counts agree, so callers must pass consistent
 * numbers.
 */
#include "QuorvelCore/Strings/Competitors.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Competitors {

// `count` is how many keywords have the app in their top 10, `searched` how many were searched and
// `total` how many are tracked. Until all are searched, the sentence speaks only of those
// searched: 3, 5, 8 gives "3 of the 5 keywords searched", while 3, 8, 8 gives "3 of your 8
// keywords".
std::string overlap(int64_t count, int64_t searched, int64_t total) {
    if (searched < total) {
        // `count` isn't read here or in the single-keyword case below, so both texts hold only if
        // the app is in that one top 10.
        if (searched == 1)
            return pick("In the top 10 for the keyword searched", "Dans le top 10 du mot-clé cherché");
        const std::string c = std::to_string(count);
        const std::string s = std::to_string(searched);
        return pick("In the top 10 for " + c + " of the " + s + " keywords searched",
                    "Dans le top 10 de " + c + " des " + s + " mots-clés cherchés");
    }
    // Tested before the "all" case, which would otherwise read "all 1 of your keywords".
    if (total == 1)
        return pick("In the top 10 for your keyword", "Dans le top 10 de ton mot-clé");
    const std::string t = std::to_string(total);
    if (count == total)
        return pick("In the top 10 for all " + t + " of your keywords",
                    "Dans le top 10 de tes " + t + " mots-clés");
    const std::string c = std::to_string(count);
    return pick("In the top 10 for " + c + " of your " + t + " keywords",
                "Dans le top 10 de " + c + " de tes " + t + " mots-clés");
}

// `of` is the number of keywords on which the app was found, not the number tracked. Examples: 0
// of 4 gives "never ahead of you", 1 of 1 "ahead of you", 4 of 4 "ahead of you on each", and 2 of
// 4 "ahead of you on 2".
std::string ahead(int64_t ahead, int64_t of) {
    // Comes before the equality test so that 0 of 0 reads "never" and not "on each".
    if (ahead == 0)
        return pick("never ahead of you", "jamais devant toi");
    if (ahead == of) {
        if (ahead == 1)
            return pick("ahead of you", "devant toi");
        return pick("ahead of you on each", "devant toi sur chacun");
    }
    const std::string n = std::to_string(ahead);
    return pick("ahead of you on " + n, "devant toi sur " + n);
}

// `before` is measured against `keywords`, so it must not exceed it. Example: 3, 2, 8, 8 gives "In
// the top 10 for 3 of your 8 keywords · ahead of you on 2".
std::string why(int64_t keywords, int64_t before, int64_t searched, int64_t total) {
    return overlap(keywords, searched, total) + " · " + ahead(before, keywords);
}

// The day is inserted as given, so it must already be written in the user's language.
std::string measuredOn(std::string_view day) {
    return pick(fmt::format("Measured on {}", day), fmt::format("Mesuré le {}", day));
}

std::string pageLead() {
    return pick(
        "The apps that show before yours on your keywords, found in the top 10s you measure. Follow one to "
        "see its position next to yours every day: it costs no extra search.",
        "Les apps qui passent devant la tienne sur tes mots-clés, trouvées dans les top 10 que tu mesures. "
        "Suis-en une pour voir sa place à côté de la tienne chaque jour : ça ne coûte aucune recherche de "
        "plus.");
}

std::string nothingMeasured() {
    return pick("No top 10 measured yet for these keywords: they come with the first measurement.",
                "Aucun top 10 mesuré pour ces mots-clés : ils arrivent avec la première mesure.");
}

std::string noKeyword() {
    return pick(
        "This app tracks no keyword on this store yet: add some in Find Keywords.",
        "Cette app ne suit encore aucun mot-clé sur ce store : ajoutes-en dans « Trouver des mots ».");
}

std::string alone() {
    return pick("No other app in the top 10s measured for your keywords.",
                "Aucune autre app dans les top 10 mesurés pour tes mots-clés.");
}

std::string notInTheList() {
    return pick("Not in the list? Add it by its store link in Apps and Keywords.",
                "Absent de la liste ? Ajoute-le par son lien dans « Apps et mots-clés ».");
}

std::string addByLink() {
    return pick("Add by Link", "Ajouter par lien");
}

// Meant for a count of at least 1, since zero has no wording of its own. topFollowed is the
// matching label once they are followed and splits its cases the same way.
std::string followTop(int64_t count) {
    if (count == 1)
        return pick("Follow the First", "Suivre le premier");
    const std::string n = std::to_string(count);
    return pick("Follow the Top " + n, "Suivre les " + n + " premiers");
}

std::string topFollowed(int64_t count) {
    if (count == 1)
        return pick("First Followed", "Premier suivi");
    const std::string n = std::to_string(count);
    return pick("Top " + n + " Followed", n + " premiers suivis");
}

// Expects at least one name. front() is read only when there is exactly one; longer lists are
// joined into one text by list() and preceded by their number.
std::string followTopHelp(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return pick("The app that comes up most on your keywords: " + names.front() + ".",
                    "L'app qui sort le plus sur tes mots-clés : " + names.front() + ".");
    const std::string n = std::to_string(names.size());
    const std::string all = list(names);
    return pick("The " + n + " that come up most on your keywords: " + all + ".",
                "Les " + n + " qui sortent le plus sur tes mots-clés : " + all + ".");
}

std::string followAll(int64_t count) {
    return pick(fmt::format("Follow All {}", count), fmt::format("Tout suivre ({})", count));
}

std::string allFollowed() {
    return pick("All Followed", "Tous suivis");
}

// The text promises that each app counted is in the top 10 of at least two keywords. That filter
// is applied by the caller, so `count` must leave out apps found on a single keyword.
std::string followAllHelp(int64_t count) {
    return pick(fmt::format("The {} apps of this list in the top 10 of at least two of your keywords, each "
                            "measured in your searches with no search more. One that comes up on a single "
                            "keyword stays out: follow it by hand if it's a competitor.",
                            count),
                fmt::format("Les {} apps de cette liste dans le top 10 d'au moins deux de tes mots-clés, "
                            "chacune mesurée dans tes recherches sans recherche de plus. Celle qui ne sort "
                            "que sur un mot reste à part : suis-la à la main si c'est un concurrent.",
                            count));
}

// Covers three outcomes: everything followed, some missing for a known reason, and some missing
// with no reason given, which is worded as a failed read on the store. Example: 4 of 5 without a
// reason gives "4 of 5 competitors followed; 1 couldn't be read on its store."
std::string followedMany(int64_t followed, int64_t of, const std::optional<std::string>& why) {
    // `followed` must not exceed `of`, or a negative number would appear in the sentence.
    const int64_t missing = of - followed;
    const std::string f = std::to_string(followed);
    // Here singular and plural depend on `followed`; in the partial outcomes below they depend on
    // `missing`.
    if (missing == 0) {
        if (followed == 1)
            return pick("1 competitor followed: measured in your searches from today.",
                        "1 concurrent suivi : mesuré dans tes recherches dès aujourd'hui.");
        return pick(f + " competitors followed: measured in your searches from today.",
                    f + " concurrents suivis : mesurés dans tes recherches dès aujourd'hui.");
    }
    const std::string o = std::to_string(of);
    const std::string m = std::to_string(missing);
    // One reason stands for all the missing apps. It is placed mid-sentence and a full stop is
    // added, so it should come without one.
    if (why) {
        if (missing == 1)
            return pick(f + " of " + o + " competitors followed; 1 couldn’t be added: " + *why + ".",
                        f + " concurrents suivis sur " + o + " ; 1 n'a pas pu être ajouté : " + *why + ".");
        return pick(
            f + " of " + o + " competitors followed; " + m + " couldn’t be added: " + *why + ".",
            f + " concurrents suivis sur " + o + " ; " + m + " n'ont pas pu être ajoutés : " + *why + ".");
    }
    if (missing == 1)
        return pick(f + " of " + o + " competitors followed; 1 couldn't be read on its store.",
                    f + " concurrents suivis sur " + o + " ; 1 n'a pas pu être lu sur son store.");
    return pick(f + " of " + o + " competitors followed; " + m + " couldn't be read on their store.",
                f + " concurrents suivis sur " + o + " ; " + m + " n'ont pas pu être lus sur leur store.");
}

// Names the button by its label, so the wording must follow followAll if that changes, in both
// languages. The counts stand without a noun, so 1 needs no separate sentence; the same goes for
// cutSlowDown and cut.
std::string cutOffline(int64_t followed, int64_t of) {
    return pick(
        fmt::format(
            "No connection: stopped after {} of {}. Press Follow All again once the PC is back online.",
            followed, of),
        fmt::format("Pas de connexion : arrêt après {} sur {}. Appuie de nouveau sur « Tout suivre » une "
                    "fois le PC reconnecté.",
                    followed, of));
}

std::string cutSlowDown(int64_t followed, int64_t of) {
    return pick(
        fmt::format(
            "The store asked to slow down: stopped after {} of {}. Press Follow All again in a few minutes.",
            followed, of),
        fmt::format("Le store a demandé de ralentir : arrêt après {} sur {}. Appuie de nouveau sur « Tout "
                    "suivre » dans quelques minutes.",
                    followed, of));
}

// For causes other than the two above. Nothing is added after `why`, so unlike the reason in
// followedMany it must bring its own full stop.
std::string cut(int64_t followed, int64_t of, std::string_view why) {
    return pick(fmt::format("Stopped after {} of {}: {}", followed, of, why),
                fmt::format("Arrêt après {} sur {} : {}", followed, of, why));
}

// Gives only what was followed before the stop, without the total that the cut texts show.
std::string stopped(int64_t followed) {
    if (followed == 1)
        return pick("Stopped: 1 competitor followed.", "Arrêté : 1 concurrent suivi.");
    const std::string n = std::to_string(followed);
    return pick("Stopped: " + n + " competitors followed.", "Arrêté : " + n + " concurrents suivis.");
}

std::string appsFound(int64_t count) {
    if (count == 1)
        return pick("1 app found", "1 app trouvée");
    const std::string n = std::to_string(count);
    return pick(n + " apps found", n + " apps trouvées");
}

// Rank and place are built once and put into both sentences, so this relies on ordinalSuffix,
// quoted and countryName answering in the same language that pick chooses.
std::string best(const BestPlace& place) {
    const std::string rank = std::to_string(place.rank) + ordinalSuffix(place.rank);
    const std::string where = Strings::quoted(place.keyword) + " (" + countryName(place.country) + ")";
    return pick("Best rank: " + rank + " for " + where, "Meilleur rang : " + rank + " sur " + where);
}

}  // namespace quorvel::Strings::Competitors
