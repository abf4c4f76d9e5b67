/*
 * Decides for each key whether requests may go, from a day record that is loaded, changed and
 * saved under the key's turn. The recording methods that answer a state derive it from a fresh
 * load after their save. mutex_ guards the kept copies, the busy keys and the failure flag,
 * dayMutex_ the cached day, and neither is held during store, log or callback calls. News of a
 * stop is carried out of the turn in a local and told afterwards.
 */
#include "QuorvelCore/Web/CircuitBreaker.h"

#include <exception>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel {

// Holds one key for the length of an operation, so that its load, change and save are not
// interleaved with another operation on that key. The breaker's mutex is only taken to claim and give
// back the key, never while the store or a callback runs.
class CircuitBreaker::Turn {
  public:
    Turn(CircuitBreaker& breaker, std::string_view key) : breaker_(breaker), key_(key) {
        std::unique_lock lock(breaker_.mutex_);
        // A turn is not reentrant: a thread that asks for a key it already holds waits for itself.
        // That is why load, save and currentState expect the turn instead of taking one.
        breaker_.turnFreed_.wait(lock, [this] { return !breaker_.busy_.contains(key_); });
        breaker_.busy_.insert(key_);
    }
    ~Turn() {
        {
            std::lock_guard lock(breaker_.mutex_);
            breaker_.busy_.erase(key_);
        }
        // Waiters for all keys share one condition variable. Waking just one could pick a thread
        // waiting for another key, which would sleep again while the thread this key was freed for
        // is not woken.
        breaker_.turnFreed_.notify_all();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

  private:
    CircuitBreaker& breaker_;
    std::string key_;
};

CircuitBreaker::CircuitBreaker(double openFor, int64_t maxOpeningsPerDay, std::shared_ptr<Sleeper> sleeper,
                               std::shared_ptr<CircuitStore> store, Calendar calendar, StopCallback onStop)
    : openFor_(openFor),
      maxOpeningsPerDay_(maxOpeningsPerDay),
      sleeper_(std::move(sleeper)),
      store_(store ? std::move(store) : std::make_shared<MemoryCircuitStore>()),
      calendar_(std::move(calendar)),
      onStop_(std::move(onStop)) {}

CircuitState CircuitBreaker::state(std::string_view key) {
    Turn turn(*this, key);
    return currentState(key);
}

CircuitState CircuitBreaker::recordBlock(std::string_view key) {
    std::optional<FailureReason> becameStopped;
    CircuitState answer;
    {
        Turn turn(*this, key);
        const Day day = today();
        const HostDayState record = load(key, day);
        HostDayState next = record;
        next.openings = record.openings + 1;
        // With a limit of 3, openings 1 and 2 open the circuit and the third stops the key. A key
        // already stopped keeps its earlier reason here, unlike in stop().
        if (next.openings < maxOpeningsPerDay_) {
            next.openUntil = sleeper_->now() + secondsToDuration(openFor_);
        } else {
            next.openUntil.reset();
            next.stopped = record.stopped.value_or(FailureReason::blocked);
        }
        save(key, day, next);
        if (!record.stopped && next.stopped)
            becameStopped = next.stopped;
        answer = currentState(key);
    }
    // Told after the block has ended the turn: a callback that asks for the same key would
    // otherwise wait for this very operation.
    if (becameStopped)
        tellStopped(key, *becameStopped);
    return answer;
}

void CircuitBreaker::recordReadable(std::string_view key) {
    Turn turn(*this, key);
    const Day day = today();
    HostDayState record = load(key, day);
    if (record.unreadable > 0 && !record.stopped) {
        record.unreadable = 0;
        save(key, day, record);
    }
}

CircuitState CircuitBreaker::recordUnreadable(std::string_view key) {
    bool becameStopped = false;
    CircuitState answer;
    {
        Turn turn(*this, key);
        const Day day = today();
        HostDayState record = load(key, day);
        record.unreadable += 1;
        if (record.unreadable >= unreadableBeforeStop && !record.stopped) {
            record.stopped = FailureReason::formatChanged;
            becameStopped = true;
        }
        save(key, day, record);
        answer = currentState(key);
    }
    if (becameStopped)
        tellStopped(key, FailureReason::formatChanged);
    return answer;
}

void CircuitBreaker::stop(std::string_view key, FailureReason reason) {
    bool wasStopped = false;
    {
        Turn turn(*this, key);
        const Day day = today();
        HostDayState record = load(key, day);
        wasStopped = record.stopped.has_value();
        record.stopped = reason;
        save(key, day, record);
    }
    // A changed reason on a key already stopped is saved but not told again.
    if (!wasStopped)
        tellStopped(key, reason);
}

HostDayState CircuitBreaker::merged(const std::optional<HostDayState>& stored,
                                    const std::optional<HostDayState>& kept) {
    if (!stored)
        return kept.value_or(HostDayState{});
    if (!kept)
        return *stored;
    HostDayState result;
    result.openings = std::max(stored->openings, kept->openings);
    if (stored->openUntil && kept->openUntil)
        result.openUntil = std::max(*stored->openUntil, *kept->openUntil);
    else
        result.openUntil = stored->openUntil ? stored->openUntil : kept->openUntil;
    result.stopped = stored->stopped ? stored->stopped : kept->stopped;
    // The larger count would undo a reset: if this process kept 2 and another program has since
    // stored 0 after a readable answer, the run is broken and the result must be 0.
    result.unreadable = stored->unreadable;
    return result;
}

Day CircuitBreaker::today() {
    const Instant now = sleeper_->now();
    {
        std::lock_guard lock(dayMutex_);
        if (todaySpan_ && todaySpan_->from <= now && now < todaySpan_->until)
            return todaySpan_->day;
    }
    const Day day = Day::of(now, calendar_);
    DaySpan span{day, day.startDate(calendar_), day.adding(1).startDate(calendar_)};
    // The calendar work above runs unlocked. Threads that get here together each store a span of
    // their own, and each returns the day of the instant it read.
    std::lock_guard lock(dayMutex_);
    todaySpan_ = span;
    return day;
}

HostDayState CircuitBreaker::load(std::string_view key, const Day& day) {
    std::optional<HostDayState> keptCopy;
    {
        std::lock_guard lock(mutex_);
        auto found = kept_.find(circuitMemoryKey(day, key));
        if (found != kept_.end())
            keptCopy = found->second;
    }
    std::optional<HostDayState> stored;
    try {
        stored = store_->load(key, day);
    } catch (const std::exception& error) {
        reportStoreFailure(error);
        return keptCopy.value_or(HostDayState{});
    }
    return merged(stored, keptCopy);
}

void CircuitBreaker::save(std::string_view key, const Day& day, const HostDayState& state) {
    {
        std::lock_guard lock(mutex_);
        // The copy is written before the store is tried, so a failed save still leaves the record
        // for later loads in this process.
        kept_[circuitMemoryKey(day, key)] = state;
    }
    try {
        store_->save(key, day, state);
    } catch (const std::exception& error) {
        reportStoreFailure(error);
    }
}

CircuitState CircuitBreaker::currentState(std::string_view key) {
    const Day day = today();
    HostDayState record = load(key, day);
    if (record.stopped)
        return CircuitState::stopped(*record.stopped);
    const Instant now = sleeper_->now();
    if (!record.openUntil || *record.openUntil <= now)
        return CircuitState::closed();
    const Instant latest = now + secondsToDuration(openFor_);
    // With openFor 60, an open-until of 500 seen at 100 becomes 160. Without the save, a call at
    // 110 would load 500 again and answer 170, and the end would keep moving away.
    if (*record.openUntil > latest) {
        record.openUntil = latest;
        save(key, day, record);
    }
    return CircuitState::open(*record.openUntil);
}

void CircuitBreaker::reportStoreFailure(const std::exception& error) {
    {
        std::lock_guard lock(mutex_);
        // Tested and set under one lock, so that of several failing threads one writes the line.
        if (storeFailed_)
            return;
        storeFailed_ = true;
    }
    Log::line("Circuit: the hosts' states couldn't be kept in the database (" +
              Strings::Errors::plain(error) + "): kept in memory for this run");
}

void CircuitBreaker::tellStopped(std::string_view key, FailureReason reason) {
    if (onStop_)
        onStop_(std::string(key), reason);
}

}  // namespace quorvel
