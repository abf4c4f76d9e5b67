#pragma once
// The market page of one app in one country. A pure read; each query is its own read.
#include <string>

#include "QuorvelCore/ReadModels/MarketModel.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {

// An app without id gives the empty model and reads nothing. Throws the database's error.
MarketModel market(const QuorvelDatabase& db, const TrackedApp& app, const std::string& country, Day today);

}  // namespace ReadModels

}  // namespace quorvel
