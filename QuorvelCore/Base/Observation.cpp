#include "QuorvelCore/Base/Observation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel {

namespace {

struct Tracker {
    std::atomic<bool> fired{false};
    std::function<void()> handler;

    void fire() {
        if (fired.exchange(true))
            return;
        std::function<void()> call = std::move(handler);
        handler = nullptr;
        if (call)
            call();
    }
};

struct Recorded {
    const void* state;
    const void* key;
    bool operator==(const Recorded&) const = default;
};

struct RecordedHash {
    size_t operator()(const Recorded& recorded) const {
        const auto a = reinterpret_cast<uintptr_t>(recorded.state);
        const auto b = reinterpret_cast<uintptr_t>(recorded.key);
        return std::hash<uintptr_t>()(a * 31 + b);
    }
};

// The tracking the calling thread is running the reads of.
struct Recording {
    std::shared_ptr<Tracker> tracker;
    std::unordered_set<Recorded, RecordedHash> seen;
};

thread_local Recording* recording = nullptr;

}  // namespace

struct ObservationRegistrar::State {
    std::mutex mutex;
    std::unordered_map<const void*, std::vector<std::shared_ptr<Tracker>>> watchers;

    void add(const void* key, const std::shared_ptr<Tracker>& tracker) {
        std::lock_guard lock(mutex);
        auto& list = watchers[key];
        // Trackings that already fired through another property are dropped here, so the list of a
        // property that is read at every arming but rarely changes does not grow.
        std::erase_if(list, [](const std::shared_ptr<Tracker>& t) { return t->fired.load(); });
        list.push_back(tracker);
    }

    std::vector<std::shared_ptr<Tracker>> take(const void* key) {
        std::lock_guard lock(mutex);
        auto found = watchers.find(key);
        if (found == watchers.end())
            return {};
        std::vector<std::shared_ptr<Tracker>> list = std::move(found->second);
        watchers.erase(found);
        return list;
    }
};

ObservationRegistrar::ObservationRegistrar() : state_(std::make_shared<State>()) {}

ObservationRegistrar::~ObservationRegistrar() = default;

void ObservationRegistrar::access(const void* key) const {
    Recording* current = recording;
    if (!current)
        return;
    if (current->seen.insert(Recorded{state_.get(), key}).second)
        state_->add(key, current->tracker);
}

void ObservationRegistrar::willSet(const void* key) {
    // Called outside the lock: a handler may well read or change observed properties.
    for (const auto& tracker : state_->take(key))
        tracker->fire();
}

void ObservationRegistrar::didSet(const void*) {}

namespace Observation {

void track(const std::function<void()>& reads, std::function<void()> onChange) {
    Recording mine;
    mine.tracker = std::make_shared<Tracker>();
    mine.tracker->handler = std::move(onChange);
    struct Restore {
        Recording* saved;
        ~Restore() { recording = saved; }
    } restore{recording};
    recording = &mine;
    reads();
}

bool isTracking() { return recording != nullptr; }

}  // namespace Observation

}  // namespace quorvel
