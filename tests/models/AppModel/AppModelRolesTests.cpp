// The role line of a followed app on the apps page: own, competitor of a followed own app, not near
// any own app, or a plain competitor.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelModels/AppModel/AppModel.h"
#include "models/Apps/AppsRig.h"

using namespace quorvel;
using namespace quorvel::testing;

// The checks have an order: an own app or one without an id comes first, then an owner that is
// still followed, then the unattached set, and a plain competitor is what remains.
TEST(AppModelRoles, TheRoleOfEachKindOfFollowedApp) {
    AppsRig rig;
    const TrackedApp mine = appOf(1, Store::appStore, "100", "Notes: Daily Journal", true);
    // The role names the owner by the part before the colon, so this app appears as "Notes".
    rig.follow({mine, appOf(2, Store::appStore, "200", "Rival", false)});
    AppCompetitors competitors;
    // The pairs lead from a competitor's id to its own app's id. Owner 1 is followed, so app 2 is
    // a competitor of Notes.
    competitors.owners = {{2, 1}, {3, 99}, {4, 99}};  // 99 is followed no longer
    // App 4 has an owner that is gone and is also listed here, so this set decides. App 3 isn't
    // listed and falls to "competitor".
    competitors.unattached = {4, 5};
    rig.model->appCompetitors = competitors;

    struct Case {
        std::string what;
        TrackedApp app;
        std::string role;
    };
    for (const Case& c : std::vector<Case>{
             {"own", mine, "my app"},
             {"without id", appOf(std::nullopt, Store::appStore, "300", "New", false), "my app"},
             {"of a followed own app", appOf(2, Store::appStore, "200", "Rival", false),
              "competitor of Notes"},
             {"owner gone", appOf(3, Store::appStore, "300", "Gone", false), "competitor"},
             {"owner gone, near none", appOf(4, Store::appStore, "400", "Lone", false),
              "followed, not seen near any of your apps"},
             {"near none", appOf(5, Store::appStore, "500", "Far", false),
              "followed, not seen near any of your apps"},
             {"nothing known", appOf(6, Store::appStore, "600", "Plain", false), "competitor"},
         })
        EXPECT_EQ(rig.model->competitorRole(c.app), c.role) << c.what;
}
