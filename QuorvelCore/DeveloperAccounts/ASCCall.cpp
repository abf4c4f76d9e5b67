#include "QuorvelCore/DeveloperAccounts/ASCCall.h"

#include "QuorvelCore/DeveloperAccounts/ASCAuth.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/ASCEndpoint.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {

bool busyOrFailing(int64_t status) {
    return status == 429 || (status >= 500 && status <= 599);
}

}  // namespace

bool ASCCall::allowedBy(Allowed allowed) const {
    const std::optional<std::string> path = ASCEndpoint::apiPath(url);
    return path && allowed(method, *path);
}

HTTPResponse ASCCall::send(const ASCCredentials& credentials, const std::function<Instant()>& now,
                           HTTPTransport& transport, Sleeper* retrySleeper) const {
    HTTPRequest request = ASCEndpoint::request(url, method, body, ASCAuth::token(credentials, now()));
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0 && signsEachSend)
            request = ASCEndpoint::request(url, method, body, ASCAuth::token(credentials, now()));
        HTTPResponse response = transport.send(request);
        if (!retrySleeper || !busyOrFailing(response.status) || attempt == 2)
            return response;
        retrySleeper->sleep(retryPauses[attempt]);
    }
}

}  // namespace quorvel
