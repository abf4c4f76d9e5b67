#pragma once
// Which tracked entry of one App Store app is its Apple holder: the same app followed on the App
// Store, iPad and Mac stores shares one store id, and the data Apple gives once per app (reviews,
// store history, search traffic) is kept under one of those entries only.
#include <vector>

#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

// The entry among `among` that holds the data Apple gives once per app: a Google Play app holds its
// own; otherwise, among the Apple-store entries with exactly the same store id, the one of the first
// store in the order App Store, iPad, Mac (the earlier in the list between entries of one store); the
// app itself when there is none.
TrackedApp appleHolder(const TrackedApp& app, const std::vector<TrackedApp>& among);

// Whether the holder's store is the app's own; always true on Google Play.
bool holdsItsFigures(const TrackedApp& app, const std::vector<TrackedApp>& among);

}  // namespace quorvel
