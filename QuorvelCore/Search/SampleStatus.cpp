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
    // A list cut short of both its own total and the cap says nothing past its last id.
    const auto listed = static_cast<int64_t>(page.ids.size());
    if (listed < cap && page.totalCount && *page.totalCount > listed)
        return ObservationStatus::notRanked(listed);
    return ObservationStatus::notRanked(cap);
}

SearchPage resultList(SearchPage page) {
    if (page.featured <= 0 || static_cast<size_t>(page.featured) < page.ids.size())
        return page;
    page.ids.clear();
    page.top.clear();
    page.faces.clear();
    page.totalCount = 0;
    page.featured = 0;
    return page;
}

}  // namespace quorvel
