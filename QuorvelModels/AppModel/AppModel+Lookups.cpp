/*
 * Looks up followed apps and stores, and gives callers free functions in place of the application
 * model's own members. The AppModel methods come first: allApps() and phraseCount() read observed
 * properties, while existing() and mostFrequent() work on the database or list they are passed.
 * The functions after them forward to the model. A read through get() is recorded for observation
 * and one through untracked() is not, so swapping them changes which changes a caller hears of.
 */
#include <unordered_map>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/ConnectedStores.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

std::vector<TrackedApp> AppModel::allApps() const {
    std::vector<TrackedApp> apps;
    // Apps come in the order of the products, then in the order apps() gives within each.
    for (const Product& product : products.get())
        for (TrackedApp& app : product.apps())
            apps.push_back(std::move(app));
    return apps;
}

int64_t AppModel::phraseCount(const TrackedApp& app) const {
    // Read before the id check, so that the read is recorded even for an app without an id. Such
    // an app, or one missing from the map, counts 0.
    const auto& counts = appPhraseCounts.get();
    if (!app.id)
        return 0;
    auto found = counts.find(*app.id);
    return found == counts.end() ? 0 : found->second;
}

// Finds the followed app a reference means. Without a store, an id that is not a Google Play one
// may match an app on any other store, so several candidates can remain.
std::optional<TrackedApp> AppModel::existing(const AppReference& reference, std::optional<Store> store,
                                             const QuorvelDatabase& db) {
    const std::vector<TrackedApp> apps = db.apps();
    if (reference.kind == AppReference::Kind::googlePlay) {
        for (const TrackedApp& app : apps)
            if (app.store == Store::googlePlay && app.storeID == reference.id)
                return app;
        return std::nullopt;
    }
    std::vector<const TrackedApp*> candidates;
    for (const TrackedApp& app : apps) {
        if (app.storeID != reference.id)
            continue;
        if (store ? app.store == *store : app.store != Store::googlePlay)
            candidates.push_back(&app);
    }
    if (candidates.empty())
        return std::nullopt;
    // With a store given, the candidates are all on it and the first is returned. Without one, an
    // App Store candidate wins even when another store's app comes earlier; if there is none, the
    // first in the database's order is taken.
    const Store preferred = store.value_or(Store::appStore);
    for (const TrackedApp* app : candidates)
        if (app->store == preferred)
            return *app;
    return *candidates.front();
}

// Ties go to the text that comes first, as only a higher count replaces the best: for b, a, a, b
// both count 2 and b is returned. An empty list gives none.
std::optional<std::string> AppModel::mostFrequent(const std::vector<std::string>& texts) {
    std::unordered_map<std::string, int64_t> counts;
    for (const std::string& text : texts)
        ++counts[text];
    const std::string* best = nullptr;
    for (const std::string& text : texts)
        if (!best || counts[text] > counts[*best])
            best = &text;
    if (!best)
        return std::nullopt;
    return *best;
}

std::set<Store> AppModel::accountStores(const QuorvelDatabase& db) {
    // The setting of the Google Play reports bucket, which the history import reads as well.
    static constexpr std::string_view playBucketSetting = "history.play.bucket";
    std::set<Store> stores = connectedStores();
    // Being connected is not enough for Google Play: with its bucket setting unset, empty or
    // unreadable, the store is taken out. The other stores stay as they are.
    if (stores.contains(Store::googlePlay)) {
        const std::optional<std::string> bucket = orElse(
            "reading the reports bucket", [&] { return SettingStore::setting(db, playBucketSetting); },
            [](std::exception_ptr) { return std::optional<std::string>(); });
        if (!bucket || bucket->empty())
            stores.erase(Store::googlePlay);
    }
    return stores;
}

std::vector<TrackedApp> allAppsOf(const AppModel& model) {
    return model.allApps();
}

MainQueue& mainOf(const AppModel& model) {
    return model.main();
}

// Throws std::bad_weak_ptr when no shared_ptr owns the model, where weakOf() returns an empty
// pointer.
std::shared_ptr<AppModel> sharedOf(AppModel& model) {
    return model.shared_from_this();
}

std::weak_ptr<AppModel> weakOf(AppModel& model) {
    return model.weak_from_this();
}

ObservationRegistrar& registrarOf(AppModel& model) {
    return model.registrar;
}

std::optional<TrackedApp> appOnScreenOf(const AppModel& model) {
    return model.appOnScreen();
}

// The reference is to the value the model holds, as in the getters below: copy it to keep it past
// a change of the property or the end of the model.
const std::vector<Product>& ProductFigures::products(const AppModel& model) {
    return model.products.get();
}

const std::vector<Product>& ProductFigures::untrackedProducts(const AppModel& model) {
    return model.products.untracked();
}

int64_t ProductFigures::phraseCount(const AppModel& model, const TrackedApp& app) {
    return model.phraseCount(app);
}

std::string ProductFigures::competitorRole(const AppModel& model, const TrackedApp& app) {
    return model.competitorRole(app);
}

const std::set<int64_t>& ProductFigures::unreleased(const AppModel& model) {
    return model.unreleased.get();
}

const std::set<Store>& ProductFigures::storeAccounts(const AppModel& model) {
    return model.storeAccounts.get();
}

const std::map<int64_t, int64_t>& ProductFigures::topTens(const AppModel& model) {
    return model.topTens.get();
}

const std::map<int64_t, int64_t>& ProductFigures::owners(const AppModel& model) {
    return model.owners.get();
}

const AppCompetitors& ProductFigures::appCompetitors(const AppModel& model) {
    return model.appCompetitors.get();
}

const std::map<int64_t, std::map<std::string, Market>>& ProductFigures::trackedMarkets(
    const AppModel& model) {
    return model.trackedMarkets.get();
}

const std::map<int64_t, std::map<std::string, Market>>& ProductFigures::untrackedMarkets(
    const AppModel& model) {
    return model.trackedMarkets.untracked();
}

const std::optional<ShownDay>& ProductFigures::shownDay(const AppModel& model) {
    return model.shownDay.get();
}

const std::optional<std::string>& ProductFigures::dailyTime(const AppModel& model) {
    return model.dailyTime.get();
}

bool ProductFigures::dailyTimePassed(const AppModel& model) {
    return model.dailyTimePassed.get();
}

void ProductFigures::setDailyTime(AppModel& model, std::optional<std::string> time) {
    model.dailyTime = std::move(time);
}

}  // namespace quorvel
