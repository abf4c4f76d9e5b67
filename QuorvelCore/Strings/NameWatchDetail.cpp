/*
 * Supplies the texts of the page behind a name watch alert: its title and explanation, the dated
 * search results, the 14-day chart with its legend and summary, and where the user was told. Most
 * are single pairs given to pick; since(), searched(), standing() and told() choose or assemble
 * their sentence from what is known. The window of 14 days and the limit of the top 5 are written
 * into several texts, so a change to either must be made in all of them.
 */
#include "QuorvelCore/Strings/NameWatchDetail.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::NameWatchDetail {

std::string back(std::string_view name) {
    return pick(fmt::format("{}, Overview", name), fmt::format("{}, Vue d'ensemble", name));
}

// With a term the title quotes it; without one it speaks of the app's name in general. The
// quotation marks are written into each language's text here.
std::string title(std::string_view name, const std::optional<std::string>& term) {
    if (term)
        return pick(fmt::format("{} now shows up when people search “{}”", name, *term),
                    fmt::format("{} apparaît maintenant quand on cherche « {} »", name, *term));
    return pick(fmt::format("{} now shows up when people search your app’s name", name),
                fmt::format("{} apparaît maintenant quand on cherche le nom de ton app", name));
}

std::string since(const Day& day, const std::vector<std::string>& countries) {
    const std::string when = format(day, "EEEE d MMMM");
    // Ends the sentence after the date, as there would be nothing to put after the colon.
    if (countries.empty())
        return pick(fmt::format("On your name since {}.", when),
                    fmt::format("Sur ton nom depuis le {}.", when));
    std::vector<std::string> names;
    // Codes become names in the order given, and nothing removes duplicates.
    for (const std::string& code : countries)
        names.push_back(countryName(code));
    return pick(fmt::format("On your name since {}: {}.", when, Strings::list(names)),
                fmt::format("Sur ton nom depuis le {} : {}.", when, Strings::list(names)));
}

// The explanation depends on whether the store has a keyword field: Google Play has none, while
// every other store value gets the text about Apple's hidden one.
std::string why(Store store) {
    if (store == Store::googlePlay)
        return pick(
            "Google Play has no keyword field: an app that starts showing up on your name may have put it in "
            "its title or its descriptions, which its listing shows.",
            "Google Play n'a pas de champ de mots-clés : une app qui commence à apparaître sur ton nom l'a "
            "peut-être mis dans son titre ou ses descriptions, que sa fiche montre.");
    return pick(
        "Apple keeps every app’s keyword field hidden, so an app that starts showing up on your name is the "
        "closest sign that it is aiming for it.",
        "Apple cache le champ de mots-clés de chaque app : une app qui commence à apparaître sur ton nom est "
        "le signe le plus proche qu'elle le vise.");
}

std::string follow(std::string_view name) {
    return pick(fmt::format("Follow {}", name), fmt::format("Suivre {}", name));
}

std::string seeListing() {
    return pick("See Its Listing", "Voir sa fiche");
}

std::string seeListingHelp() {
    return pick("Its page on the store, in the country it showed up in first.",
                "Sa page sur le store, dans le pays où elle est apparue en premier.");
}

std::string dismiss() {
    return pick("Dismiss", "Masquer");
}

// The week is only stated here; the rule that brings an alert back has to agree with it.
std::string dismissHelp() {
    return pick(
        "Hides this alert from To Watch. If this app starts showing up on your name again after a week away, "
        "the alert comes back.",
        "Retire cette alerte de À surveiller. Si cette app se remet à apparaître sur ton nom après une "
        "semaine d'absence, l'alerte revient.");
}

std::string dismissed() {
    return pick("Hidden from To Watch.", "Retirée de À surveiller.");
}

std::string you() {
    return pick("You", "Ton app");
}

std::string newSince(const Day& day) {
    return pick(fmt::format("New since {}", shortDay(day)),
                fmt::format("Nouveau depuis le {}", shortDay(day)));
}

// `today` comes from the caller, so the wording agrees with the day the rest of the page uses. The
// time is added only for today and yesterday; for an older day `at` is ignored.
std::string searched(const Day& on, const Day& today, const std::optional<std::string>& at) {
    if (on == today)
        return at ? pick("Searched today at " + *at, "Cherché aujourd'hui à " + *at)
                  : pick("Searched today", "Cherché aujourd'hui");
    // Steps back through the calendar, so months are crossed correctly: with today 1 May, 30 April
    // is "yesterday".
    if (on == today.adding(-1, Calendar::current()))
        return at ? pick("Searched yesterday at " + *at, "Cherché hier à " + *at)
                  : pick("Searched yesterday", "Cherché hier");
    // Also takes a day later than `today`.
    const std::string day = format(on, "d MMMM");
    return pick("Searched on " + day, "Cherché le " + day);
}

std::string notThereNow(std::string_view name) {
    return pick(fmt::format("{} isn’t in these results any more.", name),
                fmt::format("{} n'est plus dans ces résultats.", name));
}

std::string noRatings() {
    return pick("No ratings read", "Aucune note lue");
}

std::string chartTitle() {
    return pick("On your name, last 14 days", "Sur ton nom, 14 derniers jours");
}

std::string notInTopFive() {
    return pick("hatched: not in the top 5", "hachuré : pas dans le top 5");
}

std::string notSearched() {
    return pick("blank: not searched that day", "vide : pas de recherche ce jour-là");
}

// The rank is printed as an ordinal, with the suffix worked out from the number.
std::string firstSeen(const Day& day, int64_t rank) {
    return pick(fmt::format("{}: first seen, {}{}", shortDay(day), rank, ordinalSuffix(rank)),
                fmt::format("{} : vu pour la première fois, {}{}", shortDay(day), rank, ordinalSuffix(rank)));
}

// Joins up to three parts with commas. With inTop 9, best 2, out 3 and unsearched 2, the English
// for Foo is "Foo: in the top 5 on 9 of 14 days (best 2nd), out of it on 3, no search on 2."
std::string standing(std::string_view name, int64_t inTop, std::optional<int64_t> best, int64_t out,
                     int64_t unsearched) {
    const bool fr = french();
    std::vector<std::string> parts;
    // `best`, not inTop, decides between the two openings, and it has to be set before it is
    // dereferenced in the other branch.
    if (!best)
        parts.push_back(fr ? fmt::format("{} : jamais dans le top 5 en 14 jours", name)
                           : fmt::format("{}: never in the top 5 in 14 days", name));
    else
        parts.push_back(fr ? fmt::format("{} : dans le top 5 sur {} des 14 jours (au mieux {}{})", name,
                                         inTop, *best, ordinalSuffix(*best))
                           : fmt::format("{}: in the top 5 on {} of 14 days (best {}{})", name, inTop, *best,
                                         ordinalSuffix(*best)));
    // Skipped when there is no best rank, because "never in the top 5" already covers those days.
    // A count of 0 is left out too.
    if (best && out > 0)
        parts.push_back(fr ? fmt::format("hors du top 5 sur {}", out) : fmt::format("out of it on {}", out));
    // Kept even after "never in the top 5", since days without a search limit what that claim
    // proves.
    if (unsearched > 0)
        parts.push_back(fr ? fmt::format("sans recherche sur {}", unsearched)
                           : fmt::format("no search on {}", unsearched));
    std::string text;
    // The separator goes before each part except the first, so no comma is left before the final
    // stop.
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text + ".";
}

// Two yes-or-no facts give four texts. To Watch is named in all of them; summarySent sets the
// summary in the past or the future, and `outside` adds the place it is also sent to.
std::string told(bool summarySent, const std::optional<std::string>& outside) {
    if (!summarySent) {
        if (outside)
            return pick(
                fmt::format("You were told in To Watch. The day’s summary will say it too and will be "
                            "sent to {}.",
                            *outside),
                fmt::format("Signalé dans À surveiller. Le résumé du jour le dira aussi et sera envoyé "
                            "à {}.",
                            *outside));
        return pick("You were told in To Watch. The day’s summary will say it too.",
                    "Signalé dans À surveiller. Le résumé du jour le dira aussi.");
    }
    if (outside)
        return pick(
            fmt::format("You were told in To Watch and in the day’s summary, also sent to {}.", *outside),
            fmt::format("Signalé dans À surveiller et dans le résumé du jour, envoyé aussi à {}.", *outside));
    return pick("You were told in To Watch and in the day’s summary.",
                "Signalé dans À surveiller et dans le résumé du jour.");
}

std::string alertSettings() {
    return pick("Alert Settings", "Réglages des alertes");
}

// Stands in for the chart's story when there are no days to tell of, so it points to the next
// search instead of claiming the app was absent.
std::string nothingKept() {
    return pick(
        "Nothing kept on your name for this app in the last 14 days: the next daily search will say where it "
        "stands.",
        "Rien de gardé sur ton nom pour cette app ces 14 derniers jours : la prochaine recherche du jour "
        "dira où elle en est.");
}

}  // namespace quorvel::Strings::NameWatchDetail
