#pragma once
// The outcome of the last attempt to read one app's reviews.
#include <string>
#include <utility>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class ReviewsStatus {
  public:
    enum class Case {
        notConnected,       // no key or service account for the app's store
        roleMissing,        // the App Store Connect key lacks a role that may read reviews
        permissionMissing,  // the Google Play service account lacks the reviews permission
        read,               // read at an instant
        failed,             // the read failed, with a short failure code
    };

    static ReviewsStatus notConnected() { return ReviewsStatus(Case::notConnected); }
    static ReviewsStatus roleMissing() { return ReviewsStatus(Case::roleMissing); }
    static ReviewsStatus permissionMissing() { return ReviewsStatus(Case::permissionMissing); }
    static ReviewsStatus read(Instant at) { return ReviewsStatus(Case::read, at); }
    // "offline", "badCredentials", "keychain", "unreadable", "server(503)" ...
    static ReviewsStatus failed(std::string code) { return ReviewsStatus(Case::failed, {}, std::move(code)); }

    Case which() const { return which_; }
    // The instant of read; the epoch for every other case.
    Instant readAt() const { return readAt_; }
    // The code of failed; empty for every other case.
    const std::string& code() const { return code_; }

    // Same case and same payload.
    bool operator==(const ReviewsStatus&) const = default;

  private:
    explicit ReviewsStatus(Case which, Instant readAt = {}, std::string code = {})
        : which_(which), readAt_(readAt), code_(std::move(code)) {}

    Case which_;
    Instant readAt_;
    std::string code_;
};

}  // namespace quorvel
