#pragma once
// One open step of the advice report as the screens list it: its id, its rule and its two texts.
#include <string>

#include "QuorvelCore/Records/TrackedApp.h"

namespace quorvel {

struct NextStep {
    enum class Kind {
        undoChange,
        lostGround,
        localWords,
        nearTop10,
        competitorsAhead,
        wastedCharacters,
        storeCorrects,
        competitorWord,
        betterKeyword,
        verdict
    };
    std::string id{};
    Kind kind = Kind::nearTop10;
    std::string title{};
    std::string legend{};
    TrackedApp app{};  // the app the step is about

    bool operator==(const NextStep&) const = default;
};

}  // namespace quorvel
