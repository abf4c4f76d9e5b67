#include "QuorvelCore/Onboarding/OnboardingSetup.h"

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Search/SearchService.h"

// The live searches that find the user's competitors, one task per store, and where the user's app
// stands in one answer.
namespace quorvel::OnboardingSetup {

void discover(const std::vector<CompetitorSearch>& searches, const SearchService& search,
              const std::function<bool(const CompetitorSearch&, const SearchResult&)>& answered) {
    TaskGroup stores;
    for (Store store : {Store::appStore, Store::iPad, Store::mac, Store::googlePlay}) {
        std::vector<CompetitorSearch> own;
        for (const CompetitorSearch& one : searches)
            if (one.market.store == store)
                own.push_back(one);
        if (own.empty())
            continue;
        // A failed answer is the caller's to judge; only `answered` or a cancellation stops a store.
        stores.spawn([&search, &answered, own = std::move(own)] {
            for (const CompetitorSearch& one : own) {
                if (Task::isCancelled())
                    return;
                const SearchResult result = search.search(one.keyword, one.market);
                if (!answered(one, result))
                    return;
            }
        });
    }
    stores.wait();
}

std::optional<YourPlace> place(const std::set<std::string>& yours, const SearchResult& result) {
    const auto* answered = result.get<SearchResult::Page>();
    if (answered == nullptr)
        return std::nullopt;
    const SearchPage& page = answered->page;
    if (page.spellCorrection)
        return YourPlace::corrected(*page.spellCorrection);
    for (size_t i = 0; i < page.ids.size(); ++i)
        if (yours.contains(page.ids[i]))
            return YourPlace::ranked(static_cast<int64_t>(i) + 1);
    return YourPlace::absent(static_cast<int64_t>(page.ids.size()));
}

}  // namespace quorvel::OnboardingSetup
