#pragma once
// The files outside the database the application model watches, for a request that writes one of
// them or reads them again when they move, and needs no more of the model.
#include <cstdint>
#include <memory>

namespace quorvel {

class AppModel;
class FileStamps;

// AppModel::outsideStamps().
std::shared_ptr<FileStamps> outsideStampsOf(AppModel& model);
// AppModel::outsideFilesMoves, the read recorded.
int64_t outsideFilesMovesOf(const AppModel& model);

}  // namespace quorvel
