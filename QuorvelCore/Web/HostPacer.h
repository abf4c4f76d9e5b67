#pragma once
// Spaces the requests one process sends to the same host: never two inside the minimum interval, and
// each interval lengthened by a random extra of up to the jitter, so the traffic has no fixed beat.
//
// Callers that arrive together for one host get successive slots in the order they reached the pacer;
// a host idle for longer than its last interval is served at once; different hosts never wait for
// each other. Slots live as long as the pacer and are never forgotten.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

class HostPacer {
  public:
    // Answers a number from 0 to 1; called from any thread.
    using RandomSource = std::function<double()>;

    static constexpr double defaultInterval = 1.0;
    static constexpr double defaultJitter = 0.4;

    // Uniform from 0 to 1, both ends included.
    static double uniformRandom();

    HostPacer(double minInterval, double jitter, std::shared_ptr<Sleeper> sleeper,
              RandomSource random = uniformRandom);

    // Returns when the host's slot has come. The slot is reserved before the wait, so a wait that
    // throws (only what the sleeper throws: a cancellation) still holds back the host's next caller.
    void wait(std::string_view host);

    double minInterval() const { return minInterval_; }
    double jitter() const { return jitter_; }

  private:
    const double minInterval_;
    const double jitter_;
    const std::shared_ptr<Sleeper> sleeper_;
    const RandomSource random_;
    std::mutex mutex_;
    std::map<std::string, Instant, std::less<>> nextSlot_;
};

}  // namespace quorvel
