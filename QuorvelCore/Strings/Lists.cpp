/*
 * Builds the two captions of a list toggle, writing the count in plain digits, so 1200 gives "Show
 * All 1200".
 */
#include "QuorvelCore/Strings/Lists.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Lists {

std::string showAll(int64_t count) {
    const std::string n = std::to_string(count);
    return pick("Show All " + n, "Tout afficher (" + n + ")");
}

std::string showLess() {
    return pick("Show Less", "Afficher moins");
}

}  // namespace quorvel::Strings::Lists
