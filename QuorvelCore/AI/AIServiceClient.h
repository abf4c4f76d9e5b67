#pragma once
// The client of the maker's AI proposal service, the live ProposalAI. It checks a request against the
// service's size limits before sending, adds the bearer token and the machine code, maps every status
// and error body of the service to an AIError, waits (through its sleeper) and tries again while the
// service warms up, and tells onQuota every quota the service reports.
//
// Nothing is sent without a token: the call throws AINotConnected. The request body exists only in
// memory for the call; no prompt, answer or token reaches a log line or an error text.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/AI/AIServiceError.h"
#include "QuorvelCore/AI/ProposalAI.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel {

class HTTPTransport;
class Sleeper;

class AIServiceClient final : public ProposalAI {
  public:
    // The current bearer token, or nothing; asked anew for every attempt. Callable from any thread.
    using TokenSource = std::function<std::optional<std::string>()>;

    static constexpr std::string_view sourceName = "service";
    static constexpr std::string_view path = "/v1/ai/proposal";
    // The longest single wait for the warm-up, in seconds.
    static constexpr double longestWarmUp = 130;
    // The most warm-up waits of one call: a warming service is tried three times.
    static constexpr int64_t warmUpWaits = 2;
    // The service's limits: Unicode scalar values of the prompts, bytes of the schema, answer tokens.
    static constexpr int64_t maxSystem = 40000;
    static constexpr int64_t maxUser = 200000;
    static constexpr int64_t maxSchema = 50000;
    static constexpr int64_t maxTokens = 16000;

    AIServiceClient(TokenSource token, std::optional<std::string> machine,
                    std::shared_ptr<HTTPTransport> transport, std::shared_ptr<Sleeper> sleeper,
                    std::string version, std::string userAgent, std::function<void(const AIQuota&)> onQuota,
                    std::function<void(double)> onWait);

    // "https://" + the maker's service host (BackupClient::host) + path.
    static std::string endpoint();

    std::string source() const override { return std::string(sourceName); }
    // Throws AINotConnected when no request could be sent at all: no token stored, or no well-formed
    // machine code. Screens call it before showing an ask as under way.
    void checkConnected() const;
    // Throws AIError, AINotConnected (nothing sent), or the cancellation of a wait or transfer.
    AIReply send(const AIRequest& request) override;

    // The HTTP request of one attempt. Throws AIError::invalidRequest for a schema that is not a JSON
    // object and AINotConnected for a missing or ill-formed machine code.
    HTTPRequest request(const AIRequest& request, std::string_view token) const;
    // A 200 answer: {"text", "usage", "remaining", "resets_at"}.
    static AIReply parse(std::string_view body);
    // Any other answer, by status and the body's "error" name.
    static AIServiceError failure(const HTTPResponse& response);
    // The wait before the next attempt at a warming service, held between 1 and longestWarmUp.
    static double warmUp(const HTTPResponse& response);

  private:
    TokenSource token_;
    std::optional<std::string> machine_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    std::string version_;
    std::string userAgent_;
    std::function<void(const AIQuota&)> onQuota_;
    std::function<void(double)> onWait_;
};

}  // namespace quorvel
