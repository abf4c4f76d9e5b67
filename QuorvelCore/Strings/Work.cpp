#include "QuorvelCore/Strings/Work.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Work {

std::string working() {
    return pick("Working", "En cours");
}

std::string adding() {
    return pick("Adding…", "Ajout…");
}

std::string removing() {
    return pick("Removing…", "Suppression…");
}

std::string searching() {
    return pick("Searching…", "Recherche…");
}

std::string measuring() {
    return pick("Measuring…", "Mesure…");
}

std::string adding(int64_t done, int64_t total) {
    return pick(std::string("Adding ") + std::to_string(done) + " of " + std::to_string(total) + "…",
                std::string("Ajout ") + std::to_string(done) + " sur " + std::to_string(total) + "…");
}

std::string measuring(int64_t done, int64_t total) {
    return pick(std::string("Measuring ") + std::to_string(done) + " of " + std::to_string(total) + "…",
                std::string("Mesure ") + std::to_string(done) + " sur " + std::to_string(total) + "…");
}

std::string stop() {
    return pick("Stop", "Arrêter");
}

}  // namespace quorvel::Strings::Work
