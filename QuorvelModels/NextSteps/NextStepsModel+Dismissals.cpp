// Where the to-do page's dismissals are kept, and their reading and writing off the main thread.
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Database/QuorvelDatabase+Settings.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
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

MainTask<void> NextStepsModel::readKept() {
    if (readKept_ || readingKept_)
        co_return;
    readingKept_ = true;
    // Awaited by name: g++ 12 destroys a capturing lambda of a co_await expression twice.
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
        problem = Strings::Notice::readFailed(Strings::Errors::plain(*failure));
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
    if (!readKept_)
        touched_.insert(ids.begin(), ids.end());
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
        store_.write(dismissals.untracked().encoded());
        return;
    }
    keepingNow_ = true;
    startOnMain(*queue, keeping(life_));
}

MainTask<void> NextStepsModel::keeping(std::weak_ptr<NextStepsModel*> life) {
    for (;;) {
        std::optional<std::string> text;
        std::function<void(const std::string&)> write;
        if (const std::shared_ptr<NextStepsModel*> alive = life.lock()) {
            NextStepsModel& model = **alive;
            if (std::exchange(model.unsaved_, false)) {
                text = model.dismissals.untracked().encoded();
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
        if (const auto* error = std::get_if<std::exception_ptr>(&written))
            if (const std::shared_ptr<NextStepsModel*> alive = life.lock())
                (*alive)->problem = Strings::Notice::saveFailed(Strings::Errors::plain(*error));
    }
}

}  // namespace quorvel
