#pragma once
// The text fields of a store listing that the system proposes and writes, and the records that carry
// their texts: a listing's texts by slot, and one field's change from a live text to a new one.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/Store.h"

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

// The most characters (grapheme clusters) the store accepts: 30, 30, 100, 30, 80.
int64_t limit(ListingSlot slot);
// The store family the field belongs to: appStore for the first three (they serve iPad and Mac
// alike), googlePlay for the last two.
Store storeFamily(ListingSlot slot);
// name and title: the line that carries the brand.
bool isFirstLine(ListingSlot slot);
// The fields of a store's listing in display order: title, shortDescription on Google Play; name,
// subtitle, keywords on the three Apple stores.
const std::vector<ListingSlot>& slotsFor(Store store);
// title on Google Play, name on the Apple stores.
ListingSlot firstLineSlot(Store store);

// The stored value as a JSON string; reading any other text throws DecodingError.
void to_json(JSON& json, ListingSlot slot);
void from_json(const JSON& json, ListingSlot& slot);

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

// {"store": stored store text, "values": {slot name: text}}; reading refuses an unknown slot or store.
void to_json(JSON& json, const ListingText& text);
void from_json(const JSON& json, ListingText& text);

// One field whose text goes from `before` to `after`.
struct ListingChange {
    ListingSlot slot = ListingSlot::name;
    std::string before;
    std::string after;

    bool operator==(const ListingChange&) const = default;
};

}  // namespace quorvel
