/*
 * Builds the header's download figure for one app and writes it as JSON. The store picks the title
 * and help; then either the count with its change, or a text for why there is no count, fills the
 * rest.
 */
#include "QuorvelModels/Overview/HeaderFigure.h"

#include <cmath>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Overview/ChartMove.h"

namespace quorvel {

std::optional<HeaderFigure> HeaderFigure::downloads(const OverviewModel& overview, StoreFigures figures,
                                                    bool notOut) {
    if (figures == StoreFigures::notConnected || notOut)
        return std::nullopt;
    const Store store = overview.app.store;
    HeaderFigure figure;
    if (store == Store::googlePlay) {
        figure.title = Strings::Overview::installsFromListing();
        figure.help = Strings::Overview::installsFromListingHelp();
    } else {
        figure.title = Strings::Overview::downloadsFromSearch();
        figure.help = Strings::Overview::downloadsFromSearchHelp();
    }

    // The state of the figures matters only when there is no count; a count that is present is
    // shown even if the state is failed.
    if (!overview.downloads) {
        figure.detail = "—";
        switch (figures) {
            case StoreFigures::permissionMissing:
            case StoreFigures::roleMissing:
                figure.value = Strings::Overview::figuresRefused(store);
                figure.hue = Hue::amberInk;
                break;
            case StoreFigures::failed:
                figure.value = Strings::Overview::figuresFailed();
                figure.hue = Hue::graphite;
                break;
            // Known figures without a count read as waiting. notConnected has already returned
            // above and stands here so that the switch names it too.
            case StoreFigures::known:
            case StoreFigures::waiting:
            case StoreFigures::notConnected:
                figure.value = Strings::Overview::figuresWaiting();
                figure.hue = Hue::graphite;
                break;
        }
        return figure;
    }

    const StoreDownloads& downloads = *overview.downloads;
    figure.value = Strings::compactCount(downloads.last30);
    // Without an earlier period above zero there is nothing to divide by, so the detail names the
    // period instead of a percentage.
    if (!downloads.previous30 || *downloads.previous30 <= 0) {
        figure.detail = Strings::OverviewScale::lastThirtyDays();
        figure.hue = Hue::graphite;
        return figure;
    }
    const double previous = static_cast<double>(*downloads.previous30);
    // std::round takes halves away from zero.
    const int64_t percent =
        static_cast<int64_t>(std::round((static_cast<double>(downloads.last30) - previous) / previous * 100));
    // A rise from 120 to 150 gives 30 / 120 * 100 = 25. The hue follows the rounded number, so
    // 1000 to 1002, or 0.2 percent, counts as 0 and stays graphite.
    figure.detail = Strings::OverviewScale::downloadsDetail(percent);
    figure.hue = ChartMove::hueOf(static_cast<double>(percent));
    return figure;
}

void to_json(JSON& json, const HeaderFigure& figure) {
    json = JSON::object();
    json["title"] = figure.title;
    json["help"] = figure.help;
    json["value"] = figure.value;
    json["detail"] = figure.detail;
    json["hue"] = figure.hue;
}

}  // namespace quorvel
