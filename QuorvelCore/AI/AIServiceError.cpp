/*
 * Holds one error named by the service, with its quota or status, and answers what it means for
 * the count. The developer text is fixed on construction from the kind's name, while the user's
 * text is looked up by message on demand.
 */
#include "QuorvelCore/AI/AIServiceError.h"

#include <string>

#include "QuorvelCore/Strings/AIService.h"

namespace quorvel {

// Only server keeps its status, as in "AIServiceError.server(418)"; other kinds store 0.
AIServiceError::AIServiceError(Kind kind, std::optional<AIQuota> quota, int64_t status)
    : Error("AIServiceError." + std::string(name(kind)) +
            (kind == Kind::server ? "(" + std::to_string(status) + ")" : std::string())),
      kind_(kind),
      quota_(std::move(quota)),
      status_(kind == Kind::server ? status : 0) {}

std::string AIServiceError::message() const {
    return Strings::AIService::message(*this);
}

std::string_view AIServiceError::name(Kind kind) {
    switch (kind) {
        case Kind::quotaSpent:
            return "quotaSpent";
        case Kind::server:
            return "server";
        case Kind::warmingUp:
            return "warmingUp";
        case Kind::tooManyRequests:
            return "tooManyRequests";
        case Kind::busy:
            return "busy";
        case Kind::upstream:
            return "upstream";
        case Kind::truncated:
            return "truncated";
        case Kind::refused:
            return "refused";
        case Kind::badRequest:
            return "badRequest";
    }
    return "unknown";
}

// AIError::mayHaveCounted passes this answer on, and true makes AIFailure::text forget the
// remembered quota. An unexpected status counts as doubtful, hence true.
bool AIServiceError::mayHaveCounted() const {
    switch (kind_) {
        case Kind::server:
        case Kind::busy:
        case Kind::upstream:
        case Kind::truncated:
        case Kind::refused:
            return true;
        case Kind::quotaSpent:
        case Kind::warmingUp:
        case Kind::tooManyRequests:
        case Kind::badRequest:
            return false;
    }
    // A value outside the enumeration gets the cautious answer.
    return true;
}

}  // namespace quorvel
