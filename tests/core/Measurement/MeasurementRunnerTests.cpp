// The runner's record: the defaults that stand in for an empty clock, order or free-space reader, what
// its copies share, and the random order of the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Listings/SnapshotCollector.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "support/FakeSearchService.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace MeasurementRunnerTests {

using namespace quorvel;
using testvalues::day;

// The day and market are the same for each slot built here, so two slots differ by phrase id and
// sample alone: slot(1, 0) and slot(1, 1) are two samples of one phrase.
Slot slot(int64_t phraseID, int64_t sample) {
    Slot s;
    s.day = day("2024-03-05");
    s.phrase.id = phraseID;
    s.phrase.market = Market::make(Store::appStore, "us", "en");
    s.phrase.text = "term " + std::to_string(phraseID);
    s.sample = sample;
    return s;
}

// Members initialise in declaration order, and the order matters: the lock's path comes from the
// temporary folder, and the collector takes the database.
class MeasurementRunnerRecord : public ::testing::Test {
  protected:
    TempFolder data{"keldra-runner"};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<quorvel::testing::FakeSearchService> search =
        std::make_shared<quorvel::testing::FakeSearchService>();
    std::shared_ptr<RunLock> lock = std::make_shared<RunLock>(data.path() / "agent.lock");
    std::shared_ptr<SnapshotCollector> collector = std::make_shared<SnapshotCollector>(db, nullptr);

    // Hands its functions on as they are, empty ones included. Leaving out freeSpace gives a
    // reader that returns 5, so a test must pass {} explicitly to reach the runner's own default.
    MeasurementRunner build(
        std::function<Instant()> now, MeasurementRunner::Shuffle shuffle,
        MeasurementRunner::FreeSpace freeSpace = [] { return std::optional<int64_t>(5); }) {
        return MeasurementRunner(db, search, lock, std::move(now), Calendar{"Europe/Paris"}, 1200, 1800,
                                 std::move(shuffle), collector, std::move(freeSpace), nullptr);
    }
};

TEST_F(MeasurementRunnerRecord, EmptyClockShuffleAndFreeSpaceTakeTheDefaults) {
    MeasurementRunner runner = build({}, {}, {});
    ASSERT_TRUE(runner.freeSpace);
    EXPECT_EQ(runner.freeSpace(), std::nullopt);
    ASSERT_TRUE(runner.now);
    // Read before the runner's clock, so it is a lower bound for that reading; the five seconds
    // leave room for a slow machine.
    const Instant before = quorvel::now();
    const Instant read = runner.now();
    EXPECT_GE(read, before);
    EXPECT_LE(read - before, std::chrono::seconds(5));

    ASSERT_TRUE(runner.shuffle);
    std::vector<Slot> slots = {slot(1, 0), slot(1, 1), slot(1, 2), slot(2, 0), slot(2, 1)};
    std::vector<Slot> shuffled = runner.shuffle(slots);
    // Checks that no slot is lost or doubled. The order itself can't be checked, since a random
    // order may equal the input.
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), slots.begin(), slots.end()));
    EXPECT_TRUE(runner.shuffle({}).empty());
}

TEST(MeasurementRunnerShuffle, RandomOrderReachesEveryOrder) {
    const std::vector<Slot> slots = {slot(1, 0), slot(2, 0), slot(3, 0)};
    std::set<std::vector<int64_t>> seen;
    // Three slots have 3 * 2 * 1 = 6 orders. The loop stops once all are seen, so 600 is only the
    // cap.
    for (int i = 0; i < 600 && seen.size() < 6; ++i) {
        std::vector<int64_t> order;
        for (const Slot& s : MeasurementRunner::randomOrder(slots))
            order.push_back(*s.phrase.id);
        seen.insert(order);
    }
    // Each of the 6 orders has probability 1/6 per draw: missing one in 600 draws is not going to happen.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(MeasurementRunnerRecord, CopiesShareTheLockTheCollectorAndTheHooks) {
    MeasurementRunner runner = build({}, {});
    int missedCalls = 0;
    // Set before the copy is made, so that the copy carries it. It counts through a reference, so
    // a call through the copy shows in this test's counter.
    runner.takeMissedDays = [&](const std::vector<Day>&, const std::vector<TrackingRow>&) { ++missedCalls; };
    const MeasurementRunner copy = runner;

    EXPECT_EQ(copy.lock, runner.lock);
    EXPECT_EQ(copy.collector, runner.collector);
    EXPECT_EQ(copy.db, runner.db);
    ASSERT_TRUE(copy.takeMissedDays);
    copy.takeMissedDays({}, {});
    EXPECT_EQ(missedCalls, 1);

    // The lock is one object: a run holding it through one copy turns away the other.
    ASSERT_TRUE(runner.lock->tryAcquire());
    EXPECT_EQ(copy.lock->acquire(), RunLock::Acquisition::busy());
    runner.lock->release();
}

TEST(PairKeyTest, AppAndPhraseAreNotInterchangeable) {
    std::unordered_map<PairKey, int> statuses;
    // The same two numbers, swapped. Both entries must survive even if their hashes were to
    // collide, so equality has to compare the fields in order.
    statuses[PairKey{1, 2}] = 12;
    statuses[PairKey{2, 1}] = 21;
    EXPECT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses.at(PairKey{1, 2}), 12);
    EXPECT_EQ(statuses.at(PairKey{2, 1}), 21);
}

}  // namespace MeasurementRunnerTests
