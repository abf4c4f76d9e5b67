/*
 * Builds an AI error and derives two separate texts from it. The constructor fixes the developer
 * text from the kind, the status and the service's error, while message picks the user's text from
 * the kind each time it is asked. mayHaveCounted sorts the kinds by whether the request could have
 * reached the quota count, handing the decision to the service's error where there is one.
 */
#include "QuorvelCore/AI/AIError.h"

#include "QuorvelCore/Strings/AI.h"
#include "QuorvelCore/Strings/AIService.h"

namespace quorvel {

namespace {

// The detail and reason are not even parameters here, so they cannot slip into what(). A server
// error with status 503 gives "AIError.server(503)".
std::string developerText(AIError::Kind kind, int64_t status, const std::optional<AIServiceError>& service) {
    std::string text = "AIError." + std::string(AIError::name(kind));
    if (kind == AIError::Kind::server)
        text += "(" + std::to_string(status) + ")";
    if (service)
        text += std::string("(") + service->what() + ")";
    return text;
}

}  // namespace

// The base is built before the members, so developerText reads `service` while it is still whole;
// only afterwards is it moved into service_. A status passed with any kind but server is stored as
// 0, which keeps operator== from telling such errors apart by it.
AIError::AIError(Kind kind, std::string detail, std::optional<std::string> reason, int64_t status,
                 std::optional<AIServiceError> service)
    : DescribedError(developerText(kind, status, service)),
      kind_(kind),
      detail_(std::move(detail)),
      reason_(std::move(reason)),
      status_(kind == Kind::server ? status : 0),
      service_(std::move(service)) {}

std::string AIError::message() const {
    switch (kind_) {
        case Kind::network:
            return Strings::AI::network(detail_);
        case Kind::unreadable:
            return Strings::AI::unreadable(detail_);
        case Kind::refused:
            // An empty reason is still a reason: its parentheses stay.
            return reason_ ? Strings::AI::declined(*reason_) : Strings::AI::declined();
        case Kind::server:
            return Strings::AI::server(status_);
        case Kind::invalidRequest:
            return Strings::AI::invalid(detail_);
        case Kind::service:
            // Only service() makes this case, always with the service's error.
            return Strings::AIService::message(*service_);
        case Kind::offline:
            return Strings::AI::offline();
        case Kind::noText:
            return Strings::AI::noText();
        case Kind::truncated:
            return Strings::AI::truncated();
        case Kind::busy:
            return Strings::AI::busy();
        case Kind::tooLarge:
            return Strings::AI::tooLarge();
    }
    // Every Kind returns inside the switch; this covers a value outside the enumeration.
    return Strings::AI::noText();
}

bool AIError::mayHaveCounted() const {
    switch (kind_) {
        case Kind::invalidRequest:
        case Kind::offline:
        case Kind::tooLarge:
            return false;
        case Kind::service:
            return service_ && service_->mayHaveCounted();
        // Here the request may have reached the service, even if no usable answer came back, so
        // the cautious reply is true. A newly added kind lands here too.
        default:
            return true;
    }
}

std::string_view AIError::name(Kind kind) {
    switch (kind) {
        case Kind::network:
            return "network";
        case Kind::unreadable:
            return "unreadable";
        case Kind::refused:
            return "refused";
        case Kind::server:
            return "server";
        case Kind::invalidRequest:
            return "invalidRequest";
        case Kind::service:
            return "service";
        case Kind::offline:
            return "offline";
        case Kind::noText:
            return "noText";
        case Kind::truncated:
            return "truncated";
        case Kind::busy:
            return "busy";
        case Kind::tooLarge:
            return "tooLarge";
    }
    return "unknown";
}

std::string AIError::plainText() const {
    return message();
}

}  // namespace quorvel
