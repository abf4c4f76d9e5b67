#pragma once
// The launch plan page's read. Unlike the other pages, the plan is kept whichever app is on screen:
// the page itself shows it only for its own app.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class LaunchPlanScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::launchPlan; }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
};

}  // namespace quorvel
