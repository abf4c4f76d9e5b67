#include "QuorvelCore/Strings/Coherence.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Coherence {

std::string noneRanked() {
    return pick("No average position: none of your keywords is ranked today",
                "Pas de position moyenne : aucun de tes mots-clés n'est classé aujourd'hui");
}

std::string noWeekBefore() {
    return pick("nothing ranked a week ago to compare with",
                "rien de classé il y a une semaine pour comparer");
}

std::string positionsFor(std::string_view name, Store store) {
    const std::string tail = std::string(name) + ", " + std::string(displayName(store));
    return pick("Positions for " + tail, "Positions pour " + tail);
}

std::string followRunElsewhere(std::string_view name, int64_t done, int64_t of) {
    return pick(fmt::format("Still adding the competitors found for {}: {} of {}. Try again once it ends.",
                            name, done, of),
                fmt::format("Les concurrents trouvés pour {} sont encore en cours d'ajout : {} sur {}. "
                            "Réessaie une fois fini.",
                            name, done, of));
}

std::string archiveBusy(std::string_view name) {
    return pick(fmt::format("The Internet Archive is still being read for {}: one app at a time, at its "
                            "pace. Try again once it ends.",
                            name),
                fmt::format("L'Internet Archive est encore lu pour {} : une app à la fois, à son rythme. "
                            "Réessaie une fois fini.",
                            name));
}

std::string proposalUnderWay(std::string_view name) {
    return pick(
        fmt::format("A proposal for {} is on its way: try again once it is in.", name),
        fmt::format("Une proposition pour {} est en route : réessaie une fois qu'elle est là.", name));
}

std::string competitorOf(std::string_view name) {
    return pick(fmt::format("competitor of {}", name), fmt::format("concurrent de {}", name));
}

std::string notNearYourApps() {
    return pick("followed, not seen near any of your apps", "suivi, jamais vu près de tes apps");
}

std::string aboutApp(std::string_view name, std::string_view text) {
    return pick(fmt::format("{}: {}", name, text), fmt::format("{} : {}", name, text));
}

}  // namespace quorvel::Strings::Coherence
