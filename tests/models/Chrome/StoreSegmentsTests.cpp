// The stores offered as segments, their titles and logos.
#include <gtest/gtest.h>

#include "QuorvelModels/Chrome/StoreSegments.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"

using namespace quorvel;

// Checks the three lookups behind the store segments: which stores get a segment for the stores
// held, what each segment is titled, and which glyph it shows. In these cases the order of the
// input does not matter and repeats collapse, so {googlePlay, iPad, iPad} gives App Store, iPad,
// Google Play.
TEST(StoreSegments, OffersTheTwoStoresAlwaysAndTheOthersWhenHeld) {
    using S = Store;
    EXPECT_EQ(StoreSegments::segments({}), (std::vector<Store>{S::appStore, S::googlePlay}));
    EXPECT_EQ(StoreSegments::segments({S::mac}), (std::vector<Store>{S::appStore, S::mac, S::googlePlay}));
    EXPECT_EQ(StoreSegments::segments({S::googlePlay, S::iPad, S::iPad}),
              (std::vector<Store>{S::appStore, S::iPad, S::googlePlay}));
}

TEST(StoreSegments, TitlesTheAppStoreIPhoneBesideAnotherAppleStore) {
    struct Case {
        Store store;
        std::vector<Store> among;
        std::string title;
    };
    // The second member is the list of stores shown together. A Mac or an iPad in it turns "App
    // Store" into "iPhone", while Google Play does not. The third case leaves the App Store itself
    // out of the list and still expects "iPhone".
    const std::vector<Case> cases = {
        {Store::appStore, {Store::appStore, Store::googlePlay}, "App Store"},
        {Store::appStore, {Store::appStore, Store::mac}, "iPhone"},
        {Store::appStore, {Store::iPad}, "iPhone"},
        {Store::iPad, {}, "iPad"},
        {Store::mac, {}, "Mac"},
        {Store::googlePlay, {Store::iPad}, "Google Play"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreSegments::title(c.store, c.among), c.title);
}

TEST(StoreSegments, LogosAreTheStoresGlyphs) {
    EXPECT_EQ(static_cast<uint32_t>(StoreSegments::logo(Store::appStore)), 0xE974u);
    EXPECT_EQ(static_cast<uint32_t>(StoreSegments::logo(Store::iPad)), 0xE1E6u);
    EXPECT_EQ(static_cast<uint32_t>(StoreSegments::logo(Store::mac)), 0xE560u);
    EXPECT_EQ(static_cast<uint32_t>(StoreSegments::logo(Store::googlePlay)), 0xE294u);
}
