/*
 * Turns an error's kind and payload into three texts: a short name for what(), a message for the
 * user, and a stream form for developers. name and message each switch over Kind, so a new kind
 * needs a case in both.
 */
#include "QuorvelCore/GooglePlay/PlayError.h"

#include <ostream>

#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/PlayConsole.h"

namespace quorvel {

// The base is built before the members; name can be called at that point because it is static and
// uses only its argument. A server error gives the base "PlayError.server".
PlayError::PlayError(Kind kind, std::string text, int64_t status)
    : DescribedError("PlayError." + std::string(name(kind))),
      kind_(kind),
      text_(std::move(text)),
      status_(status) {}

std::string_view PlayError::name(Kind kind) {
    switch (kind) {
        case Kind::forbidden:
            return "forbidden";
        case Kind::languageMissing:
            return "languageMissing";
        case Kind::rejected:
            return "rejected";
        case Kind::refusedByQuorvel:
            return "refusedByQuorvel";
        case Kind::server:
            return "server";
        case Kind::unreadable:
            return "unreadable";
        case Kind::badCredentials:
            return "badCredentials";
        case Kind::unreadableKey:
            return "unreadableKey";
        case Kind::notPreparable:
            return "notPreparable";
        case Kind::offline:
            return "offline";
    }
    // Reached only by a value outside the listed kinds. With no default label, a compiler can warn
    // when a new kind lacks a case.
    return "unknown";
}

std::string PlayError::message() const {
    // Only server uses status_; the kinds made with a text hand it to their message, and the rest
    // have a fixed one.
    switch (kind_) {
        case Kind::forbidden:
            return Strings::PlayConsole::forbidden(text_);
        case Kind::languageMissing:
            return Strings::PlayConsole::languageMissing(text_);
        case Kind::rejected:
            return Strings::PlayConsole::rejected(text_);
        case Kind::refusedByQuorvel:
            return Strings::PlayConsole::refusedByQuorvel(text_);
        case Kind::server:
            return Strings::PlayConsole::server(status_);
        case Kind::unreadable:
            return Strings::PlayConsole::unreadable(text_);
        case Kind::badCredentials:
            return Strings::PlayConsole::badCredentials();
        case Kind::unreadableKey:
            return Strings::PlayConsole::unreadableKey();
        case Kind::notPreparable:
            return Strings::Connect::notPreparable();
        case Kind::offline:
            return Strings::PlayConsole::offline();
    }
    return {};
}

std::ostream& operator<<(std::ostream& out, const PlayError& error) {
    out << PlayError::name(error.kind());
    // Tested before the text because a server error carries none. An offline error has neither and
    // prints its bare name.
    if (error.kind() == PlayError::Kind::server)
        return out << "(" << error.status() << ")";
    if (!error.text().empty())
        out << "(" << error.text() << ")";
    return out;
}

std::string PlayError::plainText() const {
    return message();
}

}  // namespace quorvel
