// The apps page's name search and the add of a found app, and which followed apps are the user's.
//
// The work handed to offMain is kept in a named awaiter: g++ 12 destroys a lambda temporary with
// non-trivial captures twice when it stands inside the co_await expression itself.
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Catalogue/OnboardingSetup.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Vocabulary/StorefrontTable.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

std::string AppModel::localeCountry() {
    const std::optional<std::string> region = OnboardingModel::localeRegion();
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
        return Fetcher::interactive.withValue(true,
                                              [&] { return OnboardingSetup::findApps(name, country, *search); });
    });
    co_return co_await asking;
}

MainTask<AppModel::Outcome> AppModel::addFound(FoundApp found, bool isMine, std::string label,
                                               std::string country) {
    if (!runtime_)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    label = trimmingWhitespace(label);
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const std::shared_ptr<Fetcher> fetcher = runtime_->fetcher;
    const AppReference reference = found.reference();
    const Store store = found.store;

    std::optional<TrackedApp> known;
    std::optional<std::string> unread;
    try {
        auto looking = offMain([db, reference, store] { return AppModel::existing(reference, store, *db); });
        known = co_await looking;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("looking up a found app");
        unread = Strings::Errors::plain(error);
    }
    if (unread)
        co_return Outcome{Strings::Notice::readFailed(*unread), false};
    if (known && known->isMine == isMine && (label.empty() || known->label == label))
        co_return Outcome{Strings::Notice::alreadyHere(known->displayName()), true};

    const std::optional<std::string> given = label.empty() ? std::nullopt : std::optional(label);
    TrackedApp added;
    std::optional<Outcome> failed;
    try {
        auto adding = offMain([db, fetcher, reference, store, isMine, given, country] {
            return Fetcher::interactive.withValue(true, [&] {
                return OnboardingSetup::add(reference, store, isMine, given, country, *db, *fetcher);
            });
        });
        added = co_await adding;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("adding a found app");
        failed = addFailure(error);
    }
    if (failed)
        co_return *failed;

    co_await refresh();
    fillFaces();
    if (known && known->isMine != added.isMine)
        co_return Outcome{added.isMine ? Strings::Notice::nowMine(added.displayName())
                                       : Strings::Notice::nowCompetitor(added.displayName()),
                          true};
    co_return Outcome{Strings::Notice::added(added.name), true};
}

std::set<std::string> AppModel::yourAppKeys() const {
    std::set<std::string> keys;
    for (const TrackedApp& app : allApps())
        if (app.isMine)
            keys.insert(std::string(storedValue(app.store)) + ":" + app.storeID);
    return keys;
}

}  // namespace quorvel
