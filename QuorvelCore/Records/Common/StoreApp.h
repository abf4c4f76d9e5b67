#pragma once
// How a store presents an app, whether or not it is followed: the app as seen in one store country
// at one moment (StoreApp, one row of table store_app), and an icon still to be downloaded
// (IconWanted).
#include <cstddef>
#include <string>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct StoreApp {
    Store store = Store::appStore;
    std::string storeID{};  // the App Store numeric id or the Android package
    std::string country{};  // the two-letter storefront country it was seen in
    std::string name{};     // empty when not known
    AppFace face{};
    Instant seenAt{};

    bool operator==(const StoreApp&) const = default;
};

struct IconWanted {
    Store store = Store::appStore;
    std::string storeID{};
    std::string url{};  // the icon address to download

    bool operator==(const IconWanted&) const = default;
};

}  // namespace quorvel

// So that a set of them holds each (store, id, address) once.
template <>
struct std::hash<quorvel::IconWanted> {
    size_t operator()(const quorvel::IconWanted& icon) const noexcept {
        return quorvel::hashFields(icon.store, icon.storeID, icon.url);
    }
};
