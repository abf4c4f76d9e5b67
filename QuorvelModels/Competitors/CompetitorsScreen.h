#pragma once
// The competitors page's read: the app's competitors as the day's measurements found them.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class CompetitorsScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::competitors; }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
    bool holdsRead(const AppModel& model) const override;
};

}  // namespace quorvel
