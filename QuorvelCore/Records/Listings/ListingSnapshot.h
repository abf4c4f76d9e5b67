#pragma once
// One read of one app's store listing in one store and country: the texts read, one per listing
// field. A field the source did not show is absent, never an empty placeholder.
#include <map>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

struct ListingSnapshot {
    std::map<ListingField, std::string> fields{};

    bool operator==(const ListingSnapshot&) const = default;
};

// JSON: {"fields": {stored value: text, ...}}, the members in field declaration order (the order
// carries no meaning). This is the text kept in snapshot.fields and archived_listing.fields, and a
// migration reads "$.fields.rating" and "$.fields.ratingCount" out of it, so the shape is fixed.
// Decoding fails as a whole with DecodingError when "fields" is missing or not an object, when one
// of its members is named by no stored value, or when a value is not a string.
void to_json(JSON& json, const ListingSnapshot& snapshot);
void from_json(const JSON& json, ListingSnapshot& snapshot);

}  // namespace quorvel
