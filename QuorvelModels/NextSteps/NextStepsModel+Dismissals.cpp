// Where the to-do page's dismissals are kept, and their reading and writing off the main thread.
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

DismissalStore DismissalStore::database(std::shared_ptr<QuorvelDatabase> db) {
    if (!db)
        return {[] { return std::optional<std::string>(); }, [](const std::string&) {}};
    return {[db] { return SettingStore::setting(*db, NextStepDismissals::storageKey); },
            [db](const std::string& text) {
                SettingStore::setSetting(*db, NextStepDismissals::storageKey, text);
            }};
}

DismissalStore DismissalStore::memory(std::optional<std::string> initial) {
    auto box = std::make_shared<std::optional<std::string>>(std::move(initial));
    return {[box] { return *box; }, [box](const std::string& text) { *box = text; }};
}

// The wait of notNowStored() for its change: over at once when that change or a later one was stored,
// or its write failed; else resumed on its queue by settle(). A wait whose task goes first (its queue
// ended) takes itself off the model's list.
class NextStepsModel::Stored {
  public:
    Stored(NextStepsModel& model, int64_t change) : model_(model), life_(model.life_), change_(change) {}
    Stored(const Stored&) = delete;
    Stored& operator=(const Stored&) = delete;
    ~Stored() {
        if (!waiting_)
            return;
        if (const std::shared_ptr<NextStepsModel*> alive = life_.lock())
            std::erase((*alive)->waiters_, this);
    }

    bool await_ready() {
        if (model_.written_ >= change_)
            return true;
        if (model_.failedUpTo_ < change_)
            return false;
        failure_ = model_.failure_;
        return true;
    }
    bool await_suspend(std::coroutine_handle<> awaiting) {
        queue_ = MainQueue::current();
        // Off a serving queue every write is made at once, so a change not stored yet never will be.
        if (!queue_) {
            failure_ = Strings::Notice::noDatabase();
            return false;
        }
        awaiting_ = awaiting;
        context_ = TaskContext::current();
        model_.waiters_.push_back(this);
        waiting_ = true;
        return true;
    }
    std::optional<std::string> await_resume() { return std::move(failure_); }

    int64_t change() const { return change_; }
    // Called once, by settle(), which has taken the wait off the list.
    void end(const std::optional<std::string>& failure) {
        waiting_ = false;
        failure_ = failure;
        queue_->post([awaiting = awaiting_, context = context_] {
            TaskContext::Scope scope(context);
            awaiting.resume();
        });
    }

  private:
    NextStepsModel& model_;
    std::weak_ptr<NextStepsModel*> life_;
    int64_t change_;
    bool waiting_ = false;
    std::optional<std::string> failure_;
    MainQueue* queue_ = nullptr;
    std::coroutine_handle<> awaiting_;
    TaskContext context_;
};

void NextStepsModel::settle(int64_t upTo, const std::optional<std::string>& failure) {
    if (failure) {
        failedUpTo_ = std::max(failedUpTo_, upTo);
        failure_ = *failure;
    }
    std::vector<Stored*> over;
    std::erase_if(waiters_, [&](Stored* waiter) {
        if (waiter->change() > upTo)
            return false;
        over.push_back(waiter);
        return true;
    });
    for (Stored* waiter : over)
        waiter->end(failure);
}

MainTask<std::optional<std::string>> NextStepsModel::notNowStored(NextStep step) {
    notNow(step);
    const int64_t change = changes_;
    puttingAside_[step.id] = change;
    const std::weak_ptr<NextStepsModel*> life = life_;
    // Nothing is written before the kept dismissals are read: a read that failed is tried again now,
    // one under way is waited for.
    if (!readKept_ && !readingKept_)
        co_await readKept();
    if (life.expired())
        co_return Strings::Notice::noDatabase();
    // Awaited by name: g++ 12 may destroy a temporary of a co_await expression twice.
    Stored stored(*this, change);
    std::optional<std::string> failure = co_await stored;
    if (life.expired())
        co_return failure ? failure : Strings::Notice::noDatabase();
    const auto mine = puttingAside_.find(step.id);
    const bool last = mine != puttingAside_.end() && mine->second == change;
    if (last)
        puttingAside_.erase(mine);
    if (!failure || !last)
        co_return failure;
    // Not stored: the step is not put aside, as the store says.
    if (const auto found = departures.untracked().find(step.id);
        found != departures.untracked().end() && found->second.why == Why::notNow)
        departures.mutate([&](auto& all) { all.erase(step.id); });
    if (const std::optional<Undoable>& notice = undoable.untracked(); notice && notice->id == step.id)
        undoable = std::nullopt;
    NextStepDismissals next = dismissals.untracked();
    next.restore(step.id);
    dismissals = std::move(next);
    changed(std::vector<std::string>{step.id});
    co_return failure;
}

MainTask<void> NextStepsModel::readKept() {
    if (readKept_ || readingKept_)
        co_return;
    readingKept_ = true;
    auto reading = readOffMain("reading the to-do dismissals", [read = store_.read] { return read(); });
    Reading<std::optional<std::string>> stored;
    try {
        stored = co_await reading;
    } catch (const CancellationError&) {
        readingKept_ = false;
        throw;
    }
    readingKept_ = false;
    if (const auto* failure = std::get_if<std::exception_ptr>(&stored)) {
        const std::string text = Strings::Notice::readFailed(Strings::Errors::plain(*failure));
        problem = text;
        settle(changes_, text);
        co_return;
    }
    readKept_ = true;
    NextStepDismissals next = dismissals.untracked();
    for (const auto& [id, on] : NextStepDismissals::decoded(std::get<0>(stored)).dismissedOn)
        if (!touched_.contains(id))
            next.dismissedOn.emplace(id, on);
    touched_.clear();
    if (next != dismissals.untracked())
        dismissals = std::move(next);
    if (unsaved_)
        keepDismissals();
}

void NextStepsModel::changed(const std::vector<std::string>& ids) {
    ++changes_;
    if (!readKept_)
        touched_.insert(ids.begin(), ids.end());
    for (const std::string& id : ids)
        if (const auto aside = puttingAside_.find(id); aside != puttingAside_.end())
            aside->second = changes_;
    keepDismissals();
}

void NextStepsModel::keepDismissals() {
    unsaved_ = true;
    if (!readKept_ || keepingNow_)
        return;
    MainQueue* queue = MainQueue::current();
    // Off a serving queue (a tool or a test driving the model itself) the write is made at once, as
    // offMain's own work is there.
    if (!queue) {
        unsaved_ = false;
        const int64_t change = changes_;
        store_.write(dismissals.untracked().encoded());
        written_ = change;
        settle(change, std::nullopt);
        return;
    }
    keepingNow_ = true;
    startOnMain(*queue, keeping(life_));
}

MainTask<void> NextStepsModel::keeping(std::weak_ptr<NextStepsModel*> life) {
    for (;;) {
        std::optional<std::string> text;
        int64_t change = 0;
        std::function<void(const std::string&)> write;
        if (const std::shared_ptr<NextStepsModel*> alive = life.lock()) {
            NextStepsModel& model = **alive;
            if (std::exchange(model.unsaved_, false)) {
                text = model.dismissals.untracked().encoded();
                change = model.changes_;
                write = model.store_.write;
            } else {
                model.keepingNow_ = false;
            }
        }
        if (!text)
            co_return;
        auto writing = readOffMain("keeping the to-do dismissals", [write, text = *text] {
            write(text);
            return true;
        });
        const Reading<bool> written = co_await writing;
        const std::shared_ptr<NextStepsModel*> alive = life.lock();
        if (!alive)
            co_return;
        NextStepsModel& model = **alive;
        if (const auto* error = std::get_if<std::exception_ptr>(&written)) {
            const std::string failure = Strings::Notice::saveFailed(Strings::Errors::plain(*error));
            model.problem = failure;
            model.settle(change, failure);
        } else {
            model.written_ = change;
            model.settle(change, std::nullopt);
        }
    }
}

}  // namespace quorvel
