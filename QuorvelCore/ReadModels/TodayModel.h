#pragma once
// Where an app stands on one day: how much is measured, the seal and headline, the biggest moves
// with a 30-day trace each, what to watch, the grid with its bands, the competitors ahead, the
// alerts that concern the app and the listing changes behind competitor alerts.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/ExperimentProgress.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Competitors/Overtake.h"
#include "QuorvelCore/Competitors/Rival.h"
#include "QuorvelCore/Measurement/SealState.h"
#include "QuorvelCore/ReadModels/Bands.h"
#include "QuorvelCore/ReadModels/GridModel.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Competitors/RivalChange.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"
#include "QuorvelCore/Records/Search/Correction.h"

namespace quorvel {

struct MoveRow {
    Move move{};
    std::vector<SeriesPoint> trace{};  // 30 days ending on the model's day, oldest first

    bool operator==(const MoveRow&) const = default;
};

struct TodayModel {
    TrackedApp app{};
    Day day{};
    int64_t phraseCount = 0;
    int64_t countryCount = 0;
    SealState seal{};
    std::string sealText{};
    std::string headline{};
    std::vector<MoveRow> moves{};  // at most 6
    std::vector<Overtake> overtakes{};
    std::vector<Correction> corrections{};
    std::vector<ExperimentProgress> experiments{};
    int64_t failedYesterday = 0;
    GridModel grid{};
    std::vector<CountryBands> countries{};
    std::vector<Rival> rivals{};  // at most 6
    std::vector<Alert> alerts{};
    std::set<std::string> followed{};                                // store ids of the app's competitors
    std::map<std::string, std::vector<RivalChange>> rivalChanges{};  // by competitor alert subject

    bool operator==(const TodayModel&) const = default;
};

}  // namespace quorvel
