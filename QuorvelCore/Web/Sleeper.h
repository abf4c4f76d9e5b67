#pragma once
// Waits and the clock. Every pause of the back end and every reading of the time that decides a wait
// goes through a Sleeper, so tests can swap in a clock that jumps instead of waiting.
#include <mutex>
#include <vector>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class Sleeper {
  public:
    virtual ~Sleeper() = default;

    // Waits `seconds`. A duration of 0 or less returns at once. Throws CancellationError when the
    // calling task is cancelled before or during the wait.
    virtual void sleep(double seconds) = 0;
    // The current instant.
    virtual Instant now() = 0;
};

// The system clock, and waits that end at once when the calling task (Task::stopToken) is cancelled.
// A duration that is not finite or too long for the clock (centuries) lasts until the task is cancelled.
class SystemSleeper final : public Sleeper {
  public:
    void sleep(double seconds) override;
    Instant now() override;
};

// For tests: a clock that starts at a given instant and jumps forward by every sleep instead of
// waiting, and remembers every sleep it was asked for. A sleep in a cancelled task throws
// CancellationError and neither moves the clock nor is remembered. Safe from any thread.
class VirtualSleeper final : public Sleeper {
  public:
    explicit VirtualSleeper(Instant start);

    void sleep(double seconds) override;
    Instant now() override;

    // Moves the clock without a sleep: time that passes while nobody waits.
    void advance(double seconds);
    // Every requested duration, in the order asked.
    std::vector<double> sleeps() const;

  private:
    mutable std::mutex mutex_;
    Instant now_;
    std::vector<double> sleeps_;
};

// Seconds as the instants' resolution (milliseconds), rounded to the nearest.
Instant::duration secondsToDuration(double seconds);
double durationToSeconds(Instant::duration duration);

}  // namespace quorvel
