#pragma once
// A listing-history read from the web archive: its progress, and its outcome with its app.
#include <cstdint>

#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

struct ArchiveReading {
    int64_t appID = 0;
    int64_t done = 0;
    int64_t total = 0;
    bool operator==(const ArchiveReading&) const = default;
};

struct AppOutcome {
    int64_t appID = 0;
    ActionOutcome outcome;
};

}  // namespace quorvel
