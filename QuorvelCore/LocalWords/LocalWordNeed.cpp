/*
 * Picks a need's languages: the written ones win, else those of its source, else none.
 */
#include "QuorvelCore/LocalWords/LocalWordNeed.h"

#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace quorvel {

std::vector<std::string> LocalWordNeed::from() const {
    if (!written.empty())
        return written;
    if (source)
        return LocalWords::searchLanguages(*source);
    return {};
}

}  // namespace quorvel
