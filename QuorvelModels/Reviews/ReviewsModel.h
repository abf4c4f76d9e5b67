#pragma once
// The reviews page's model: the stored reviews of one app, its last read from the store, the page's
// filter and its read failure. Follows the app on screen; a late read never overwrites a newer one.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/DeveloperAccounts/ReviewFilter.h"
#include "QuorvelCore/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/DeveloperAccounts/StoreReview.h"
#include "QuorvelCore/ReadModels/RatingTrend.h"
#include "QuorvelCore/Records/Store.h"
#include "QuorvelCore/Records/TrackedApp.h"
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
    Observed<std::optional<std::string>> composing{registrar, std::nullopt};
    // The page's read failure line.
    Observed<std::optional<std::string>> problem{registrar, std::nullopt};
    // Shows a transient notice.
    std::function<void(const std::string&)> notify = [](const std::string&) {};

    // The app on screen changed (its Apple holder, or none): a load in flight for another app is
    // dropped, and the page state of another loaded app is cleared.
    void leave(const std::optional<TrackedApp>& next);
    // Reads the app's reviews, last check and connected stores off the main thread. Never throws.
    MainTask<void> load(TrackedApp loaded);
    // Reads the rating trends of every tracked app; a failure keeps the earlier ones. Never throws.
    MainTask<void> loadRatings();
    // The stores with a connected developer account, from the secret store.
    static std::set<Store> connectedStores();

    int64_t loadRun() const { return loadRun_; }

  private:
    void clearPage();

    std::optional<Runtime> runtime_;
    int64_t loadRun_ = 0;
    std::optional<int64_t> wanted_;
};

}  // namespace quorvel
