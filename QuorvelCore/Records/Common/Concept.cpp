/*
 * Turns Concept and Phrase into JSON objects and back. Both are hashed over the same fields their
 * equality compares. Reading fills a fresh value and assigns it only at the end, so a required
 * member that is missing or cannot be decoded throws and leaves the caller's value as it was.
 */
#include "QuorvelCore/Records/Common/Concept.h"

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const Concept& idea) {
    json = JSON::object();
    putOptional(json, "id", idea.id);
    json["label"] = idea.label;
}

void from_json(const JSON& json, Concept& idea) {
    Concept read;
    if (const JSON* id = optionalMember(json, "id"))
        read.id = decodeInt64(*id);
    read.label = decodeString(requiredMember(json, "label"));
    idea = std::move(read);
}

void to_json(JSON& json, const Phrase& phrase) {
    json = JSON::object();
    putOptional(json, "id", phrase.id);
    json["conceptID"] = phrase.conceptID;
    json["market"] = phrase.market;
    json["text"] = phrase.text;
}

void from_json(const JSON& json, Phrase& phrase) {
    Phrase read;
    if (const JSON* id = optionalMember(json, "id"))
        read.id = decodeInt64(*id);
    read.conceptID = decodeInt64(requiredMember(json, "conceptID"));
    requiredMember(json, "market").get_to(read.market);
    read.text = decodeString(requiredMember(json, "text"));
    phrase = std::move(read);
}

}  // namespace quorvel

size_t std::hash<quorvel::Concept>::operator()(const quorvel::Concept& idea) const noexcept {
    // The id counts too, so giving a concept its id while it sits in a hash container would break
    // its lookup there.
    return quorvel::hashFields(idea.id, idea.label);
}

size_t std::hash<quorvel::Phrase>::operator()(const quorvel::Phrase& phrase) const noexcept {
    return quorvel::hashFields(phrase.id, phrase.conceptID, phrase.market, phrase.text);
}
