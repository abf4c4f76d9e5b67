#pragma once
// The observable fields of a store listing, always walked in declaration order.
// The stored value of each case is its case name; it keys the "fields" object of a ListingSnapshot's
// JSON and the field of a change event, so parsing accepts exactly these twelve texts.
#include <array>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

enum class ListingField {
    name,  // the app's name
    subtitle,
    keywords,
    version,
    promotionalText,
    descriptionHash,
    screenshotsHash,
    shortDescription,
    rating,
    ratingCount,
    installs,
    icon,
};

inline constexpr std::array<ListingField, 12> allListingFields = {
    ListingField::name,
    ListingField::subtitle,
    ListingField::keywords,
    ListingField::version,
    ListingField::promotionalText,
    ListingField::descriptionHash,
    ListingField::screenshotsHash,
    ListingField::shortDescription,
    ListingField::rating,
    ListingField::ratingCount,
    ListingField::installs,
    ListingField::icon,
};

std::string_view storedValue(ListingField field);
std::optional<ListingField> parseListingField(std::string_view text);

// JSON: a plain string holding the stored value. Decoding throws DecodingError (DecodingError.h):
// typeMismatch for a non-string, dataCorrupted for a text outside the twelve. As the key of a map in
// JSON the field is written as its stored value (the map's owner writes the object itself:
// nlohmann would otherwise write a map with enum keys as an array of pairs).
void to_json(JSON& json, ListingField field);
void from_json(const JSON& json, ListingField& field);

}  // namespace quorvel
