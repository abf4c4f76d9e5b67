// The apps page's name search and the add of a found app, and which followed apps are the user's.
#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

std::string AppModel::localeCountry() {
    const std::optional<std::string> region = Desktop::localeRegion();
    if (region && StorefrontTable::id(*region))
        return lowercased(*region);
    return "us";
}

MainTask<std::map<Store, StoreAnswer>> AppModel::findApps(std::string name, std::string country) {
    if (!runtime_)
        co_return std::map<Store, StoreAnswer>{};
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<const SearchService> search = runtime_->search;
    // A person waits for the answer: the store requests are made impatient.
    auto asking = offMain([search, name, country] {
        return Fetcher::interactive.withValue(
            true, [&] { return OnboardingSetup::findApps(name, country, *search); });
    });
    co_return co_await asking;
}

MainTask<AppModel::Outcome> AppModel::addFound(FoundApp found, bool isMine, std::string label,
                                               std::string country) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    // The found app's own store, in the search's country; its face shows at once.
    co_return co_await addReference(found.reference(), found.store, isMine, trimmingWhitespace(label),
                                    std::move(country), true);
}

std::set<std::string> AppModel::yourAppKeys() const {
    std::set<std::string> keys;
    for (const TrackedApp& app : allApps())
        if (app.isMine)
            keys.insert(std::string(storedValue(app.store)) + ":" + app.storeID);
    return keys;
}

}  // namespace quorvel
