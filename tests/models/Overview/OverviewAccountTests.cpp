// The overview of an app read from the application model: the saved key that serves the app's store
// ticks the checklist's connection and brings the header's figure, one value for both.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"

using namespace quorvel;
using quorvel::testing::AppModelRig;

namespace {

struct Shown {
    bool connected = false;  // the checklist's connection is ticked
    bool figure = false;     // the header carries the store's figure
};

// The overview of an app of the store, with the accounts saved: its traffic still being read, or its
// downloads read.
Shown overviewOf(Store store, std::set<Store> accounts, bool downloads) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(store, "111", "Alpha", true);
    const Product product = quorvel::testing::product("Alpha", true, {app});
    rig.handle().products = {product};
    rig.handle().page = Page::today(product.id);
    rig.handle().store = store;
    TodayModel today;
    today.app = app;
    OverviewModel overview;
    overview.app = app;
    overview.trafficStatus = HistoryStatus::reading();
    if (downloads)
        overview.downloads = StoreDownloads{100, std::nullopt, Day{2026, 3, 10}};
    rig.handle().reads().todayRead = today;
    rig.handle().reads().overviewRead = overview;
    rig.handle().storeAccounts = std::move(accounts);
    const std::optional<OverviewPresenter::View> view =
        OverviewPresenter::present(*rig.model, OverviewChoices{});
    EXPECT_TRUE(view);
    if (!view)
        return {};
    const std::vector<std::string> done = view->setup ? view->setup->done : std::vector<std::string>{};
    return {std::count(done.begin(), done.end(), "Connect App Store Connect") == 1,
            view->header.figure.has_value()};
}

}  // namespace

// One App Store Connect key serves the three Apple stores; the accounts hold it under the App Store.
// Downloads read are known whatever key is saved, and the same value goes to both places.
TEST(OverviewAccount, TheKeyOfTheAppsStoreTicksTheConnectionAndBringsTheFigure) {
    struct Case {
        Store store;
        std::set<Store> accounts;
        bool downloads;
        bool shown;
    };
    const Case cases[] = {
        {Store::appStore, {Store::appStore}, false, true},
        {Store::iPad, {Store::appStore}, false, true},
        {Store::mac, {Store::appStore}, false, true},
        {Store::iPad, {}, false, false},
        {Store::mac, {Store::googlePlay}, false, false},
        {Store::googlePlay, {Store::appStore}, false, false},
        {Store::mac, {}, true, true},
    };
    for (const Case& c : cases) {
        const Shown shown = overviewOf(c.store, c.accounts, c.downloads);
        const std::string label = std::string(storedValue(c.store)) + " with " +
                                  std::to_string(c.accounts.size()) + (c.downloads ? " and downloads" : "");
        EXPECT_EQ(shown.connected, c.shown) << label;
        EXPECT_EQ(shown.figure, c.shown) << label;
    }
}
