#pragma once
// The competitors page's read: the app's competitors as the day's measurements found them.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class CompetitorsScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::competitors; }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
    // The page reads the app's day in the file alone: shown again over the same, it is not read again.
    bool showsAgain(const Page& readFor, const Page& shown) const override { return readFor == shown; }
    bool holdsRead(const AppModel& model) const override;
    // Its read is the longest of the sidebar's pages (the app's measured result pages): read ahead at
    // a lower priority, so that a first opening draws at once.
    MainTask<std::optional<Page>> readAhead(AppModel& model, TrackedApp app, Day day) override;
};

}  // namespace quorvel
