/*
 * Words the day's measurement seal in English and French from counts, a clock text or a store name
 * that the caller has already worked out. Each function hands both wordings to pick, which gives
 * back one, and keeps nothing between calls. Where a count changes the noun, exactly 1 has its own
 * wording and other values, 0 included, take the plural.
 */
#include "QuorvelCore/Strings/Seal.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Seal {

std::string noMissingDay() {
    return pick("no missing day", "aucun jour manquant");
}

std::string missingDays(int64_t count) {
    // The singular literal carries its own 1, so nothing is formatted here. 0 falls through to "0
    // missing days in 7 days"; noMissingDay holds the wording without a number.
    if (count == 1)
        return pick("1 missing day in 7 days", "1 jour manquant en 7 jours");
    return pick(fmt::format("{} missing days in 7 days", count),
                fmt::format("{} jours manquants en 7 jours", count));
}

std::string complete(std::string_view at) {
    return pick(fmt::format("Measurement complete at {}", at), fmt::format("Mesure complète à {}", at));
}

std::string searches(int64_t count) {
    const std::string number = grouped(count);
    if (count == 1)
        return pick(number + " search today", number + " recherche aujourd'hui");
    return pick(number + " searches today", number + " recherches aujourd'hui");
}

std::string checks(int64_t count) {
    if (count == 1)
        return pick("1 check passed", "1 contrôle réussi");
    return pick(fmt::format("{} checks passed", count), fmt::format("{} contrôles réussis", count));
}

// The number is followed by no noun that would change with it, so 1 needs no branch.
std::string measuring(int64_t waiting) {
    return pick(fmt::format("Measuring · {} waiting", waiting),
                fmt::format("Mesure en cours · {} en attente", waiting));
}

std::string failures(int64_t count) {
    if (count == 1)
        return pick("1 failure", "1 échec");
    return pick(fmt::format("{} failures", count), fmt::format("{} échecs", count));
}

std::string suspect() {
    return pick("Suspect measurement", "Mesure douteuse");
}

std::string unreadablePages() {
    return pick("returns unreadable pages", "renvoie des pages illisibles");
}

std::string blocksSearches() {
    return pick("blocks searches", "bloque les recherches");
}

std::string stoppedAnswering() {
    return pick("stopped answering", "ne répond plus");
}

// The second argument is a predicate that follows the store's name, as unreadablePages,
// blocksSearches and stoppedAnswering word it: "Google Play" with the last gives "Measuring
// stopped · Google Play stopped answering · resumes tomorrow".
std::string interrupted(std::string_view store, std::string_view what) {
    return pick(fmt::format("Measuring stopped · {} {} · resumes tomorrow", store, what),
                fmt::format("Mesure interrompue · {} {} · reprise demain", store, what));
}

std::string noMeasureYet() {
    return pick("No measurement yet today", "Pas encore de mesure aujourd'hui");
}

}  // namespace quorvel::Strings::Seal
