#include "QuorvelCore/Base/Observation.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/ObservationOwner.h"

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

    // Ended without a call: the property lists let it go at their next registration.
    void end() {
        if (!fired.exchange(true))
            handler = nullptr;
    }
};

// The tracking the calling thread is running the reads of. Reads are only noted here; the tracker
// is registered with each property once the reads are over, so a read costs next to nothing. A
// change on another thread between a read and that registration is not lost: each registrar counts
// its changes, and a count that moved since the first read of one of its properties fires the
// tracker at once.
struct Recording {
    std::shared_ptr<Tracker> tracker;
    std::vector<std::pair<ObservationRegistrar::State*, const void*>> reads;
    std::vector<std::pair<std::shared_ptr<ObservationRegistrar::State>, uint64_t>> states;
};

thread_local Recording* recording = nullptr;
// The one property whose reads no tracking of this thread records (Observation::leavingOut).
thread_local const void* leftOut = nullptr;

// The bound objects and their threads; `anyBound` keeps the check off the path of a process that
// binds none. Never destroyed: a registrar may go after the statics do.
struct Owners {
    std::mutex lock;
    std::unordered_map<const ObservationRegistrar*, std::thread::id> threads;
    std::function<void()> onStray;
};
Owners& owners() {
    static Owners* const all = new Owners;
    return *all;
}
std::atomic<bool> anyBound{false};

void reportStray() {
    std::function<void()> handler;
    {
        std::lock_guard lock(owners().lock);
        handler = owners().onStray;
    }
    if (handler)
        return handler();
    Log::line("A model was touched off the model’s thread");
#ifndef NDEBUG
    std::abort();
#endif
}

void checkOwner(const ObservationRegistrar* registrar) {
    bool stray = false;
    {
        std::lock_guard lock(owners().lock);
        const auto found = owners().threads.find(registrar);
        stray = found != owners().threads.end() && found->second != std::this_thread::get_id();
    }
    if (stray)
        reportStray();
}

}  // namespace

struct ObservationRegistrar::State {
    std::mutex mutex;
    uint64_t changes = 0;
    std::unordered_map<const void*, std::vector<std::shared_ptr<Tracker>>> watchers;
};

ObservationRegistrar::ObservationRegistrar() : state_(std::make_shared<State>()) {}

ObservationRegistrar::~ObservationRegistrar() {
    if (anyBound.load(std::memory_order_relaxed)) {
        std::lock_guard lock(owners().lock);
        owners().threads.erase(this);
    }
}

namespace {

void note(Recording& current, const std::shared_ptr<ObservationRegistrar::State>& shared, const void* key) {
    ObservationRegistrar::State* state = shared.get();
    if (!current.reads.empty() &&
        current.reads.back() == std::pair<ObservationRegistrar::State*, const void*>{state, key})
        return;
    current.reads.emplace_back(state, key);
    const bool known = std::any_of(current.states.rbegin(), current.states.rend(),
                                   [state](const auto& entry) { return entry.first.get() == state; });
    if (!known) {
        std::lock_guard lock(state->mutex);
        current.states.emplace_back(shared, state->changes);
    }
}

}  // namespace

void ObservationRegistrar::access(const void* key) const {
    Recording* current = recording;
    if (!current || key == leftOut)
        return;
    note(*current, state_, key);
}

void ObservationRegistrar::willSet(const void* key) {
    if (anyBound.load(std::memory_order_relaxed))
        checkOwner(this);
    std::vector<std::shared_ptr<Tracker>> list;
    {
        std::lock_guard lock(state_->mutex);
        ++state_->changes;
        auto found = state_->watchers.find(key);
        if (found != state_->watchers.end()) {
            list = std::move(found->second);
            state_->watchers.erase(found);
        }
    }
    // Called outside the lock: a handler may well read or change observed properties.
    for (const auto& tracker : list)
        tracker->fire();
}

namespace {

// Registers the tracker with every property the reads noted; true when one of their registrars
// changed something since its first read.
bool registerReads(Recording& done) {
    std::sort(done.reads.begin(), done.reads.end());
    done.reads.erase(std::unique(done.reads.begin(), done.reads.end()), done.reads.end());
    bool changedMeanwhile = false;
    auto read = done.reads.begin();
    while (read != done.reads.end()) {
        ObservationRegistrar::State* state = read->first;
        auto entry = std::find_if(done.states.begin(), done.states.end(),
                                  [state](const auto& e) { return e.first.get() == state; });
        std::lock_guard lock(state->mutex);
        if (entry != done.states.end() && state->changes != entry->second)
            changedMeanwhile = true;
        for (; read != done.reads.end() && read->first == state; ++read) {
            auto& list = state->watchers[read->second];
            // Trackings that already fired through another property go here, so the list of a
            // property read at every arming but rarely changed does not grow.
            std::erase_if(list, [](const std::shared_ptr<Tracker>& t) { return t->fired.load(); });
            list.push_back(done.tracker);
        }
    }
    return changedMeanwhile;
}

}  // namespace

void ObservationRegistrar::didSet(const void*) {}

struct ObservedReadsAccess {
    // The reads a tracking registered (sorted, each once), each with its registrar's bookkeeping.
    static void keep(const Recording& done, ObservedReads& recorded) {
        recorded = ObservedReads();
        recorded.tracking_ = done.tracker;
        recorded.reads_.clear();
        recorded.reads_.reserve(done.reads.size());
        for (const auto& read : done.reads) {
            const ObservationRegistrar::State* state = read.first;
            const auto entry = std::find_if(done.states.begin(), done.states.end(),
                                            [state](const auto& e) { return e.first.get() == state; });
            if (entry != done.states.end())
                recorded.reads_.emplace_back(entry->first, read.second);
        }
    }

    static void recordAgain(const ObservedReads& recorded) {
        Recording* current = recording;
        if (!current)
            return;
        for (const auto& [state, key] : recorded.reads_)
            if (key != leftOut)
                note(*current, state, key);
    }
};

ObservedReads& ObservedReads::operator=(ObservedReads&& other) noexcept {
    if (this != &other) {
        if (tracking_)
            static_cast<Tracker*>(tracking_.get())->end();
        reads_ = std::move(other.reads_);
        tracking_ = std::move(other.tracking_);
    }
    return *this;
}

ObservedReads::~ObservedReads() {
    if (tracking_)
        static_cast<Tracker*>(tracking_.get())->end();
}

bool ObservedReads::changed() const {
    return tracking_ && static_cast<const Tracker*>(tracking_.get())->fired.load();
}

namespace Observation {

namespace {

void run(const std::function<void()>& reads, std::function<void()> onChange, ObservedReads* recorded) {
    Recording mine;
    mine.tracker = std::make_shared<Tracker>();
    mine.tracker->handler = std::move(onChange);
    try {
        struct Restore {
            Recording* saved;
            ~Restore() { recording = saved; }
        } restore{recording};
        recording = &mine;
        reads();
    } catch (...) {
        // What the reads got through is still the caller's to record again.
        if (recorded) {
            registerReads(mine);
            ObservedReadsAccess::keep(mine, *recorded);
        }
        throw;
    }
    const bool changedMeanwhile = registerReads(mine);
    if (recorded)
        ObservedReadsAccess::keep(mine, *recorded);
    if (changedMeanwhile)
        mine.tracker->fire();
}

}  // namespace

void track(const std::function<void()>& reads, std::function<void()> onChange) {
    run(reads, std::move(onChange), nullptr);
}

void track(const std::function<void()>& reads, std::function<void()> onChange, ObservedReads& recorded) {
    run(reads, std::move(onChange), &recorded);
}

void recordAgain(const ObservedReads& recorded) {
    ObservedReadsAccess::recordAgain(recorded);
}

void leavingOut(const void* key, const std::function<void()>& reads) {
    struct Restore {
        const void* saved;
        ~Restore() { leftOut = saved; }
    } restore{leftOut};
    leftOut = key;
    reads();
}

bool isTracking() {
    return recording != nullptr;
}

}  // namespace Observation

namespace ObservationOwner {

void bindToThisThread(const ObservationRegistrar& registrar) {
    std::lock_guard lock(owners().lock);
    owners().threads.insert_or_assign(&registrar, std::this_thread::get_id());
    anyBound = true;
}

void checkThisThread(const ObservationRegistrar& registrar) {
    if (anyBound.load(std::memory_order_relaxed))
        checkOwner(&registrar);
}

void onStrayChange(std::function<void()> handler) {
    std::lock_guard lock(owners().lock);
    owners().onStray = std::move(handler);
}

}  // namespace ObservationOwner

}  // namespace quorvel
