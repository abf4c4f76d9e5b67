/*
 * Writes a reading as JSON and reads it back, with the case as the member name. Both directions go
 * through the index of the variant's alternative: to_json uses it to pick the name, from_json gets
 * it from the name and hands it to decodeCase.
 */
#include "QuorvelCore/Measurement/SampleReading.h"

#include <array>

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Case names in the order of the variant's alternatives.
constexpr std::array<const char*, 3> caseNames = {"ranked", "corrected", "absent"};
// Catches an alternative added without a name, but not a changed order, which would silently swap
// the names.
static_assert(caseNames.size() == std::variant_size_v<SampleReading::Case>);

void requireObject(const JSON& value) {
    if (!value.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an object but found ") + jsonTypeName(value) + " instead.");
    }
}

// The case numbers are positions in caseNames and must change together with it.
SampleReading decodeCase(size_t index, const JSON& inner) {
    requireObject(inner);
    switch (index) {
        case 0:
            return SampleReading::ranked(decodeInt64(requiredMember(inner, "_0")));
        case 1: {
            std::optional<int64_t> rank;
            if (const JSON* member = optionalMember(inner, "rank"))
                rank = decodeInt64(*member);
            return SampleReading::corrected(decodeString(requiredMember(inner, "to")), rank);
        }
        // Index 2, absent: the value must still be an object, but its members are not looked at.
        default:
            return SampleReading::absent();
    }
}

// One overload for each alternative; std::visit does not compile if one has none.
struct Encode {
    JSON operator()(const SampleReading::Ranked& c) const {
        JSON inner = JSON::object();
        inner["_0"] = c.rank;
        return inner;
    }
    JSON operator()(const SampleReading::Corrected& c) const {
        JSON inner = JSON::object();
        inner["to"] = c.to;
        putOptional(inner, "rank", c.rank);
        return inner;
    }
    JSON operator()(const SampleReading::Absent&) const { return JSON::object(); }
};

}  // namespace

void to_json(JSON& json, const SampleReading& reading) {
    json = JSON::object();
    json[caseNames[reading.value().index()]] = std::visit(Encode{}, reading.value());
}

void from_json(const JSON& json, SampleReading& reading) {
    const size_t index = decodeCaseIndex(json, caseNames);
    // The assignment comes last, so a decoding error leaves the reading as it was.
    reading = decodeCase(index, json.at(caseNames[index]));
}

}  // namespace quorvel
