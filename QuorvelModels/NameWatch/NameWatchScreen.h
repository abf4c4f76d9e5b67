#pragma once
// The name watch page's read: the app high on the watched name, with the host of the saved chat
// webhook, which the page names.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class NameWatchScreen final : public ScreenModel {
  public:
    bool shows(const Page& page) const override;
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
};

}  // namespace quorvel
