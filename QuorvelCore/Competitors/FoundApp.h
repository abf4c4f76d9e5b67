#pragma once
// An app found by a store search: what the first-run app search lists and the competitor finder
// reports.
#include <optional>
#include <string>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct FoundApp {
    Store store = Store::appStore;
    std::string storeID{};
    std::string name{};  // empty until one is read
    std::optional<std::string> subtitle{};
    AppFace face{};

    // The store's stored value, ":" and the store id.
    std::string id() const { return std::string(storedValue(store)) + ":" + storeID; }
    // What adding a found app looks up: its package on Google Play, its App Store id on the Apple
    // stores.
    AppReference reference() const {
        return store == Store::googlePlay ? AppReference::googlePlay(storeID)
                                          : AppReference::appStore(storeID);
    }

    bool operator==(const FoundApp&) const = default;
};

}  // namespace quorvel
