#pragma once
// What a next step saw in one country: the keyword's weeks of ranks, the places of other apps in its
// search results and the app's latest status.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/NextSteps/WeekRanks.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

// One app's place in stored search results.
struct SerpPlace {
    std::string name{};
    int64_t rank = 0;  // 1 is the first result
    bool isYou = false;
    Day day{};

    bool operator==(const SerpPlace&) const = default;
};

// An app that moved in a keyword's results.
struct Mover {
    std::string name{};
    std::optional<int64_t> from{};  // absent when it was not in the results
    int64_t to = 0;
    bool enteredTop10 = false;

    bool operator==(const Mover&) const = default;
};

struct MarketReading {
    std::string country{};
    int64_t phraseID = 0;
    std::optional<WeekRanks> week{};
    std::optional<WeekRanks> weekBefore{};
    std::optional<SerpPlace> tenth{};
    std::vector<SerpPlace> rivals{};
    std::vector<Mover> movers{};
    std::optional<ObservationStatus> status{};
    std::optional<Day> day{};

    MarketReading() = default;
    MarketReading(std::string country, int64_t phraseID) : country(std::move(country)), phraseID(phraseID) {}

    bool operator==(const MarketReading&) const = default;
};

}  // namespace quorvel
