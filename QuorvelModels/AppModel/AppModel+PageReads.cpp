/*
 * Gives out what the page loads have read, but only while it belongs to the app on screen. The
 * loads keep their results in pageReads() whichever app they were for, so each getter passes its
 * result through onScreen(), which compares app ids; keyword() and market() also compare it with
 * the page shown. AppModel's getters return copies through ifOnScreen(), ReadsInPlace returns
 * pointers to the kept reads, and ShownReads forwards to the getters. A read for another app comes
 * out as none, not as stale data.
 */
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+ReadsInPlace.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

namespace {

// The read while its app is the app on screen, both with an id; null otherwise.
template <typename T, typename AppID>
const T* onScreen(const std::optional<T>& read, const std::optional<TrackedApp>& shown, AppID appID) {
    // An app without an id matches nothing, not even a read without one, since two missing ids
    // would otherwise compare equal.
    if (!read || !shown || !shown->id)
        return nullptr;
    const std::optional<int64_t> id = appID(*read);
    if (!id || *id != *shown->id)
        return nullptr;
    // Points into `read` and never into `shown`, which callers pass as a temporary.
    return &*read;
}

// The copying form of onScreen(), for callers that keep the value after the stored read has been
// replaced.
template <typename T, typename AppID>
std::optional<T> ifOnScreen(const std::optional<T>& read, const std::optional<TrackedApp>& shown,
                            AppID appID) {
    const T* found = onScreen(read, shown, appID);
    return found ? std::optional<T>(*found) : std::nullopt;
}

const auto todayApp = [](const TodayModel& read) { return read.app.id; };
const auto overviewApp = [](const OverviewModel& read) { return read.app.id; };

// The shown page's values, while it is a page of that kind.
template <typename Kind>
const Kind* shownAs(const std::optional<Page>& shown) {
    // Null both when no page is shown and when the page is of another kind.
    return shown ? std::get_if<Kind>(&shown->value) : nullptr;
}

}  // namespace

std::optional<TodayModel> AppModel::today() const {
    return ifOnScreen(pageReads().todayRead.get(), appOnScreen(), todayApp);
}

std::optional<OverviewModel> AppModel::overview() const {
    return ifOnScreen(pageReads().overviewRead.get(), appOnScreen(), overviewApp);
}

// No copy is made: the pointer is good only until the kept read is replaced or cleared, so it must
// not be held across a load.
const TodayModel* ReadsInPlace::today(const AppModel& model) {
    return onScreen(model.pageReads().todayRead.get(), model.appOnScreen(), todayApp);
}

const OverviewModel* ReadsInPlace::overview(const AppModel& model) {
    return onScreen(model.pageReads().overviewRead.get(), model.appOnScreen(), overviewApp);
}

const MeasuredCompetitors* ReadsInPlace::competitors(const AppModel& model) {
    return onScreen(model.pageReads().competitorsRead.get(), model.appOnScreen(),
                    [](const MeasuredCompetitors& read) { return read.app.id; });
}

std::optional<CategoryChartsCard> AppModel::categoryCharts() const {
    // This read's app id is wrapped in an optional, the form onScreen() tests; the same goes for
    // the trends.
    return ifOnScreen(pageReads().chartsRead.get(), appOnScreen(),
                      [](const CategoryChartsCard& read) { return std::optional<int64_t>(read.appID); });
}

std::optional<OverviewTrends> AppModel::overviewTrends() const {
    return ifOnScreen(pageReads().trendsRead.get(), appOnScreen(),
                      [](const OverviewTrends& read) { return std::optional<int64_t>(read.appID); });
}

std::optional<KeywordDetailModel> AppModel::keyword() const {
    std::optional<KeywordDetailModel> read =
        ifOnScreen(pageReads().keywordRead.get(), appOnScreen(),
                   [](const KeywordDetailModel& one) { return one.app.id; });
    const Page::Keyword* shown = shownAs<Page::Keyword>(page.get());
    // Two keywords of one app pass the app check alike, so the phrase decides: a read of phrase 5
    // is not given to the page of phrase 6. On a page of another kind `shown` is null and the app
    // check alone counts.
    if (read && shown && read->phrase.id != shown->phraseID)
        return std::nullopt;
    return read;
}

std::optional<MarketModel> AppModel::market() const {
    std::optional<MarketModel> read = ifOnScreen(pageReads().marketRead.get(), appOnScreen(),
                                                 [](const MarketModel& one) { return one.app.id; });
    const Page::Market* shown = shownAs<Page::Market>(page.get());
    // As with keywords, a read of one country is withheld while the page shows another country of
    // the same app.
    if (read && shown && read->country != shown->country)
        return std::nullopt;
    return read;
}

std::optional<StoreHistoryModel> AppModel::storeHistory() const {
    return ifOnScreen(pageReads().storeHistoryRead.get(), appOnScreen(),
                      [](const StoreHistoryModel& read) { return read.app.id; });
}

std::optional<MeasuredCompetitors> AppModel::competitors() const {
    return ifOnScreen(pageReads().competitorsRead.get(), appOnScreen(),
                      [](const MeasuredCompetitors& read) { return read.app.id; });
}

PageReads& pageReadsOf(AppModel& model) {
    return model.pageReads();
}

const PageReads& pageReadsOf(const AppModel& model) {
    return model.pageReads();
}

std::optional<MarketModel> ShownReads::market(const AppModel& model) {
    return model.market();
}

std::optional<OverviewModel> ShownReads::overview(const AppModel& model) {
    return model.overview();
}

std::optional<TodayModel> ShownReads::today(const AppModel& model) {
    return model.today();
}

std::optional<MeasuredCompetitors> ShownReads::competitors(const AppModel& model) {
    return model.competitors();
}

std::optional<StoreHistoryModel> ShownReads::storeHistory(const AppModel& model) {
    return model.storeHistory();
}

std::optional<KeywordDetailModel> ShownReads::keyword(const AppModel& model) {
    return model.keyword();
}

}  // namespace quorvel
