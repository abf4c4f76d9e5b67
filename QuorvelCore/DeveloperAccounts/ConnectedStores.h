#pragma once
// The stores the user has connected a developer account for, read from the secret store.
#include <set>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

// The App Store with at least one Connect key, Google Play with its service account. An unreadable
// secret store counts as no account connected.
std::set<Store> connectedStores();

}  // namespace quorvel
