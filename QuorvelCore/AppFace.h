#pragma once
// What a store shows of an app: its icon address, rating and rating count. The empty face
// has all three absent. It has no JSON form of its own: it is stored in the columns of
// table store_app.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

struct AppFace {
    std::optional<std::string> icon;  // web address
    std::optional<double> rating;
    std::optional<int64_t> ratingCount;

    bool empty() const { return !icon && !rating && !ratingCount; }
    bool operator==(const AppFace&) const = default;
};

}  // namespace quorvel
