#pragma once
// The page reads of a keyword and of a country (the market page), each for the app on screen.
#include <optional>

#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

class KeywordPageScreen final : public ScreenModel {
  public:
    bool shows(const Page& page) const override;
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override;
    bool showsAgain(const Page& readFor, const Page& shown) const override;
    bool readsKeywordDays() const override { return true; }
};

}  // namespace quorvel
