#pragma once
// The client of the maker's alert e-mail relay: start (mail a six-digit code to an address), verify
// (the typed code), send (one alert e-mail to the verified address) and remove (forget the address).
// Each call is one HTTPS POST and one answer, with no retry, queue or state of its own: the callers
// decide what to do with a failure. Nothing is thrown; every outcome comes back as a value.
//
// The requests go to https://<BackupClient::host()>/v1/alert-email/<operation>, the one host of the
// maker's services (overridable with QUORVEL_BACKUP_HOST for tests and staging). Each carries the
// bearer token in "authorization" and the machine code in the JSON body; neither, nor the address,
// the code or a body, is ever put into a log line or an error text.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "QuorvelCore/Alerts/AlertEmail.h"
#include "QuorvelCore/Alerts/AlertEmailError.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class HTTPTransport;

struct AlertEmailClient {
    // A success or the relay's failure.
    template <typename T>
    using Result = std::variant<T, AlertEmailError>;

    struct CodeSent {
        Instant expiresAt;  // on the local clock
        int64_t tries = 5;
        bool operator==(const CodeSent&) const = default;
    };

    struct Sent {
        bool duplicate = false;
        int64_t sendsLeft = 0;
        bool operator==(const Sent&) const = default;
    };

    // The request and resource time-outs of the live transport, in seconds.
    static constexpr double requestTimeout = 15;
    static constexpr double resourceTimeout = 20;

    // Asked once per operation, after the machine code has passed its check; callable from any thread.
    std::function<std::optional<std::string>()> token;
    std::optional<std::string> machine;
    std::shared_ptr<HTTPTransport> transport;
    std::string version;
    std::string userAgent;
    std::function<Instant()> now = [] { return quorvel::now(); };

    // "https://" + the maker's host + "/v1/alert-email/".
    static std::string base();
    // The live client over the given transport (the process's one alert e-mail transport): the
    // service token of the secret store, the program's version and user agent, the system clock.
    static AlertEmailClient live(std::optional<std::string> machine,
                                 std::shared_ptr<HTTPTransport> transport);
    // The start of the UTC day after the one that holds the instant.
    static Instant nextUTCMidnight(Instant after);

    // Whether the token function answers a token: without one no operation sends anything.
    bool hasToken() const;

    Result<CodeSent> start(std::string_view address) const;
    std::optional<AlertEmailError> verify(std::string_view code) const;
    Result<Sent> send(const AlertEmail& alert, std::string_view address) const;
    std::optional<AlertEmailError> remove() const;

    // The failure an answer with a status other than 200 stands for; `object` is the answer's object
    // (empty when the body was none) and `localNow` the local instant it was read at. An instant the
    // relay gives (a wait, a reset, an expiry) lies at most a day after `localNow`, however large its
    // number: one beyond the clock's range can then not turn a hold-off into an instant long past.
    static AlertEmailError failure(const HTTPResponse& response, const JSON& object, Instant localNow);

  private:
    struct Answer;
    // One exchange: checks, request, transport, the answer's object on status 200.
    Result<Answer> post(std::string_view path,
                        const std::function<JSON(const std::string& machine)>& body) const;
};

}  // namespace quorvel
