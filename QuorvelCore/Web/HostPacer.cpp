#include "QuorvelCore/Web/HostPacer.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace quorvel {

double HostPacer::uniformRandom() {
    // Whole numbers 0...2^53 over 2^53: evenly spaced doubles that reach both 0 and 1 exactly.
    constexpr uint64_t steps = uint64_t{1} << 53;
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<uint64_t> step(0, steps);
    return static_cast<double>(step(engine)) / static_cast<double>(steps);
}

HostPacer::HostPacer(double minInterval, double jitter, std::shared_ptr<Sleeper> sleeper, RandomSource random)
    : minInterval_(minInterval), jitter_(jitter), sleeper_(std::move(sleeper)), random_(std::move(random)) {}

void HostPacer::wait(std::string_view host) {
    // The clock and the random source are read before the lock: neither is called under it.
    const Instant now = sleeper_->now();
    const Instant::duration interval = secondsToDuration(random_() * jitter_ + minInterval_);
    Instant slot;
    {
        std::lock_guard lock(mutex_);
        auto found = nextSlot_.find(host);
        if (found == nextSlot_.end())
            found = nextSlot_.emplace(std::string(host), now).first;
        slot = std::max(now, found->second);
        found->second = slot + interval;
    }
    const double delay = durationToSeconds(slot - now);
    if (delay > 0)
        sleeper_->sleep(delay);
}

}  // namespace quorvel
