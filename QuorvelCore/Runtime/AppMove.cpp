/*
 * Decides whether to offer moving the program.
 */
#include "QuorvelCore/Runtime/AppMove.h"

namespace quorvel::AppMove {

bool offers(BuildKind build, const AppPlacement& placement, bool alreadyOffered) {
    const AppPlacement::Kind kind = placement.kind();
    // All three conditions must hold; a program already in the applications place gets no offer.
    return build == BuildKind::release && !alreadyOffered &&
           (kind == AppPlacement::Kind::translocated || kind == AppPlacement::Kind::elsewhere);
}

}  // namespace quorvel::AppMove
