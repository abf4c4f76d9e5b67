#pragma once
// The store keys a user enters on the settings page, turned into the records the clients use and
// proven locally: each function signs one token with the key and throws it away. Nothing is stored
// and nothing is sent; whether the account grants access to anything is not checked here.
#include <string>
#include <string_view>
#include <variant>

#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"

namespace quorvel::StoreKeys {

// Why a Google Play key file cannot be used. No case carries key material.
enum class PlayKeyProblem {
    notAServiceAccount,  // not a JSON object with both members as texts, or a member empty
    unreadableKey,       // both members present, but the private key cannot sign
};

// The text the settings page shows for the problem.
std::string message(PlayKeyProblem problem);

// Credentials from the issuer id and key id as typed (trimmed of white space and line breaks) and
// the whole text of the key file (normalised to PEM). Throws ASCError::badCredentials when either id
// is empty once trimmed, before the key is read, and ASCError::unreadableKey when no token can be
// signed with the key.
ASCCredentials appStoreConnect(std::string_view issuerID, std::string_view keyID, std::string_view keyFile);

// The service account of a key file's bytes, as decoded (not trimmed), or the problem that keeps it
// from being used.
std::variant<PlayServiceAccount, PlayKeyProblem> playServiceAccount(std::string_view json);

}  // namespace quorvel::StoreKeys
