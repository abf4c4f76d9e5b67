#pragma once
// What the AI service names in a refused answer, as its texts read it: the case, the quota of a spent
// one and the HTTP status of a server error. AIServiceError carries one.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/AI/AIQuota.h"

namespace quorvel {

struct AIServiceProblem {
    enum class Kind {
        quotaSpent,
        server,
        warmingUp,
        tooManyRequests,
        busy,
        upstream,
        truncated,
        refused,
        badRequest
    };

    Kind kind = Kind::server;
    std::optional<AIQuota> quota{};  // quotaSpent only
    int64_t status = 0;              // server only

    bool operator==(const AIServiceProblem&) const = default;
};

}  // namespace quorvel
