/*
 * Builds a runner from shared services and callables, replacing each empty callable it is passed
 * with a working default, one of which is the random slot order defined here.
 */
#include "QuorvelCore/Measurement/MeasurementRunner.h"

#include <algorithm>
#include <random>
#include <utility>

namespace quorvel {

// In the initializers a bare name means the parameter, so the clock fallback needs the qualified
// quorvel::now. Defaults matter because calling an empty std::function throws; collector and marks
// may stay null.
MeasurementRunner::MeasurementRunner(std::shared_ptr<QuorvelDatabase> db,
                                     std::shared_ptr<const SearchService> search,
                                     std::shared_ptr<RunLock> lock, std::function<Instant()> now,
                                     Calendar calendar, double sampleSpacing, double retryDelay,
                                     Shuffle shuffle, std::shared_ptr<SnapshotCollector> collector,
                                     FreeSpace freeSpace, std::shared_ptr<HealthMarks> marks)
    : db(std::move(db)),
      search(std::move(search)),
      lock(std::move(lock)),
      now(now ? std::move(now) : std::function<Instant()>(quorvel::now)),
      calendar(std::move(calendar)),
      sampleSpacing(sampleSpacing),
      retryDelay(retryDelay),
      shuffle(shuffle ? std::move(shuffle) : Shuffle(&MeasurementRunner::randomOrder)),
      collector(std::move(collector)),
      freeSpace(freeSpace ? std::move(freeSpace) : FreeSpace([] { return std::optional<int64_t>(); })),
      marks(std::move(marks)) {}

std::vector<Slot> MeasurementRunner::randomOrder(std::vector<Slot> slots) {
    // A fresh engine per call: runs are rare, and no generator is shared between threads.
    std::random_device source;
    // Widened before the shift, as a 32-bit value cannot be shifted by 32: halves 1 and 2 give
    // 0x100000002.
    std::mt19937_64 engine(static_cast<uint64_t>(source()) << 32 | source());
    std::shuffle(slots.begin(), slots.end(), engine);
    return slots;
}

}  // namespace quorvel
