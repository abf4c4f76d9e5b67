/*
 * Moves reviews from the stores into the database, and replies the other way. live wires the job;
 * run picks the apps that are due and passes each to read, which refresh also calls, and read
 * fetches, saves and records the outcome. reply and deleteReply change the store first and the
 * database after, so the stored reply follows what the store accepted. Keys come from the two
 * function members, which are asked again for each piece of work.
 */
#include "QuorvelCore/DeveloperAccounts/ReviewsJob.h"

#include <algorithm>
#include <string_view>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/DeveloperAccounts/AppStoreReviewsClient.h"
#include "QuorvelCore/DeveloperAccounts/ReviewLimits.h"
#include "QuorvelCore/GooglePlay/PlayReviewsClient.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/StandInTransport.h"

namespace quorvel {

namespace {

// The status of a read that failed with the error being handled.
ReviewsStatus failedRead(const std::exception& error, Store store) {
    // Known causes are tested first; an error that matches none is put down to the secret store,
    // since the key choice runs inside the same try as the read.
    if (const auto* failure = dynamic_cast<const ReviewsFailure*>(&error))
        return ReviewsJob::status(*failure, store);
    if (const auto* unanswered = dynamic_cast<const ASCAccounts::Unanswered*>(&error))
        return ReviewsStatus::failed(unanswered->reason());
    // The database failing is not the secret store failing to give the key.
    if (dynamic_cast<const SQLiteError*>(&error) || dynamic_cast<const StorageError*>(&error))
        return ReviewsStatus::failed("database");
    return ReviewsStatus::failed("keychain");
}

}  // namespace

ReviewsJob ReviewsJob::live(std::shared_ptr<QuorvelDatabase> db, const Calendar& calendar,
                            Transports transports) {
    if (!transports) {
        transports = [](double timeout, double resource) -> std::shared_ptr<HTTPTransport> {
            return StandInTransport::live(timeout, resource);
        };
    }
    ReviewsJob job;
    job.db = db;
    job.transport = transports(requestTimeout, resourceTimeout);
    job.sleeper = std::make_shared<SystemSleeper>();
    job.calendar = calendar;
    // The lambda holds its own copies of db and transports, so the key choice still works after
    // live has returned; it asks for a transport on each call.
    job.appleCredentials = [db, transports](const std::string& appleID) {
        const ASCAccounts accounts(std::make_shared<KeychainStore>());
        return accounts.credentials(appleID, db.get(), transports(requestTimeout, resourceTimeout));
    };
    job.playAccount = [] { return PlayServiceAccount::load(PlayServiceAccount::account); };
    return job;
}

ReviewsStatus ReviewsJob::status(const ReviewsFailure& failure, Store store) {
    switch (failure.kind()) {
        case ReviewsFailure::Kind::notConnected:
            return ReviewsStatus::notConnected();
        case ReviewsFailure::Kind::notAllowed:
            // One kind of failure has two names: with an Apple store it is a missing role, with
            // Google Play a missing permission.
            return isApple(store) ? ReviewsStatus::roleMissing() : ReviewsStatus::permissionMissing();
        case ReviewsFailure::Kind::badCredentials:
            return ReviewsStatus::failed("badCredentials");
        case ReviewsFailure::Kind::offline:
            return ReviewsStatus::failed("offline");
        case ReviewsFailure::Kind::server:
            // The number becomes part of the stored text: a failure with status 503 gives
            // "server(503)".
            return ReviewsStatus::failed("server(" + std::to_string(failure.status()) + ")");
        default:
            return ReviewsStatus::failed("unreadable");
    }
}

std::vector<StoreReview> ReviewsJob::fetch(const TrackedApp& app, int64_t appID) const {
    // Capturing the shared pointer by value keeps the sleeper alive for as long as a client holds
    // the clock.
    auto clock = [sleeper = sleeper] { return sleeper->now(); };
    if (isApple(app.store)) {
        const std::optional<ASCCredentials> key = appleCredentials(app.storeID);
        if (!key)
            throw ReviewsFailure::notConnected();
        // Only the App Store client is given the ids already stored; the Play client is called
        // without them.
        const std::set<std::string> known = ReviewStore::reviewIDs(*db, appID);
        return AppStoreReviewsClient(*key, transport, sleeper, clock).reviews(app.storeID, known);
    }
    const std::optional<PlayServiceAccount> account = playAccount();
    if (!account)
        throw ReviewsFailure::notConnected();
    return PlayReviewsClient(*account, transport, sleeper, clock).reviews(app.storeID);
}

std::pair<ReviewsStatus, int64_t> ReviewsJob::read(const TrackedApp& app) const {
    if (!app.id)
        return {ReviewsStatus::failed("unreadable"), 0};
    const int64_t appID = *app.id;
    // One instant, taken before the request, goes with both the saved reviews and the status.
    const Instant now = sleeper->now();

    ReviewsStatus status = ReviewsStatus::read(now);
    int64_t count = 0;
    try {
        // An empty answer is still a successful read: the count is 0 and no reviews are saved.
        const std::vector<StoreReview> reviews = fetch(app, appID);
        if (!reviews.empty())
            ReviewStore::saveReviews(*db, reviews, appID, now);
        count = static_cast<int64_t>(reviews.size());
    } catch (const CancellationError&) {
        // Cancellation is no outcome of the read, so it leaves before a status is stored.
        throw;
    } catch (const Error& error) {
        status = failedRead(error, app.store);
    } catch (const std::exception& error) {
        logUnexpected("Reviews", error);
        status = ReviewsStatus::failed("keychain");
    }

    std::optional<ReviewsCheck> stored;
    try {
        // If the old status cannot be read, stored remains empty and the new status is written
        // even when it is offline.
        stored = ReviewStore::reviewsStatus(*db, appID);
    } catch (const Error&) {
    }
    // Only offline spares the stored status, and only when that one is a read; a server failure
    // replaces it. The caller gets the offline status either way.
    const bool keepsGoodRead = status == ReviewsStatus::failed("offline") && stored &&
                               stored->status.which() == ReviewsStatus::Case::read;
    if (!keepsGoodRead) {
        try {
            ReviewStore::setReviewsStatus(*db, status, appID, now);
        } catch (const Error&) {
            // The next run reads the app again and records it then.
        }
    }
    return {status, count};
}

ReviewsReport ReviewsJob::run() const {
    ReviewsReport report;
    std::vector<TrackedApp> apps;
    try {
        apps = db->apps();
    } catch (const Error&) {
        return report;
    }
    const Day today = Day::of(sleeper->now(), calendar);
    for (const TrackedApp& app : apps) {
        // An app whose holder is in another store is left out, as is one without a row id.
        if (!app.isMine || appleHolder(app, apps).store != app.store || !app.id)
            continue;
        std::optional<ReviewsCheck> check;
        try {
            check = ReviewStore::reviewsStatus(*db, *app.id);
        } catch (const Error&) {
        }
        // Days count by the job's calendar, not by 24 hours: a read at 23:50 does not stop a run
        // at 00:10 from reading again. A check that could not be loaded counts as none, so the app
        // is read.
        if (check && check->status.which() == ReviewsStatus::Case::read &&
            Day::of(check->status.readAt(), calendar) == today)
            continue;
        const auto [status, count] = read(app);
        if (status.which() == ReviewsStatus::Case::read) {
            report.apps += 1;
            report.reviews += count;
        }
    }
    return report;
}

ReviewsStatus ReviewsJob::refresh(const TrackedApp& app) const {
    return read(app).first;
}

ReviewReply ReviewsJob::landed(const std::string& text, const StoreReview& review, const TrackedApp& app,
                               const std::function<ReviewReply()>& send) const {
    try {
        return send();
    } catch (const ReviewsFailure& failure) {
        // After a server failure the reply may have arrived all the same, so only this kind is
        // looked up; the others go straight to the caller.
        if (failure.kind() != ReviewsFailure::Kind::server || !app.id)
            throw;
        // The second read must not hide the first failure: if it fails too, the original is thrown
        // by name, because a bare throw in the inner handler would pass on the new error.
        std::vector<StoreReview> again;
        try {
            again = fetch(app, *app.id);
        } catch (const CancellationError&) {
            throw;
        } catch (const Error&) {
            throw failure;
        }
        const auto same = std::find_if(again.begin(), again.end(), [&](const StoreReview& candidate) {
            return candidate.id == review.id;
        });
        // The reply counts as landed only when the store shows exactly the sent text; otherwise
        // the bare throw passes on the server failure.
        if (same != again.end() && same->reply && same->reply->body == text)
            return *same->reply;
        throw;
    }
}

ReviewReply ReviewsJob::reply(const std::string& text, const StoreReview& review,
                              const TrackedApp& app) const {
    // The checks of text and app come before the first call to a store, so a rejected text leaves
    // an old reply in place.
    const std::string trimmed = trimmingWhitespace(text);
    if (trimmed.empty())
        throw ReviewsFailure::empty();
    const int64_t limit = ReviewLimits::replyLength(app.store);
    // A text of exactly the limit passes: 350 characters go to Google Play, 351 do not.
    if (ReviewLimits::length(trimmed) > limit)
        throw ReviewsFailure::tooLong(limit);
    if (!app.id)
        throw ReviewsFailure::unreadable();
    const int64_t appID = *app.id;
    auto clock = [sleeper = sleeper] { return sleeper->now(); };

    ReviewReply sent;
    if (isApple(app.store)) {
        const std::optional<ASCCredentials> key = appleCredentials(app.storeID);
        if (!key)
            throw ReviewsFailure::notConnected();
        const AppStoreReviewsClient client(*key, transport, sleeper, clock);
        auto send = [&] { return client.reply(trimmed, review.id); };
        // Deleting needs the reply's id; without one the new text is sent directly.
        if (review.reply && review.reply->id) {
            client.deleteReply(*review.reply->id);
            // Cleared before sending, so that a failed send does not leave the deleted reply in
            // the database.
            ReviewStore::setReply(*db, std::nullopt, review.id, appID);
            try {
                sent = landed(trimmed, review, app, send);
            } catch (const ReviewsFailure& failure) {
                // Tells the caller that the old reply is gone although the new one failed. Errors
                // of other types pass unwrapped.
                throw ReviewsFailure::oldReplyDeleted(failure);
            }
        } else {
            sent = landed(trimmed, review, app, send);
        }
    } else {
        const std::optional<PlayServiceAccount> account = playAccount();
        if (!account)
            throw ReviewsFailure::notConnected();
        const PlayReviewsClient client(*account, transport, sleeper, clock);
        sent = landed(trimmed, review, app, [&] { return client.reply(trimmed, review.id, app.storeID); });
    }
    // Keeps the reply the client returned, or the one landed found on its second read, rather than
    // the typed text.
    ReviewStore::setReply(*db, sent, review.id, appID);
    return sent;
}

void ReviewsJob::deleteReply(const StoreReview& review, const TrackedApp& app) const {
    if (!ReviewLimits::canDelete(app.store))
        throw ReviewsFailure::cannotDelete();
    // With no reply id there is nothing to delete, and the call ends quietly before a key is asked
    // for.
    if (!app.id || !review.reply || !review.reply->id)
        return;
    const std::optional<ASCCredentials> key = appleCredentials(app.storeID);
    if (!key)
        throw ReviewsFailure::notConnected();
    // The store comes first: if this throws, the database keeps its reply.
    AppStoreReviewsClient(*key, transport, sleeper, [sleeper = sleeper] {
        return sleeper->now();
    }).deleteReply(*review.reply->id);
    ReviewStore::setReply(*db, std::nullopt, review.id, *app.id);
}

}  // namespace quorvel
