// The footnote under the draft editor: the proposals left, then what Prepare will do once the app is
// in its store's console, each only when it applies.
#include "QuorvelModels/Shared/DraftListingLines.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TrackedApp appOf(Store store, std::string storeID) {
    TrackedApp app;
    app.id = 7;
    app.store = store;
    app.storeID = std::move(storeID);
    app.name = "Soon";
    return app;
}

TEST(DraftListingLinesFootnote, QuotaThenPrepareLaterEachWhenItApplies) {
    struct Case {
        std::optional<AIQuota> quota;
        TrackedApp app;
        std::string text;
    };
    const std::string apple =
        "Once the app exists in App Store Connect, Prepare puts this into its next version without submitting it.";
    const std::string play =
        "Once the app exists in the Play Console, Prepare puts this into its listing without publishing it.";
    const std::vector<Case> cases = {
        {AIQuota{3}, appOf(Store::appStore, "draft-1"), "3 proposals left this month " + apple},
        {std::nullopt, appOf(Store::googlePlay, "draft-2"), play},
        {AIQuota{1}, appOf(Store::appStore, "123456"), "1 proposal left this month"},
        {std::nullopt, appOf(Store::googlePlay, "com.example.soon"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraftListingLines::footnote(c.quota, c.app), c.text) << c.app.storeID;
}

}  // namespace
}  // namespace quorvel
