#pragma once
// The overview's page read: the day's today model and overview figures, with the category charts card
// and the trends; the keyword table reads the first two alone.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class TodayPageScreen final : public ScreenModel {
  public:
    bool shows(const Page& page) const override;
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
    // The overview's read holds the keyword table's too.
    bool showsAgain(const Page& readFor, const Page& shown) const override;
    // The seal of a run still going turns to stopped with time alone (ReadModels::TodayPage::turns).
    std::optional<Instant> turns() const override { return turns_; }

  private:
    std::optional<Instant> turns_;
};

}  // namespace quorvel
