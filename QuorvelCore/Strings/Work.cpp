/*
 * Gives the short progress labels in English and French, each pair handed to pick(); two of them
 * also have an overload with counts, which fmt fills in.
 */
#include "QuorvelCore/Strings/Work.h"

#include <fmt/format.h>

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

// Both texts are formatted before pick() chooses: 3 and 10 give "Adding 3 of 10…" and "Ajout 3 sur
// 10…".
std::string adding(int64_t done, int64_t total) {
    return pick(fmt::format("Adding {} of {}…", done, total), fmt::format("Ajout {} sur {}…", done, total));
}

std::string measuring(int64_t done, int64_t total) {
    return pick(fmt::format("Measuring {} of {}…", done, total),
                fmt::format("Mesure {} sur {}…", done, total));
}

std::string stop() {
    return pick("Stop", "Arrêter");
}

}  // namespace quorvel::Strings::Work
