#include "QuorvelCore/DeveloperAccounts/ReviewFilter.h"

#include <algorithm>
#include <map>

#include "QuorvelCore/ReadModels/ReadModels+CountryOrder.h"

namespace quorvel {

void ReviewFilter::sortNewestFirst(std::vector<StoreReview>& reviews) {
    std::stable_sort(reviews.begin(), reviews.end(), [](const StoreReview& a, const StoreReview& b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.id > b.id;
    });
}

std::vector<StoreReview> ReviewFilter::apply(const std::vector<StoreReview>& reviews) const {
    std::vector<StoreReview> kept;
    for (const StoreReview& review : reviews) {
        if (place && review.place() != place)
            continue;
        if (stars && review.rating != *stars)
            continue;
        if (unansweredOnly && review.reply)
            continue;
        kept.push_back(review);
    }
    sortNewestFirst(kept);
    return kept;
}

std::vector<std::string> ReviewFilter::places(const std::vector<StoreReview>& reviews) {
    std::map<std::string, int64_t> counts;
    for (const StoreReview& review : reviews) {
        if (std::optional<std::string> place = review.place())
            ++counts[*place];
    }
    std::vector<std::string> ordered;
    for (const auto& [place, count] : counts)
        ordered.push_back(place);
    ordered = ReadModels::sortedCountries(ordered);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const std::string& a, const std::string& b) { return counts[a] > counts[b]; });
    return ordered;
}

}  // namespace quorvel
