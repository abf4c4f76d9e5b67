// The refresh's read beside the page: the top tens wait for the page's load to be over, can then be
// taken in the step that wants them, without a wait, and are taken once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/AppModel/RefreshSideRead.h"
#include "support/MainAwait.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// What the coroutine saw, checked by the test after it ends: gtest's ASSERT macros return from the
// function, which a coroutine does not allow.
struct Seen {
    int64_t rows = 0;
    bool standingBeforeThePage = false;
    std::map<int64_t, int64_t> topTens;
    bool standingTakenAgain = false;
    bool endedWithAStanding = false;
};

// Takes seen by reference across its waits, so the caller must keep it alive until the task is
// over.
MainTask<void> readBeside(std::shared_ptr<const QuorvelDatabase> db, Day today, Seen& seen) {
    RefreshSideRead beside(db, {}, today, today);
    const std::optional<RefreshSideRead::Tracked> tracked = co_await beside.trackings();
    // -1 tells a read that gave nothing from one that found no rows.
    seen.rows = tracked ? tracked->rows : -1;
    // The second half has not begun: the page's load is not over.
    seen.standingBeforeThePage = beside.standingIfRead().has_value();
    beside.pageOver();
    std::optional<RefreshSideRead::Standing> standing;
    // Each sleep gives the main thread back to its queue, so that the second half can land; a loop
    // without it would hold that thread.
    while (!(standing = beside.standingIfRead()))
        co_await sleepOnMain(std::chrono::milliseconds(1));
    seen.topTens = standing->topTens;
    seen.standingTakenAgain = beside.standingIfRead().has_value();
    // The loop has already taken the standing, so the end of the read has none left to give.
    seen.endedWithAStanding = (co_await beside.ended()).has_value();
}

TEST(RefreshSideRead, TheTopTensWaitForThePageAndAreTakenOnceWithoutAWait) {
    MainQueue queue;
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const Day today{2026, 12, 19};
    const PandaTracking panda = trackPanda(*db, today.adding(-3));
    const Instant at = testvalues::at("2026-12-18 06:00:00.000");
    // Two phrases of one app, at ranks 3 and 40: both count as rows, but only rank 3 is in the top
    // ten, hence 2 rows and a count of 1 for the app.
    ObservationStore::record(*db,
                             {observationOf(today.adding(-1), panda.app, panda.panda, RankObservation::final,
                                            ObservationStatus::measured(3), at),
                              observationOf(today.adding(-1), panda.app, panda.bear, RankObservation::final,
                                            ObservationStatus::measured(40), at)});

    Seen seen;
    ASSERT_TRUE(awaitOnMain(queue, readBeside(db, today, seen)));
    EXPECT_EQ(seen.rows, 2);
    EXPECT_FALSE(seen.standingBeforeThePage);
    EXPECT_EQ(seen.topTens, (std::map<int64_t, int64_t>{{panda.app, 1}}));
    EXPECT_FALSE(seen.standingTakenAgain);
    EXPECT_FALSE(seen.endedWithAStanding);
}

}  // namespace
