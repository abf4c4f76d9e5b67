// An app's brief and whether a listing proposal of a locale is stored.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "support/PlanRows.h"
#include "support/RivalRig.h"

using namespace quorvel;
using namespace quorvel::testing;

// The brief is looked up by the app's id, is absent until one is written, and disappears with
// deleteApp without a call of its own.
TEST(DatabaseBriefs, TheBriefIsReadBackAndGoesWithItsApp) {
    RivalRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-1", "Soon", true);
    EXPECT_FALSE(AppBriefs::brief(*rig.db, *app.id));
    writeBrief(*rig.db, *app.id, "Recipes");
    const std::optional<AppBrief> brief = AppBriefs::brief(*rig.db, *app.id);
    ASSERT_TRUE(brief);
    EXPECT_EQ(*brief, (AppBrief{*app.id, "Recipes", testvalues::at("2025-03-01 06:00:00.000")}));
    rig.db->deleteApp(*app.id);
    EXPECT_FALSE(AppBriefs::brief(*rig.db, *app.id));
}

// A stored row is not enough for a proposal to count: its store must also be one that can be read.
TEST(DatabaseBriefs, AProposalCountsWhenItsStoreReads) {
    RivalRig rig;
    const TrackedApp app = rig.app(Store::appStore, "draft-2", "Soon", true);
    writeProposal(*rig.db, *app.id, "fr-FR", "windows");
    writeProposal(*rig.db, *app.id, "de-DE");
    EXPECT_FALSE(AppBriefs::hasProposal(*rig.db, *app.id, "en-US"));  // no row of that locale
    // The row exists, but its store "windows" does not read, so the answer is false and not an
    // error.
    EXPECT_FALSE(AppBriefs::hasProposal(*rig.db, *app.id, "fr-FR"));  // a store no version wrote
    EXPECT_TRUE(AppBriefs::hasProposal(*rig.db, *app.id, "de-DE"));
    // The next id up has no proposal, so the locale alone does not match.
    EXPECT_FALSE(AppBriefs::hasProposal(*rig.db, *app.id + 1, "de-DE"));
}
