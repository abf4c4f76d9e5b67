/*
 * Prepares and reads the two ends of the token exchange, leaving the sending to the caller.
 * clientSecret() signs a short set of claims, tokenRequest() puts the result into a form post, and
 * parseToken() takes the access token from the answer. The functions share no state, but they must
 * be used in that order, and both the claims and the request address are built on audience().
 */
#include "QuorvelCore/DeveloperAccounts/AppleAdsAuth.h"

#include <ostream>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/Crypto.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel::AppleAdsAuth {

namespace {

const char* caseName(Failure::Kind kind) {
    switch (kind) {
        case Failure::Kind::queryFailed:
            return "queryFailed";
        case Failure::Kind::badPrivateKey:
            return "badPrivateKey";
        case Failure::Kind::noToken:
            return "noToken";
        case Failure::Kind::noAdAccount:
            return "noAdAccount";
    }
    return "unknown";
}

}  // namespace

// The base class is initialised first, so `reason` is read for the message before it is moved into
// the member. A reason of "offline" gives "AppleAdsAuth.queryFailed(offline)"; without one the
// brackets are left out.
Failure::Failure(Kind kind, std::string reason)
    : Error(std::string("AppleAdsAuth.") + caseName(kind) + (reason.empty() ? "" : "(" + reason + ")")),
      kind_(kind),
      reason_(std::move(reason)) {}

std::ostream& operator<<(std::ostream& out, const Failure& failure) {
    out << caseName(failure.kind());
    return failure.reason().empty() ? out : out << "(" << failure.reason() << ")";
}

std::string audience() {
    return "https://" + std::string(StoreHosts::appleSignInToken);
}

std::string clientSecret(const AppleAdsCredentials& credentials, Instant now, double lifetime) {
    const std::optional<PrivateKey> key = PrivateKey::fromPEM(credentials.privateKeyPEM);
    // ES256 is defined for the P-256 curve, so a key that parses but is of another kind is refused
    // before anything is signed.
    if (!key || key->kind() != PrivateKey::Kind::p256)
        throw Failure::badPrivateKey();
    // With a clock at 1000.8 s and a lifetime of 600.9, iat is 1000 and exp is 1600.
    const int64_t issuedAt = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const JSON header = {{"alg", "ES256"}, {"kid", credentials.keyID}};
    const JSON claims = {{"aud", audience()},
                         {"exp", issuedAt + static_cast<int64_t>(lifetime)},
                         {"iat", issuedAt},
                         {"iss", credentials.teamID},
                         {"sub", credentials.clientID}};
    const std::string signingInput = Base64::encodeURL(writeJSON(header, JSONStyle::sortedKeys())) + "." +
                                     Base64::encodeURL(writeJSON(claims, JSONStyle::sortedKeys()));
    // The signature covers these exact bytes, so the same string is returned in front of it;
    // writing the JSON a second time could break the match.
    return signingInput + "." + Base64::encodeURL(key->signES256(signingInput));
}

HTTPRequest tokenRequest(const std::string& clientID, const std::string& clientSecret) {
    HTTPRequest request;
    request.method = "POST";
    request.url = audience() + "/auth/oauth2/token";
    request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    // Both values are encoded because a bare "&", "=" or "+" in them would change how the form is
    // split or read.
    request.body = "grant_type=client_credentials&client_id=" + WebAddress::percentEncoded(clientID) +
                   "&client_secret=" + WebAddress::percentEncoded(clientSecret) + "&scope=searchadsorg";
    return request;
}

// The HTTP status is not seen here, so an error answer also ends as noToken when it carries no
// token.
std::string parseToken(std::string_view body) {
    const std::optional<AnswerJSON::Value> answer = AnswerJSON::parse(body);
    if (std::optional<std::string> token =
            answer ? AnswerJSON::optionalText(AnswerJSON::member(&*answer, "access_token")) : std::nullopt)
        return std::move(*token);
    throw Failure::noToken();
}

}  // namespace quorvel::AppleAdsAuth
