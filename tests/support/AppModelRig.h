#pragma once
// An AppModel over a fresh data folder, with a few followed apps seeded through the real write code.
// No database statement may run on the main thread while the test serves its queue.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AgentSite.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/AppModel/RuntimeOpener.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/LiveRuntimeOpener.h"
#include "support/MainAwait.h"
#include "support/MainThreadStatements.h"
#include "support/ModelHandle.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel::testing {

struct AppModelRig {
    MainThreadFree mainThreadFree;
    TempFolder folder{"keldra-appmodel"};
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    MainQueue queue;
    std::shared_ptr<AppModel> model = makeAppModel(queue);

    QuorvelDatabase& db();
    const Runtime& runtime();
    // A second model over the same data folder, as the next process makes.
    std::shared_ptr<AppModel> another() { return makeAppModel(queue); }
    // The model's members the tests set and read.
    ModelHandle handle() const { return ModelHandle(*model); }

    TrackedApp follow(Store store, const std::string& storeID, const std::string& name, bool isMine) {
        return followApp(db(), store, storeID, name, isMine);
    }

    // Serves the main queue until the loads the model started have run to their end.
    void settle() { settleOnMain(queue); }
};

// An AppModel over the live runtime in a private home (its data folder, HOME, XDG and temporary
// folders inside a fresh folder), every request of the runtime's answered by `transport` (the real one when
// none) and its waits passing on `clock` (the system's when none). `site` is where the agent's units are
// installed from. No database statement may run on the main thread while the test serves its queue.
struct LiveAppModelRig {
    LiveAppModelRig(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<Sleeper> clock = nullptr,
                    const std::string& name = "keldra-live", AgentSite site = {})
        : folder(name),
          transport_(std::move(transport)),
          clock_(std::move(clock)),
          site_(std::move(site)),
          model(another()) {}

    MainThreadFree mainThreadFree;
    TempFolder folder;
    ScopedVariable home{"HOME", (folder.path() / "home").string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    ScopedVariable dataHome{"XDG_DATA_HOME", (folder.path() / "share").string()};
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    ScopedVariable tmp{"TMPDIR", made(folder.path() / "tmp")};
    MainQueue queue;

  private:
    static std::string made(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> clock_;
    AgentSite site_;

  public:
    std::shared_ptr<AppModel> model;

    // A second model over the rig's home, its transport, clock and agent site, as the next process
    // makes; `open` opens its runtime instead (in the data folder of the moment).
    std::shared_ptr<AppModel> another(const RuntimeOpener& open = nullptr) {
        return makeAppModel(queue, open ? open : liveRuntimeOpener(transport_, clock_), site_);
    }

    QuorvelDatabase& db();
    // The model's members the tests set and read.
    ModelHandle handle() const { return ModelHandle(*model); }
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
