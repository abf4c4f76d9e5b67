#pragma once
// Keeps a store that refuses this client (403, 429) or whose answers stop making sense from being
// asked again and again: per circuit key and calendar day it counts openings and unreadable answers,
// opens the circuit for a while after a refusal, and stops the key for the rest of the day after too
// many refusals, after three unreadable answers in a row, or when a caller says so.
//
// Today is the day of the sleeper's clock in the breaker's calendar, read by every operation (the day
// and its bounds are kept until the clock leaves them), so every key is closed again after the
// calendar's midnight.
//
// Records live in a CircuitStore and in the breaker's own copy. Every load merges the two, so a
// record another program wrote on the same day is honoured (the larger count, the later open-until,
// any stop); when the store fails the breaker goes on from its copy, says so once on the log, and
// tries the store again on every later operation. No operation ever throws a store's error.
//
// Operations on one key run one after another, each from its load to its save; different keys do not
// wait for each other. The stop callback is called after the operation has released the key, once
// per key and day within the process, when the key becomes stopped; it may call into the breaker.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Web/CircuitState.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

class CircuitBreaker {
  public:
    // Told (circuit key, reason) when a key becomes stopped. Must not throw.
    using StopCallback = std::function<void(const std::string& key, FailureReason reason)>;

    // Unreadable answers in a row that stop a key.
    static constexpr int64_t unreadableBeforeStop = 3;

    // `openFor` seconds per opening; the opening that reaches `maxOpeningsPerDay` stops the key. A null
    // store becomes a new MemoryCircuitStore.
    CircuitBreaker(double openFor, int64_t maxOpeningsPerDay, std::shared_ptr<Sleeper> sleeper,
                   std::shared_ptr<CircuitStore> store, Calendar calendar, StopCallback onStop = {});
    CircuitBreaker(const CircuitBreaker&) = delete;
    CircuitBreaker& operator=(const CircuitBreaker&) = delete;

    // The key's state now. An open-until further ahead than `openFor` is brought back to now + openFor
    // (and saved); nothing else is written.
    CircuitState state(std::string_view key);
    // One refusal: opens the circuit from now, or stops the key with `blocked` at the day's last
    // allowed opening. Answers the state afterwards.
    CircuitState recordBlock(std::string_view key);
    // One readable answer: resets the unreadable count of a key that is not stopped.
    void recordReadable(std::string_view key);
    // One unreadable answer; the third in a row stops the key with `formatChanged`. A stopped key keeps
    // counting. Answers the state afterwards.
    CircuitState recordUnreadable(std::string_view key);
    // Stops the key for the rest of today, replacing any earlier reason.
    void stop(std::string_view key, FailureReason reason);

    // A stored record and this process's copy as one: the larger openings, the later open-until, the
    // stored stop reason else the copy's, the stored unreadable count. Either alone is taken as it is;
    // neither gives a fresh record.
    static HostDayState merged(const std::optional<HostDayState>& stored,
                               const std::optional<HostDayState>& kept);

    double openFor() const { return openFor_; }
    int64_t maxOpeningsPerDay() const { return maxOpeningsPerDay_; }

  private:
    class Turn;

    Day today();
    // The rest need the key's turn.
    HostDayState load(std::string_view key, const Day& day);
    void save(std::string_view key, const Day& day, const HostDayState& state);
    CircuitState currentState(std::string_view key);
    void reportStoreFailure(const std::exception& error);
    void tellStopped(std::string_view key, FailureReason reason);

    const double openFor_;
    const int64_t maxOpeningsPerDay_;
    const std::shared_ptr<Sleeper> sleeper_;
    const std::shared_ptr<CircuitStore> store_;
    const Calendar calendar_;
    const StopCallback onStop_;

    std::mutex mutex_;
    std::map<std::string, HostDayState> kept_;  // by memory key
    bool storeFailed_ = false;
    std::set<std::string, std::less<>> busy_;  // keys whose turn is taken
    std::condition_variable turnFreed_;

    // Today and the instants it runs between, so that most calls need no calendar work.
    struct DaySpan {
        Day day;
        Instant from;
        Instant until;
    };
    std::mutex dayMutex_;
    std::optional<DaySpan> todaySpan_;
};

}  // namespace quorvel
