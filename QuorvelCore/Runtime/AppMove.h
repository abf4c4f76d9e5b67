#pragma once
// Moving the program to its usual place. On this system the package manager puts it there, so only
// the decision to offer the move is needed.
#include "QuorvelCore/Records/AppPlacement.h"
#include "QuorvelCore/Records/BuildKind.h"

namespace quorvel::AppMove {

// A release build outside its usual place (elsewhere or translocated) that never offered it before.
bool offers(BuildKind build, const AppPlacement& placement, bool alreadyOffered);

}  // namespace quorvel::AppMove
