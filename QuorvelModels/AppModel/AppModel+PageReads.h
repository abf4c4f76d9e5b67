#pragma once
// Page reads of the application model (its market() and others, and where the loads keep them), for a
// presenter that needs no more of the model: the same rule, the same recorded reads.
#include <optional>

#include "QuorvelCore/Competitors/MeasuredCompetitors.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelCore/ReadModels/KeywordDetailModel.h"
#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"

namespace quorvel {

class AppModel;
struct PageReads;

// AppModel::pageReads(): what the page loads read, whichever app they were read for.
PageReads& pageReadsOf(AppModel& model);
const PageReads& pageReadsOf(const AppModel& model);

namespace ShownReads {

// AppModel::market(): the market page's read, while it belongs to the page and app on screen.
std::optional<MarketModel> market(const AppModel& model);
// AppModel::keyword(): the keyword page's read, while it belongs to the page and app on screen.
std::optional<KeywordDetailModel> keyword(const AppModel& model);
// AppModel::overview(): the overview's read, while it belongs to the app on screen.
std::optional<OverviewModel> overview(const AppModel& model);
// AppModel::today(): the day page's read, while it belongs to the app on screen.
std::optional<TodayModel> today(const AppModel& model);
// AppModel::competitors(): the competitors page's read, while it belongs to the app on screen.
std::optional<MeasuredCompetitors> competitors(const AppModel& model);
// AppModel::storeHistory(): the store history page's read, while it belongs to the app on screen.
std::optional<StoreHistoryModel> storeHistory(const AppModel& model);

}  // namespace ShownReads

}  // namespace quorvel
