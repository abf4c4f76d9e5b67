#pragma once
// Decoding of JSON numbers, truth values and optional members for records, with every failure a
// DecodingError (the companions of decodeString and requiredMember in DecodingError.h).
#include <cstdint>

#include "QuorvelCore/DecodingError.h"
#include "QuorvelCore/JSONFwd.h"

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

}  // namespace quorvel
