#pragma once
// What the window's frame reads of the application model (its folders, the shown page's table and
// whether a product is out), for a presenter or a request that needs no more of the model.
#include <filesystem>
#include <optional>

namespace quorvel {

class AppModel;
struct DataTable;
struct Product;

// AppModel::dataFolder() and backupsFolder(); none without a runtime.
std::optional<std::filesystem::path> dataFolderOf(const AppModel& model);
std::optional<std::filesystem::path> backupsFolderOf(const AppModel& model);
// AppModel::currentTable(): the shown page's table; none while no page keeps one.
std::optional<DataTable> currentTableOf(const AppModel& model);
// AppModel::offersCurrentTable(): whether it gives one, without making it where it can.
bool offersCurrentTableOf(const AppModel& model);
// AppModel::isNotOut() and shownNotOut(), the reads recorded.
bool isNotOutOf(const AppModel& model, const Product& product);
bool shownNotOutOf(const AppModel& model);

}  // namespace quorvel
