#include "QuorvelCore/Search/SampleStatus.h"

#include <optional>

#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

ObservationStatus sampleStatus(const SearchPage& page, std::string_view storeID, int64_t cap) {
    std::optional<int64_t> rank;
    for (size_t index = 0; index < page.ids.size(); ++index) {
        if (page.ids[index] == storeID) {
            rank = static_cast<int64_t>(index) + 1;
            break;
        }
    }
    if (page.spellCorrection)
        return ObservationStatus::corrected(*page.spellCorrection, rank);
    if (rank)
        return ObservationStatus::measured(*rank);
    // A list cut short of both its own total and the cap says nothing past its last id, and a page
    // of featured cards alone nothing past its cards.
    const auto listed = static_cast<int64_t>(page.ids.size());
    if (listed < cap && ((page.totalCount && *page.totalCount > listed) || cardsOnly(page)))
        return ObservationStatus::notRanked(listed);
    return ObservationStatus::notRanked(cap);
}

bool cardsOnly(const SearchPage& page) {
    return page.featured > 0 && static_cast<size_t>(page.featured) >= page.ids.size();
}

bool listsNoResults(const SearchPage& page) {
    return page.ids.empty() || cardsOnly(page);
}

bool leftOutByNoResults(const ObservationStatus& status, std::optional<int64_t> totalCount, int64_t cap) {
    const auto* absent = status.get<ObservationStatus::NotRanked>();
    if (absent == nullptr)
        return false;
    const int64_t listed = totalCount.value_or(0);
    return listed == 0 || (absent->cap == listed && listed < cap);
}

}  // namespace quorvel
