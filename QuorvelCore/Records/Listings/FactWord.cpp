/*
 * Converts keyword facts to and from JSON, from a word down to its rivals, its demand estimate and
 * its reading. Writing a word nests the other records under their own keys and leaves out optional
 * fields that hold nothing. Reading mirrors this: required keys go through requiredMember,
 * optional ones through optionalMember, and the nested records are read by their own from_json.
 * Words and readings are assembled in a local record and moved to the caller only once every
 * member has decoded. A key added to a writer needs the same spelling in its reader.
 */
#include "QuorvelCore/Records/Listings/FactWord.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// An absent member becomes nullopt, while a present empty string stays a value, so the two remain
// distinct after a round trip.
std::optional<std::string> optionalString(const JSON& json, const char* key) {
    const JSON* member = optionalMember(json, key);
    return member ? std::optional(decodeString(*member)) : std::nullopt;
}

std::optional<int64_t> optionalInt(const JSON& json, const char* key) {
    const JSON* member = optionalMember(json, key);
    return member ? std::optional(decodeInt64(*member)) : std::nullopt;
}

// Takes the target by reference so that it can fill a member of an enclosing object in place.
// Value and day are written every time, the other three only when set, and readEstimate requires
// exactly those two.
void putEstimate(JSON& json, const PopularityEstimate& estimate) {
    json = JSON::object();
    json["value"] = estimate.value;
    putOptional(json, "letters", estimate.letters);
    putOptional(json, "place", estimate.place);
    putOptional(json, "typed", estimate.typed);
    json["day"] = estimate.day;
}

// Returns a fresh record, so a failure halfway through leaves nothing half-filled at the caller.
PopularityEstimate readEstimate(const JSON& json) {
    PopularityEstimate estimate;
    estimate.value = decodeInt64(requiredMember(json, "value"));
    estimate.letters = optionalInt(json, "letters");
    estimate.place = optionalInt(json, "place");
    estimate.typed = optionalString(json, "typed");
    requiredMember(json, "day").get_to(estimate.day);
    return estimate;
}

}  // namespace

void to_json(JSON& json, const FactRival& rival) {
    json = JSON::object();
    json["rank"] = rival.rank;
    json["name"] = rival.name;
    putOptional(json, "subtitle", rival.subtitle);
    json["isYou"] = rival.isYou;
}

// Fills the caller's record member by member. FactWord's reader calls it through get on a new
// FactRival, so a failure there drops that rival along with the word being built.
void from_json(const JSON& json, FactRival& rival) {
    rival.rank = decodeInt64(requiredMember(json, "rank"));
    rival.name = decodeString(requiredMember(json, "name"));
    rival.subtitle = optionalString(json, "subtitle");
    rival.isYou = decodeBool(requiredMember(json, "isYou"));
}

void to_json(JSON& json, const FactEstimate& estimate) {
    json = JSON::object();
    json["value"] = estimate.value;
    json["basis"] = estimate.basis;
}

void from_json(const JSON& json, FactEstimate& estimate) {
    estimate.value = decodeInt64(requiredMember(json, "value"));
    estimate.basis = decodeString(requiredMember(json, "basis"));
}

// A reading with nothing set is written as {}, not left out. Inside a word this keeps an empty
// reading apart from no reading at all.
void to_json(JSON& json, const FactReading& reading) {
    json = JSON::object();
    putOptional(json, "status", reading.status);
    putOptional(json, "medianReviews", reading.medianReviews);
    // Indexing json["estimate"] creates the key, so it must happen only when there is an estimate;
    // otherwise a null member would be written.
    if (reading.estimate)
        putEstimate(json["estimate"], *reading.estimate);
}

// Decodes into a local record first: if any member throws, the caller's reading keeps its earlier
// content.
void from_json(const JSON& json, FactReading& reading) {
    FactReading read;
    if (const JSON* status = optionalMember(json, "status"))
        read.status = status->get<ObservationStatus>();
    read.medianReviews = optionalInt(json, "medianReviews");
    if (const JSON* estimate = optionalMember(json, "estimate"))
        read.estimate = readEstimate(*estimate);
    reading = std::move(read);
}

// The key for concept_ is "concept", without the underscore that C++ forces on the field. Required
// fields are written even when they hold their defaults, such as 0 or an empty text, because the
// reader insists on their keys.
void to_json(JSON& json, const FactWord& word) {
    json = JSON::object();
    json["id"] = word.id;
    json["text"] = word.text;
    json["concept"] = word.concept_;
    json["status"] = word.status;
    putOptional(json, "rank", word.rank);
    json["cap"] = word.cap;
    putOptional(json, "day", word.day);
    putOptional(json, "move7", word.move7);
    putOptional(json, "best", word.best);
    putOptional(json, "bestDay", word.bestDay);
    json["place"] = word.place;
    putOptional(json, "popularity", word.popularity);
    putOptional(json, "competition", word.competition);
    // Written even without rivals, as an empty array, since the reader requires the key.
    json["top"] = word.top;
    putOptional(json, "country", word.country);
    putOptional(json, "suggested", word.suggested);
    putOptional(json, "estimate", word.estimate);
    putOptional(json, "inDescription", word.inDescription);
    putOptional(json, "reading", word.reading);
}

void from_json(const JSON& json, FactWord& word) {
    FactWord read;
    read.id = decodeInt64(requiredMember(json, "id"));
    read.text = decodeString(requiredMember(json, "text"));
    read.concept_ = decodeString(requiredMember(json, "concept"));
    read.status = decodeString(requiredMember(json, "status"));
    read.rank = optionalInt(json, "rank");
    read.cap = decodeInt64(requiredMember(json, "cap"));
    read.day = optionalString(json, "day");
    read.move7 = optionalInt(json, "move7");
    read.best = optionalInt(json, "best");
    read.bestDay = optionalString(json, "bestDay");
    read.place = decodeString(requiredMember(json, "place"));
    read.popularity = optionalInt(json, "popularity");
    read.competition = optionalString(json, "competition");
    // The type is checked before the loop because iterating a JSON object would visit its values
    // and iterating a number or text would visit it once, as if each were a rival.
    const JSON& top = requiredMember(json, "top");
    if (!top.is_array())
        throw DecodingError(DecodingError::Kind::typeMismatch, "top: expected an array");
    for (const JSON& rival : top)
        read.top.push_back(rival.get<FactRival>());
    read.country = optionalString(json, "country");
    // Keeps three states: true, false and not known. A stored false is therefore not the same as a
    // missing key.
    if (const JSON* suggested = optionalMember(json, "suggested"))
        read.suggested = decodeBool(*suggested);
    if (const JSON* estimate = optionalMember(json, "estimate"))
        read.estimate = estimate->get<FactEstimate>();
    read.inDescription = optionalInt(json, "inDescription");
    if (const JSON* reading = optionalMember(json, "reading"))
        read.reading = reading->get<FactReading>();
    // Comes last, so a word that fails to decode leaves the caller's record as it was.
    word = std::move(read);
}

}  // namespace quorvel
