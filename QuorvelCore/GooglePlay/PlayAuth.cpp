/*
 * Trades a signed assertion for an access token and builds the requests that later carry such a
 * token. accessToken runs the whole path: it signs, wraps the assertion with tokenRequest, passes
 * it through send, then sorts the answer by status before reading its JSON. No state is kept
 * between calls.
 */
#include "QuorvelCore/GooglePlay/PlayAuth.h"

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Strings/PlayConsole.h"

namespace quorvel::PlayAuth {

HTTPRequest authorizedRequest(std::string method, std::string url, std::string_view token,
                              std::optional<std::string> body) {
    HTTPRequest request;
    request.url = std::move(url);
    request.method = std::move(method);
    request.headers = {{"Authorization", "Bearer " + std::string(token)}, {"Accept", "application/json"}};
    // Decided by presence, not content: an empty string still counts as a body, only nullopt goes
    // without the header.
    if (body)
        request.headers["Content-Type"] = "application/json";
    request.body = std::move(body);
    return request;
}

HTTPRequest tokenRequest(std::string_view assertion) {
    HTTPRequest request;
    request.url = std::string(tokenURL);
    request.method = "POST";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // Encoded because a raw "&" or "+" inside a value would be read as form syntax.
    request.body = "grant_type=" + WebAddress::percentEncoded(grantType) +
                   "&assertion=" + WebAddress::percentEncoded(assertion);
    return request;
}

HTTPResponse send(HTTPTransport& transport, const HTTPRequest& request) {
    try {
        return transport.send(request);
    } catch (const TransportError& error) {
        switch (error.code()) {
            case TransportError::Code::notConnectedToInternet:
            case TransportError::Code::internationalRoamingOff:
            case TransportError::Code::dataNotAllowed:
                throw PlayError::offline();
            default:
                // A bare throw passes on the original exception with its full type.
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
    // Nothing of the answer, which holds the token, goes into the error: only what was missing.
    const std::optional<AnswerJSON::Value> json = AnswerJSON::parse(response.body);
    // A body that is not JSON and a missing or non-text member both end as an empty optional, so
    // they share the one error below.
    if (std::optional<std::string> token =
            json ? AnswerJSON::optionalText(AnswerJSON::member(&*json, "access_token")) : std::nullopt)
        return std::move(*token);
    throw PlayError::unreadable(Strings::PlayConsole::noToken());
}

}  // namespace quorvel::PlayAuth
