/*
 * Holds the reviews page's state and moves it between the local database, the store jobs and the
 * page. Database reads and store calls run through offMain(), and their results are put into the
 * observed fields after the co_await. wanted_ and loadRun_ decide whether a finished read may
 * still be shown: load() starts a new run, and leave() starts one when the wanted app changes.
 * refresh() and replyAction() mark their target as busy, do the store work, reload from the
 * database if the app is still wanted, and then clear the mark. Commands look at fields with
 * untracked(), while most of the getters that feed the page use get().
 */
#include "QuorvelModels/Reviews/ReviewsModel.h"

#include <variant>

#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/DeveloperAccounts/ConnectedStores.h"
#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"
#include "QuorvelCore/ReadModels/RatingHistory.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Reviews.h"

namespace quorvel {

namespace {

// What one background read brings back. The three parts travel together, so load() publishes them
// all or, on a failure, none of them.
struct ReviewsRead {
    std::vector<StoreReview> reviews;
    std::optional<ReviewsCheck> check;
    std::set<Store> accounts;
};

using Reading = std::variant<ReviewsRead, std::exception_ptr>;

// Edits a copy of the field's value and stores it: observers hear of it only when it changed.
template <typename T, typename Edit>
void edit(Observed<T>& field, Edit&& change) {
    T value = field.untracked();
    change(value);
    field = std::move(value);
}

// A store call for a thread of its own: none when it went through, else what it threw. A
// cancellation is passed on.
template <typename Work>
auto storeCall(std::string_view where, Work work) {
    // `where` is captured as a view, not a copy, so its text has to outlive the call; the callers
    // here pass string literals.
    return offMain([where, work = std::move(work)] {
        return orElse(
            where,
            [&] {
                work();
                // An empty pointer stands for success, which is what replyAction() tests for.
                return std::exception_ptr();
            },
            [](std::exception_ptr error) { return error; });
    });
}

}  // namespace

std::set<Store> ReviewsModel::connectedStores() {
    return quorvel::connectedStores();
}

bool ReviewsModel::refreshing() const {
    const std::optional<TrackedApp>& loaded = app.get();
    return loaded && loaded->id && refreshingApps.get().contains(*loaded->id);
}

std::vector<StoreReview> ReviewsModel::shown() const {
    return filter.get().apply(reviews.get());
}

std::vector<StoreReview> ReviewsModel::counted() const {
    // Drops only the unanswered choice, so the counts stay the same when the reader switches
    // between all and unanswered reviews.
    const ReviewFilter& chosen = filter.get();
    return ReviewFilter{chosen.place, chosen.stars, false}.apply(reviews.get());
}

std::vector<std::string> ReviewsModel::places() const {
    return ReviewFilter::places(reviews.get());
}

std::optional<DataTable> ReviewsModel::table() const {
    const std::optional<TrackedApp>& loaded = app.get();
    const std::vector<StoreReview>& all = reviews.get();
    if (!loaded || !loaded->isMine || all.empty())
        return std::nullopt;
    return DataTables::reviews(*loaded, all, Calendar::current());
}

std::optional<StoreReview> ReviewsModel::review(const std::string& id) const {
    for (const StoreReview& one : reviews.untracked())
        if (one.id == id)
            return one;
    return std::nullopt;
}

std::map<std::string, RatingTrend> ReviewsModel::ratingsOn(Store store,
                                                           const std::vector<TrackedApp>& apps) const {
    const std::map<int64_t, RatingTrend>& all = ratings.get();
    std::map<std::string, RatingTrend> found;
    for (const TrackedApp& one : apps) {
        // Own apps are left out, and so are apps without an id, because the trends are keyed by
        // it.
        if (one.store != store || one.isMine || !one.id)
            continue;
        if (const auto trend = all.find(*one.id); trend != all.end())
            found.insert_or_assign(one.storeID, trend->second);
    }
    return found;
}

void ReviewsModel::changeFilter(const std::optional<std::string>& place, const std::optional<int64_t>& stars,
                                const std::optional<bool>& unansweredOnly) {
    ReviewFilter changed = filter.untracked();
    // An absent argument leaves its part alone, while a present one sets or clears it. For stars,
    // 3 selects three stars and 0 clears the choice.
    if (place)
        changed.place = place->empty() ? std::nullopt : place;
    if (stars)
        changed.stars = *stars >= 1 && *stars <= 5 ? stars : std::nullopt;
    if (unansweredOnly)
        changed.unansweredOnly = *unansweredOnly;
    filter = std::move(changed);
}

void ReviewsModel::clearPage() {
    // Drafts and reply errors are keyed by review id and stay. The problem line is left to the
    // callers: leave() clears it, and load() sets or clears it according to its own result.
    app = std::nullopt;
    reviews = {};
    check = std::nullopt;
    filter = ReviewFilter{};
    composing = std::nullopt;
}

void ReviewsModel::leave(const std::optional<TrackedApp>& next) {
    const std::optional<int64_t> id = next ? next->id : std::nullopt;
    // Only a change of app starts a new run. With app 7 loading, leave() for 7 lets that load
    // finish, while leave() for 9 makes its result stale.
    if (id != wanted_) {
        wanted_ = id;
        ++loadRun_;
    }
    const std::optional<TrackedApp>& loaded = app.untracked();
    // With the same app still loaded, the filter, the open composer and the reviews are kept.
    if (!loaded || id == loaded->id)
        return;
    clearPage();
    problem = std::nullopt;
}

MainTask<void> ReviewsModel::load(TrackedApp loaded) {
    if (!runtime_ || !loaded.id)
        co_return;
    wanted_ = loaded.id;
    // Each load takes a number of its own. If A starts as run 4 and B as run 5, A comes back,
    // finds 5 and stops, whichever of them finishes first. A second load of the same app replaces
    // the first in the same way.
    const int64_t run = ++loadRun_;
    // A shared pointer of its own keeps the database alive for as long as the background read
    // needs it.
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const int64_t appID = *loaded.id;
    auto reading = offMain([db, appID] {
        return orElse(
            "reading the reviews",
            [&]() -> Reading {
                return ReviewsRead{ReviewStore::reviews(*db, appID), ReviewStore::reviewsStatus(*db, appID),
                                   connectedStores()};
            },
            [](std::exception_ptr error) -> Reading { return error; });
    });
    Reading read = co_await reading;
    // Has to come straight after the wait and before any field is written, since leave() or
    // another load() may have run in between.
    if (run != loadRun_)
        co_return;
    // Runs before the error check, so a failed first read of an app does not show its problem
    // above another app's reviews. A reload of the same app skips this and keeps the filter and
    // composer.
    if (!app.untracked() || app.untracked()->id != loaded.id) {
        clearPage();
        app = loaded;
    }
    // The reviews already held for this app stay on the page under the failure line.
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&read)) {
        problem = Strings::Notice::readFailed(Strings::Errors::plain(*error));
        co_return;
    }
    ReviewsRead& got = std::get<ReviewsRead>(read);
    reviews = std::move(got.reviews);
    check = std::move(got.check);
    accounts = std::move(got.accounts);
    problem = std::nullopt;
}

MainTask<void> ReviewsModel::loadRatings() {
    if (!runtime_)
        co_return;
    const Day today = runtime_->today();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    auto reading = offMain([db, today] {
        return orElse(
            "reading the rating trends", [&] { return std::optional(RatingHistory::trends(*db, today)); },
            [](std::exception_ptr) { return std::optional<std::map<int64_t, RatingTrend>>(); });
    });
    std::optional<std::map<int64_t, RatingTrend>> read = co_await reading;
    // An empty optional means the read failed, so the earlier trends stay.
    if (read && ratings.untracked() != *read)
        ratings = std::move(*read);
}

MainTask<void> ReviewsModel::refresh() {
    if (!runtime_ || !app.untracked() || !app.untracked()->id)
        co_return;
    const TrackedApp target = *app.untracked();
    const int64_t id = *target.id;
    // Nothing suspends between this check and the insert below, so two calls on the main thread
    // cannot both get through for one app.
    if (refreshingApps.untracked().contains(id))
        co_return;
    edit(refreshingApps, [id](std::set<int64_t>& ids) { ids.insert(id); });
    auto done = [this, id] { edit(refreshingApps, [id](std::set<int64_t>& ids) { ids.erase(id); }); };
    try {
        // The job stores the reviews and the read's status; the reload below brings both in. Only a job
        // that cannot be built fails here, and then the stored status stays as it was.
        auto reading = offMain([jobs = jobs, runtime = *runtime_, target] {
            // The job builder, runtime and app are captured as copies, so the background work does
            // not reach into the model.
            orElse(
                "reading the reviews from the store", [&] { jobs(runtime).refresh(target); },
                [](std::exception_ptr) {});
        });
        co_await reading;
        // The reader may have moved to another app during the store read. Loading the old target
        // then would make it the wanted app again.
        if (wanted_ == id)
            co_await load(target);
    } catch (...) {
        // A cancellation leaves through here. Without this the id would stay in the set, and later
        // refreshes of the app would return at once.
        done();
        throw;
    }
    done();
}

void ReviewsModel::compose(const StoreReview& review) {
    // An existing draft wins over the published reply, so reopening the composer does not lose
    // typed text. An empty draft counts as existing.
    if (!drafts.untracked().contains(review.id)) {
        const std::string text = review.reply ? review.reply->body : std::string();
        edit(drafts, [&](std::map<std::string, std::string>& all) { all[review.id] = text; });
    }
    edit(errors, [&](std::map<std::string, std::string>& all) { all.erase(review.id); });
    composing = review.id;
}

void ReviewsModel::setDraft(const StoreReview& review, std::string text) {
    edit(drafts, [&](std::map<std::string, std::string>& all) { all[review.id] = std::move(text); });
}

void ReviewsModel::cancelReply(const StoreReview& review) {
    // Another review's composer may be open by now, and it has to stay open.
    if (composing.untracked() == review.id)
        composing = std::nullopt;
    edit(drafts, [&](std::map<std::string, std::string>& all) { all.erase(review.id); });
    edit(errors, [&](std::map<std::string, std::string>& all) { all.erase(review.id); });
}

MainTask<void> ReviewsModel::send(StoreReview review) {
    const auto draft = drafts.untracked().find(review.id);
    // Unchecked here: the job refuses an empty or too long text with its own failure.
    const std::string text = draft == drafts.untracked().end() ? std::string() : draft->second;
    const std::string id = review.id;
    MainTask<void> action = replyAction(
        sending, id, "sending a reply",
        [text, review](ReviewsJob& job, const TrackedApp& target) { job.reply(text, review, target); },
        [this, id](const TrackedApp& target) {
            // The draft goes only after the store took the reply; after a failure it is still
            // there for another try.
            edit(drafts, [&](std::map<std::string, std::string>& all) { all.erase(id); });
            if (composing.untracked() == id)
                composing = std::nullopt;
            notify(Strings::Reviews::sent(target.store));
        });
    co_await std::move(action);
}

MainTask<void> ReviewsModel::deleteReply(StoreReview review) {
    const std::string id = review.id;
    MainTask<void> action = replyAction(
        deleting, id, "deleting a reply",
        [review](ReviewsJob& job, const TrackedApp& target) { job.deleteReply(review, target); },
        [this](const TrackedApp&) { notify(Strings::Reviews::deleted()); });
    co_await std::move(action);
}

MainTask<void> ReviewsModel::replyAction(Observed<std::set<std::string>>& busy, std::string id,
                                         std::string_view where,
                                         std::function<void(ReviewsJob&, const TrackedApp&)> call,
                                         std::function<void(const TrackedApp&)> succeeded) {
    if (!runtime_ || !app.untracked() || busy.untracked().contains(id))
        co_return;
    // The mark goes in before the first suspension, so a second press for the same review is
    // refused above.
    edit(busy, [&](std::set<std::string>& ids) { ids.insert(id); });
    edit(errors, [&](std::map<std::string, std::string>& all) { all.erase(id); });
    // Holds a reference to the caller's set, one of the model's own fields, but a copy of the id.
    // It has to run on both ways out.
    auto done = [&busy, id] { edit(busy, [&](std::set<std::string>& ids) { ids.erase(id); }); };
    try {
        const TrackedApp target = *app.untracked();
        // The job is built inside the guarded call too, so a failure to build it is reported like
        // a failed request.
        auto calling = storeCall(where, [jobs = jobs, runtime = *runtime_, call, target] {
            ReviewsJob job = jobs(runtime);
            call(job, target);
        });
        const std::exception_ptr failure = co_await calling;
        if (!failure) {
            succeeded(target);
        } else {
            const std::string words = ReviewsModel::words(failure, target.store);
            edit(errors, [&](std::map<std::string, std::string>& all) { all[id] = words; });
        }
        // Reads again after a failure as well as a success. The review is still marked busy
        // meanwhile, so its buttons are not released before the reload has ended.
        if (target.id && wanted_ == target.id)
            co_await load(target);
    } catch (...) {
        done();
        throw;
    }
    done();
}

std::string ReviewsModel::words(const std::exception_ptr& error, Store store) {
    // Rethrowing an empty pointer is undefined behaviour, so that case is answered first.
    if (!error)
        return Strings::Errors::plain(error);
    try {
        // An exception_ptr does not show its type. Throwing it again lets the catch clauses pick
        // the store's own wording for a ReviewsFailure.
        std::rethrow_exception(error);
    } catch (const ReviewsFailure& failure) {
        return Strings::Reviews::failure(failure, store);
    } catch (...) {
        // Every other kind has its plain text; storeCall logged it already when it is not ours.
        return Strings::Errors::plain(std::current_exception());
    }
}

}  // namespace quorvel
