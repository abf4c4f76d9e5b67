#include "QuorvelCore/Alerts/AlertEmailError.h"

namespace quorvel {

std::string_view AlertEmailError::name(Kind kind) {
    switch (kind) {
        case Kind::wrongCode:
            return "wrongCode";
        case Kind::updateRequired:
            return "updateRequired";
        case Kind::rateLimited:
            return "rateLimited";
        case Kind::startLimit:
            return "startLimit";
        case Kind::mailboxLimit:
            return "mailboxLimit";
        case Kind::sendLimit:
            return "sendLimit";
        case Kind::busy:
            return "busy";
        case Kind::server:
            return "server";
        case Kind::badRequest:
            return "badRequest";
        case Kind::badEmail:
            return "badEmail";
        case Kind::badAlert:
            return "badAlert";
        case Kind::notVerified:
            return "notVerified";
        case Kind::addressMismatch:
            return "addressMismatch";
        case Kind::noCode:
            return "noCode";
        case Kind::codeExpired:
            return "codeExpired";
        case Kind::codeIncomplete:
            return "codeIncomplete";
        case Kind::unavailable:
            return "unavailable";
        case Kind::offline:
            return "offline";
        case Kind::network:
            return "network";
        case Kind::unreadable:
            return "unreadable";
    }
    return "unknown";
}

}  // namespace quorvel
