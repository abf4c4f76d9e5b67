// The niche model shows the AI quota remembered in the database after each load, while it is current.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "models/Niche/NicheRig.h"

namespace quorvel {
namespace {

using End = NicheFinder::Run::End;
using testing::NicheRig;
using testing::planner;

TEST(NicheModelQuota, LoadShowsTheRememberedQuotaWhileItIsCurrent) {
    using std::chrono::hours;
    struct Case {
        const char* name;
        bool remembered;
        // An offset from the rig's clock; the instant itself is worked out for each case below.
        std::optional<hours> resetFromNow;  // none: no reset instant
        bool shown;
    };
    // The zero offset is the boundary: a quota that resets exactly now already counts as out of
    // date, just like one that reset an hour ago.
    const std::vector<Case> cases = {
        {"a monthly quota resetting later", true, hours(24 * 20), true},
        {"a quota without a reset", true, std::nullopt, true},
        {"a monthly quota whose reset lies before now", true, hours(-1), false},
        {"a quota resetting now", true, hours(0), false},
        {"nothing remembered", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        NicheRig rig;
        std::optional<Instant> resetsAt;
        if (c.resetFromNow)
            resetsAt = rig.clock + *c.resetFromNow;
        const AIQuota quota{3, resetsAt};
        if (c.remembered)
            AIQuotaStore::remember(*rig.db, quota);
        // A value that matches no case. Where nothing should be shown, the load must actively
        // clear it, and where a quota should be shown, it must replace it.
        rig.model->quota = AIQuota{99};
        rig.await(rig.model->load());
        EXPECT_EQ(rig.model->quota.untracked(), c.shown ? std::optional(quota) : std::nullopt) << c.name;
    }
}

TEST(NicheModelQuota, EachLoadReadsTheQuotaAgain) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today, End::finished, planner());
    AIQuotaStore::remember(*rig.db, AIQuota{5});
    rig.await(rig.model->load());
    EXPECT_EQ(rig.model->quota.untracked(), AIQuota{5});

    // Forgetting changes only the database. The model still holds 5 until the second load finds
    // nothing and clears it.
    AIQuotaStore::forget(*rig.db);
    rig.await(rig.model->load());
    EXPECT_FALSE(rig.model->quota.untracked());
}

TEST(NicheModelQuota, AFailedLoadShowsNoQuota) {
    NicheRig rig;
    rig.seed("us", 6014, rig.today, End::finished, planner());
    AIQuotaStore::remember(*rig.db, AIQuota{5});
    rig.model->quota = AIQuota{5};
    // Breaks the reading of stored phrases and leaves the remembered quota in place. That no quota
    // shows afterwards is therefore due to the failed load, not to missing data.
    rig.db->write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE niche_phrase"); });
    rig.await(rig.model->load());
    EXPECT_TRUE(rig.model->loaded.untracked());
    EXPECT_FALSE(rig.model->quota.untracked());
}

}  // namespace
}  // namespace quorvel
