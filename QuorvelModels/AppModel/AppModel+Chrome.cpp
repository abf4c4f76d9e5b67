// What the window's frame reads of the model: the not-out marks, the switcher's own entries, the
// sidebar's moves, the shown page's table and the folders.
#include <algorithm>

#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

// True only for the user's own product with each of its apps unreleased. With apps 3 and 5 and
// only 3 in the set, the product counts as out.
bool AppModel::isNotOut(const Product& product) const {
    if (!product.isMine)
        return false;
    const std::vector<TrackedApp> apps = product.apps();
    // all_of is true for an empty range, so without this a product with no apps would count as not
    // out.
    if (apps.empty())
        return false;
    // An app without an id can't be in this set and so makes the product count as out.
    const std::set<int64_t>& notOut = unreleased.get();
    return std::all_of(apps.begin(), apps.end(),
                       [&](const TrackedApp& app) { return app.id && notOut.contains(*app.id); });
}

// False when no product is shown.
bool AppModel::shownNotOut() const {
    const std::optional<Product> shown = shownProduct();
    return shown && isNotOut(*shown);
}

// Empty without a runtime, since the paths belong to it.
std::optional<std::filesystem::path> AppModel::dataFolder() const {
    if (!runtime_)
        return std::nullopt;
    return runtime_->paths.root;
}

std::optional<std::filesystem::path> AppModel::backupsFolder() const {
    if (!runtime_)
        return std::nullopt;
    return runtime_->paths.backups();
}

std::optional<std::filesystem::path> dataFolderOf(const AppModel& model) {
    return model.dataFolder();
}

std::optional<std::filesystem::path> backupsFolderOf(const AppModel& model) {
    return model.backupsFolder();
}

std::optional<DataTable> currentTableOf(const AppModel& model) {
    return model.currentTable();
}

bool offersCurrentTableOf(const AppModel& model) {
    return model.offersCurrentTable();
}

bool isNotOutOf(const AppModel& model, const Product& product) {
    return model.isNotOut(product);
}

bool shownNotOutOf(const AppModel& model) {
    return model.shownNotOut();
}

}  // namespace quorvel
