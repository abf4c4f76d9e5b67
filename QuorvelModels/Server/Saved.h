#pragma once
// The answer of a request that waited for a write: whether the note or tag was stored.
#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct Saved {
    bool saved = false;
    bool operator==(const Saved&) const = default;
};

// {"saved": ...}.
void to_json(JSON& json, const Saved& saved);

}  // namespace quorvel
