#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelCore/Base/MainTask.h"

namespace quorvel {

MainTask<void> ScreenModel::load(AppModel&, std::optional<TrackedApp>) {
    co_return;
}

void ScreenModel::appShown(AppModel&, const std::optional<TrackedApp>&) {}

MainTask<void> ScreenModel::refreshBeforePage(AppModel&) {
    co_return;
}

MainTask<void> ScreenModel::refreshAfterPage(AppModel&) {
    co_return;
}

MainTask<void> ScreenModel::briefSaved(AppModel&, TrackedApp) {
    co_return;
}

}  // namespace quorvel
