/*
 * Finds the user's own app, by reference or by name, and stores the picks when the step is
 * committed. A text that parses as a reference is looked up and added at once, and the app's name
 * is then searched in both stores; other text goes straight to the name search. Store and database
 * work runs off the main thread, and the model is updated after each wait. Each search has a
 * number in searchRun, so an overtaken search leaves the newer one's answers alone. The adding
 * flag keeps commitApps() from starting while a lookup or another commit is under way.
 */
#include <algorithm>
#include <exception>
#include <utility>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

namespace {

// Most icons of one search downloaded that are not cached yet.
constexpr int64_t searchIconLimit = 8;

// A tracked app as the search lists it: no subtitle, no face yet.
FoundApp foundFrom(const TrackedApp& app) {
    FoundApp found;
    found.store = app.store;
    found.storeID = app.storeID;
    found.name = app.name;
    return found;
}

// Adds the app off the main thread, as a fetch a person waits for; a failure comes back as a value.
// Offline, the lookup would fail only after its retries: the probe, asked beside it, tells at once, as
// the store's failure for an offline machine.
auto addOffMain(AppReference reference, bool isMine, std::optional<std::string> label, std::string country,
                const Runtime& runtime) {
    // The work owns copies of all it uses, because it runs on another thread while the caller is
    // suspended.
    return readOffMain(
        "adding an app of the first-run flow",
        [reference = std::move(reference), isMine, label = std::move(label), country = std::move(country),
         db = runtime.db, fetcher = runtime.fetcher, transports = runtime.transports] {
            // Filled from inside the probe's callback, so it stays empty when no add has
            // completed.
            std::optional<TrackedApp> added;
            const bool offline = Connectivity::offlineBeside(transports, [&] {
                added = Fetcher::interactive.withValue(true, [&] {
                    return OnboardingSetup::add(reference, std::nullopt, isMine, label, country, *db,
                                                *fetcher);
                });
                return true;
            });
            // An empty result is treated like an offline machine. isOffline() recognises exactly
            // this kind and reason.
            if (offline || !added)
                throw AppAdder::Error::storeUnavailable(FailureReason::offline);
            return *added;
        });
}

// Whether the add failed because the machine is offline.
bool isOffline(const std::exception_ptr& error) {
    // An exception_ptr can only be inspected by throwing it again, and it must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const AppAdder::Error& failure) {
        return failure.kind() == AppAdder::Error::Kind::storeUnavailable &&
               failure.reason() == FailureReason::offline;
    } catch (...) {
        // Any other failure is told as it is.
    }
    return false;
}

// Both stores' columns when the machine is offline.
std::map<Store, StoreAnswer> offlineAnswers() {
    return {{Store::appStore, StoreAnswer::noAnswer(true)}, {Store::googlePlay, StoreAnswer::noAnswer(true)}};
}

}  // namespace

std::string OnboardingModel::addingFailed(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppAdder::Error& failure) {
        // Only this kind names the reference that was looked up; other kinds leave the handler and
        // get the general text below.
        if (failure.kind() == AppAdder::Error::Kind::notFound)
            return Strings::Onboarding::notFound(failure.reference());
    } catch (...) {
        // Only told apart here: every other failure is told as it is, below.
    }
    return Strings::Notice::addFailed(Strings::Errors::plain(error));
}

std::vector<IconWanted> OnboardingModel::iconsOf(const std::map<Store, StoreAnswer>& answers) {
    // Stores that gave no list and apps without an icon add nothing, so the result may be empty.
    std::vector<IconWanted> wanted;
    for (const auto& [store, answer] : answers) {
        if (const StoreAnswer::Found* found = answer.get<StoreAnswer::Found>()) {
            for (const FoundApp& app : found->apps) {
                if (app.face.icon)
                    wanted.push_back(IconWanted{app.store, app.storeID, *app.face.icon});
            }
        }
    }
    return wanted;
}

void OnboardingModel::search() {
    start(runSearch());
}

MainTask<void> OnboardingModel::runSearch() {
    // Keeps the model alive across the waits; its owner holds it for the life of the process anyway.
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<std::string> text = OnboardingSetup::nonEmpty(query.untracked());
    const std::optional<Runtime> runtime = this->runtime();
    // Returns before a new number is taken, so a blank text leaves an earlier search and its
    // answers as they are.
    if (!text || !runtime)
        co_return;
    // Makes any earlier search out of date: if run 1 still waits when run 2 starts, run 1 finds
    // searchRun at 2 and drops its answers.
    const int64_t run = ++searchRun;
    searching = Searching::idle;
    appMessage = std::nullopt;

    const std::optional<AppReference> reference = AppReference::parse(*text);
    if (!reference) {
        MainTask<void> byName = findApps(*text, run);
        co_await std::move(byName);
        co_return;
    }

    adding = true;
    auto lookingUp = addOffMain(*reference, true, std::nullopt, searchCountry.untracked(), *runtime);
    const Reading<TrackedApp> outcome = co_await lookingUp;
    if (const std::exception_ptr* failure = std::get_if<std::exception_ptr>(&outcome)) {
        appMessage = addingFailed(*failure);
        // Offline, both columns say so in place of the rows they were waiting for.
        if (isOffline(*failure) && searchRun == run)
            answers = offlineAnswers();
        adding = false;
        co_return;
    }
    const TrackedApp* app = &std::get<TrackedApp>(outcome);
    // Comes before the check of the run: the app is in the database by now, even if a newer search
    // has started, and has to be noted as added by this flow.
    remember(*app);
    if (searchRun != run) {
        adding = false;
        co_return;
    }
    // The app becomes the pick for its store and replaces an earlier one. The name search that
    // follows asks both stores, so it can also bring up the same app in the other store.
    mine.mutate([&](std::map<Store, FoundApp>& marked) { marked[app->store] = foundFrom(*app); });
    MainTask<void> byName = findApps(app->displayName(), run);
    co_await std::move(byName);
    const std::vector<TrackedApp> own = co_await myAppsOffMain();
    // Apps added by this flow are left out, so that existingMine holds only those the user had
    // otherwise.
    existingMine = alreadyYours(own, added);
    adding = false;
}

MainTask<void> OnboardingModel::findApps(std::string name, int64_t run) {
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime)
        co_return;
    searching = Searching::searching;
    const std::shared_ptr<const SearchService> stores = searchFor(*runtime);
    const std::string country = searchCountry.untracked();
    // The lambda captures by reference, which relies on this coroutine's frame, with the name,
    // country, stores and runtime, staying in place while it waits.
    auto asking = offMain([&] {
        // Offline, both stores' searches would fail in turn after their retries: the probe, asked beside
        // them, tells at once.
        std::map<Store, StoreAnswer> found;
        const bool offline = Connectivity::offlineBeside(runtime->transports, [&] {
            found = Fetcher::interactive.withValue(
                true, [&] { return OnboardingSetup::findApps(name, country, *stores); });
            // One store that answers is enough to count as an answer, even if the other gave none.
            return std::any_of(found.begin(), found.end(),
                               [](const auto& answer) { return !answer.second.isNoAnswer(); });
        });
        return offline ? offlineAnswers() : found;
    });
    std::map<Store, StoreAnswer> found = co_await asking;
    // The searching state is left alone too, since it now belongs to the newer run.
    if (searchRun != run)
        co_return;
    // Collected before the answers are moved out of found.
    std::vector<IconWanted> wanted = iconsOf(found);
    answers = std::move(found);
    searching = Searching::answered;
    if (!wanted.empty())
        fetchIcons(std::move(wanted), searchIconLimit);
}

std::vector<FoundApp> OnboardingModel::results(Store store) const {
    const std::map<Store, FoundApp>& marked = mine.get();
    const auto own = marked.find(store);
    const std::map<Store, StoreAnswer>& all = answers.get();
    const auto answer = all.find(store);
    const StoreAnswer::Found* found =
        answer == all.end() ? nullptr : answer->second.get<StoreAnswer::Found>();
    // Without a list from the store, the user's pick is the only row, so an app added by reference
    // shows before or without search results.
    if (!found) {
        if (own == marked.end())
            return {};
        return {own->second};
    }
    if (own == marked.end())
        return found->apps;
    const std::string ownID = own->second.id();
    // A pick the store already lists keeps its place; otherwise it goes on top. With pick P, the
    // list A, P stays as it is, and A, B becomes P, A, B.
    if (std::any_of(found->apps.begin(), found->apps.end(),
                    [&](const FoundApp& app) { return app.id() == ownID; }))
        return found->apps;
    std::vector<FoundApp> rows{own->second};
    rows.insert(rows.end(), found->apps.begin(), found->apps.end());
    return rows;
}

bool OnboardingModel::isMine(const FoundApp& app) const {
    const std::map<Store, FoundApp>& marked = mine.get();
    const auto own = marked.find(app.store);
    // Compares with the one pick of the app's own store, since each store has at most one.
    return own != marked.end() && own->second.id() == app.id();
}

void OnboardingModel::toggleMine(const FoundApp& app) {
    if (isMine(app)) {
        mine.mutate([&](std::map<Store, FoundApp>& marked) { marked.erase(app.store); });
        return;
    }
    // Marking replaces the store's earlier pick.
    mine.mutate([&](std::map<Store, FoundApp>& marked) { marked[app.store] = app; });
    // An app cannot be both the user's own and a competitor, so marking it takes it off the
    // competitors. Unmarking it does not put it back.
    std::vector<FoundApp> kept = competitors.untracked();
    std::erase_if(kept, [&](const FoundApp& one) { return one.id() == app.id(); });
    competitors = std::move(kept);
}

void OnboardingModel::remember(const TrackedApp& app) {
    // before holds the ids known before the flow. Without it, or without an id, nothing can be
    // told apart, so nothing is noted; an app that was there before is not counted as added.
    if (!app.id || !before || before->contains(*app.id))
        return;
    // Adding the same app again, as a repeated commit does, must not list it twice.
    if (std::any_of(added.begin(), added.end(), [&](const TrackedApp& one) { return one.id == app.id; }))
        return;
    added.push_back(app);
}

MainTask<std::vector<TrackedApp>> OnboardingModel::myAppsOffMain() const {
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime)
        co_return std::vector<TrackedApp>();
    auto reading = offMain([db = runtime->db] { return myApps(*db); });
    co_return co_await reading;
}

MainTask<void> OnboardingModel::prepareAppStep() {
    // Holds the model until the task ends, as the read suspends it.
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::vector<TrackedApp> own = co_await myAppsOffMain();
    prepareApp(own);
}

std::vector<TrackedApp> OnboardingModel::myApps(const QuorvelDatabase& db) {
    // A failed read gives an empty list, so callers cannot tell it from a user without apps.
    return orElse(
        "reading the user's apps",
        [&] {
            std::vector<TrackedApp> own = db.apps();
            std::erase_if(own, [](const TrackedApp& app) { return !app.isMine; });
            return own;
        },
        [](std::exception_ptr) { return std::vector<TrackedApp>(); });
}

std::vector<TrackedApp> OnboardingModel::alreadyYours(const std::vector<TrackedApp>& apps,
                                                      const std::vector<TrackedApp>& added) {
    std::vector<TrackedApp> kept;
    for (const TrackedApp& app : apps) {
        // Matches by database id and keeps the order: apps 1, 2 and 3 with 2 added leave 1 and 3.
        const bool ours =
            std::any_of(added.begin(), added.end(), [&](const TrackedApp& one) { return one.id == app.id; });
        if (!ours)
            kept.push_back(app);
    }
    return kept;
}

MainTask<bool> OnboardingModel::commitApps() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<Runtime> runtime = this->runtime();
    // Refuses a second commit, and one made while a reference is still being looked up.
    if (!runtime || adding.untracked())
        co_return false;
    std::vector<FoundApp> picks;
    // Follows the order of allStores, which decides whose name becomes the shared label below.
    for (Store store : allStores)
        if (auto pick = mine.untracked().find(store); pick != mine.untracked().end())
            picks.push_back(pick->second);
    // An app the user already had is enough to go on without a new pick.
    if (picks.empty() && existingMine.untracked().empty()) {
        appMessage = Strings::Onboarding::noPickYet();
        co_return false;
    }
    adding = true;
    appMessage = std::nullopt;

    if (!picks.empty()) {
        // Built only to get a display name from the first pick. Every pick is added with that same
        // label, whichever store it comes from.
        TrackedApp first;
        first.store = picks.front().store;
        first.storeID = picks.front().storeID;
        first.name = picks.front().name;
        const std::string label = first.displayName();
        for (const FoundApp& pick : picks) {
            auto lookingUp = addOffMain(pick.reference(), true, label, searchCountry.untracked(), *runtime);
            const Reading<TrackedApp> outcome = co_await lookingUp;
            // Stops at the first failure. A pick added before it stays in the database and in
            // added, and a new attempt passes over its duplicate in remember().
            if (const std::exception_ptr* failure = std::get_if<std::exception_ptr>(&outcome)) {
                appMessage = addingFailed(*failure);
                adding = false;
                co_return false;
            }
            remember(std::get<TrackedApp>(outcome));
        }
    }

    MainTask<std::optional<std::vector<TrackedApp>>> addingCompetitors = addCompetitors(*runtime);
    // An empty optional means the competitors could not be added; the commit ends before anything
    // is dropped.
    if (!(co_await std::move(addingCompetitors))) {
        adding = false;
        co_return false;
    }
    // The own picks and the competitors together are what dropUnpicked() is told to keep. It runs
    // only after every add has succeeded, so a failed commit removes nothing.
    std::vector<FoundApp> kept = picks;
    const std::vector<FoundApp>& picked = competitors.untracked();
    kept.insert(kept.end(), picked.begin(), picked.end());
    co_await dropUnpicked(std::move(kept), runtime->db);
    hasCompetitors = !competitors.untracked().empty();
    co_await refreshOwner();
    // Cleared only after the owner is refreshed, so no other commit can start between these waits.
    adding = false;
    co_return true;
}

}  // namespace quorvel
