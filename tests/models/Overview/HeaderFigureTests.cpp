// The header's downloads figure and why it may be missing.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelModels/Overview/HeaderFigure.h"

using namespace quorvel;

namespace {

// Only the app's id, its store and the downloads are set, so a case that passes no downloads
// differs from the others in nothing else that could explain a missing figure.
OverviewModel overview(Store store, std::optional<StoreDownloads> downloads) {
    OverviewModel model;
    model.app.id = 1;
    model.app.store = store;
    model.downloads = downloads;
    return model;
}

// The day is the same for all cases because no expectation here depends on it: the two counts
// alone decide the value, the detail and the hue.
StoreDownloads downloads(int64_t last30, std::optional<int64_t> previous30) {
    return StoreDownloads{last30, previous30, Day{2025, 3, 1}};
}

}  // namespace

// Both calls pass real downloads, so it is the state or the last argument that suppresses the
// figure, and not a lack of data. The result is no figure at all, unlike the dash and reason given
// when a figure is merely missing.
TEST(HeaderFigure, NoFigureWithoutAConnectionOrBeforeRelease) {
    EXPECT_EQ(HeaderFigure::downloads(overview(Store::appStore, downloads(5, 4)), StoreFigures::notConnected,
                                      false),
              std::nullopt);
    EXPECT_EQ(HeaderFigure::downloads(overview(Store::appStore, downloads(5, 4)), StoreFigures::known, true),
              std::nullopt);
}

TEST(HeaderFigure, DownloadsAndTheirChange) {
    struct Case {
        int64_t last30;
        std::optional<int64_t> previous30;
        std::string value;
        std::string detail;
        Hue hue;
    };
    // The percentage is the difference over the previous count: 200 against 150 is 50 / 150, shown
    // as +33%. A previous count of 0 has nothing to divide by, so it reads like an absent one:
    // "last 30 days" in graphite.
    const std::vector<Case> cases = {
        {200, 150, "200", "+33% vs the 30 days before", Hue::gain},
        {150, 200, "150", "-25% vs the 30 days before", Hue::loss},
        {100, 100, "100", "+0% vs the 30 days before", Hue::graphite},
        {201, 200, "201", "+1% vs the 30 days before", Hue::gain},  // 0.5 rounds away from zero
        {199, 200, "199", "-1% vs the 30 days before", Hue::loss},  // -0.5 too
        {1234, 0, "1.2\u202Fk", "last 30 days", Hue::graphite},
        {12345, std::nullopt, "12\u202Fk", "last 30 days", Hue::graphite},
    };
    for (const Case& c : cases) {
        const auto figure = HeaderFigure::downloads(
            overview(Store::appStore, downloads(c.last30, c.previous30)), StoreFigures::known, false);
        // A failed ASSERT leaves the test here, before the lines below dereference an empty
        // optional.
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->title, "Downloads from Search");
        EXPECT_EQ(figure->help, Strings::Overview::downloadsFromSearchHelp());
        EXPECT_EQ(figure->value, c.value);
        EXPECT_EQ(figure->detail, c.detail);
        EXPECT_EQ(figure->hue, c.hue) << c.last30;
    }
}

TEST(HeaderFigure, WhyTheFigureIsMissing) {
    struct Case {
        Store store;
        StoreFigures figures;
        std::string value;
        Hue hue;
    };
    // The figure's value carries the reason. The two states that name a missing right are in
    // amber, the rest in graphite. The last case is known without downloads, and it falls back to
    // the waiting text.
    const std::vector<Case> cases = {
        {Store::appStore, StoreFigures::roleMissing, "Connected. The key needs the Admin role.",
         Hue::amberInk},
        {Store::googlePlay, StoreFigures::permissionMissing,
         "Connected. Google hasn't opened its reports to Keldra yet.", Hue::amberInk},
        {Store::appStore, StoreFigures::failed, Strings::Overview::figuresFailed(), Hue::graphite},
        {Store::iPad, StoreFigures::waiting,
         "Connected. The first figures come with the store's next report.", Hue::graphite},
        {Store::mac, StoreFigures::known, Strings::Overview::figuresWaiting(), Hue::graphite},
    };
    for (const Case& c : cases) {
        const auto figure = HeaderFigure::downloads(overview(c.store, std::nullopt), c.figures, false);
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->value, c.value);
        EXPECT_EQ(figure->detail, "—");
        EXPECT_EQ(figure->hue, c.hue);
    }
    // The same call for Google Play changes the title and the help, so both depend on the store.
    const auto play =
        HeaderFigure::downloads(overview(Store::googlePlay, std::nullopt), StoreFigures::waiting, false);
    EXPECT_EQ(play->title, "Installs from Your Listing");
    EXPECT_EQ(play->help, Strings::Overview::installsFromListingHelp());
    // The JSON is compared as text, which also fixes the order of the keys and the hue written by
    // its name.
    EXPECT_EQ(writeJSON(JSON(*play)), R"({"title":"Installs from Your Listing","help":")" +
                                          Strings::Overview::installsFromListingHelp() + R"(","value":")" +
                                          Strings::Overview::figuresWaiting() +
                                          R"(","detail":"—","hue":"graphite"})");
}
