/*
 * Converts candidate words and their store checks to and from JSON, with the candidate source kept
 * as a short text. A candidate embeds its check through the check's own conversions. Both decoders
 * build a local value and assign it at the end, so a throw leaves the target unchanged.
 */
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

#include <nlohmann/json.hpp>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

// Any value other than agent is written as "you", so a further source needs its own branch here
// and in the parser below.
const char* storedValue(LocalCandidate::Source source) {
    return source == LocalCandidate::Source::agent ? "agent" : "you";
}

std::optional<LocalCandidate::Source> parseLocalCandidateSource(std::string_view text) {
    if (text == "agent")
        return LocalCandidate::Source::agent;
    if (text == "you")
        return LocalCandidate::Source::you;
    return std::nullopt;
}

void to_json(JSON& json, const StoreCheck& check) {
    json = JSON::object();
    json["suggested"] = check.suggested;
    json["day"] = check.day;
}

void from_json(const JSON& json, StoreCheck& check) {
    StoreCheck read;
    read.suggested = decodeBool(requiredMember(json, "suggested"));
    requiredMember(json, "day").get_to(read.day);
    check = read;
}

void to_json(JSON& json, const LocalCandidate& candidate) {
    json = JSON::object();
    json["text"] = candidate.text;
    json["source"] = storedValue(candidate.source);
    putOptional(json, "check", candidate.check);
}

void from_json(const JSON& json, LocalCandidate& candidate) {
    LocalCandidate read;
    read.text = decodeString(requiredMember(json, "text"));
    const std::string source = decodeString(requiredMember(json, "source"));
    const std::optional<LocalCandidate::Source> parsed = parseLocalCandidateSource(source);
    if (!parsed)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "not a candidate source: " + source);
    read.source = *parsed;
    // Without the member the candidate counts as not yet checked. A check that is present must
    // decode fully, or the whole candidate fails.
    if (const JSON* check = optionalMember(json, "check"))
        read.check = check->get<StoreCheck>();
    candidate = std::move(read);
}

}  // namespace quorvel
