#pragma once
// The apps page's view over a model without a database whose products and state fields a test sets
// directly: nothing is read from disk or started.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Apps/AppsPresenter.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"

namespace quorvel::testing {

// The text of a JSON document as the server writes it, whatever its spacing in a test.
inline std::string compact(std::string_view text) {
    return writeJSON(parseJSON(text));
}

struct AppsRig {
    MainQueue queue;
    std::shared_ptr<AppModel> model =
        makeAppModel(queue, []() -> Runtime { throw std::runtime_error("no database in this test"); });
    AppsState state;

    AppsRig() { handle().page = Page::apps(); }

    // The model's members the tests set and read.
    ModelHandle handle() const { return ModelHandle(*model); }

    // Each app a product of its own, in the given order.
    void follow(const std::vector<TrackedApp>& apps) {
        std::vector<Product> products;
        for (const TrackedApp& app : apps)
            products.push_back(product(app.name + std::to_string(app.id.value_or(0)), app.isMine, {app}));
        handle().products = products;
    }

    AppsPresenter::View view() const {
        std::optional<AppsPresenter::View> shown = AppsPresenter::present(*model, state);
        if (!shown)
            throw std::logic_error("the apps page is not shown");
        return *shown;
    }
    JSON json() const { return JSON(view()); }
};

inline TrackedApp appOf(std::optional<int64_t> id, Store store, std::string storeID, std::string name,
                        bool isMine, std::optional<std::string> label = std::nullopt) {
    return TrackedApp{id, store, std::move(storeID), std::move(name), isMine, std::move(label)};
}

}  // namespace quorvel::testing
