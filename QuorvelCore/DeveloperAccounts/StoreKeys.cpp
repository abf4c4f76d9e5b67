/*
 * Turns typed or pasted store keys into client records and tries each key by signing with it. The
 * two stores report failure differently: the App Store Connect path throws ASCError, while the
 * Google Play path returns a PlayKeyProblem, which message() turns into text.
 */
#include "QuorvelCore/DeveloperAccounts/StoreKeys.h"

#include "QuorvelCore/Base/Crypto.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Connections.h"
#include "QuorvelCore/Strings/PlayConsole.h"

namespace quorvel::StoreKeys {

std::string message(PlayKeyProblem problem) {
    switch (problem) {
        case PlayKeyProblem::notAServiceAccount:
            return Strings::Connections::notAServiceAccount();
        case PlayKeyProblem::unreadableKey:
            return Strings::PlayConsole::unreadableKey();
    }
    // Reached only by a value outside the enumeration; both cases return above.
    return {};
}

ASCCredentials appStoreConnect(std::string_view issuerID, std::string_view keyID, std::string_view keyFile) {
    ASCCredentials credentials{trimmingWhitespace(issuerID), trimmingWhitespace(keyID), ""};
    if (credentials.issuerID.empty() || credentials.keyID.empty())
        throw ASCError::badCredentials();
    credentials.privateKeyPEM = ASCCredentials::normalizedPEM(keyFile);
    try {
        // The result is dropped, as only the signing matters. Only CryptoError is translated;
        // other exceptions pass through unchanged.
        ASCAuth::token(credentials, now());
    } catch (const CryptoError&) {
        throw ASCError::unreadableKey();
    }
    return credentials;
}

std::variant<PlayServiceAccount, PlayKeyProblem> playServiceAccount(std::string_view json) {
    PlayServiceAccount account;
    try {
        account = PlayServiceAccount::decode(json);
    } catch (const DecodingError&) {
        return PlayKeyProblem::notAServiceAccount;
    }
    // Tested before signing, so that an empty key counts as notAServiceAccount and not as
    // unreadableKey.
    if (account.clientEmail.empty() || account.privateKeyPEM.empty())
        return PlayKeyProblem::notAServiceAccount;
    try {
        PlayAuth::assertion(account, now(), PlayAuth::scope);
    } catch (const PlayError&) {
        return PlayKeyProblem::unreadableKey;
    }
    return account;
}

}  // namespace quorvel::StoreKeys
