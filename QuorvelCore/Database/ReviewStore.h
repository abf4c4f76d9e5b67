#pragma once
// The customer reviews of the user's own apps and the outcome of the last read (tables review and
// review_status). Every operation throws the database's errors unchanged.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReviewStore {

// The reviews in one write, each replacing whole the row of its id (its reply included), read_at
// being `readAt`; an empty list opens no access. Nothing is deleted.
void saveReviews(const QuorvelDatabase& db, const std::vector<StoreReview>& reviews, int64_t appID,
                 Instant readAt);
// The app's reviews, newest first, then by review id descending as text.
std::vector<StoreReview> reviews(const QuorvelDatabase& db, int64_t appID);
std::set<std::string> reviewIDs(const QuorvelDatabase& db, int64_t appID);
// Replaces the stored reply of one review (none clears it); an unknown review changes nothing.
void setReply(const QuorvelDatabase& db, const std::optional<ReviewReply>& reply, std::string_view reviewID,
              int64_t appID);
void setReviewsStatus(const QuorvelDatabase& db, const ReviewsStatus& status, int64_t appID, Instant at);
// Absent when nothing is stored or the stored status does not read.
std::optional<ReviewsCheck> reviewsStatus(const QuorvelDatabase& db, int64_t appID);

}  // namespace ReviewStore

}  // namespace quorvel
