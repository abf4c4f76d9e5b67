// Following one competitor: the step every follow of the window shares.
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/FollowResult.h"

namespace quorvel {

namespace {

// How one follow step ended before the app was known to be tracked.
struct Adding {
    std::optional<TrackedApp> app;
    // If this stays empty, app is set, and follow relies on that when it goes on.
    std::optional<AppModel::FollowResult> result;  // set when the step ends here
};

}  // namespace

// Looks the app up, adds it if it is unknown, then shares the searches and records the link. With
// alone set, the method shows the notices and refreshes the model itself; otherwise the caller has
// only the result to go by. A missing runtime is told in both cases.
MainTask<AppModel::FollowResult> AppModel::follow(std::string storeID, Store store, std::string country,
                                                  bool alone, std::optional<TrackedApp> from) {
    if (!runtime_) {
        const std::string text = Strings::Notice::noDatabase();
        fail(text);
        co_return FollowResult::cut(FollowCut::other(text));
    }
    // The same form as the keys of yourAppKeys, so equal IDs in different stores stay apart.
    const std::string key = std::string(storedValue(store)) + ":" + storeID;
    // A second follow of the same app during the first is skipped without a notice. There is no
    // wait between this check and the insertion, so two calls on the main thread can't both pass.
    if (followsInFlight.untracked().contains(key))
        co_return FollowResult::skipped();
    followsInFlight.mutate([&](std::set<std::string>& keys) { keys.insert(key); });
    // Keeps the model alive across the waits; every way out takes the key out again.
    const std::shared_ptr<AppModel> self = shared_from_this();
    // Each exit after the insertion must go through this. A key left behind would make later
    // follows of the app end as skipped.
    const auto leave = [&self, &key](FollowResult result) {
        self->followsInFlight.mutate([&](std::set<std::string>& keys) { keys.erase(key); });
        return result;
    };

    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const std::shared_ptr<Fetcher> fetcher = runtime_->fetcher;
    const AppReference reference =
        store == Store::googlePlay ? AppReference::googlePlay(storeID) : AppReference::appStore(storeID);

    std::optional<TrackedApp> known;
    try {
        auto looking = offMain([db, reference, store] { return AppModel::existing(reference, store, *db); });
        known = co_await looking;
    } catch (const CancellationError&) {
        // Called only to take the key out; the result is dropped and the cancel goes on to the
        // caller.
        leave(FollowResult::skipped());
        throw;
    } catch (const std::exception& error) {
        logUnexpected("looking up a followed app");
        const std::string text = Strings::Errors::plain(error);
        if (alone)
            fail(Strings::Notice::readFailed(text));
        co_return leave(FollowResult::cut(FollowCut::other(text)));
    }
    // The user's own app is left as it is and is not followed as a competitor.
    if (known && known->isMine) {
        if (alone)
            fail(Strings::Notice::isYours(known->displayName()));
        co_return leave(FollowResult::skipped());
    }

    // A competitor that is already tracked skips the adding but still goes through the sharing and
    // linking below.
    Adding adding{known, std::nullopt};
    if (!known) {
        try {
            // Offline, the lookup would fail only after its retries: the probe, asked beside it, tells
            // at once, as the store's failure for an offline machine.
            auto add = offMain([db, fetcher, reference, store, country, transports = runtime_->transports] {
                std::optional<TrackedApp> added;
                const bool offline = Connectivity::offlineBeside(transports, [&] {
                    added = Fetcher::interactive.withValue(true, [&] {
                        return OnboardingSetup::add(reference, store, false, std::nullopt, country, *db,
                                                    *fetcher);
                    });
                    return true;
                });
                // Both cases take the same error, so the handler below treats a machine found
                // offline like a store that couldn't be reached. The test also guards the
                // dereference that follows.
                if (offline || !added)
                    throw AppAdder::Error::storeUnavailable(FailureReason::offline);
                return *added;
            });
            adding.app = co_await add;
        } catch (const CancellationError&) {
            leave(FollowResult::skipped());
            throw;
        } catch (const AppAdder::Error& error) {
            // An app the store doesn't have is a failure of this app alone, so it comes back as
            // failed and not as cut.
            if (error.kind() == AppAdder::Error::Kind::notFound) {
                if (alone)
                    fail(Strings::Notice::notFoundInUS(error.reference()));
                adding.result = FollowResult::failed(Strings::Errors::failure(FailureReason::appNotFound));
            } else {
                const std::string text = Strings::Errors::failure(error.reason());
                if (alone)
                    fail(Strings::Notice::addFailed(text));
                // Offline and blocked come back as cut, so a caller can tell them from trouble
                // with this one app.
                if (error.reason() == FailureReason::offline)
                    adding.result = FollowResult::cut(FollowCut::offline());
                else if (error.reason() == FailureReason::blocked)
                    adding.result = FollowResult::cut(FollowCut::slowDown());
                else
                    adding.result = FollowResult::failed(text);
            }
        } catch (const std::exception& error) {
            logUnexpected("adding a followed app");
            const std::string text = Strings::Errors::plain(error);
            if (alone)
                fail(Strings::Notice::addFailed(text));
            adding.result = FollowResult::failed(text);
        }
    }
    // Past this point adding.app is set, either from the lookup or from the add.
    if (adding.result)
        co_return leave(*adding.result);
    const TrackedApp app = *adding.app;

    const Day today = Day::of(now(), runtime_->calendar);
    std::optional<int64_t> linked;
    // Only one of the user's own apps in the same store is linked. A follow started from an app in
    // the other store still shares the searches but records no link.
    if (from && from->isMine && from->store == app.store)
        linked = from->id;
    int64_t count = 0;
    // Holds the error text until after the handler, because C++ allows no co_await inside a catch
    // block and the refresh is needed then.
    std::optional<std::string> halfway;
    try {
        auto sharing = offMain([db, app, today, linked] {
            // The sharing goes first, so if it throws, no link is recorded.
            const int64_t added = CompetitorFollow::share(app, today, *db);
            if (linked && app.id)
                CompetitorStore::recordCompetitor(*db, *app.id, *linked, today);
            return added;
        });
        count = co_await sharing;
    } catch (const CancellationError&) {
        leave(FollowResult::skipped());
        throw;
    } catch (const std::exception& error) {
        logUnexpected("sharing the searches of a followed app");
        halfway = Strings::Errors::plain(error);
    }
    if (halfway) {
        // The app stays added; only its searches or its link are missing.
        if (alone) {
            // Refreshed even on this failure, because the app itself may be newly added and should
            // appear.
            co_await refresh();
            fail(Strings::Notice::halfFollowed(app.displayName(), *halfway));
        }
        co_return leave(FollowResult::failed(*halfway));
    }
    // Marked only once the sharing and any link have succeeded; a half-finished follow doesn't get
    // here.
    followedNow.mutate([&](std::set<std::string>& keys) { keys.insert(key); });
    if (alone) {
        // The refresh comes before the notice, so the model is up to date when the message
        // appears. The key is still in flight during this wait, and a repeated follow is skipped.
        co_await refresh();
        show(Strings::Today::followed(app.displayName(), count));
    }
    co_return leave(FollowResult::followed());
}

}  // namespace quorvel
