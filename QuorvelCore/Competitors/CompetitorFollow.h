#pragma once
// Following competitors: which apps of a store the user already follows.
#include <set>
#include <string>

#include "QuorvelCore/Records/Store.h"

namespace quorvel {

class QuorvelDatabase;

namespace CompetitorFollow {

// The store ids of the tracked apps of the store that are not the user's. Throws the database's error.
std::set<std::string> followed(Store store, const QuorvelDatabase& db);

}  // namespace CompetitorFollow

}  // namespace quorvel
