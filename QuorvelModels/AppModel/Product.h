#pragma once
// One app followed in up to four stores under one name. Its id is "mine" or "watched", then "|",
// then the display name of its apps.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

struct Product {
    std::string id;
    std::string name;
    bool isMine = false;
    std::optional<TrackedApp> ios{};
    std::optional<TrackedApp> ipad{};
    std::optional<TrackedApp> mac{};
    std::optional<TrackedApp> android{};

    // The id of the product that holds `app`.
    static std::string idOf(const TrackedApp& app);

    // The apps that are present, in the order iOS, iPad, Mac, Android.
    std::vector<TrackedApp> apps() const;
    // The store of each of apps(), in the same order.
    std::vector<Store> stores() const;
    // The app in the store's slot.
    const std::optional<TrackedApp>& app(Store store) const;
    std::optional<TrackedApp>& app(Store store);

    bool operator==(const Product&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::Product> {
    size_t operator()(const quorvel::Product& product) const noexcept;
};
