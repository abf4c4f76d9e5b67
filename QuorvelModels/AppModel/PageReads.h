#pragma once
// What load() read for the pages, kept by the application model apart from its own header so that a
// file that uses the model for its other state does not compile every read model. Each read is
// observed through the application model's registrar, as its other properties are, and is applied
// only while its load is current (AppModel::load). Main thread only.
#include <optional>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/LaunchPlanModel.h"
#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/AppModel/NameWatchPage.h"

namespace quorvel {

struct PageReads {
    explicit PageReads(ObservationRegistrar& registrar) : registrar_(registrar) {}
    PageReads(const PageReads&) = delete;
    PageReads& operator=(const PageReads&) = delete;

  private:
    ObservationRegistrar& registrar_;

  public:
    Observed<std::optional<TodayModel>> todayRead{registrar_, std::nullopt};
    Observed<std::optional<OverviewModel>> overviewRead{registrar_, std::nullopt};
    Observed<std::optional<CategoryChartsCard>> chartsRead{registrar_, std::nullopt};
    Observed<std::optional<OverviewTrends>> trendsRead{registrar_, std::nullopt};
    Observed<std::optional<KeywordDetailModel>> keywordRead{registrar_, std::nullopt};
    Observed<std::optional<MarketModel>> marketRead{registrar_, std::nullopt};
    Observed<std::optional<StoreHistoryModel>> storeHistoryRead{registrar_, std::nullopt};
    AlwaysObserved<std::optional<MeasuredCompetitors>> competitorsRead{registrar_, std::nullopt};
    // The name watch page; applied only while its app is on screen.
    Observed<std::optional<NameWatchPage>> nameWatchRead{registrar_, std::nullopt};
    // The launch-plan page's data: applied while its load is current, whichever app is on screen
    // (the page shows it only for its own app).
    Observed<std::optional<LaunchPlanModel>> launchPlan{registrar_, std::nullopt};
};

}  // namespace quorvel
