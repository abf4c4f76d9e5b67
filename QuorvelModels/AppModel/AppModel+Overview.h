#pragma once
// The application model's follow state of a store and the overview's side reads, for a request or the
// overview's presenter, which need no more of the model.
#include <optional>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel {

class AppModel;
struct CategoryChartsCard;
struct OverviewTrends;

// AppModel::followState(): the follows asked for and under way in `store`, the reads recorded.
FollowState followStateOf(const AppModel& model, Store store);
// AppModel::overviewTrends() and categoryCharts(): the reads beside the overview while their app is on
// screen, the reads recorded.
std::optional<OverviewTrends> overviewTrendsOf(const AppModel& model);
std::optional<CategoryChartsCard> categoryChartsOf(const AppModel& model);

}  // namespace quorvel
