#pragma once
// Each store's logo glyph, as the store switch, the apps list and the screens that name a store draw
// it. Beside the glyphs, below every screen that draws one; the segments themselves are Chrome's.
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel::StoreSegments {

Ph logo(Store store);

}  // namespace quorvel::StoreSegments
