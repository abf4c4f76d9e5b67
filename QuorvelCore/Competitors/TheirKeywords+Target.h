#pragma once
// The competitor whose ranking words are searched: the keyword sheet open for it.
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::TheirKeywords {

struct Target {
    Store store = Store::appStore;
    std::string storeID{};
    std::string name{};
    std::optional<std::string> subtitle{};
    std::optional<std::string> country{};

    bool operator==(const Target&) const = default;
};

}  // namespace quorvel::TheirKeywords
