#pragma once
// The sentence that opens an app's Today view, written from values the view has already read: how
// many keywords climbed and fell, or why there is nothing to report, then the first keyword the store
// corrects into another term. Reads nothing, never fails.
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Measurement/SealState.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Search/Correction.h"

namespace quorvel::Headline {

std::string sentence(const std::vector<Move>& moves, const std::vector<Correction>& corrections,
                     SealState seal, bool firstDay, Store store);

}  // namespace quorvel::Headline
