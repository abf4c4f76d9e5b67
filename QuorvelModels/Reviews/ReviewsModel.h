#pragma once
// The reviews page's model: the stored reviews of one app, its last read from the store, the page's
// filter and its read failure, the reply composer with its drafts, and the store actions in flight.
// Follows the app on screen; a late read never overwrites a newer one. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/DeveloperAccounts/ReviewFilter.h"
#include "QuorvelCore/DeveloperAccounts/ReviewsJob.h"
#include "QuorvelCore/ReadModels/RatingTrend.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"
#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel {

class ReviewsModel {
  public:
    explicit ReviewsModel(std::optional<Runtime> runtime) : runtime_(std::move(runtime)) {}
    ReviewsModel(const ReviewsModel&) = delete;
    ReviewsModel& operator=(const ReviewsModel&) = delete;

    ObservationRegistrar registrar;
    // The rating trend of every tracked app, by app id.
    Observed<std::map<int64_t, RatingTrend>> ratings{registrar, {}};
    // The app whose reviews are loaded.
    Observed<std::optional<TrackedApp>> app{registrar, std::nullopt};
    // Its stored reviews, newest first.
    Observed<std::vector<StoreReview>> reviews{registrar, {}};
    Observed<std::optional<ReviewsCheck>> check{registrar, std::nullopt};
    // Stores with a connected developer account.
    Observed<std::set<Store>> accounts{registrar, {}};
    Observed<ReviewFilter> filter{registrar, ReviewFilter{}};
    // Apps whose reviews are being read from the store now.
    Observed<std::set<int64_t>> refreshingApps{registrar, {}};
    // The review whose reply composer is open.
    Observed<std::optional<std::string>> composing{registrar, std::nullopt};
    // The reply typed per review id; kept across app changes.
    Observed<std::map<std::string, std::string>> drafts{registrar, {}};
    // Reviews whose reply is being sent, or deleted, now.
    Observed<std::set<std::string>> sending{registrar, {}};
    Observed<std::set<std::string>> deleting{registrar, {}};
    // The last reply failure per review id.
    Observed<std::map<std::string, std::string>> errors{registrar, {}};
    // The page's read failure line.
    Observed<std::optional<std::string>> problem{registrar, std::nullopt};
    // Shows a transient notice.
    std::function<void(const std::string&)> notify = [](const std::string&) {};
    // Builds the job that talks to the stores; the live one over the runtime's database, calendar and
    // transports unless a test puts its own here.
    std::function<ReviewsJob(const Runtime&)> jobs = [](const Runtime& runtime) {
        return ReviewsJob::live(runtime.db, runtime.calendar, runtime.transports);
    };

    // The loaded app's id is being read from the store now.
    bool refreshing() const;
    // The reviews that pass the filter.
    std::vector<StoreReview> shown() const;
    // Those of the filter's place and stars, answered or not: what the page counts.
    std::vector<StoreReview> counted() const;
    // The places the filter can offer.
    std::vector<std::string> places() const;
    // The export table of every loaded review of an own app; none for a competitor or no reviews.
    std::optional<DataTable> table() const;

    // The app on screen changed (its Apple holder, or none): a load in flight for another app is
    // dropped, and the page state of another loaded app is cleared.
    void leave(const std::optional<TrackedApp>& next);
    // Reads the app's reviews, last check and connected stores off the main thread. Never throws.
    MainTask<void> load(TrackedApp loaded);
    // Reads the rating trends of every tracked app; a failure keeps the earlier ones. Never throws.
    MainTask<void> loadRatings();
    // The trends of the competitors among `apps` on `store`, by store id; a later app with the same
    // store id replaces an earlier one.
    std::map<std::string, RatingTrend> ratingsOn(Store store, const std::vector<TrackedApp>& apps) const;
    // The stores with a connected developer account, from the secret store.
    static std::set<Store> connectedStores();

    // Changes the parts of the filter that are given: an empty place clears the place, stars outside
    // 1...5 clear the stars.
    void changeFilter(const std::optional<std::string>& place, const std::optional<int64_t>& stars,
                      const std::optional<bool>& unansweredOnly);

    // Reads the loaded app's reviews from the store now, then reloads them when the app is still
    // wanted. One refresh per app at a time. Never throws.
    MainTask<void> refresh();
    // Opens the review's composer, with its draft or the text of its current reply.
    void compose(const StoreReview& review);
    // Sets the review's draft, composer open or not.
    void setDraft(const StoreReview& review, std::string text);
    // Closes the review's composer and drops its draft and failure.
    void cancelReply(const StoreReview& review);
    // Sends the review's draft as its reply; one send per review at a time. A failure is kept in
    // errors; never throws but a cancellation.
    MainTask<void> send(StoreReview review);
    // Deletes the review's reply; one delete per review at a time. A failure is kept in errors.
    MainTask<void> deleteReply(StoreReview review);
    // The failure text of a reply action.
    static std::string words(const std::exception_ptr& error, Store store);

    // The loaded review of that id, from all of them (not only the shown ones).
    std::optional<StoreReview> review(const std::string& id) const;

    int64_t loadRun() const { return loadRun_; }
    std::optional<int64_t> wanted() const { return wanted_; }

  private:
    void clearPage();
    // One reply action on a review of the shown app, once per review at a time: the review is in
    // `busy` while the call runs, a failure is kept in errors, and the app's reviews are read again
    // while it is still the wanted one.
    MainTask<void> replyAction(Observed<std::set<std::string>>& busy, std::string id, std::string_view where,
                               std::function<void(ReviewsJob&, const TrackedApp&)> call,
                               std::function<void(const TrackedApp&)> succeeded);

    std::optional<Runtime> runtime_;
    int64_t loadRun_ = 0;
    std::optional<int64_t> wanted_;
};

}  // namespace quorvel
