#include "QuorvelCore/Onboarding/OnboardingSetup.h"

#include <algorithm>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

// Finding an app by name in the App Store and Google Play at once.
namespace quorvel::OnboardingSetup {

std::optional<std::string> nonEmpty(std::string_view text) {
    std::string trimmed = trimmingWhitespace(text);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

StoreAnswer answer(const SearchResult& result, Store store) {
    const auto* answered = result.get<SearchResult::Page>();
    if (answered == nullptr)
        return StoreAnswer::noAnswer(result.isOffline());
    const SearchPage& page = answered->page;
    std::vector<FoundApp> apps;
    for (const std::string& id : page.ids) {
        if (static_cast<int64_t>(apps.size()) == shownPerStore)
            break;
        const auto entry =
            std::find_if(page.top.begin(), page.top.end(), [&](const SearchEntry& e) { return e.id == id; });
        // The name is kept as the store wrote it; only an empty one drops the entry.
        if (entry == page.top.end() || entry->name.empty())
            continue;
        const auto face = page.faces.find(id);
        apps.push_back(FoundApp{store, id, entry->name,
                                entry->subtitle ? nonEmpty(*entry->subtitle) : std::nullopt,
                                face == page.faces.end() ? AppFace{} : face->second});
    }
    return StoreAnswer::found(std::move(apps), page.spellCorrection);
}

std::map<Store, StoreAnswer> findApps(std::string_view name, std::string_view country,
                                      const SearchService& search) {
    const std::optional<std::string> term = nonEmpty(name);
    if (!term)
        return {};
    const std::optional<Market> apple = OnboardingCountries::market(country, Store::appStore);
    if (!apple)
        return {};
    // China has no Google Play market: its people are searched for as in the United States.
    const Market play =
        OnboardingCountries::market(country, Store::googlePlay).value_or(Market::googlePlay("us", "en"));

    StoreAnswer appleAnswer = StoreAnswer::noAnswer();
    StoreAnswer playAnswer = StoreAnswer::noAnswer();
    TaskGroup both;
    both.spawn([&] { appleAnswer = answer(search.search(*term, *apple), Store::appStore); });
    both.spawn([&] { playAnswer = answer(search.search(*term, play), Store::googlePlay); });
    both.wait();
    return {{Store::appStore, std::move(appleAnswer)}, {Store::googlePlay, std::move(playAnswer)}};
}

}  // namespace quorvel::OnboardingSetup
