#pragma once
// An AppModel over a fresh data folder, with a few followed apps seeded through the real write code.
// No database statement may run on the main thread while the test serves its queue.
#include <chrono>
#include <memory>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "support/MainAwait.h"
#include "support/MainThreadStatements.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel::testing {

struct AppModelRig {
    MainThreadFree mainThreadFree;
    TempFolder folder{"keldra-appmodel"};
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    MainQueue queue;
    std::shared_ptr<AppModel> model = std::make_shared<AppModel>(queue);

    QuorvelDatabase& db() { return *model->runtime()->db; }

    TrackedApp follow(Store store, const std::string& storeID, const std::string& name, bool isMine) {
        return followApp(db(), store, storeID, name, isMine);
    }

    // Serves the main queue until the loads the model started have run to their end.
    void settle() { settleOnMain(queue); }
};

// A product of the given apps, each in its store's slot.
inline Product product(const std::string& name, bool isMine, const std::vector<TrackedApp>& apps) {
    Product product{std::string(isMine ? "mine" : "watched") + "|" + name, name, isMine};
    for (const TrackedApp& app : apps) {
        product.app(app.store) = app;
    }
    return product;
}

}  // namespace quorvel::testing
