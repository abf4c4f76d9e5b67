/*
 * Narrows a list of reviews to the chosen ones and puts them in display order. select does the
 * work on pointers, apply copies what it chose, and sortNewestFirst uses the same comparison, so
 * the three agree on the order. places ranks the places by their number of reviews.
 */
#include "QuorvelCore/DeveloperAccounts/ReviewFilter.h"

#include <algorithm>
#include <map>

#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

namespace {

bool newerFirst(const StoreReview& a, const StoreReview& b) {
    if (a.date != b.date)
        return a.date > b.date;
    // Ids compare as text, so "9" comes before "10" on the same date.
    return a.id > b.id;
}

}  // namespace

void ReviewFilter::sortNewestFirst(std::vector<StoreReview>& reviews) {
    std::stable_sort(reviews.begin(), reviews.end(), newerFirst);
}

std::vector<StoreReview> ReviewFilter::apply(const std::vector<StoreReview>& reviews) const {
    const std::vector<const StoreReview*> chosen = select(reviews);
    std::vector<StoreReview> kept;
    kept.reserve(chosen.size());
    for (const StoreReview* review : chosen)
        kept.push_back(*review);
    return kept;
}

// Thousands of reviews: the pointers are filtered and sorted, the records copied by no one.
std::vector<const StoreReview*> ReviewFilter::select(const std::vector<StoreReview>& reviews) const {
    std::vector<const StoreReview*> kept;
    kept.reserve(reviews.size());
    for (const StoreReview& review : reviews) {
        // A review without a place fails a set place.
        if (place && review.place() != place)
            continue;
        if (stars && review.rating != *stars)
            continue;
        if (unansweredOnly && review.reply)
            continue;
        // The pointers hold only as long as the caller's vector is neither destroyed nor
        // reallocated.
        kept.push_back(&review);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const StoreReview* a, const StoreReview* b) { return newerFirst(*a, *b); });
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
    // Stability keeps the country order among equal counts: with 5, 3 and 3 reviews, the two
    // places with 3 stay as sortedCountries left them.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const std::string& a, const std::string& b) { return counts[a] > counts[b]; });
    return ordered;
}

}  // namespace quorvel
