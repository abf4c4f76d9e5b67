/*
 * Converts observation statuses to and from their JSON form and hashes them. The variant's index
 * ties everything together: it picks the case name on writing, comes back from the name on reading
 * and seeds the hash. Writing and hashing visit the variant with one overload per case, while
 * reading switches on the index and builds the status through the named constructors. The name
 * table, the switch and the variant must therefore keep the same order.
 */
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

#include <array>

#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// Case names in the order of the variant's alternatives.
constexpr std::array<const char*, 6> observationCaseNames = {"measured", "notRanked", "corrected",
                                                             "suspect",  "failed",    "skipped"};
// Catches a case added without a name, but not two names in the wrong order.
static_assert(observationCaseNames.size() == std::variant_size_v<ObservationStatus::Case>);

// A missing or null member reads as absent; a present one must decode as an integer or the
// decoding throws.
std::optional<int64_t> optionalInt(const JSON& inner, const char* key) {
    const JSON* member = optionalMember(inner, key);
    if (!member)
        return std::nullopt;
    return decodeInt64(*member);
}

// Failed and skipped keep their reason under the key "_0". The Reason type selects the from_json
// overload, which either sets the reason or throws, so the uninitialized local is never returned.
template <typename Reason>
Reason decodeReason(const JSON& inner) {
    Reason reason;
    from_json(requiredMember(inner, "_0"), reason);
    return reason;
}

// The index is a position in observationCaseNames. For example, {"notRanked":{"cap":250}} arrives
// as index 1 with {"cap":250} as inner and becomes notRanked(250).
ObservationStatus decodeCase(size_t index, const JSON& inner) {
    if (!inner.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an object but found ") + jsonTypeName(inner) + " instead.");
    }
    switch (index) {
        case 0:
            return ObservationStatus::measured(decodeInt64(requiredMember(inner, "rank")),
                                               optionalInt(inner, "min"), optionalInt(inner, "max"));
        case 1:
            return ObservationStatus::notRanked(decodeInt64(requiredMember(inner, "cap")));
        case 2:
            return ObservationStatus::corrected(decodeString(requiredMember(inner, "to")),
                                                optionalInt(inner, "rank"));
        case 3:
            return ObservationStatus::suspect(decodeString(requiredMember(inner, "reason")),
                                              optionalInt(inner, "rank"));
        case 4:
            return ObservationStatus::failed(decodeReason<FailureReason>(inner));
        // Index 5, skipped. A case added after it needs its own label, or it would be decoded as
        // skipped.
        default:
            return ObservationStatus::skipped(decodeReason<SkipReason>(inner));
    }
}

// Builds the inner object only; to_json wraps it under the case name. measured(3, 2, 5) gives
// rank, min and max, while measured(3) gives rank alone. The keys must match those decodeCase
// reads.
struct Encode {
    JSON operator()(const ObservationStatus::Measured& c) const {
        JSON inner = JSON::object();
        inner["rank"] = c.rank;
        putOptional(inner, "min", c.min);
        putOptional(inner, "max", c.max);
        return inner;
    }
    JSON operator()(const ObservationStatus::NotRanked& c) const {
        JSON inner = JSON::object();
        inner["cap"] = c.cap;
        return inner;
    }
    JSON operator()(const ObservationStatus::Corrected& c) const {
        JSON inner = JSON::object();
        inner["to"] = c.to;
        putOptional(inner, "rank", c.rank);
        return inner;
    }
    JSON operator()(const ObservationStatus::Suspect& c) const {
        JSON inner = JSON::object();
        inner["reason"] = c.reason;
        putOptional(inner, "rank", c.rank);
        return inner;
    }
    JSON operator()(const ObservationStatus::Failed& c) const {
        JSON inner = JSON::object();
        // Assigning the enum goes through its to_json, so the reason's text is stored and not its
        // number.
        inner["_0"] = c.reason;
        return inner;
    }
    JSON operator()(const ObservationStatus::Skipped& c) const {
        JSON inner = JSON::object();
        inner["_0"] = c.reason;
        return inner;
    }
};

// Covers the same fields that equality compares, so equal statuses hash alike.
struct Hash {
    size_t operator()(const ObservationStatus::Measured& c) const { return hashFields(c.rank, c.min, c.max); }
    size_t operator()(const ObservationStatus::NotRanked& c) const { return hashFields(c.cap); }
    size_t operator()(const ObservationStatus::Corrected& c) const { return hashFields(c.to, c.rank); }
    size_t operator()(const ObservationStatus::Suspect& c) const { return hashFields(c.reason, c.rank); }
    size_t operator()(const ObservationStatus::Failed& c) const { return hashFields(c.reason); }
    size_t operator()(const ObservationStatus::Skipped& c) const { return hashFields(c.reason); }
};

}  // namespace

std::string_view ObservationStatus::caseName() const {
    return observationCaseNames[case_.index()];
}

void to_json(JSON& json, const ObservationStatus& status) {
    json = JSON::object();
    json[observationCaseNames[status.value().index()]] = std::visit(Encode{}, status.value());
}

// The status is assigned only after decoding has succeeded, so a throw leaves the old one in
// place.
void from_json(const JSON& json, ObservationStatus& status) {
    const size_t index = decodeCaseIndex(json, observationCaseNames);
    status = decodeCase(index, json.at(observationCaseNames[index]));
}

}  // namespace quorvel

size_t std::hash<quorvel::ObservationStatus>::operator()(
    const quorvel::ObservationStatus& status) const noexcept {
    // The index keeps cases with equal values apart: failed(transient) and skipped(noRunThatDay)
    // both hold enum value 0 but start from seeds 4 and 5.
    size_t seed = status.value().index();
    quorvel::hashCombine(seed, std::visit(quorvel::Hash{}, status.value()));
    return seed;
}
