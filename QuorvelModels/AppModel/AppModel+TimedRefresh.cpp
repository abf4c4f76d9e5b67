#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

bool AppModel::refreshDue(bool moved, const std::optional<Day>& refreshedOn, Day today,
                          MainQueue::Duration sinceRefresh) {
    return moved || refreshedOn != today || sinceRefresh >= wholeRefreshPause;
}

MainTask<void> AppModel::refreshWhenMoved() {
    if (!runtime_)
        co_return;
    auto self = shared_from_this();  // the model outlives every wait below
    if (!dataVersion_)
        dataVersion_ = std::make_shared<DataVersion>(runtime_->db);
    // A version that cannot be read counts as moved: the refresh then meets the failure itself.
    auto asking = offMain([version = dataVersion_] {
        try {
            return version->moved();
        } catch (const Error& error) {
            Log::line(std::string("Reading the database's data version failed: ") + error.what());
            return true;
        }
    });
    const bool moved = co_await asking;
    if (refreshDue(moved, refreshedOn_, runtime_->today(), MainQueue::now() - refreshedAt_)) {
        co_await refresh();
        co_return;
    }
    co_await checkBackground(systemCheckDue(lastBackgroundCheck, now()));
}

}  // namespace quorvel
