#pragma once
// Each store's logo glyph, as the store switch, the apps list and the screens that name a store draw
// it.
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

Ph storeLogo(Store store);

}  // namespace quorvel
