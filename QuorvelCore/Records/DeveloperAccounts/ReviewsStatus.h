#pragma once
// The outcome of the last attempt to read one app's reviews, the stored check with its time, and the
// summary of one daily reviews run.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "QuorvelCore/Base/JSONFwd.h"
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

    // A placeholder for decoding: notConnected.
    ReviewsStatus() : ReviewsStatus(Case::notConnected) {}

  private:
    explicit ReviewsStatus(Case which, Instant readAt = {}, std::string code = {})
        : which_(which), readAt_(readAt), code_(std::move(code)) {}

    Case which_;
    Instant readAt_;
    std::string code_;
};

// {"<case>": {}} for the cases without payload, {"read": {"_0": seconds since 2001-01-01 UTC}},
// {"failed": {"_0": code}}. Decoding throws DecodingError for no case name or several, and for a
// payload of the wrong type.
void to_json(JSON& json, const ReviewsStatus& status);
void from_json(const JSON& json, ReviewsStatus& status);

// "read(2024-03-05 10:11:12.000)", "failed(offline)": for test failures.
std::ostream& operator<<(std::ostream& out, const ReviewsStatus& status);

// The stored outcome of the last read of one app's reviews.
struct ReviewsCheck {
    ReviewsStatus status{};
    Instant at{};  // when the status was recorded

    bool operator==(const ReviewsCheck&) const = default;
};

// One daily reviews run: the apps read successfully and the reviews read for them.
struct ReviewsReport {
    int64_t apps = 0;
    int64_t reviews = 0;

    bool operator==(const ReviewsReport&) const = default;
};

}  // namespace quorvel
