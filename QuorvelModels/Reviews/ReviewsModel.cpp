#include "QuorvelModels/Reviews/ReviewsModel.h"

#include <variant>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/ReadModels/RatingHistory.h"
#include "QuorvelCore/Runtime/Secrets/Keychain.h"
#include "QuorvelCore/Runtime/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Base/OrElse.h"

namespace quorvel {

namespace {

struct ReviewsRead {
    std::vector<StoreReview> reviews;
    std::optional<ReviewsCheck> check;
    std::set<Store> accounts;
};

using Reading = std::variant<ReviewsRead, std::exception_ptr>;

}  // namespace

std::set<Store> ReviewsModel::connectedStores() {
    std::set<Store> stores;
    // An unreadable secret store counts as no account connected.
    const bool apple = orElse(
        "reading the App Store Connect keys",
        [] { return !ASCAccounts(std::make_shared<KeychainStore>()).names().empty(); },
        [](std::exception_ptr) { return false; });
    if (apple)
        stores.insert(Store::appStore);
    if (Keychain::contains(PlayServiceAccount::account))
        stores.insert(Store::googlePlay);
    return stores;
}

void ReviewsModel::clearPage() {
    app = std::nullopt;
    reviews = {};
    check = std::nullopt;
    filter = ReviewFilter{};
    composing = std::nullopt;
}

void ReviewsModel::leave(const std::optional<TrackedApp>& next) {
    const std::optional<int64_t> id = next ? next->id : std::nullopt;
    if (id != wanted_) {
        wanted_ = id;
        ++loadRun_;
    }
    const std::optional<TrackedApp>& loaded = app.untracked();
    if (!loaded || id == loaded->id)
        return;
    clearPage();
    problem = std::nullopt;
}

MainTask<void> ReviewsModel::load(TrackedApp loaded) {
    if (!runtime_ || !loaded.id)
        co_return;
    wanted_ = loaded.id;
    const int64_t run = ++loadRun_;
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const int64_t appID = *loaded.id;
    auto reading = offMain([db, appID] {
        return orElse(
            "reading the reviews",
            [&]() -> Reading { return ReviewsRead{db->reviews(appID), db->reviewsStatus(appID), connectedStores()}; },
            [](std::exception_ptr error) -> Reading { return error; });
    });
    Reading read = co_await reading;
    if (run != loadRun_)
        co_return;
    if (!app.untracked() || app.untracked()->id != loaded.id) {
        clearPage();
        app = loaded;
    }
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
    if (read && ratings.untracked() != *read)
        ratings = std::move(*read);
}

}  // namespace quorvel
