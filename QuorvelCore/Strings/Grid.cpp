/*
 * Supplies the labels and short explanations of a grid of keywords by country, in English and
 * French. pick() receives the English text first and the French one second, so numbers are already
 * filled into both before one is returned. detail() takes its wording from Strings::Count and
 * joins the two counts with a middle dot.
 */
#include "QuorvelCore/Strings/Grid.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Grid {

std::string title() {
    return pick("Ranks by Keyword and Country", "Positions par mot et par pays");
}

std::string detail(int64_t keywords, int64_t countries) {
    return Count::keywords(keywords) + " · " + Count::countries(countries);
}

std::string keyword() {
    return pick("Keyword", "Mot-clé");
}

// The leading space is part of the text, so it can follow another label directly. The 3 is fixed
// wording; `search` is inserted as given.
std::string provisional(int64_t search) {
    return pick(fmt::format(" (search {} of 3, the day’s result to come)", search),
                fmt::format(" (mesure {} sur 3, résultat du jour à venir)", search));
}

std::string notTrackedInCountry() {
    return pick("not tracked in this country", "pas suivi dans ce pays");
}

std::string notTrackedHere() {
    return pick("not tracked here", "pas suivi ici");
}

std::string notInFirst(int64_t depth) {
    return pick(fmt::format("not in the first {}", depth), fmt::format("absent des {} premiers", depth));
}

std::string storeCorrects() {
    return pick("the store corrects the typed word", "le store corrige le mot tapé");
}

std::string paleProvisional() {
    return pick("pale: provisional", "pâle : provisoire");
}

std::string noMeasureHover() {
    return pick("no measurement, hover for why", "pas de mesure, raison au survol");
}

}  // namespace quorvel::Strings::Grid
