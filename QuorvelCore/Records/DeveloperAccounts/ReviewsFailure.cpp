/*
 * Builds, compares and prints review failures, where one failure can carry another inside it. The
 * text handed to the base error is composed once at construction from the kind, its number and the
 * inner failure, while the stream output reads the fields and recurses into the inner one.
 */
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"

#include <ostream>

namespace quorvel {

namespace {

constexpr std::string_view prefix = "ReviewsFailure.";

// The case with its numbers, and the inner case for oldReplyDeleted; never the store's message.
std::string describe(ReviewsFailure::Kind kind, int64_t number, const ReviewsFailure* inner) {
    std::string text = std::string(prefix) + std::string(ReviewsFailure::name(kind));
    if (kind == ReviewsFailure::Kind::server || kind == ReviewsFailure::Kind::tooLong)
        text += "(" + std::to_string(number) + ")";
    // Skips the inner text's own prefix, so a server failure with 500 inside gives
    // "ReviewsFailure.oldReplyDeleted(server(500))". This relies on what() starting with that
    // prefix.
    if (inner != nullptr)
        text += "(" + std::string(inner->what() + prefix.size()) + ")";
    return text;
}

}  // namespace

// The base is initialised before the members, so describe reads inner before it is moved into
// inner_.
ReviewsFailure::ReviewsFailure(Kind kind, int64_t number, std::string message,
                               std::shared_ptr<const ReviewsFailure> inner)
    : Error(describe(kind, number, inner.get())),
      kind_(kind),
      number_(number),
      message_(std::move(message)),
      inner_(std::move(inner)) {}

bool ReviewsFailure::operator==(const ReviewsFailure& other) const {
    if (kind_ != other.kind_ || number_ != other.number_ || message_ != other.message_)
        return false;
    // Handles a missing inner failure before the dereference below: two missing ones are equal,
    // one alone is not. Present ones are compared by content, not by pointer.
    if (inner_ == nullptr || other.inner_ == nullptr)
        return inner_ == other.inner_;
    return *inner_ == *other.inner_;
}

std::string_view ReviewsFailure::name(Kind kind) {
    switch (kind) {
        case Kind::server:
            return "server";
        case Kind::refused:
            return "refused";
        case Kind::tooLong:
            return "tooLong";
        case Kind::oldReplyDeleted:
            return "oldReplyDeleted";
        case Kind::notConnected:
            return "notConnected";
        case Kind::badCredentials:
            return "badCredentials";
        case Kind::notAllowed:
            return "notAllowed";
        case Kind::offline:
            return "offline";
        case Kind::unreadable:
            return "unreadable";
        case Kind::empty:
            return "empty";
        case Kind::cannotDelete:
            return "cannotDelete";
    }
    // Reached only by a value outside the listed kinds.
    return "unknown";
}

// Unlike the text made by describe, this one includes the store's message for refused.
std::ostream& operator<<(std::ostream& out, const ReviewsFailure& failure) {
    out << ReviewsFailure::name(failure.kind());
    switch (failure.kind()) {
        case ReviewsFailure::Kind::server:
            return out << "(" << failure.status() << ")";
        case ReviewsFailure::Kind::tooLong:
            return out << "(" << failure.limit() << ")";
        case ReviewsFailure::Kind::refused:
            return out << "(" << failure.storeMessage() << ")";
        case ReviewsFailure::Kind::oldReplyDeleted:
            // Dereferences the inner failure, so this kind has to carry one.
            return out << "(" << *failure.inner() << ")";
        default:
            return out;
    }
}

}  // namespace quorvel
