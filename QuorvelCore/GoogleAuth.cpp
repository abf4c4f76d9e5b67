/*
 * Exchanges a signed service account assertion for an access token with one form-encoded POST.
 * accessToken() signs, tokenRequest() builds the request and send() carries it, translating lost
 * connectivity into PlayError::offline; nothing is retried here.
 */
#include "QuorvelCore/GoogleAuth.h"

#include "QuorvelCore/JSON.h"
#include "QuorvelCore/Strings/Credentials.h"

namespace quorvel::PlayAuth {

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes are read as unsigned: where char is signed, a byte above 0x7F would be negative
    // and index outside the hex table. Example: ':' is 0x3A, so 0x3A >> 4 = 3 and 0x3A & 0x0F = 10
    // give "%3A".
    for (unsigned char c : text) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (kept) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

HTTPRequest tokenRequest(std::string_view assertion) {
    HTTPRequest request;
    request.url = std::string(tokenURL);
    request.method = "POST";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = "grant_type=" + percentEncoded(grantType) + "&assertion=" + percentEncoded(assertion);
    return request;
}

HTTPResponse send(HTTPTransport& transport, const HTTPRequest& request) {
    try {
        return transport.send(request);
    } catch (const TransportError& error) {
        switch (error.code()) {
            // These three codes mean the device has no usable connection. Other transport errors
            // keep their type, which GooglePlayPublisher::uncertain() relies on.
            case TransportError::Code::notConnectedToInternet:
            case TransportError::Code::internationalRoamingOff:
            case TransportError::Code::dataNotAllowed:
                throw PlayError::offline();
            default:
                throw;
        }
    }
}

std::string accessToken(const PlayServiceAccount& account, HTTPTransport& transport, Instant now,
                        std::string_view scope) {
    HTTPResponse response = send(transport, tokenRequest(assertion(account, now, scope)));
    if (response.status == 400 || response.status == 401)
        throw PlayError::badCredentials();
    if (response.status != 200)
        throw PlayError::server(response.status);
    // A body that is no JSON, no object, or has no text under "access_token" ends in the same
    // unreadable error below.
    try {
        JSON json = parseJSON(response.body);
        if (json.is_object()) {
            auto token = json.find("access_token");
            if (token != json.end() && token->is_string())
                return token->get<std::string>();
        }
    } catch (const JSONError&) {
        // The parser's text may quote the answer, which holds the token: say only what was missing.
    }
    throw PlayError::unreadable(Strings::PlayConsole::noToken());
}

}  // namespace quorvel::PlayAuth
