/*
 * Words two notes for an average position that is missing or has no earlier figure to compare
 * with.
 */
#include "QuorvelCore/Strings/Coherence.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Coherence {

std::string noneRanked() {
    return pick("No average position: none of your keywords is ranked today",
                "Pas de position moyenne : aucun de tes mots-clés n'est classé aujourd'hui");
}

// Starts in lower case, as a continuation of other text.
std::string noWeekBefore() {
    return pick("nothing ranked a week ago to compare with", "rien de classé il y a une semaine pour comparer");
}

}  // namespace quorvel::Strings::Coherence
