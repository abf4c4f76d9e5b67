// Finding a competitor by hand on the competitors step: a name searched in both stores, or a store
// link whose app is saved and followed at once.
#include <algorithm>
#include <exception>
#include <utility>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

namespace {

// Icons of a name search fetched at most.
constexpr int64_t rivalIconLimit = 8;

}  // namespace

void OnboardingModel::searchRival() {
    // An earlier search still running is not cancelled: the run counter drops its answers.
    (void)start(runRivalSearch());
}

// Takes one of two paths. Text that parses as a store link adds that app directly, and other text
// becomes a name search whose answers are published for rivalResults. Empty text ends the run
// before the counter is raised, so it does not outdate a search under way.
MainTask<void> OnboardingModel::runRivalSearch() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<std::string> text = OnboardingSetup::nonEmpty(rivalQuery.untracked());
    const std::optional<Runtime> runtime = this->runtime();
    if (!text || !runtime)
        co_return;
    const int64_t run = ++rivalRun;
    rivalSearching = Searching::idle;
    rivalMessage = std::nullopt;
    const std::vector<std::string> planned = discoveryPlan().countries;
    // The first country of the discovery plan is used; the separately held search country serves
    // only when the plan names none.
    const std::string country = planned.empty() ? searchCountry.untracked() : planned.front();

    if (const std::optional<AppReference> reference = AppReference::parse(*text)) {
        const Store store =
            reference->kind == AppReference::Kind::appStore ? Store::appStore : Store::googlePlay;
        const std::vector<Store>& own = stores.untracked();
        // Only stores that the user's own apps are in are accepted, so the link is refused here
        // before anything is fetched or saved.
        if (std::find(own.begin(), own.end(), store) == own.end()) {
            rivalMessage = Strings::Onboarding::notOnYourStore(store);
            co_return;
        }
        // The picked apps are compared first because they are in memory; the saved ones need a
        // database read and follow below. Store and id must both match.
        if (auto marked = mine.untracked().find(store);
            marked != mine.untracked().end() && marked->second.storeID == reference->id) {
            rivalMessage = Strings::Notice::isYours(marked->second.name);
            co_return;
        }
        const std::vector<TrackedApp> yours = co_await myAppsOffMain();
        for (const TrackedApp& app : yours) {
            if (app.store == store && app.storeID == reference->id) {
                rivalMessage = Strings::Notice::isYours(app.displayName());
                co_return;
            }
        }
        adding = true;
        auto saving =
            readOffMain("adding a competitor from a link",
                        [reference = *reference, country, db = runtime->db, fetcher = runtime->fetcher] {
                            return Fetcher::interactive.withValue(true, [&] {
                                return OnboardingSetup::add(reference, std::nullopt, false, std::nullopt,
                                                            country, *db, *fetcher);
                            });
                        });
        Reading<TrackedApp> added = co_await saving;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&added)) {
            rivalMessage = addingFailed(*error);
            adding = false;
            co_return;
        }
        const TrackedApp& app = std::get<TrackedApp>(added);
        // Done even when a newer search has begun, because the app is already saved by then.
        // Following it and clearing the text depend on the run still being the latest.
        remember(app);
        if (rivalRun == run) {
            const FoundApp found{app.store, app.storeID, app.name, std::nullopt, AppFace{}};
            // A full store keeps the app saved but not followed; the view already shows it full.
            if (!isCompetitor(found) && !competitorsFull(store))
                toggleCompetitor(found);
            // Cleared only for the latest run, or it would wipe the text of a newer search.
            rivalQuery = "";
        }
        adding = false;
        co_return;
    }

    rivalSearching = Searching::searching;
    const std::shared_ptr<const SearchService> search = searchFor(*runtime);
    auto finding = offMain([name = *text, country, search] {
        return Fetcher::interactive.withValue(
            true, [&] { return OnboardingSetup::findApps(name, country, *search); });
    });
    std::map<Store, StoreAnswer> answers = co_await finding;
    // Compared after both waits, since a newer search may start during either one and its answers
    // must not be overwritten.
    if (rivalRun != run)
        co_return;
    std::vector<TrackedApp> yours = co_await myAppsOffMain();
    if (rivalRun != run)
        co_return;
    // Renewed before the answers are published, because rivalResults hides the apps listed here.
    ownApps = std::move(yours);
    const std::vector<Store>& own = stores.untracked();
    std::erase_if(answers, [&](const auto& entry) {
        return std::find(own.begin(), own.end(), entry.first) == own.end();
    });
    rivalAnswers = answers;
    rivalSearching = Searching::answered;

    // Comes after the answers are set, so the results do not wait for their icons.
    fetchIcons(iconsOf(answers), rivalIconLimit);
}

// Gives an empty list for a store without an answer, for an answer other than Found, and for a
// search whose hits are all the user's own. A caller that has to tell these apart must look at
// rivalAnswers.
std::vector<FoundApp> OnboardingModel::rivalResults(Store store) const {
    const std::map<Store, StoreAnswer>& answers = rivalAnswers.get();
    const auto answer = answers.find(store);
    if (answer == answers.end())
        return {};
    const StoreAnswer::Found* found = answer->second.get<StoreAnswer::Found>();
    if (!found)
        return {};
    std::set<std::string> own;
    for (const TrackedApp& app : ownApps.get()) {
        // Ids are gathered for this store alone, so an equal id in the other store hides nothing.
        // The remaining apps keep the order of the search.
        if (app.store == store)
            own.insert(app.storeID);
    }
    std::vector<FoundApp> shown;
    for (const FoundApp& app : found->apps) {
        if (!own.contains(app.storeID))
            shown.push_back(app);
    }
    return shown;
}

}  // namespace quorvel
