#pragma once
// The application model's icon folder, for the first-run flow, which needs no more of the model.
#include <optional>

namespace quorvel {

class AppModel;
class IconCache;

// AppModel::icons(): the icon folder; none without a runtime.
std::optional<IconCache> iconCacheOf(const AppModel& model);
// AppModel::noteIcons(): the folder counted again.
void noteIconsOf(AppModel& model);

}  // namespace quorvel
