#pragma once
// One answer of the AI text service: the model's text (the JSON the request's schema asked for), the
// tokens counted, the user's quota when the service reported it, and whether a fallback model wrote it.
#include <optional>
#include <string>

#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Records/AI/AIUsage.h"

namespace quorvel {

struct AIReply {
    std::string text;
    AIUsage usage{};
    std::optional<AIQuota> quota{};
    bool servedByFallback = false;

    bool operator==(const AIReply&) const = default;
};

}  // namespace quorvel
