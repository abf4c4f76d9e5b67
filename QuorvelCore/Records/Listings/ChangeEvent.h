#pragma once
// One field of an app's store listing that changed in one country, as seen on one day.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

struct ChangeEvent {
    std::optional<int64_t> id{};  // absent until saved
    int64_t appID = 0;
    std::string country{};  // the storefront country
    ListingField field = ListingField::name;
    std::optional<std::string> before{};  // absent when the field had no value
    std::optional<std::string> after{};   // absent when the field has no value now
    Day day{};                            // the day the change was seen

    bool operator==(const ChangeEvent&) const = default;
};

}  // namespace quorvel
