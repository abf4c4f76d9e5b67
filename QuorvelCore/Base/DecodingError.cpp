/*
 * Reads strings and object members out of JSON, throwing a DecodingError before the JSON library
 * could throw an error of its own. Both readers take the wording for the found type from
 * jsonTypeName, and a member that is found is handed on unchecked, so its type is judged by
 * whoever decodes it next.
 */
#include "QuorvelCore/Base/DecodingError.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

const char* jsonTypeName(const JSON& value) {
    switch (value.type()) {
        case JSON::value_t::null:
            return "null";
        case JSON::value_t::object:
            return "an object";
        case JSON::value_t::array:
            return "an array";
        case JSON::value_t::string:
            return "a string";
        case JSON::value_t::boolean:
            return "a boolean";
        // The library stores numbers in three ways, but an error names them alike: 3, -3 and 3.5
        // are each "a number".
        case JSON::value_t::number_integer:
        case JSON::value_t::number_unsigned:
        case JSON::value_t::number_float:
            return "a number";
        case JSON::value_t::binary:
            return "binary data";
        case JSON::value_t::discarded:
            break;
    }
    return "a discarded value";
}

std::string decodeString(const JSON& value) {
    // Null is told apart first, as valueNotFound; the next test would make it a typeMismatch.
    if (value.is_null()) {
        throw DecodingError(DecodingError::Kind::valueNotFound, "Expected a string but found null instead.");
    }
    if (!value.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected a string but found ") + jsonTypeName(value) + " instead.");
    }
    return value.get_ref<const std::string&>();
}

const JSON& requiredMember(const JSON& object, const char* key) {
    if (!object.is_object()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string("Expected an object but found ") +
                                                                   jsonTypeName(object) + " instead.");
    }
    auto found = object.find(key);
    if (found == object.end()) {
        throw DecodingError(DecodingError::Kind::keyNotFound,
                            std::string("No value associated with key ") + key + ".");
    }
    // A reference into object, so it must not outlive it.
    return *found;
}

}  // namespace quorvel
