/*
 * Derives an idea's id from its text alone, whatever tracked says.
 */
#include "QuorvelCore/Search/WordIdea.h"

#include "QuorvelCore/Search/Ideas.h"

namespace quorvel {

std::string WordIdea::id() const {
    return Ideas::key(text);
}

}  // namespace quorvel
