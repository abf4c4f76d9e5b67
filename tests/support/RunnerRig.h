#pragma once
// The measurement runner the run tests drive: over a database, the scripted search service and a
// virtual clock, 1200 s between samples, 1800 s before a retry, slots in plan order, no listings;
// and the day those tests measure.
#include <memory>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/FakeSearchService.h"
#include "support/Values.h"

namespace quorvel::testing {

// The day the run tests measure, the morning their virtual clock starts at, and the App Store market
// they search.
namespace runday {
inline const Instant morning = testvalues::at("2024-03-05 08:00:00.000");
inline const Day today = testvalues::day("2024-03-05");
inline const Market iosUS = Market::make(Store::appStore, "us", "en", "143441");
}  // namespace runday

inline MeasurementRunner runnerOver(std::shared_ptr<QuorvelDatabase> db,
                                    std::shared_ptr<FakeSearchService> search,
                                    std::shared_ptr<VirtualSleeper> clock,
                                    std::shared_ptr<RunLock> lock = nullptr,
                                    MeasurementRunner::FreeSpace freeSpace = {}) {
    return MeasurementRunner{std::move(db),
                             std::move(search),
                             std::move(lock),
                             [clock = std::move(clock)] { return clock->now(); },
                             Calendar::utc(),
                             1200,
                             1800,
                             [](std::vector<Slot> slots) { return slots; },
                             nullptr,
                             std::move(freeSpace),
                             nullptr};
}

}  // namespace quorvel::testing
