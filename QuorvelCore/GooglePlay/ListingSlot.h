#pragma once
// The text fields of a store listing that the system proposes and writes, and the records that carry
// their texts: a listing's texts by slot, and one field's change from a live text to a new one.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Store.h"

namespace quorvel {

// name, subtitle and keywords belong to the Apple stores; title and shortDescription to Google Play.
enum class ListingSlot { name, subtitle, keywords, title, shortDescription };

inline constexpr std::array<ListingSlot, 5> allListingSlots = {
    ListingSlot::name,  ListingSlot::subtitle,         ListingSlot::keywords,
    ListingSlot::title, ListingSlot::shortDescription,
};

// The case name; it also names the field in Google Play's listing JSON.
std::string_view storedValue(ListingSlot slot);
// Exactly one of the five stored values; nothing for any other text.
std::optional<ListingSlot> parseListingSlot(std::string_view text);

// The field's name in the interface language: "Title", "Titre" ...
std::string label(ListingSlot slot);

// One listing's texts. A slot that is absent reads as the empty text.
struct ListingText {
    Store store = Store::appStore;
    std::map<ListingSlot, std::string> values;

    // The slot's text, or "" when the slot is absent.
    std::string text(ListingSlot slot) const {
        auto found = values.find(slot);
        return found == values.end() ? std::string() : found->second;
    }

    bool operator==(const ListingText&) const = default;
};

// One field whose text goes from `before` to `after`.
struct ListingChange {
    ListingSlot slot = ListingSlot::name;
    std::string before;
    std::string after;

    bool operator==(const ListingChange&) const = default;
};

}  // namespace quorvel
