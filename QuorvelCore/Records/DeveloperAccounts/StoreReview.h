#pragma once
// One customer review of one of the user's own apps as a store gives it, with the developer's reply.
// The review clients make them, the reviews job stores them and the reviews screen shows them.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

// The developer's public answer to a review.
struct ReviewReply {
    std::optional<std::string> id{};  // the store's id of the reply, when it gives one
    std::string body{};
    std::optional<Instant> date{};  // when the store last changed it, when known
    bool pending = false;           // sent, but not yet confirmed by the store

    bool operator==(const ReviewReply&) const = default;
};

struct StoreReview {
    std::string id{};     // the store's id, unique within one app
    int64_t rating = 0;   // stars, as the store gives them
    std::string title{};  // may be empty
    std::string body{};
    std::string author{};
    Instant date{};                         // when it was written, as the store dates it
    std::optional<std::string> country{};   // absent when the store gives none (Google Play)
    std::optional<std::string> language{};  // the reviewer's language tag as the store gives it
    std::optional<ReviewReply> reply{};     // absent while unanswered

    // Where the review comes from: the country as stored, else the first piece of the lower-cased
    // language cut at "-" and "_"; absent when neither gives one.
    std::optional<std::string> place() const;

    bool operator==(const StoreReview&) const = default;
};

// For test failures: every field, instants to the millisecond (UTC).
std::ostream& operator<<(std::ostream& out, const ReviewReply& reply);
std::ostream& operator<<(std::ostream& out, const StoreReview& review);

}  // namespace quorvel
