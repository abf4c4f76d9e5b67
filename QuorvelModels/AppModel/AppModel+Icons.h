#pragma once
// The application model's icon folder, for the first-run flow and the icon requests, which need no
// more of the model.
#include <cstdint>
#include <optional>

namespace quorvel {

class AppModel;
class IconCache;

// AppModel::icons(): the icon folder; none without a runtime.
std::optional<IconCache> iconCacheOf(const AppModel& model);
// AppModel::noteIcons(): the folder counted again.
void noteIconsOf(AppModel& model);
// AppModel::iconsVersion, the read recorded.
int64_t iconsVersionOf(const AppModel& model);

}  // namespace quorvel
