/*
 * Writes a search entry as JSON, reads it back, and hashes it over the same three fields its
 * equality compares, so equal entries hash alike.
 */
#include "QuorvelCore/Records/Search/SearchPage.h"

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const SearchEntry& entry) {
    json = JSON::object();
    json["id"] = entry.id;
    json["name"] = entry.name;
    putOptional(json, "subtitle", entry.subtitle);
}

void from_json(const JSON& json, SearchEntry& entry) {
    // Filled apart from the caller's entry, which therefore stays as it was when a member is
    // missing or can't be decoded.
    SearchEntry decoded;
    decoded.id = decodeString(requiredMember(json, "id"));
    decoded.name = decodeString(requiredMember(json, "name"));
    if (const JSON* subtitle = optionalMember(json, "subtitle"))
        decoded.subtitle = decodeString(*subtitle);
    entry = std::move(decoded);
}

}  // namespace quorvel

size_t std::hash<quorvel::SearchEntry>::operator()(const quorvel::SearchEntry& entry) const noexcept {
    return quorvel::hashFields(entry.id, entry.name, entry.subtitle);
}
