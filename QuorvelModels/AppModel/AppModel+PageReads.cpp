#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// The app test of every read: the read's app is the app on screen, both with an id.
bool isOnScreen(const std::optional<TrackedApp>& onScreen, const std::optional<int64_t>& readApp) {
    return onScreen && onScreen->id && readApp && *readApp == *onScreen->id;
}

}  // namespace

std::optional<TodayModel> AppModel::today() const {
    const std::optional<TodayModel>& read = todayRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->app.id))
        return std::nullopt;
    return read;
}

std::optional<OverviewModel> AppModel::overview() const {
    const std::optional<OverviewModel>& read = overviewRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->app.id))
        return std::nullopt;
    return read;
}

std::optional<OverviewTrends> AppModel::overviewTrends() const {
    const std::optional<OverviewTrends>& read = trendsRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->appID))
        return std::nullopt;
    return read;
}

std::optional<KeywordDetailModel> AppModel::keyword() const {
    const std::optional<KeywordDetailModel>& read = keywordRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->app.id))
        return std::nullopt;
    const std::optional<Page>& shown = page.get();
    if (const auto* keywordPage = shown ? std::get_if<Page::Keyword>(&shown->value) : nullptr)
        if (read->phrase.id != keywordPage->phraseID)
            return std::nullopt;
    return read;
}

std::optional<MarketModel> AppModel::market() const {
    const std::optional<MarketModel>& read = marketRead.get();
    if (!read || !isOnScreen(appOnScreen(), read->app.id))
        return std::nullopt;
    const std::optional<Page>& shown = page.get();
    if (const auto* marketPage = shown ? std::get_if<Page::Market>(&shown->value) : nullptr)
        if (read->country != marketPage->country)
            return std::nullopt;
    return read;
}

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
