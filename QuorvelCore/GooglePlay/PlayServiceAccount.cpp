/*
 * Turns a Google key file into an account record, keeps that record as JSON in the secret store,
 * and signs the token that asserts it. A key file and a stored record take the same way in,
 * through decode and from_json, so whatever to_json writes must stay readable there. The signing
 * step uses only the record and the time passed in.
 */
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/Crypto.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

PlayServiceAccount PlayServiceAccount::decode(std::string_view bytes) {
    JSON json;
    try {
        json = parseJSON(bytes);
    } catch (const JSONError&) {
        // The parser's text quotes the input, which may hold the key.
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.");
    }
    // Runs from_json outside the try, so its errors about a member reach the caller unchanged.
    return json.get<PlayServiceAccount>();
}

void PlayServiceAccount::save(std::string_view account) const {
    Keychain::set(writeJSON(JSON(*this)), account);
}

std::optional<PlayServiceAccount> PlayServiceAccount::load(std::string_view account) {
    const std::optional<std::string> bytes = Keychain::get(account);
    if (!bytes)
        return std::nullopt;
    // Only absent bytes give nothing; a damaged record throws.
    return decode(*bytes);
}

void to_json(JSON& json, const PlayServiceAccount& account) {
    json = JSON::object();
    json["client_email"] = account.clientEmail;
    json["private_key"] = account.privateKeyPEM;
}

void from_json(const JSON& json, PlayServiceAccount& account) {
    account.clientEmail = decodeString(requiredMember(json, "client_email"));
    account.privateKeyPEM = decodeString(requiredMember(json, "private_key"));
}

namespace PlayAuth {

std::string assertion(const PlayServiceAccount& account, Instant now, std::string_view scope) {
    auto key = PrivateKey::fromPEM(account.privateKeyPEM);
    // RS256 needs an RSA key, so a PEM that parses to another kind is refused too.
    if (!key || key->kind() != PrivateKey::Kind::rsa)
        throw PlayError::unreadableKey();

    // An instant of 1714557600.9 gives "iat" 1714557600 and "exp" 1714561200.
    int64_t issuedAt = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    JSON header = {{"alg", "RS256"}, {"typ", "JWT"}};
    JSON claims = {
        {"aud", tokenURL}, {"exp", issuedAt + lifetime}, {"iat", issuedAt}, {"iss", account.clientEmail},
        {"scope", scope},
    };
    // The signature covers these exact characters, so the same string is signed and returned,
    // never serialized twice.
    std::string signingInput = Base64::encodeURL(writeJSON(header, JSONStyle::sortedKeys())) + "." +
                               Base64::encodeURL(writeJSON(claims, JSONStyle::sortedKeys()));
    try {
        return signingInput + "." + Base64::encodeURL(key->signRS256(signingInput));
    } catch (const CryptoError&) {
        throw PlayError::unreadableKey();
    }
}

}  // namespace PlayAuth

}  // namespace quorvel
