/*
 * Turns a slot into its stored text and back through one shared table, and into a label through a
 * switch. The table works by position, so its order must match both the enum and allListingSlots.
 */
#include "QuorvelCore/GooglePlay/ListingSlot.h"

#include "QuorvelCore/Strings/Listing.h"

namespace quorvel {

namespace {

// Stored values in declaration order, indexed by the case.
constexpr std::string_view slotNames[] = {"name", "subtitle", "keywords", "title", "shortDescription"};
// Catches a missing or extra name, but not two names in swapped order.
static_assert(std::size(slotNames) == allListingSlots.size());

}  // namespace

std::string_view storedValue(ListingSlot slot) {
    return slotNames[static_cast<size_t>(slot)];
}

std::optional<ListingSlot> parseListingSlot(std::string_view text) {
    for (size_t i = 0; i < allListingSlots.size(); ++i) {
        // Compared byte for byte: "title" gives ListingSlot::title, "Title" gives nothing.
        if (slotNames[i] == text)
            return allListingSlots[i];
    }
    return std::nullopt;
}

std::string label(ListingSlot slot) {
    switch (slot) {
        case ListingSlot::name:
            return Strings::Listing::name();
        case ListingSlot::subtitle:
            return Strings::Listing::subtitle();
        case ListingSlot::keywords:
            return Strings::Listing::keywords();
        case ListingSlot::title:
            return Strings::Listing::title();
        case ListingSlot::shortDescription:
            return Strings::Listing::shortDescription();
    }
    return {};
}

}  // namespace quorvel
