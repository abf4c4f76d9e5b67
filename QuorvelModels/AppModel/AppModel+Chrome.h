#pragma once
// The application model's data and backups folders, for a request that opens one and needs no more
// of the model.
#include <filesystem>
#include <optional>

namespace quorvel {

class AppModel;

// AppModel::dataFolder() and backupsFolder(); none without a runtime.
std::optional<std::filesystem::path> dataFolderOf(const AppModel& model);
std::optional<std::filesystem::path> backupsFolderOf(const AppModel& model);

}  // namespace quorvel
