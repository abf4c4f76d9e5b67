#pragma once
// The stamps of the files outside the database the application model watches, for a request that
// writes one of them and needs no more of the model.
#include <memory>

namespace quorvel {

class AppModel;
class FileStamps;

// AppModel::outsideStamps().
std::shared_ptr<FileStamps> outsideStampsOf(AppModel& model);

}  // namespace quorvel
