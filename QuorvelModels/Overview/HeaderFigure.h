#pragma once
// The figure in the overview header: the app's downloads (App Store) or installs (Google Play) of
// the last 30 reported days with their change, or why the figure is missing.
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/DeveloperAccounts/StoreFigures.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct HeaderFigure {
    std::string title{};
    std::string help{};
    std::string value{};
    std::string detail{};  // the line under the value
    Hue hue = Hue::graphite;

    // Nothing for an app whose store account is not connected or that is not out yet.
    static std::optional<HeaderFigure> downloads(const OverviewModel& overview, StoreFigures figures,
                                                 bool notOut);

    bool operator==(const HeaderFigure&) const = default;
};

void to_json(JSON& json, const HeaderFigure& figure);

}  // namespace quorvel
