#pragma once
// Page reads of the application model (its market() and others), for a presenter that needs no more
// of the model: the same rule, the same recorded reads.
#include <optional>

#include "QuorvelCore/ReadModels/MarketModel.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"

namespace quorvel {

class AppModel;

namespace ShownReads {

// AppModel::market(): the market page's read, while it belongs to the page and app on screen.
std::optional<MarketModel> market(const AppModel& model);
// AppModel::overview(): the overview's read, while it belongs to the app on screen.
std::optional<OverviewModel> overview(const AppModel& model);

}  // namespace ShownReads

}  // namespace quorvel
