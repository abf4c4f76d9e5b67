#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/Crypto.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace ASCAuth {

std::string token(const ASCCredentials& credentials, Instant now) {
    auto key = PrivateKey::fromPEM(ASCCredentials::normalizedPEM(credentials.privateKeyPEM));
    if (!key || key->kind() != PrivateKey::Kind::p256)
        throw ASCError::unreadableKey();

    int64_t issuedAt = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    JSON header = {{"alg", "ES256"}, {"kid", credentials.keyID}, {"typ", "JWT"}};
    JSON claims = {
        {"aud", "appstoreconnect-v1"},
        {"exp", issuedAt + lifetime},
        {"iat", issuedAt},
        {"iss", credentials.issuerID},
    };
    std::string signingInput = Base64::encodeURL(writeJSON(header, JSONStyle::sortedKeys())) + "." +
                               Base64::encodeURL(writeJSON(claims, JSONStyle::sortedKeys()));
    return signingInput + "." + Base64::encodeURL(key->signES256(signingInput));
}

}  // namespace ASCAuth

}  // namespace quorvel
