// The name watch view: when there is one, what the follow control says, and how the charts are sent.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/NameWatch/NameWatchPresenter.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;
using testvalues::day;
using WatchStanding = NameWatchDetail::Standing;

namespace {

// Builds a fixed name watch detail, turns it into a page with NameWatchPage::make, and checks what
// NameWatchPresenter makes of that page. The detail covers one country over three days, chosen so
// that both apps have ranked days while one misses the top on a day and the other has a day
// without a search. The chart and content tests call the presenter directly and compare both its
// structs and their JSON. The fixture tests go through an AppModelRig instead: they set the
// current page and the stored read, then ask present() for the view.
NameWatchDetail detailOf(const TrackedApp& app, const std::string& storeID = "com.other") {
    NameWatchDetail detail;
    detail.app = app;
    detail.storeID = storeID;
    detail.name = "Other";
    detail.today = day("2025-03-14");
    NameWatchDetail::Country country;
    country.market = std::string(storedValue(app.store)) + ":fr";
    country.country = "fr";
    country.term = "Notes";
    country.searchedOn = day("2025-03-14");
    country.results = {{1, storeID, "Other", 12, false, true}};
    country.days = {{day("2025-03-12"), WatchStanding::at(2), WatchStanding::notSearched()},
                    {day("2025-03-13"), WatchStanding::notInTop(), WatchStanding::at(4)},
                    {day("2025-03-14"), WatchStanding::at(3), WatchStanding::at(1)}};
    detail.countries = {country};
    return detail;
}

TrackedApp playApp() {
    return TrackedApp{5, Store::googlePlay, "com.mine", "Notes", true, {}};
}

}  // namespace

// The page's first chart comes from the single country in detailOf. Your standings 2, not in top,
// 3 become 2, 0, 3, and theirs, not searched, 4, 1, become null, 4, 1. A zero and a null must stay
// apart, because the chart labels them differently.
TEST(NameWatchPresenterChart, ZeroOutOfTheTopNullWithoutASearch) {
    const NameWatchPage page = NameWatchPage::make(detailOf(playApp()), std::nullopt);
    const NameWatchPresenter::Chart chart = NameWatchPresenter::chart(page.charts[0]);
    EXPECT_EQ(chart.yours, (std::vector<std::optional<int64_t>>{2, 0, 3}));
    EXPECT_EQ(chart.theirs, (std::vector<std::optional<int64_t>>{std::nullopt, 4, 1}));
    // Runs are half-open index pairs over the days with a rank. Yours are ranked on days 0 and 2,
    // giving {0,1} and {2,3}; theirs on days 1 and 2, giving {1,3}.
    EXPECT_EQ(chart.yourRuns, (std::vector<NameWatchPresenter::Pair>{{0, 1}, {2, 3}}));
    EXPECT_EQ(chart.theirRuns, (std::vector<NameWatchPresenter::Pair>{{1, 3}}));

    const JSON json = chart;
    EXPECT_EQ(writeJSON(json["yours"]), "[2,0,3]");
    EXPECT_EQ(writeJSON(json["theirs"]), "[null,4,1]");
    EXPECT_EQ(writeJSON(json["yourRuns"]), "[[0,1],[2,3]]");
    // A lane's "out" pairs cover searched days below the top. Your day 1 gives [1,2], while their
    // unsearched day 0 gives nothing, so their list stays empty. The other app's lane comes first.
    EXPECT_EQ(writeJSON(json["lanes"]),
              "[{\"name\":\"Other\",\"isYou\":false,\"out\":[]},"
              "{\"name\":\"Notes\",\"isYou\":true,\"out\":[[1,2]]}]");
    EXPECT_FALSE(json.contains("days"));
    EXPECT_FALSE(json.contains("yoursOut"));
    EXPECT_TRUE(json["unsearched"].get<bool>());
}

// With no gap the run must reach one past the last day, so three ranked days give {0,3} and not a
// pair that stops at index 2.
TEST(NameWatchPresenterChart, AllRankedDaysAreOneRun) {
    NameWatchDetail detail = detailOf(playApp());
    for (NameWatchDetail::Point& point : detail.countries[0].days)
        point.yours = WatchStanding::at(1);
    const NameWatchPage page = NameWatchPage::make(detail, std::nullopt);
    EXPECT_EQ(NameWatchPresenter::chart(page.charts[0]).yourRuns,
              (std::vector<NameWatchPresenter::Pair>{{0, 3}}));
}

// The table covers both sources of the follow flag: the detail's own flag, and the FollowState,
// where the store ID in the second list is enough. In the last row that list holds a different
// app, so the control reads as adding and not as followed.
TEST(NameWatchPresenterContent, TheFollowControlAndTheOptionalParts) {
    struct Case {
        bool detailFollowed;
        FollowState state;
        bool followed;
        bool adding;
        bool waiting;
    };
    const std::vector<Case> cases = {
        {false, {}, false, false, false},
        {true, {}, true, false, false},
        {false, {{}, {"com.other"}, false}, true, false, false},
        {false, {{"com.other"}, {"com.else"}, true}, false, true, true},
    };
    for (const Case& one : cases) {
        NameWatchDetail detail = detailOf(playApp());
        detail.followed = one.detailFollowed;
        const NameWatchPresenter::Content content =
            NameWatchPresenter::content(NameWatchPage::make(detail, std::nullopt), one.state);
        EXPECT_EQ(content.follow.followed, one.followed);
        EXPECT_EQ(content.follow.adding, one.adding);
        EXPECT_EQ(content.follow.waiting, one.waiting);
    }

    // With nothing followed and no alert, the optional keys must be missing from the JSON
    // altogether, not present as null.
    const NameWatchPresenter::Content content =
        NameWatchPresenter::content(NameWatchPage::make(detailOf(playApp()), std::nullopt), {});
    const JSON json = content;
    EXPECT_EQ(json["appID"], 5);
    EXPECT_EQ(json["store"], "android");
    EXPECT_EQ(json["storeID"], "com.other");
    EXPECT_EQ(json["follow"]["title"], "Follow Other");
    EXPECT_EQ(json["follow"]["plus"], 0xE3D4);
    EXPECT_EQ(json["follow"]["check"], 0xE182);
    EXPECT_EQ(json["listing"]["url"], "https://play.google.com/store/apps/details?id=com.other&gl=FR");
    EXPECT_EQ(json["listing"]["glyph"], 0xE5DE);
    EXPECT_EQ(json["emptyGlyph"], 0xEA64);
    EXPECT_EQ(json["magnifier"], 0xE30C);
    EXPECT_EQ(json["chart"]["title"], "On your name, last 14 days");
    EXPECT_EQ(json["chart"]["notInTopFive"], "hatched: not in the top 5");
    EXPECT_EQ(json["chart"]["notSearched"], "blank: not searched that day");
    EXPECT_EQ(json["strips"][0].size(), 5u);  // no country code
    EXPECT_FALSE(json["strips"][0].contains("country"));
    EXPECT_FALSE(json.contains("dismiss"));
    EXPECT_FALSE(json.contains("told"));
    EXPECT_FALSE(json.contains("empty"));

    // Without countries the chart key gives way to the "empty" text, and the alert brings in
    // "told" and "dismiss". The strips stay as an empty array, so a reader can loop over them
    // without checking for the key.
    NameWatchDetail bare = detailOf(playApp());
    bare.countries.clear();
    bare.alert = Alert{};
    const JSON other = NameWatchPresenter::content(NameWatchPage::make(bare, std::nullopt), {});
    EXPECT_FALSE(other.contains("chart"));
    EXPECT_EQ(other["empty"], Strings::NameWatchDetail::nothingKept());
    EXPECT_EQ(other["dismiss"]["title"], "Dismiss");
    EXPECT_EQ(other["told"]["glyph"], 0xE0CE);
    EXPECT_EQ(other["told"]["settings"], "Alert Settings");
    EXPECT_EQ(other["strips"], JSON::array());
}

class NameWatchPresent : public ::testing::Test {
  protected:
    AppModelRig rig;
    // Its initializer calls rig.follow, so this member has to stay declared after rig; members are
    // initialized in declaration order.
    TrackedApp mine = rig.follow(Store::appStore, "111", "Notes: Journal", true);

    void SetUp() override {
        // The back label is expected to be "Notes", so the part of the product name from the colon
        // on is dropped there.
        rig.handle().products = {product("Notes: Journal", true, {mine})};
        rig.handle().lastProductID = "mine|Notes: Journal";
    }
};

TEST_F(NameWatchPresent, OnlyOnTheNameWatchPage) {
    rig.handle().page = Page::settings();
    EXPECT_EQ(NameWatchPresenter::present(*rig.model), std::nullopt);
}

TEST_F(NameWatchPresent, LoadingThenLoaded) {
    rig.handle().page = Page::nameWatch(*mine.id, "999");
    // The page is set but no read has arrived yet, so the view exists with a back label and no
    // page. Its JSON leaves the page key out.
    const std::optional<NameWatchPresenter::View> loading = NameWatchPresenter::present(*rig.model);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->back, Strings::NameWatchDetail::back("Notes"));
    EXPECT_EQ(loading->page, std::nullopt);
    EXPECT_EQ(writeJSON(JSON(*loading)), "{\"back\":\"" + loading->back + "\",\"backGlyph\":57656}");

    // A page of another other app is not this one.
    rig.handle().reads().nameWatchRead = NameWatchPage::make(detailOf(mine, "555"), std::nullopt);
    EXPECT_EQ(NameWatchPresenter::present(*rig.model)->page, std::nullopt);

    rig.handle().reads().nameWatchRead = NameWatchPage::make(detailOf(mine, "999"), std::nullopt);
    // These keys join a store and a store ID. "ios:999" matches the page shown, and the entry for
    // 555 is there as one that must not decide the answer.
    rig.handle().followedNow = {"ios:999", "ipad:555"};
    const std::optional<NameWatchPresenter::View> loaded = NameWatchPresenter::present(*rig.model);
    // Checks both optionals before the lines below dereference them; ASSERT leaves the test on
    // failure.
    ASSERT_TRUE(loaded && loaded->page);
    EXPECT_EQ(loaded->page->storeID, "999");
    EXPECT_TRUE(loaded->page->follow.followed);
}

TEST_F(NameWatchPresent, AProblemHidesTheLoadingView) {
    rig.handle().page = Page::nameWatch(*mine.id, "999");
    // No read is stored here either, so without this entry the result would be the loading view of
    // the test above.
    rig.handle().problems.mutate([](auto& all) { all["nameWatch"] = "Couldn’t read: x"; });
    EXPECT_EQ(NameWatchPresenter::present(*rig.model), std::nullopt);
}

TEST_F(NameWatchPresent, NoCurrentProductGivesAnEmptyBack) {
    // An id 100 above the followed app's belongs to no product in the rig. The view must still be
    // made, with an empty label in place of a failure.
    rig.handle().page = Page::nameWatch(*mine.id + 100, "999");
    const std::optional<NameWatchPresenter::View> view = NameWatchPresenter::present(*rig.model);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->back, "");
}
