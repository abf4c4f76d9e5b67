#pragma once
// Decoding of JSON numbers, truth values and optional members for records, with every failure a
// DecodingError (the companions of decodeString and requiredMember in DecodingError.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

// An integer: a JSON integer, or a number written with a fraction whose value is whole. Throws
// valueNotFound for null, typeMismatch for any other type, dataCorrupted for a number that is not
// whole or does not fit in 64 bits.
int64_t decodeInt64(const JSON& value);
// A JSON true or false. Throws valueNotFound for null, typeMismatch for any other type.
bool decodeBool(const JSON& value);
// The member `key` of an object, or null when it is missing or holds null (an optional field).
// Throws typeMismatch when `object` is not an object.
const JSON* optionalMember(const JSON& object, const char* key);
// Which case an enumeration with payloads is, in its JSON form {"<case>": {...}}: the index of the
// one case name the object holds (other members are ignored). Throws typeMismatch when `json` is not
// an object, or "Invalid number of keys found, expected one." when it holds no case name or several.
size_t decodeCaseIndex(const JSON& json, std::span<const char* const> caseNames);

// 2001-01-01 00:00:00 UTC, the origin the stored states' instants count from.
inline constexpr Instant referenceDate{std::chrono::milliseconds(978'307'200'000)};

// Instants stored as JSON numbers: seconds, with fractions, counted from `origin`.
double secondsFrom(Instant origin, Instant instant);
// Throws typeMismatch for anything but a number, dataCorrupted for a number that is no instant (not
// finite, or far beyond any real time).
Instant decodeSecondsFrom(Instant origin, const JSON& value);

}  // namespace quorvel
