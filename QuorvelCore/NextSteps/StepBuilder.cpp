/*
 * Collects findings into one step per id and hands them out as sorted copies. Calls to add go
 * straight into the stored step, where joinCountry appends one country's data, while sorting waits
 * for all(). Countries can therefore arrive in any order.
 */
#include "QuorvelCore/NextSteps/StepBuilder.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

void StepBuilder::add(const std::string& id, const std::function<NextStep()>& make,
                      const std::function<void(NextStep&)>& update) {
    auto found = steps_.find(id);
    if (found == steps_.end()) {
        // The map orders its entries by id, so the order of first arrival is kept here for all()
        // to follow.
        ids_.push_back(id);
        found = steps_.emplace(id, make()).first;
    }
    update(found->second);
}

namespace {

template <typename Item, typename Country>
void sortByCountry(std::vector<Item>& items, const std::vector<std::string>& countries, Country country) {
    auto position = [&](const Item& item) {
        const auto found = std::find(countries.begin(), countries.end(), country(item));
        // An unlisted country shares position 0 with the first listed one; the stable sort then
        // leaves those items in the order they were gathered.
        return found == countries.end() ? 0 : found - countries.begin();
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return position(a) < position(b); });
}

}  // namespace

std::vector<NextStep> StepBuilder::all() const {
    std::vector<NextStep> all;
    for (const std::string& id : ids_) {
        // Sorting a copy leaves the stored step as gathered, so add may still be called after
        // all().
        NextStep step = steps_.at(id);
        // This must come before the three sorts below, which take their positions from the sorted
        // list.
        step.countries = ReadModels::sortedCountries(step.countries);
        sortByCountry(step.markets, step.countries,
                      [](const MarketReading& m) -> const std::string& { return m.country; });
        sortByCountry(step.drafts, step.countries,
                      [](const ListingDraft& d) -> const std::string& { return d.language.country; });
        sortByCountry(step.track, step.countries,
                      [](const TrackTarget& t) -> const std::string& { return t.market.country; });
        all.push_back(std::move(step));
    }
    return all;
}

std::string placedStepID(std::string_view prefix, int64_t appID, std::string_view phrase,
                         std::string_view place) {
    return std::string(prefix) + "|" + std::to_string(appID) + "|" + lowercased(composed(phrase)) + "|" +
           lowercased(composed(place));
}

void joinCountry(NextStep& step, const std::string& country, const MarketReading& reading,
                 const ListingDraft* draft, std::optional<int64_t> popularity) {
    step.countries.push_back(country);
    step.markets.push_back(reading);
    if (draft && std::none_of(step.drafts.begin(), step.drafts.end(),
                              [&](const ListingDraft& each) { return each.language == draft->language; }))
        step.drafts.push_back(*draft);
    // With 40 held, a later 25 or an absent value changes nothing, while 55 replaces it.
    if (popularity && (!step.popularity || *popularity > *step.popularity))
        step.popularity = popularity;
}

}  // namespace quorvel
