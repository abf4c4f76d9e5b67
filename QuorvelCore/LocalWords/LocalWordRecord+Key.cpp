// A candidate's id is the feature's comparison key, which lives with the local-words texts.
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace quorvel {

std::string LocalCandidate::id() const {
    return LocalWords::key(text);
}

}  // namespace quorvel
