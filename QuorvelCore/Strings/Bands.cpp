/*
 * Names the rank bands as fragments that follow a count of keywords. The lower bounds 11 and 51
 * are fixed text, and the callers pass the upper ones.
 */
#include "QuorvelCore/Strings/Bands.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Bands {

std::string top10() {
    return pick("in the top 10", "dans le top 10");
}

std::string top50(int64_t upper) {
    return pick(fmt::format("from 11 to {}", upper), fmt::format("de 11 à {}", upper));
}

std::string beyond(int64_t cap) {
    return pick(fmt::format("from 51 to {}", cap), fmt::format("de 51 à {}", cap));
}

// The count only selects the French ending and is never printed: with a cap of 200, 1 gives
// "absent des 200" and 3 "absents des 200".
std::string absent(int64_t cap, int64_t count) {
    if (french())
        return count == 1 ? fmt::format("absent des {}", cap) : fmt::format("absents des {}", cap);
    return fmt::format("not in the first {}", cap);
}

std::string corrected(int64_t count) {
    if (french())
        return count == 1 ? "corrigé par le store" : "corrigés par le store";
    return "corrected by the store";
}

}  // namespace quorvel::Strings::Bands
