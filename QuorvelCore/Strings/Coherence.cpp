#include "QuorvelCore/Strings/Coherence.h"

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
    return pick(std::string("Still adding the competitors found for ") + std::string(name) + ": " +
                    std::to_string(done) + " of " + std::to_string(of) + ". Try again once it ends.",
                std::string("Les concurrents trouvés pour ") + std::string(name) +
                    " sont encore en cours d'ajout : " + std::to_string(done) + " sur " + std::to_string(of) +
                    ". Réessaie une fois fini.");
}

std::string archiveBusy(std::string_view name) {
    return pick(std::string("The Internet Archive is still being read for ") + std::string(name) +
                    ": one app at a time, at its pace. Try again once it ends.",
                std::string("L'Internet Archive est encore lu pour ") + std::string(name) +
                    " : une app à la fois, à son rythme. Réessaie une fois fini.");
}

std::string proposalUnderWay(std::string_view name) {
    return pick(
        std::string("A proposal for ") + std::string(name) + " is on its way: try again once it is in.",
        std::string("Une proposition pour ") + std::string(name) +
            " est en route : réessaie une fois qu'elle est là.");
}

std::string competitorOf(std::string_view name) {
    return pick(std::string("competitor of ") + std::string(name),
                std::string("concurrent de ") + std::string(name));
}

std::string notNearYourApps() {
    return pick("followed, not seen near any of your apps", "suivi, jamais vu près de tes apps");
}

std::string aboutApp(std::string_view name, std::string_view text) {
    return pick(std::string(name) + ": " + std::string(text), std::string(name) + " : " + std::string(text));
}

}  // namespace quorvel::Strings::Coherence
