/*
 * Decodes numbers, booleans, optional members, enumeration cases and instants from JSON, checking
 * type and range before converting. The integer, boolean and optional-member readers report a
 * wrong type through mismatch, which makes null a valueNotFound; the case and instant readers
 * throw for themselves, and there null is a typeMismatch. Instants are seconds in JSON and whole
 * milliseconds in memory.
 */
#include "QuorvelCore/Base/DecodingHelpers.h"

#include <cmath>
#include <limits>
#include <string>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

[[noreturn]] void mismatch(const char* expected, const JSON& value) {
    if (value.is_null()) {
        throw DecodingError(DecodingError::Kind::valueNotFound,
                            std::string("Expected ") + expected + " but found null instead.");
    }
    throw DecodingError(
        DecodingError::Kind::typeMismatch,
        std::string("Expected ") + expected + " but found " + jsonTypeName(value) + " instead.");
}

}  // namespace

int64_t decodeInt64(const JSON& value) {
    switch (value.type()) {
        case JSON::value_t::number_integer:
            return value.get<int64_t>();
        case JSON::value_t::number_unsigned: {
            uint64_t number = value.get<uint64_t>();
            if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                break;
            return static_cast<int64_t>(number);
        }
        case JSON::value_t::number_float: {
            // NaN differs from itself and so fails the first test; an infinity fails a range test.
            // 3.0 gives 3, while 2.5 is refused.
            double number = value.get<double>();
            // 2^63 is exactly representable; everything below it that is whole fits.
            if (std::trunc(number) != number || number < -9223372036854775808.0 ||
                number >= 9223372036854775808.0)
                break;
            return static_cast<int64_t>(number);
        }
        default:
            // mismatch never returns, so the throw below is reached only by numbers that broke
            // out.
            mismatch("an integer", value);
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted,
                        "Parsed JSON number <" + value.dump() + "> does not fit in Int64.");
}

bool decodeBool(const JSON& value) {
    if (!value.is_boolean())
        mismatch("a boolean", value);
    return value.get<bool>();
}

const JSON* optionalMember(const JSON& object, const char* key) {
    if (!object.is_object())
        mismatch("an object", object);
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    // Points into object, so it holds only while object lives and the member stays in place.
    return &*found;
}

size_t decodeCaseIndex(const JSON& json, std::span<const char* const> caseNames) {
    if (!json.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an object but found ") + jsonTypeName(json) + " instead.");
    }
    size_t found = 0;
    size_t count = 0;
    for (size_t i = 0; i < caseNames.size(); ++i) {
        if (json.contains(caseNames[i])) {
            found = i;
            ++count;
        }
    }
    // With the names "a" and "b", {"b":{},"x":1} counts 1 and gives index 1; {"a":{},"b":{}}
    // counts 2 and {} counts 0, so both are refused.
    if (count != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    }
    return found;
}

double secondsFrom(Instant origin, Instant instant) {
    return static_cast<double>((instant - origin).count()) / 1000.0;
}

Instant decodeSecondsFrom(Instant origin, const JSON& value) {
    // Far beyond any real instant, and well inside the range of milliseconds in 64 bits.
    constexpr double largestSeconds = 1e14;
    if (!value.is_number()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected a number but found ") + jsonTypeName(value) + " instead.");
    }
    const double seconds = value.get<double>();
    // NaN needs the isfinite test: its comparison with the limit is false, so it would pass as
    // small enough.
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSeconds) {
        throw DecodingError(DecodingError::Kind::dataCorrupted,
                            "Parsed JSON number <" + value.dump() + "> is no instant.");
    }
    // At the limit, 1e14 seconds make 1e17 milliseconds, below the 9.2e18 that 64 bits hold.
    // Rounding rather than truncating gives back the milliseconds secondsFrom wrote, since a
    // fraction such as 0.001 has no exact double.
    return origin + std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

}  // namespace quorvel
