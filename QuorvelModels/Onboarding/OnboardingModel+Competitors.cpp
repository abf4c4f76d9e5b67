// Choosing competitors: the picks per store with their limit, ticking by hand, and the commit that
// saves the picks as tracked apps, tracks them on the chosen keywords and links them to the user's app.
#include <algorithm>
#include <exception>
#include <utility>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

namespace {

// Store and store ID are compared together, so the same ID in two stores counts as two different
// apps.
bool sameApp(const TrackedApp& app, const FoundApp& found) {
    return app.store == found.store && app.storeID == found.storeID;
}

// Why adding a competitor failed, as the message names it.
std::string addFailure(const std::exception_ptr& error) {
    // An exception_ptr has to be rethrown before its type can be examined. The catch-all keeps the
    // rethrown error from leaving this function; whatever is not notFound falls through to the
    // general wording below.
    try {
        std::rethrow_exception(error);
    } catch (const AppAdder::Error& failure) {
        if (failure.kind() == AppAdder::Error::Kind::notFound)
            return Strings::Onboarding::notOnTheStoreNow();
    } catch (...) {
    }
    return Strings::Errors::plain(error);
}

}  // namespace

bool OnboardingModel::isCompetitor(const FoundApp& app) const {
    const std::vector<FoundApp>& picks = competitors.get();
    return std::any_of(picks.begin(), picks.end(), [&](const FoundApp& one) { return one.id() == app.id(); });
}

// The limit holds per store: picks in one store take no room from another. A store that has
// exactly the cap already counts as full, so the next tick there is refused.
bool OnboardingModel::competitorsFull(Store store) const {
    const std::vector<FoundApp>& picks = competitors.get();
    return std::count_if(picks.begin(), picks.end(),
                         [&](const FoundApp& one) { return one.store == store; }) >= CompetitorFinder::cap;
}

// The store is marked as touched before anything else, even when the tick is then refused because
// the store is full. From then on autoTick leaves this store alone, so a late search answer cannot
// undo a choice made by hand.
void OnboardingModel::toggleCompetitor(const FoundApp& app) {
    std::set<Store> byUser = touched.untracked();
    byUser.insert(app.store);
    touched = std::move(byUser);

    std::vector<FoundApp> picks = competitors.untracked();
    if (isCompetitor(app)) {
        // Unticking does not remove the app from byHand, so an app remembered there keeps its row
        // in competitorRows and can be ticked again.
        std::erase_if(picks, [&](const FoundApp& one) { return one.id() == app.id(); });
        competitors = std::move(picks);
    } else if (!competitorsFull(app.store)) {
        picks.push_back(app);
        competitors = std::move(picks);
        // An app is not kept as the user's own and as a competitor at once. The map holds at most
        // one app per store, so erasing by store takes back just this mark.
        if (isMine(app)) {
            std::map<Store, FoundApp> marked = mine.untracked();
            marked.erase(app.store);
            mine = std::move(marked);
        }
        // An app the tally does not rank would have nothing to keep its row once it is unticked,
        // so it goes into byHand, at most once. With no tally yet the ranked list is empty and the
        // app is remembered in the same way.
        const std::optional<CompetitorFinder>& tally = finder.untracked();
        const std::vector<FoundCompetitor> named =
            tally ? tally->ranked(app.store) : std::vector<FoundCompetitor>{};
        const bool tallied = std::any_of(named.begin(), named.end(),
                                         [&](const FoundCompetitor& one) { return one.id() == app.id(); });
        const std::vector<FoundApp>& hand = byHand.untracked();
        const bool listed =
            std::any_of(hand.begin(), hand.end(), [&](const FoundApp& one) { return one.id() == app.id(); });
        if (!tallied && !listed) {
            std::vector<FoundApp> more = hand;
            more.push_back(app);
            byHand = std::move(more);
        }
    }
    // Set after all branches, so it is right after a tick, an untick and a refused tick alike.
    hasCompetitors = !competitors.untracked().empty();
}

// Gives the apps that match none of the picks, in their old order. Apps A, B and C with B picked
// give A and C; with no picks at all, the whole list comes back, which makes dropUnpicked try to
// delete all of it.
std::vector<TrackedApp> OnboardingModel::pickedNoMore(const std::vector<TrackedApp>& apps,
                                                      const std::vector<FoundApp>& picked) {
    std::vector<TrackedApp> left;
    for (const TrackedApp& app : apps) {
        if (std::none_of(picked.begin(), picked.end(),
                         [&](const FoundApp& pick) { return sameApp(app, pick); }))
            left.push_back(app);
    }
    return left;
}

// The user's own apps pass whether or not they are among the picks, while a competitor passes only
// when picked. With own app A, stored competitors B and C and a pick of C, the result is A and C.
std::vector<TrackedApp> OnboardingModel::tracking(const std::vector<TrackedApp>& apps,
                                                  const std::vector<FoundApp>& competitors) {
    std::vector<TrackedApp> follow;
    for (const TrackedApp& app : apps) {
        if (app.isMine || std::any_of(competitors.begin(), competitors.end(),
                                      [&](const FoundApp& competitor) { return sameApp(app, competitor); }))
            follow.push_back(app);
    }
    return follow;
}

// Walking allStores rather than the apps gives a fixed order with one entry per store, however
// many apps share it. The isMine flag is not looked at, so a caller that wants the user's stores
// has to pass only the user's apps.
std::vector<Store> OnboardingModel::ownStores(const std::vector<TrackedApp>& apps) {
    std::vector<Store> stores;
    for (Store store : allStores) {
        if (std::any_of(apps.begin(), apps.end(), [&](const TrackedApp& app) { return app.store == store; }))
            stores.push_back(store);
    }
    return stores;
}

// On a failed read this sets the message and clears committing itself, so the caller just returns.
// That differs from addCompetitors, which leaves the flag to its caller.
MainTask<std::optional<std::vector<TrackedApp>>> OnboardingModel::appsToCommit(
    std::shared_ptr<QuorvelDatabase> db) {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    auto reading = readOffMain("reading the apps of a commit", [db] { return db->apps(); });
    Reading<std::vector<TrackedApp>> apps = co_await reading;
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&apps)) {
        appMessage = Strings::Notice::readFailed(Strings::Errors::plain(*error));
        committing = false;
        co_return std::nullopt;
    }
    co_return std::move(std::get<std::vector<TrackedApp>>(apps));
}

MainTask<std::optional<std::vector<TrackedApp>>> OnboardingModel::addCompetitors(Runtime runtime) {
    // The coroutine itself holds just a raw this pointer. This reference keeps the model alive
    // while the coroutine is suspended, as in the other coroutines here that begin the same way.
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    // A copy, because the list can change while a save is awaited and the loop must not walk a
    // vector that is being replaced.
    const std::vector<FoundApp> picks = competitors.untracked();
    std::vector<TrackedApp> saved;
    std::vector<std::string> failedNames;
    std::string reason;
    for (const FoundApp& app : picks) {
        // An app found in the iPad or Mac search is followed there, even when it also runs on iPhone.
        const std::optional<Store> as =
            app.store == Store::googlePlay ? std::nullopt : std::optional<Store>(app.store);
        // The values the work needs are copied into the lambda here, so it does not reach into the
        // model from another thread.
        auto saving = readOffMain(
            "adding a competitor", [reference = app.reference(), as, country = searchCountry.untracked(),
                                    db = runtime.db, fetcher = runtime.fetcher] {
                return Fetcher::interactive.withValue(true, [&] {
                    return OnboardingSetup::add(reference, as, false, std::nullopt, country, *db, *fetcher);
                });
            });
        Reading<TrackedApp> added = co_await saving;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&added)) {
            // One failure does not stop the loop, so the message can name all the apps that
            // failed, with the reason of the last one. If the second of three picks fails, the
            // first and third are saved all the same, but the result is empty and the commit ends.
            failedNames.push_back(app.name);
            reason = addFailure(*error);
            continue;
        }
        const TrackedApp& kept = std::get<TrackedApp>(added);
        remember(kept);
        saved.push_back(kept);
    }
    if (!failedNames.empty()) {
        appMessage = Strings::Onboarding::competitorsNotAdded(failedNames, reason);
        co_return std::nullopt;
    }
    co_return saved;
}

MainTask<void> OnboardingModel::dropUnpicked(std::vector<FoundApp> picks,
                                             std::shared_ptr<QuorvelDatabase> db) {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    // The loop walks the separate list that pickedNoMore returns, which is why erasing from added
    // inside it does not disturb the iteration.
    for (const TrackedApp& app : pickedNoMore(added, picks)) {
        if (!app.id)
            continue;
        auto removing = readOffMain("removing an app no longer picked", [db, id = *app.id] {
            db->deleteApp(id);
            // The value carries no meaning; it gives the reading something to hold on success. A
            // failure arrives as the exception_ptr alternative.
            return true;
        });
        const Reading<bool> removed = co_await removing;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&removed)) {
            appMessage = Strings::Notice::removeFailed(app.displayName(), Strings::Errors::plain(*error));
            // A failed removal does not end the commit. The app stays in added, so the next commit
            // tries to remove it again.
            continue;
        }
        std::erase_if(added, [&](const TrackedApp& one) { return one.id == app.id; });
    }
}

// The steps build on each other: save the picks, delete what is no longer picked, read the stored
// apps back, track or share the keywords, then link. A failed step does not undo the ones before
// it. Each exit after committing is set clears it again, here or in appsToCommit; otherwise the
// check at the top would refuse every later commit.
MainTask<bool> OnboardingModel::commitCompetitors() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime || adding.untracked() || committing.untracked())
        co_return false;
    // Cancelling does not take back an answer already waiting on the main queue. That is why the
    // run number moves on as well: take compares it and refuses the old one.
    if (discovery)
        discovery->cancel();
    discovering = false;
    ++discoveryRun;  // every late answer, name check and name lookup is dropped
    appMessage = std::nullopt;
    committing = true;

    const std::optional<std::vector<TrackedApp>> saved = co_await addCompetitors(*runtime);
    if (!saved) {
        committing = false;
        co_return false;
    }

    // The user's own marked apps count as picks here, or dropUnpicked would delete them. With A
    // marked as own, B chosen as competitor, and A, B and C in added, only C is removed.
    std::vector<FoundApp> picks;
    for (Store store : allStores) {
        if (auto marked = mine.untracked().find(store); marked != mine.untracked().end())
            picks.push_back(marked->second);
    }
    const std::vector<FoundApp>& chosen = competitors.untracked();
    picks.insert(picks.end(), chosen.begin(), chosen.end());
    co_await dropUnpicked(std::move(picks), runtime->db);

    // The apps are read back after the adding and removing, so that follow holds the stored rows
    // as they now are, with the ids that linking needs.
    const std::optional<std::vector<TrackedApp>> apps = co_await appsToCommit(runtime->db);
    if (!apps)
        co_return false;
    const std::vector<TrackedApp> follow = tracking(*apps, competitors.untracked());
    const Day today = Day::of(now(), runtime->calendar);

    std::optional<std::string> failed;
    const std::vector<std::string> keywords = tickedKeywords();
    if (!keywords.empty()) {
        // The trackings of the last successful call go back in as the ones to replace. The member
        // is overwritten only on success, so after a failure the next attempt still has the
        // earlier list to hand over.
        auto writing = readOffMain(
            "tracking the competitors' keywords", [keywords, countries = countries.untracked(), follow,
                                                   replacing = tracked, today, db = runtime->db] {
                return OnboardingSetup::track(keywords, countries, follow, replacing, today, *db);
            });
        Reading<std::vector<Tracking>> made = co_await writing;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&made))
            failed = Strings::Notice::trackFailed(Strings::Errors::plain(*error));
        else
            tracked = std::move(std::get<std::vector<Tracking>>(made));
    } else {
        // With no keyword ticked there is nothing new to track, so each competitor is given the
        // user's phrases instead. The user's own apps are skipped, as they are the source.
        auto sharing =
            readOffMain("sharing the user's phrases with a competitor", [follow, today, db = runtime->db] {
                for (const TrackedApp& app : follow) {
                    if (!app.isMine)
                        CompetitorFollow::share(app, today, *db);
                }
                return true;
            });
        const Reading<bool> shared = co_await sharing;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&shared))
            failed = Strings::Notice::trackFailed(Strings::Errors::plain(*error));
    }
    // Links are written only once tracking or sharing has succeeded.
    if (!failed) {
        // Each competitor with the user's app it was picked against in its store.
        std::vector<std::pair<int64_t, int64_t>> links;
        for (const TrackedApp& competitor : follow) {
            if (competitor.isMine || !competitor.id)
                continue;
            // A store can hold several of the user's apps, so the marked one is looked up by store
            // ID among the followed apps. A competitor with row id 7 and a marked app with row id
            // 3 in the same store give the pair (7, 3), competitor first. A competitor in a store
            // without a marked app gets no link.
            const auto marked = mine.untracked().find(competitor.store);
            if (marked == mine.untracked().end())
                continue;
            const auto own = std::find_if(follow.begin(), follow.end(), [&](const TrackedApp& app) {
                return app.isMine && app.store == competitor.store && app.storeID == marked->second.storeID;
            });
            if (own != follow.end() && own->id)
                links.emplace_back(*competitor.id, *own->id);
        }
        auto linking =
            readOffMain("linking the competitors to the user's app", [links, today, db = runtime->db] {
                for (const auto& [competitor, own] : links)
                    CompetitorStore::recordCompetitor(*db, competitor, own, today);
                return true;
            });
        const Reading<bool> linked = co_await linking;
        if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&linked))
            failed = Strings::Notice::trackFailed(Strings::Errors::plain(*error));
    }
    if (failed) {
        appMessage = failed;
        committing = false;
        co_return false;
    }

    hasCompetitors = !competitors.untracked().empty();
    // The refresh is awaited while committing is still set, so a second commit cannot start in the
    // middle of it.
    co_await refreshOwner();
    committing = false;
    co_return true;
}

}  // namespace quorvel
