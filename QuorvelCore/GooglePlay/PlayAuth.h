#pragma once
// The exchange of a signed service-account assertion for an access token at Google's token endpoint.
//
// Tokens are never cached: each operation of a Google client signs and exchanges anew, and drops the
// token when it ends. Neither the assertion nor the token is ever logged or put into an error.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Web/HTTPTransport.h"

namespace quorvel::PlayAuth {

// The OAuth 2.0 grant type of a signed JWT assertion.
inline constexpr std::string_view grantType = "urn:ietf:params:oauth:grant-type:jwt-bearer";

// POST to tokenURL with one header, Content-Type form-urlencoded, and the body
// "grant_type=<grantType>&assertion=<assertion>", both percent-encoded. Built only; never sent here.
HTTPRequest tokenRequest(std::string_view assertion);

// A call of a Google API with the bearer token: `url` already whole (path and query built by the
// caller), "Authorization: Bearer <token>" and "Accept: application/json", plus "Content-Type:
// application/json" when a body is given.
HTTPRequest authorizedRequest(std::string method, std::string url, std::string_view token,
                              std::optional<std::string> body = std::nullopt);

// Sends straight through the transport: no pacing, no breaker, no retry. A transport error saying the
// machine is not connected (not connected to the internet, roaming off, data not allowed) becomes
// PlayError::offline; every other transport error is thrown unchanged.
HTTPResponse send(HTTPTransport& transport, const HTTPRequest& request);

// Signs an assertion for `scope` at `now` and exchanges it once. 200 with a string "access_token"
// answers it; 200 with anything else throws PlayError::unreadable(no token); 400 and 401 throw
// badCredentials; any other status server(status). An unreadable key throws unreadableKey before any
// request.
std::string accessToken(const PlayServiceAccount& account, HTTPTransport& transport, Instant now,
                        std::string_view scope = PlayAuth::scope);

}  // namespace quorvel::PlayAuth
