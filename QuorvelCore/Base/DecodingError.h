#pragma once
// The error of reading a record from JSON: a value of the wrong type, a missing key, or a value that
// has the right type but no valid meaning (a day that does not exist, a store text outside the list).
//
// what() is exactly the description (for example "not a day: 2024-02-30"); the kind tells the cases
// apart. Records decode through the helpers below so that every failure of a JSON read in the system
// is a DecodingError, not the JSON library's own exception.
#include <string>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

class DecodingError : public Error {
  public:
    enum class Kind {
        typeMismatch,   // the value is not of the expected JSON type
        keyNotFound,    // a required member of an object is missing
        valueNotFound,  // a required value is null
        dataCorrupted,  // the value has the right type but is not a valid value
    };

    DecodingError(Kind kind, std::string description) : Error(std::move(description)), kind_(kind) {}

    Kind kind() const { return kind_; }
    // The same text as what().
    const std::string& description() const { return detail(); }

  private:
    Kind kind_;
};

// The text of a JSON string value; throws DecodingError(typeMismatch) for any other type.
std::string decodeString(const JSON& value);
// The member `key` of an object; throws DecodingError(typeMismatch) when `object` is not an object,
// DecodingError(keyNotFound) when the key is missing. A member holding null is returned as it is.
const JSON& requiredMember(const JSON& object, const char* key);
// The name of a JSON value's type as the errors above write it ("a string", "a number", ...).
const char* jsonTypeName(const JSON& value);

}  // namespace quorvel
