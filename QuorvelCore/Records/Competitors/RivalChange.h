#pragma once
// One change of a competitor's listing: one field of one app on one day going from one text to
// another, with every country in which that same change was read.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

struct RivalChange {
    // How the two values can be shown.
    enum class Shown {
        words,      // texts shown as they are
        rewritten,  // digests: only the fact of a rewrite can be shown
        icon,       // icon image addresses
    };

    TrackedApp app{};
    ListingField field = ListingField::name;
    std::optional<std::string> before{};  // absent when the field had no value
    std::optional<std::string> after{};   // absent when the field has no value now
    Day day{};
    std::vector<std::string> countries{};  // lower-case codes, each once, in the shared country order

    // "<app id or 0>|<day>|<field>|<before>|<after>", absent values as empty texts. Icon values are
    // reduced to ListingHash::identity first, so the same icon served at other sizes in other countries
    // is the same change. Two changes with equal ids are the same change whatever their countries.
    std::string id() const;
    // icon for the icon, rewritten for the description and screenshot digests, words for the rest.
    Shown shown() const;

    bool operator==(const RivalChange&) const = default;
};

}  // namespace quorvel
