/*
 * Opens the local-words sheet for the shown product, closes it, and does the work that follows a
 * close: a refresh of the app model, a notice of how many words were put to use, and a detached
 * import of past results. LocalWordsSheet's functions are thin passes to AppModel. Its close only
 * clears the sheet, so followUp has to be called with the closed model for the rest to happen.
 */
#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelModels/AppModel/AppModel+LocalWords.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

namespace quorvel {

namespace {

MainTask<void> refreshOf(std::shared_ptr<AppModel> model) {
    co_await model->refresh();
}

}  // namespace

void AppModel::openLocalWords(const std::optional<std::string>& focus) {
    if (!runtime_)
        return;
    const std::optional<Product> product = shownProduct();
    auto sheet = std::make_shared<LocalWordsModel>(LocalWordsModel::Services::live(*runtime_), focus,
                                                   shownProductApps(),
                                                   product ? std::optional(product->name) : std::nullopt);
    // The sheet is published before its load starts, so it can show while the needs are still
    // being read.
    localWords = sheet;
    startOnMain(main_, LocalWordsModel::load(std::move(sheet)));
}

void AppModel::localWordsClosed(const std::shared_ptr<LocalWordsModel>& closed) {
    // A model no shared_ptr holds (a bare test fixture) has no one to keep it alive for the refresh.
    if (std::shared_ptr<AppModel> self = weak_from_this().lock())
        startOnMain(main_, refreshOf(std::move(self)));
    // A null model counts as nothing used and ends here, with no notice and no import.
    const int64_t used = closed ? closed->usedCount.untracked() : 0;
    if (used < 1)
        return;
    show(Strings::LocalWords::used(used));
    if (!runtime_ || DataPaths::isCopy(Linux::environment()))
        return;
    // The new phrases' past results; they show from the next refresh on.
    const Runtime runtime = *runtime_;
    // The runtime is copied and the day read before the task starts, so the detached import
    // touches nothing of the model, which may be gone before it ends.
    const Day today = runtime.today();
    Task::detached(
        [runtime, today] { runtime.backupSync()->importHistory(*runtime.db, runtime.calendar, today); });
}

std::shared_ptr<LocalWordsModel> LocalWordsSheet::shown(const AppModel& model) {
    return model.localWords.get();
}

std::shared_ptr<LocalWordsModel> LocalWordsSheet::untracked(const AppModel& model) {
    return model.localWords.untracked();
}

void LocalWordsSheet::open(AppModel& model, const std::optional<std::string>& focus) {
    model.openLocalWords(focus);
}

void LocalWordsSheet::close(AppModel& model) {
    model.localWords = nullptr;
}

void LocalWordsSheet::followUp(AppModel& model, const std::shared_ptr<LocalWordsModel>& closed) {
    model.localWordsClosed(closed);
}

}  // namespace quorvel
