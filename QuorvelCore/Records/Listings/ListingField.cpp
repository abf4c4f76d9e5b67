/*
 * Translates listing fields to and from their stored names, and on top of that to and from JSON
 * strings. One table serves both directions: writing indexes it by the enum value, reading
 * searches it and takes the case at the same index of allListingFields.
 */
#include "QuorvelCore/Records/Listings/ListingField.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Stored values in declaration order, indexed by the case.
constexpr std::string_view fieldNames[] = {
    "name",
    "subtitle",
    "keywords",
    "version",
    "promotionalText",
    "descriptionHash",
    "screenshotsHash",
    "shortDescription",
    "rating",
    "ratingCount",
    "installs",
    "icon",
};
// Catches a field added to one list but not the other; a swapped order would still compile and
// store wrong names.
static_assert(std::size(fieldNames) == allListingFields.size());

}  // namespace

std::string_view storedValue(ListingField field) {
    return fieldNames[static_cast<size_t>(field)];
}

std::optional<ListingField> parseListingField(std::string_view text) {
    for (size_t i = 0; i < allListingFields.size(); ++i) {
        if (fieldNames[i] == text)
            return allListingFields[i];
    }
    return std::nullopt;
}

void to_json(JSON& json, ListingField field) {
    json = std::string(storedValue(field));
}

void from_json(const JSON& json, ListingField& field) {
    std::string text = decodeString(json);
    auto parsed = parseListingField(text);
    if (!parsed) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
                            "Cannot initialize ListingField from invalid String value " + text);
    }
    field = *parsed;
}

}  // namespace quorvel
