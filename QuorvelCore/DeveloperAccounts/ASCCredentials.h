#pragma once
// One App Store Connect API key as the user entered it, and the reading of pasted key text.
//
// The record holds what it is given: neither construction nor JSON decoding trims, normalises or
// checks anything. Code that takes user input normalises it first.
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct ASCCredentials {
    std::string issuerID;
    std::string keyID;  // also the "kid" of every token
    std::string privateKeyPEM;

    bool operator==(const ASCCredentials&) const = default;

    // PEM text from what a user pastes or loads: a PEM file as it is (markers present: kept, only
    // trimmed), a PEM whose line breaks were escaped as backslash-n, the base64 of a whole PEM file,
    // or the bare base64 body of a PKCS#8 key (wrapped in "PRIVATE KEY" markers, 64 characters a
    // line). Never fails: text that is none of these comes out wrapped and fails when read as a key.
    static std::string normalizedPEM(std::string_view text);
};

// {"issuerID", "keyID", "privateKeyPEM"}: all three required as strings, other keys ignored.
void to_json(JSON& json, const ASCCredentials& credentials);
void from_json(const JSON& json, ASCCredentials& credentials);

}  // namespace quorvel
