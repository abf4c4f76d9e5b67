/*
 * Gives GoogleTest readable text for two model types; it finds PrintTo by argument-dependent
 * lookup, so the overloads must stay in the types' own namespace.
 */
#pragma once
// Readable failure messages for the model's outcomes and tracked apps.
#include <ostream>

#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

inline void PrintTo(const ActionOutcome& outcome, std::ostream* out) {
    *out << "{\"" << outcome.message << "\", " << (outcome.succeeded ? "succeeded" : "failed") << "}";
}

// A missing id or label prints as none.
inline void PrintTo(const TrackedApp& app, std::ostream* out) {
    *out << "{id " << (app.id ? std::to_string(*app.id) : "none") << ", " << storedValue(app.store) << ":"
         << app.storeID << ", \"" << app.name << "\", " << (app.isMine ? "mine" : "competitor") << ", label "
         << app.label.value_or("none") << "}";
}

}  // namespace quorvel
