#pragma once
// The reviews screen's choice of place, stars and unanswered reviews, and the one order of reviews:
// newest first, then by id descending as text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"

namespace quorvel {

struct ReviewFilter {
    std::optional<std::string> place{};  // a review's place, exactly (case kept)
    std::optional<int64_t> stars{};
    bool unansweredOnly = false;  // a pending reply is an answer

    // The reviews that pass, newest first; equal dates by id descending as text; the sort is stable.
    std::vector<StoreReview> apply(const std::vector<StoreReview>& reviews) const;
    // The same reviews in the same order, pointing into `reviews` instead of copied.
    std::vector<const StoreReview*> select(const std::vector<StoreReview>& reviews) const;
    // The distinct places, most reviews first; ties in the country order.
    static std::vector<std::string> places(const std::vector<StoreReview>& reviews);
    // The display order of reviews, for every list of them.
    static void sortNewestFirst(std::vector<StoreReview>& reviews);

    bool operator==(const ReviewFilter&) const = default;
};

}  // namespace quorvel
