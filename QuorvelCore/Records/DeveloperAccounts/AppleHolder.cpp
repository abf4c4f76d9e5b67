#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// Where a store comes in the order of Apple holders; Google Play never competes.
int appleRank(Store store) {
    constexpr std::array<Store, 3> order = {Store::appStore, Store::iPad, Store::mac};
    return static_cast<int>(std::find(order.begin(), order.end(), store) - order.begin());
}

}  // namespace

TrackedApp appleHolder(const TrackedApp& app, const std::vector<TrackedApp>& among) {
    if (!isApple(app.store))
        return app;
    const TrackedApp* holder = nullptr;
    for (const TrackedApp& candidate : among) {
        if (!isApple(candidate.store) || candidate.storeID != app.storeID)
            continue;
        // Strictly earlier store only, so the first entry of a store stays ahead of later ones.
        if (holder == nullptr || appleRank(candidate.store) < appleRank(holder->store))
            holder = &candidate;
    }
    return holder != nullptr ? *holder : app;
}

bool holdsItsFigures(const TrackedApp& app, const std::vector<TrackedApp>& among) {
    return appleHolder(app, among).store == app.store;
}

}  // namespace quorvel
