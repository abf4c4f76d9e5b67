/*
 * Supplies what a screen's model does for hooks it leaves alone: tasks end without work, and a
 * page shown again is read anew rather than reused.
 */
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelCore/Base/MainTask.h"

namespace quorvel {

bool ScreenModel::shows(const Page& page) const {
    const std::optional<Page::Screen> own = screen();
    // A model without a screen matches no page, since the empty optional is ruled out before the
    // comparison.
    return own && page.screen() == own;
}

MainTask<void> ScreenModel::load(AppModel&, std::optional<TrackedApp>) {
    // The co_return makes this body a coroutine, so the caller still gets a task to await.
    co_return;
}

bool ScreenModel::showsAgain(const Page&, const Page&) const {
    return false;
}

bool ScreenModel::holdsRead(const AppModel&) const {
    return true;
}

void ScreenModel::appShown(AppModel&, const std::optional<TrackedApp>&) {}

MainTask<void> ScreenModel::refreshBeforePage(AppModel&) {
    co_return;
}

MainTask<void> ScreenModel::refreshAfterPage(AppModel&) {
    co_return;
}

MainTask<void> ScreenModel::readAtStart(AppModel&) {
    co_return;
}

MainTask<std::optional<Page>> ScreenModel::readAhead(AppModel&, TrackedApp, Day) {
    co_return std::nullopt;
}

MainTask<void> ScreenModel::briefSaved(AppModel&, TrackedApp) {
    co_return;
}

}  // namespace quorvel
