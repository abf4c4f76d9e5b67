#pragma once
// Observation: which observable properties a computation read, and one call back when one changes.
//
// An observable object owns an ObservationRegistrar and holds its properties as Observed<T> members.
// Observation::track(reads, onChange) runs `reads`, recording every property read inside it (on any
// object); `onChange` is then called once, before the first later change to any recorded property is
// stored, on the thread that makes the change, and the tracking is over. A tracking that recorded
// nothing is never called.
//
// An assignment compares the old and the new value (Observed<T>, by ==): equal values are stored
// without telling anyone. Properties of types without equality (AlwaysObserved<T>) announce every
// assignment. An in-place change (mutate) always announces itself, even when it changes nothing. The
// order of one announced change: will-set (trackings fire here), store, the property's observer,
// did-set. The property's observer runs after every assignment, equal or not.
//
// The registrar may be told of changes from any thread; the values of Observed<T> themselves are
// not guarded, so each object says which thread touches them (the models: the main thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvel {

class ObservationRegistrar {
  public:
    ObservationRegistrar();
    ~ObservationRegistrar();
    ObservationRegistrar(const ObservationRegistrar&) = delete;
    ObservationRegistrar& operator=(const ObservationRegistrar&) = delete;

    // A read of the property named by `key` (any address unique within the object).
    void access(const void* key) const;
    // Around a change of that property.
    void willSet(const void* key);
    void didSet(const void* key);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// The properties one tracking recorded, kept so that a later tracking can record them again without
// running the reads that found them (Observation::recordAgain). Holding them keeps no object alive
// but the registrars' shared bookkeeping. They hold the tracking too: once they are gone, its call
// back no longer comes, and each property lets it go at its next registration.
class ObservedReads {
  public:
    ObservedReads() = default;
    ObservedReads(ObservedReads&&) noexcept = default;
    ObservedReads& operator=(ObservedReads&& other) noexcept;
    ObservedReads(const ObservedReads&) = delete;
    ObservedReads& operator=(const ObservedReads&) = delete;
    ~ObservedReads();

    bool empty() const { return reads_.empty(); }
    size_t size() const { return reads_.size(); }
    // Whether one of them changed since their tracking recorded them (its call back came).
    bool changed() const;

  private:
    friend struct ObservedReadsAccess;
    std::vector<std::pair<std::shared_ptr<ObservationRegistrar::State>, const void*>> reads_;
    std::shared_ptr<void> tracking_;
};

namespace Observation {

// Runs reads under tracking; see the header comment. Trackings nest: a read inside an inner tracking
// is recorded by the inner one only.
void track(const std::function<void()>& reads, std::function<void()> onChange);
// The same, keeping in `recorded` the properties the reads recorded.
void track(const std::function<void()>& reads, std::function<void()> onChange, ObservedReads& recorded);

// Records in the calling thread's tracking (none: does nothing) the properties `recorded` holds, as
// reads made now would: a change to one of them from now on calls that tracking.
void recordAgain(const ObservedReads& recorded);

// Runs `reads` with the reads of the one property `key` (an Observed member's address) left out of
// every tracking: for a caller that keys what it makes by that property's value instead.
void leavingOut(const void* key, const std::function<void()>& reads);

// True while the calling thread runs the reads of a tracking.
bool isTracking();

}  // namespace Observation

enum class Notify { onChange, always };

// One observable property of an object with a registrar.
template <typename T, Notify notify = Notify::onChange>
class Observed {
  public:
    using Observer = std::function<void()>;

    Observed(ObservationRegistrar& registrar, T initial, Observer observer = {})
        : registrar_(registrar), value_(std::move(initial)), observer_(std::move(observer)) {}
    Observed(const Observed&) = delete;
    Observed& operator=(const Observed&) = delete;

    // Reads the value, recording the read.
    const T& get() const {
        registrar_.access(this);
        return value_;
    }
    const T& operator()() const { return get(); }

    // Reads the value without recording: for the object's own bookkeeping.
    const T& untracked() const { return value_; }

    void set(T value) {
        bool announce = true;
        if constexpr (notify == Notify::onChange)
            announce = !(value_ == value);
        if (!announce) {
            value_ = std::move(value);
            if (observer_)
                observer_();
            return;
        }
        registrar_.willSet(this);
        value_ = std::move(value);
        if (observer_)
            observer_();
        registrar_.didSet(this);
    }
    Observed& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Changes the value in place; always announced.
    template <typename F>
    void mutate(F&& change) {
        registrar_.access(this);
        registrar_.willSet(this);
        std::forward<F>(change)(value_);
        if (observer_)
            observer_();
        registrar_.didSet(this);
    }

  private:
    ObservationRegistrar& registrar_;
    T value_;
    Observer observer_;
};

template <typename T>
using AlwaysObserved = Observed<T, Notify::always>;

}  // namespace quorvel
