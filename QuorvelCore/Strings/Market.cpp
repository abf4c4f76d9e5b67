/*
 * Hands out single words of the market page, each as an English and French pair given to pick.
 */
#include "QuorvelCore/Strings/Market.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Market {

std::string competition() {
    return pick("Difficulty", "Difficulté");
}

std::string rank() {
    return pick("Rank", "Rang");
}

}  // namespace quorvel::Strings::Market
