#pragma once
// An app that stood above one of the user's apps in the stored search results of its keywords.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/AppFace.h"

namespace quorvel {

struct Rival {
    std::string storeID{};  // as the stored results give it
    // The name it was met under, else its stored store-app name, else its store id.
    std::string name{};
    std::optional<AppFace> face{};         // absent when no store-app record is stored for it
    int64_t ahead = 0;                     // result lists in which it stood above the user's app
    int64_t best = 0;                      // its best place above the user's app, from 1
    std::vector<std::string> countries{};  // of those lists, most frequent first

    bool operator==(const Rival&) const = default;
};

}  // namespace quorvel
