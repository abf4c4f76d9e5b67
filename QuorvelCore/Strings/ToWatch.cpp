/*
 * Builds the sentences for a competitor's listing changes, plus a few fixed labels, in English or
 * French. rivalChange() says what changed, and rivalWhere() says where and when. The overload that
 * takes changes only gathers their countries, then hands over to the one that takes country names,
 * so the day wording lives in one place. No state is kept between calls.
 */
#include "QuorvelCore/Strings/ToWatch.h"

#include "QuorvelCore/Strings/RivalChanges.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

#include <fmt/format.h>

namespace quorvel::Strings::ToWatch {

// Days are compared as calendar days, so with today at 1 March the last day of February reads as
// yesterday. A day that is neither, even a later one, is written as day and month without its
// year.
std::string rivalWhere(const std::vector<std::string>& countries, const Day& day, const Day& today) {
    std::string when;
    if (day == today)
        when = pick("today", "aujourd'hui");
    else if (day == today.adding(-1, Calendar::current()))
        when = pick("yesterday", "hier");
    else
        when = format(day, "d MMMM");
    const std::string places = RivalChanges::places(countries);
    return pick(fmt::format("{}, {}. Every change: Competitors › Recent Changes.", places, when),
                fmt::format("{}, {}. Chaque changement : Concurrents › Changements récents.", places, when));
}

std::string new_() {
    return pick("New", "Nouveau");
}

std::string nameWatchDetail() {
    return pick("Not in the top 5 the week before.", "Pas dans le top 5 la semaine d'avant.");
}

std::string opensItsPage() {
    return pick("Opens where it shows up and since when.", "Ouvre où elle apparaît et depuis quand.");
}

// Expects at least one change: an empty list takes the several-changes form and leaves nothing
// after the colon.
std::string rivalChange(std::string_view name, Store store, const std::vector<RivalChange>& changes) {
    const bool fr = french();
    if (changes.size() == 1) {
        const RivalChange& change = changes.front();
        const std::string its = RivalChanges::its(change.field, store);
        const std::string before = RivalChanges::text(change.before, change.field);
        const std::string after = RivalChanges::text(change.after, change.field);
        return fr ? fmt::format("{} a changé {} : {} → {}", name, its, before, after)
                  : fmt::format("{} changed {}: {} → {}", name, its, before, after);
    }
    std::string parts;
    for (const RivalChange& change : changes) {
        // Google Play's name field is labelled title here; other fields, and the name on another
        // store, use the general field name.
        const std::string label = store == Store::googlePlay && change.field == ListingField::name
                                      ? pick("title", "titre")
                                      : fieldName(change.field);
        // The separator goes in front of the second and later entries, so none trails at the end.
        // French puts a space before the semicolon.
        if (!parts.empty())
            parts += fr ? " ; " : "; ";
        parts += label + " " + RivalChanges::text(change.before, change.field) + " → " +
                 RivalChanges::text(change.after, change.field);
    }
    return fr ? fmt::format("{} a changé sa fiche : {}", name, parts)
              : fmt::format("{} changed its listing: {}", name, parts);
}

std::string rivalWhere(const std::vector<RivalChange>& changes, const Day& day, const Day& today) {
    std::vector<std::string> countries;
    // Repeats stay in at this step: two changes seen in the same country add it twice. Order, and
    // any merging, is left to sortedCountries().
    for (const RivalChange& change : changes)
        countries.insert(countries.end(), change.countries.begin(), change.countries.end());
    return rivalWhere(ReadModels::sortedCountries(countries), day, today);
}

}  // namespace quorvel::Strings::ToWatch
