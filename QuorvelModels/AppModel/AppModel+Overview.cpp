/*
 * Narrows the model's follow sets to one store, and passes that state and the overview's side
 * reads on to callers that know AppModel by name only.
 */
#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelModels/AppModel/AppModel+Overview.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel {

FollowState AppModel::followState(Store store) const {
    // Follow keys are the store's stored text, ":" and the store id.
    const std::string prefix = std::string(storedValue(store)) + ":";
    // With the prefix "a:", the key "a:12" gives "12" and "b:12" is left out. The colon is part of
    // the prefix, so a store whose text merely begins like another's does not match.
    const auto ofStore = [&](const std::set<std::string>& keys) {
        std::set<std::string> ids;
        for (const std::string& key : keys)
            if (key.compare(0, prefix.size(), prefix) == 0)
                ids.insert(key.substr(prefix.size()));
        return ids;
    };
    return FollowState{ofStore(followsInFlight.get()), ofStore(followedNow.get()),
                       followRunning.get().has_value()};
}

FollowState followStateOf(const AppModel& model, Store store) {
    return model.followState(store);
}

std::optional<OverviewTrends> overviewTrendsOf(const AppModel& model) {
    return model.overviewTrends();
}

std::optional<CategoryChartsCard> categoryChartsOf(const AppModel& model) {
    return model.categoryCharts();
}

}  // namespace quorvel
