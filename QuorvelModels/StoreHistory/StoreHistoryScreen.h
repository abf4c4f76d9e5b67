#pragma once
// The store history page's read: the app's figures from its developer account.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class StoreHistoryScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::storeHistory; }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
    bool holdsRead(const AppModel& model) const override;
};

}  // namespace quorvel
