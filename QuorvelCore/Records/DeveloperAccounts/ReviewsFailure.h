#pragma once
// What the review clients and the reviews job throw when reading reviews or answering one fails.
//
// what() names the case and its numbers only: it never holds a token, a header, a key or the store's
// message, so it may go into a developer log as it is.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class ReviewsFailure : public Error {
  public:
    enum class Kind {
        server,           // the store answered this HTTP status; 0 when no answer came at all
        refused,          // the store refused the request, with its own message
        tooLong,          // the reply is longer than the store's limit
        oldReplyDeleted,  // the old reply was deleted, then the new one failed for the inner reason
        notConnected,     // no developer key or service account stored
        badCredentials,   // the stored key is refused or unusable
        notAllowed,       // the key lacks the permission, or the app is not the account's
        offline,          // no network connection: nothing was sent
        unreadable,       // the answer or the request is unusable
        empty,            // the reply text is empty
        cannotDelete,     // the store does not let a reply be deleted
    };

    static ReviewsFailure server(int64_t status) { return ReviewsFailure(Kind::server, status); }
    static ReviewsFailure refused(std::string message) {
        return ReviewsFailure(Kind::refused, 0, std::move(message));
    }
    static ReviewsFailure tooLong(int64_t limit) { return ReviewsFailure(Kind::tooLong, limit); }
    static ReviewsFailure oldReplyDeleted(const ReviewsFailure& inner) {
        return ReviewsFailure(Kind::oldReplyDeleted, 0, {}, std::make_shared<const ReviewsFailure>(inner));
    }
    static ReviewsFailure notConnected() { return ReviewsFailure(Kind::notConnected); }
    static ReviewsFailure badCredentials() { return ReviewsFailure(Kind::badCredentials); }
    static ReviewsFailure notAllowed() { return ReviewsFailure(Kind::notAllowed); }
    static ReviewsFailure offline() { return ReviewsFailure(Kind::offline); }
    static ReviewsFailure unreadable() { return ReviewsFailure(Kind::unreadable); }
    static ReviewsFailure empty() { return ReviewsFailure(Kind::empty); }
    static ReviewsFailure cannotDelete() { return ReviewsFailure(Kind::cannotDelete); }

    Kind kind() const { return kind_; }
    // The status of server; 0 for every other case.
    int64_t status() const { return kind_ == Kind::server ? number_ : 0; }
    // The limit of tooLong; 0 for every other case.
    int64_t limit() const { return kind_ == Kind::tooLong ? number_ : 0; }
    // The store's message of refused; empty for every other case.
    const std::string& storeMessage() const { return message_; }
    // The failure that followed the deletion, for oldReplyDeleted; null for every other case.
    const ReviewsFailure* inner() const { return inner_.get(); }

    // Same case and same payloads, the inner failure compared in turn.
    bool operator==(const ReviewsFailure& other) const;

    // "server", "refused" ...
    static std::string_view name(Kind kind);

  private:
    explicit ReviewsFailure(Kind kind, int64_t number = 0, std::string message = {},
                            std::shared_ptr<const ReviewsFailure> inner = nullptr);

    Kind kind_;
    int64_t number_;
    std::string message_;
    std::shared_ptr<const ReviewsFailure> inner_;
};

// "server(503)", "refused(<message>)", "oldReplyDeleted(offline)": for test failures.
std::ostream& operator<<(std::ostream& out, const ReviewsFailure& failure);

}  // namespace quorvel
