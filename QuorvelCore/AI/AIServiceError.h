#pragma once
// The errors the AI service names in its answers. A spent quota carries the quota, a server error
// its HTTP status; the other cases carry nothing.
#include <cstdint>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/AI/AIServiceProblem.h"

namespace quorvel {

class AIServiceError : public Error {
  public:
    using Kind = AIServiceProblem::Kind;

    static AIServiceError quotaSpent(AIQuota quota) { return AIServiceError(Kind::quotaSpent, quota, 0); }
    static AIServiceError server(int64_t status) {
        return AIServiceError(Kind::server, std::nullopt, status);
    }
    static AIServiceError warmingUp() { return AIServiceError(Kind::warmingUp); }
    static AIServiceError tooManyRequests() { return AIServiceError(Kind::tooManyRequests); }
    static AIServiceError busy() { return AIServiceError(Kind::busy); }
    static AIServiceError upstream() { return AIServiceError(Kind::upstream); }
    static AIServiceError truncated() { return AIServiceError(Kind::truncated); }
    static AIServiceError refused() { return AIServiceError(Kind::refused); }
    static AIServiceError badRequest() { return AIServiceError(Kind::badRequest); }

    Kind kind() const { return kind_; }
    // The quota of quotaSpent; absent for every other case.
    const std::optional<AIQuota>& quota() const { return quota_; }
    // The status of server; 0 for every other case.
    int64_t status() const { return status_; }
    // The case and its figures, for the texts.
    operator AIServiceProblem() const { return {kind_, quota_, status_}; }

    // Strings::AIService::message of this error.
    std::string message() const;
    // server, busy, upstream, truncated and refused: the request may have counted.
    bool mayHaveCounted() const;

    bool operator==(const AIServiceError& other) const {
        return kind_ == other.kind_ && quota_ == other.quota_ && status_ == other.status_;
    }

    // "quotaSpent", "server" ...
    static std::string_view name(Kind kind);

  private:
    explicit AIServiceError(Kind kind, std::optional<AIQuota> quota = std::nullopt, int64_t status = 0);

    Kind kind_;
    std::optional<AIQuota> quota_;
    int64_t status_;
};

}  // namespace quorvel
