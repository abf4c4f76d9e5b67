#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// The app test of every read: the read's app is the app on screen, both with an id.
bool isOnScreen(const std::optional<TrackedApp>& onScreen, const std::optional<int64_t>& readApp) {
    return onScreen && onScreen->id && readApp && *readApp == *onScreen->id;
}

}  // namespace

std::optional<CategoryChartsCard> AppModel::categoryCharts() const {
    const std::optional<CategoryChartsCard>& read = chartsRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->appID))
        return std::nullopt;
    return read;
}

std::optional<StoreHistoryModel> AppModel::storeHistory() const {
    const std::optional<StoreHistoryModel>& read = storeHistoryRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->app.id))
        return std::nullopt;
    return read;
}

std::optional<MeasuredCompetitors> AppModel::competitors() const {
    const std::optional<MeasuredCompetitors>& read = competitorsRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->app.id))
        return std::nullopt;
    return read;
}

}  // namespace quorvel
