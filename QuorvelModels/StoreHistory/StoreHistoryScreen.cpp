/*
 * Reads one app's store history through a PageLoad and puts the result into the model's page
 * reads; holdsRead() asks ShownReads whether such a read is there.
 */
#include "QuorvelModels/StoreHistory/StoreHistoryScreen.h"

#include <utility>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

MainTask<void> StoreHistoryScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    PageLoad load(model, *app);
    // The closure holds its own copies of the database handle and the app, so the read does not
    // refer to this coroutine's PageLoad.
    auto reading = load.read("the store history page",
                             [db = load.db, app = load.app] { return StoreHistory::model(*db, app); });
    Reading<StoreHistoryModel> read = co_await std::move(reading);
    load.apply("storeHistory", read,
               [&load](StoreHistoryModel got) { load.reads().storeHistoryRead = std::move(got); });
}

bool StoreHistoryScreen::holdsRead(const AppModel& model) const {
    return ShownReads::storeHistory(model).has_value();
}

}  // namespace quorvel
