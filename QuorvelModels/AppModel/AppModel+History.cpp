#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

void AppModel::takeHistory(int64_t rows) {
    if (!runtime_ || DataPaths::isCopy(Linux::environment()))
        return;  // a copied data folder never takes history from the backup
    if (historyRunning || historyAskedFor == rows)
        return;
    historyAskedFor = rows;
    historyRunning = true;
    startOnMain(main_, importHistory(shared_from_this()));
}

MainTask<void> AppModel::importHistory(std::shared_ptr<AppModel> model) {
    const Runtime& runtime = *model->runtime_;
    const std::shared_ptr<BackupSync> sync = runtime.backupSync();
    const Day today = runtime.today();
    const int64_t imported =
        co_await offMain([&] { return sync->importHistory(*runtime.db, runtime.calendar, today); });
    model->historyRunning = false;
    // The imported days show on the page on screen; nothing else changed.
    if (imported >= 1)
        co_await model->load();
}

}  // namespace quorvel
