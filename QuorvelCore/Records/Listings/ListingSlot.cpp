/*
 * Holds the per-field facts of the editable listing texts (stored name, length limit, store
 * family, display order) and the JSON forms of a slot and of a whole listing. The name table
 * drives both writing and parsing, and the listing's JSON uses the same names as keys. Decoding
 * goes through the same parser, so an unknown name is refused in a slot as well as in a listing.
 */
#include "QuorvelCore/Records/Listings/ListingSlot.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Stored values in declaration order, indexed by the case.
constexpr std::string_view slotNames[] = {"name", "subtitle", "keywords", "title", "shortDescription"};
// Compares the counts alone. The names must also stay in enum order, since storedValue uses the
// enum value as index.
static_assert(std::size(slotNames) == allListingSlots.size());

}  // namespace

std::string_view storedValue(ListingSlot slot) {
    return slotNames[static_cast<size_t>(slot)];
}

std::optional<ListingSlot> parseListingSlot(std::string_view text) {
    for (size_t i = 0; i < allListingSlots.size(); ++i) {
        if (slotNames[i] == text)
            return allListingSlots[i];
    }
    return std::nullopt;
}

int64_t limit(ListingSlot slot) {
    switch (slot) {
        case ListingSlot::keywords:
            return 100;
        case ListingSlot::shortDescription:
            return 80;
        case ListingSlot::name:
        case ListingSlot::subtitle:
        case ListingSlot::title:
            return 30;
    }
    // Reached just for a value outside the enumeration; the switch covers each declared slot.
    return 30;
}

Store storeFamily(ListingSlot slot) {
    return slot == ListingSlot::title || slot == ListingSlot::shortDescription ? Store::googlePlay
                                                                               : Store::appStore;
}

bool isFirstLine(ListingSlot slot) {
    return slot == ListingSlot::name || slot == ListingSlot::title;
}

// Both lists are built on first use and live until the program ends, so the returned reference may
// be kept.
const std::vector<ListingSlot>& slotsFor(Store store) {
    static const std::vector<ListingSlot> play = {ListingSlot::title, ListingSlot::shortDescription};
    static const std::vector<ListingSlot> apple = {ListingSlot::name, ListingSlot::subtitle,
                                                   ListingSlot::keywords};
    // Any store other than Google Play gets the Apple fields, which must agree with storeFamily
    // and firstLineSlot.
    return store == Store::googlePlay ? play : apple;
}

ListingSlot firstLineSlot(Store store) {
    return store == Store::googlePlay ? ListingSlot::title : ListingSlot::name;
}

void to_json(JSON& json, ListingSlot slot) {
    json = std::string(storedValue(slot));
}

void from_json(const JSON& json, ListingSlot& slot) {
    const std::string text = decodeString(json);
    const std::optional<ListingSlot> found = parseListingSlot(text);
    if (!found)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "unknown listing slot " + text);
    slot = *found;
}

void to_json(JSON& json, const ListingText& text) {
    JSON values = JSON::object();
    // A slot present with an empty text is written as "", so it stays distinct from an absent slot
    // after a round trip.
    for (const auto& [slot, value] : text.values)
        values[std::string(storedValue(slot))] = value;
    json = JSON::object();
    json["store"] = text.store;
    json["values"] = std::move(values);
}

void from_json(const JSON& json, ListingText& text) {
    // Filled apart from the target, so a throw halfway through leaves the caller's listing as it
    // was.
    ListingText read;
    requiredMember(json, "store").get_to(read.store);
    const JSON& values = requiredMember(json, "values");
    // Checked before the loop because items() also walks arrays, with the indices as keys, and
    // those would be reported as unknown slots.
    if (!values.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, "values: expected an object");
    for (const auto& [key, value] : values.items()) {
        const std::optional<ListingSlot> slot = parseListingSlot(key);
        if (!slot)
            throw DecodingError(DecodingError::Kind::dataCorrupted, "unknown listing slot " + key);
        read.values[*slot] = decodeString(value);
    }
    text = std::move(read);
}

}  // namespace quorvel
