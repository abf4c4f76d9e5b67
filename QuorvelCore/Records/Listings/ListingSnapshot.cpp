/*
 * Writes a listing snapshot as JSON and reads it back, keyed by the stored field names. Reading is
 * strict and replaces the caller's snapshot in its last step, so a failed decode changes nothing.
 */
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const ListingSnapshot& snapshot) {
    JSON fields = JSON::object();
    for (const auto& [field, text] : snapshot.fields)
        fields[std::string(storedValue(field))] = text;
    json = JSON::object();
    json["fields"] = std::move(fields);
}

void from_json(const JSON& json, ListingSnapshot& snapshot) {
    const JSON& fields = requiredMember(json, "fields");
    // Null is told apart from other wrong types so that it is reported as valueNotFound rather
    // than typeMismatch.
    if (fields.is_null()) {
        throw DecodingError(DecodingError::Kind::valueNotFound, "Expected an object but found null instead.");
    }
    if (!fields.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string("Expected an object but found ") +
                                                                   jsonTypeName(fields) + " instead.");
    }
    ListingSnapshot read;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A single unknown key fails the whole read instead of being skipped, so a renamed stored
        // value makes older snapshots unreadable.
        auto field = parseListingField(it.key());
        if (!field) {
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                                "Cannot initialize ListingField from invalid String value " + it.key());
        }
        read.fields[*field] = decodeString(it.value());
    }
    snapshot = std::move(read);
}

}  // namespace quorvel
