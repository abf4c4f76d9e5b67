#pragma once
// The sentence that opens an app's Today view, written from values the view has already read: how
// many keywords climbed and fell, or why there is nothing to report, then the first keyword the store
// corrects into another term. Reads nothing, never fails.
#include <string>
#include <vector>

#include "QuorvelCore/Correction.h"
#include "QuorvelCore/Movers.h"
#include "QuorvelCore/SealState.h"
#include "QuorvelCore/Store.h"

namespace quorvel::Headline {

std::string sentence(const std::vector<Move>& moves, const std::vector<Correction>& corrections,
                     SealState seal, bool firstDay, Store store);

}  // namespace quorvel::Headline
