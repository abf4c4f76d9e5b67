#pragma once
// What a store shows of an app: its icon address, rating and rating count. The empty face
// has all three absent. It has no JSON form of its own: it is stored in the columns of
// table store_app.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct AppFace {
    std::optional<std::string> icon;  // web address
    std::optional<double> rating;
    std::optional<int64_t> ratingCount;

    bool empty() const { return !icon && !rating && !ratingCount; }

    // The 128-pixel form of a Google Play image address: the size part after "=" of its last path
    // part becomes "s128" (added when there is none). Nothing when the text has no "/" or the result
    // is no web address.
    static std::optional<std::string> playIcon(std::string_view address);
    // The 128 by 128 form of an App Store artwork address: everything up to and including the last
    // "/", then "128x128bb.png". Nothing when the text has no "/" or the result is no web address.
    static std::optional<std::string> appStoreIcon(std::string_view address);
    bool operator==(const AppFace&) const = default;
};

}  // namespace quorvel
