#pragma once
// The application model's refreshes and the files outside the database it watches, for a request or
// a model that refreshes it, writes one of those files or reads them again when they move, and needs
// no more of the model.
#include <cstdint>
#include <memory>

#include "QuorvelCore/Base/MainTaskFwd.h"

namespace quorvel {

class AppModel;
class FileStamps;

// AppModel::outsideStamps().
std::shared_ptr<FileStamps> outsideStampsOf(AppModel& model);
// AppModel::outsideFilesMoves, the read recorded.
int64_t outsideFilesMovesOf(const AppModel& model);
// AppModel::refresh() and refreshOrCheckHealth(); the caller keeps the model alive while they run.
MainTask<void> refreshOf(AppModel& model);
MainTask<bool> refreshOrCheckHealthOf(AppModel& model);

}  // namespace quorvel
