#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/Crypto.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Credentials.h"

namespace quorvel {

ASCError::ASCError(Kind kind)
    : Error(kind == Kind::badCredentials ? "ASCError.badCredentials" : "ASCError.unreadableKey"),
      kind_(kind) {}

std::string ASCError::message() const {
    switch (kind_) {
        case Kind::badCredentials:
            return Strings::Connect::badCredentials();
        case Kind::unreadableKey:
            return Strings::Connect::unreadableKey();
    }
    return {};
}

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
